// Writing a received video into the data folder under a name that the server chose.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace resources {

// Longest resource name that may become a file name (the ".webm" comes on top).
inline constexpr std::size_t maxVideoNameBytes = 200;
// Largest video accepted in one file.
inline constexpr std::uint64_t maxVideoBytes = 512ull * 1024 * 1024;

// True for a name that can only name a file directly inside the data folder: not empty,
// not "." or "..", at most maxVideoNameBytes bytes, no "/" or "\", no NUL or other
// control characters. Spaces and non-ASCII letters are allowed.
bool isSafeVideoName(std::string_view name);

// Writes bytes to <dataFolder>/<name>.webm, replacing any file of that name. The bytes
// go to a new temporary file inside the folder first, which is then renamed over the
// target, so a failed write leaves the old file and no partial one. False (with error
// when given) for an unsafe name, a file over maxBytes, or any file-system failure.
bool writeVideoFile(const std::filesystem::path& dataFolder, std::string_view name,
    std::span<const std::uint8_t> bytes, std::string* error = nullptr,
    std::uint64_t maxBytes = maxVideoBytes);

} // namespace resources
