// PNG files of all-zero pixels at any size, made without ever holding the raw image.
#pragma once

#include <cstdint>
#include <vector>

namespace mediatest {

// An RGBA PNG of width x height transparent black pixels, its rows deflated as they are
// made: an 8192 x 4096 one is about 130 KB and costs a few KB of memory to write.
std::vector<std::uint8_t> blankPng(int width, int height);

} // namespace mediatest
