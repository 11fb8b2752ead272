// The link layer's pool threads and timers: work items and timer callbacks run on a small
// thread pool that lives as long as the process.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace networkLayer::TCPLayer::pool {

// Runs `work` on a pool thread.
void post(std::function<void()> work);

// Calls `fn` on a pool thread after `first`, then every `period` unless it is zero.
// Returns an id for cancelTimer. A call already handed to the pool may still run after
// cancelling, so callbacks hold only weak references.
std::uint64_t startTimer(
    std::chrono::milliseconds first, std::chrono::milliseconds period, std::function<void()> fn);
void cancelTimer(std::uint64_t id);
// Timers started and not yet cancelled or run out; for tests.
std::size_t timerCount();

} // namespace networkLayer::TCPLayer::pool
