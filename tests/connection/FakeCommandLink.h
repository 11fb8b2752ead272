// A command link of server connections that only keep their pending lists, for tests.
#pragma once

#include "connection/sendCommands.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace networkLayer::testing {

class FakeCommandLink : public ICommandLink {
public:
    explicit FakeCommandLink(size_t connections)
        : pending(connections)
    { }

    size_t offerToServers(const std::function<SendQueueItems()>& itemsForOneConnection) override
    {
        std::lock_guard lock(mutex);
        for (TCPLayer::sendQueueList& list : pending)
            for (const auto& item : itemsForOneConnection())
                if (!item->Fuse(list))
                    list.push_back(item);
        ++offers;
        changed.notify_all();
        return pending.size();
    }

    size_t sendBytesToServers(const std::vector<uint8_t>& bytes) override
    {
        std::lock_guard lock(mutex);
        rawSent.push_back(bytes);
        return pending.size();
    }

    // Records each command of the server-command builders with where it was meant to go;
    // `taken` is what the builders are told.
    bool sendBytesTo(const TCPLayer::sharedBytes& bytes, const commandDestination& destination) override
    {
        std::lock_guard lock(mutex);
        commands.push_back({ std::string(bytes->begin(), bytes->end()), destination });
        changed.notify_all();
        return taken;
    }

    // Waits (bounded) until `count` builder commands have been sent.
    bool waitForCommands(size_t count)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), [&] { return commands.size() >= count; });
    }

    // Waits (bounded) until `count` offers have been made.
    bool waitForOffers(size_t count)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), [&] { return offers >= count; });
    }

    // The XML each pending item of one connection would send now, BOM and declaration cut.
    std::vector<std::string> pendingXml(size_t connection)
    {
        std::lock_guard lock(mutex);
        std::vector<std::string> texts;
        for (const auto& item : pending[connection])
            texts.push_back(bodyOf(item->GetBytes()));
        return texts;
    }

    static std::string bodyOf(const std::vector<uint8_t>& bytes)
    {
        std::string text(bytes.begin(), bytes.end());
        const std::string prefix = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
        return text.rfind(prefix, 0) == 0 ? text.substr(prefix.size()) : "no envelope: " + text;
    }

    std::mutex mutex;
    std::condition_variable changed;
    size_t offers = 0;
    std::vector<TCPLayer::sendQueueList> pending;
    std::vector<std::vector<uint8_t>> rawSent;
    struct sentCommand {
        std::string bytes;
        commandDestination destination;
    };
    std::vector<sentCommand> commands;
    bool taken { true };
};

} // namespace networkLayer::testing
