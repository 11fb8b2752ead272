// A command sender for benchmarks: passes batches on and counts them, so a burst is known to be through.
#pragma once

#include "connection/networkLayer.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

class CountingSender : public networkLayer::ICommandSender {
public:
    void sendCommands(const std::vector<networkLayer::commandData>& batch) override
    {
        networkLayer::sendCommands(batch);
        std::lock_guard lock(mutex);
        handed += batch.size();
        changed.notify_all();
    }

    // Blocks until at least count commands have been handed on.
    void waitFor(std::size_t count)
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return handed >= count; });
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t handed = 0;
};
