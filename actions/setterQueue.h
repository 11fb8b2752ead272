// The pending server feedback between the dispatcher and the setter thread.
#pragma once

#include "actions/model/pendingSetterList.h"
#include "connection/ISetterQueue.h"

#include <asio/ip/address.hpp>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

namespace networkLayer {

// Shared between the dispatcher's thread (hand-over) and the setter thread (take); safe from
// any thread. A batch handed over while records are pending is merged into them, newest value
// per target; into an empty list it goes as it is.
class setterQueue : public ISetterQueue {
public:
    void setLocalAddress(const asio::ip::address& ipa) override;
    void enqueueSetters(std::vector<std::shared_ptr<setterCommand>> SCList) override;

    // Waits until records are pending and takes them all, in order; none once quit() was called.
    std::optional<setterBatch> takeBatch();
    // The last local address recorded; none before the first.
    std::optional<asio::ip::address> localAddress() const;
    // Wakes the taker for good; what is handed over later is never taken.
    void quit();
    std::size_t pendingCount() const;

private:
    mutable std::mutex setterListLock;
    std::condition_variable setterListMonitor;
    pendingSetterList setterList;
    bool quitting = false;

    mutable std::mutex lockIPALock;
    std::optional<asio::ip::address> localIPA;
};

} // namespace networkLayer
