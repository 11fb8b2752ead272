// UTF-8 helpers for text that may come from the server: validation, repair and bounded cuts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::ui {

// Returns `text` as valid UTF-8 of at most `maxBytes` bytes: every invalid or overlong
// sequence, surrogate and stray continuation byte becomes U+FFFD, and the cut falls on a
// code-point boundary. The result never grows past `maxBytes` whatever the input.
std::string sanitizeUtf8(std::string_view text, std::size_t maxBytes);

// Decodes the code point at `pos` of valid UTF-8 and moves `pos` past it.
char32_t decodeUtf8(std::string_view text, std::size_t& pos);

// Appends the UTF-8 form of `cp` (U+FFFD for values that are not scalar values).
void appendUtf8(std::string& out, char32_t cp);

// The number of code points of valid UTF-8.
std::size_t countCodePoints(std::string_view text);

} // namespace engine::ui
