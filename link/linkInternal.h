// Link-layer internals shared by its source files; not for other folders.
#pragma once

#include "link/TCPLayer.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

namespace networkLayer::TCPLayer::internal {

// The registry lock: re-entrant, so a holder may dispose a connection.
std::recursive_mutex& registryLock();

void linkThreadStarted();
void linkThreadEnded();

// The name this machine announces; "Unknown" when it cannot be read.
std::string machineName();

// Hook of the auto-reconnect step, run when the registry has just emptied and before
// LastConnectionLost is raised; `passed` tells whether the leaving connection had passed its
// password check.
void setRegistryEmptiedHook(void (*hook)(bool passed));

// The probe matcher: `message` occurs in the datagram as one unbroken run of bytes; an empty
// message matches nothing.
bool probeMatches(const std::uint8_t* data, std::size_t size, const bytes& message);

} // namespace networkLayer::TCPLayer::internal
