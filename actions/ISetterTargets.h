// Where the setter thread offers a batch of server feedback: the project manager implements it.
#pragma once

#include "actions/model/setter.h"
#include "link/installedInstance.h"

#include <asio/ip/address.hpp>
#include <optional>

namespace networkLayer {

// Installed by the project manager; tests install doubles.
class ISetterTargets {
public:
    virtual ~ISetterTargets() = default;
    // Setter thread. Offers the batch, with the senders' addresses and the local address of
    // the server connection, to every action block of the loaded project; the control
    // updates it causes run later on the main thread. May throw; the caller logs it.
    virtual void applySetters(const setterBatch& SCList, const std::optional<asio::ip::address>& localAddress)
        = 0;

    static inline installedInstance<ISetterTargets> instance;
};

} // namespace networkLayer
