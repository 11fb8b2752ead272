// Where server feedback goes: the setter queue of the action engine implements it.
#pragma once

#include "link/installedInstance.h"

#include <asio/ip/address.hpp>
#include <memory>
#include <vector>

namespace networkLayer {

class setterCommand;

// Installed by the action engine's controlManager; tests install a double. Both calls are
// made on the work queues' sequential setter thread, the address first, for every batch.
class ISetterQueue {
public:
    virtual ~ISetterQueue() = default;

    // The local end of the server connection the next batch arrived on.
    virtual void setLocalAddress(const asio::ip::address& ipa) = 0;
    // Hands a batch of at least one record over to the pending setter list.
    virtual void enqueueSetters(std::vector<std::shared_ptr<setterCommand>> SCList) = 0;

    static inline installedInstance<ISetterQueue> instance;
};

} // namespace networkLayer
