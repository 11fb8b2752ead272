// Test double for the connection component: keeps every command the input queue's thread hands over.
#pragma once

#include "connection/commandData.h"
#include "connection/sendCommands.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace uitest {

class RecordingSender : public networkLayer::ICommandSender {
public:
    void sendCommands(const std::vector<networkLayer::commandData>& batch) override
    {
        std::lock_guard lock(mutex);
        sent.insert(sent.end(), batch.begin(), batch.end());
        changed.notify_all();
    }
    // What was sent once `count` commands have arrived, or after ten seconds.
    std::vector<networkLayer::commandData> waitFor(std::size_t count)
    {
        std::unique_lock lock(mutex);
        changed.wait_for(lock, std::chrono::seconds(10), [&] { return sent.size() >= count; });
        return sent;
    }
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<networkLayer::commandData> sent;
};

} // namespace uitest
