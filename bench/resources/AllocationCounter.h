// Peak heap use of a stretch of code, for benchmarks that report their memory.
#pragma once

#include <cstdint>

namespace bench {

// False in sanitizer builds, whose allocator cannot be wrapped; the counters then read 0.
bool allocationCounting();
// Starts a window: the peak is measured from the heap use at this point.
void resetPeak();
// Bytes allocated above the window's starting point, at most.
std::int64_t peakBytes();

} // namespace bench
