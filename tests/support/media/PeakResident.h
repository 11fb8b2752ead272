// The rise of the process's peak resident size over a piece of work, read from the kernel.
#pragma once

#include <cstdint>
#include <functional>

namespace mediatest {

// Resets the kernel's high-water mark of the resident size to the current size, runs work
// and answers by how many bytes the mark rose above the size before. -1 where the kernel
// does not let the mark be reset (it then cannot tell this work's peak from earlier ones).
std::int64_t peakResidentGrowth(const std::function<void()>& work);

} // namespace mediatest
