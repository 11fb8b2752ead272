// Counts the process's heap bytes (operator new and pugixml's pages) for memory figures.
#pragma once

#include <cstddef>

namespace heapCounter {

std::size_t liveBytes();
std::size_t peakBytes();
// Starts a new peak from the bytes live now.
void resetPeak();

} // namespace heapCounter
