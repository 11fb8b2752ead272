// Base64 decoding fast enough for megabytes of resource data.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace resources {

// Accepts exactly what documents::decodeBase64 accepts (standard alphabet, white space
// ignored, "=" padding only at the end, a symbol count that is a multiple of four) and
// gives the same bytes; it decodes runs of four symbols at a time into a buffer sized once.
std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text);

} // namespace resources
