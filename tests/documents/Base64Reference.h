// A plain, slow Base64 decoder written straight from the accepting rules, for checking the
// real one against it in tests and fuzzing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace documents::test {

// Standard alphabet; tab, LF, VT, FF, CR and space dropped wherever they stand; what is left
// must be whole groups of four with "=" only as the last one or two symbols of the last group.
inline std::optional<std::vector<std::uint8_t>> referenceDecodeBase64(std::string_view text)
{
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string symbols;
    for (char c : text) {
        if (std::string_view(" \t\n\v\f\r").find(c) == std::string_view::npos)
            symbols.push_back(c);
    }
    if (symbols.size() % 4 != 0)
        return std::nullopt;
    std::vector<std::uint8_t> out;
    for (std::size_t group = 0; group < symbols.size(); group += 4) {
        const bool last = group + 4 == symbols.size();
        std::size_t padding = 0;
        std::uint32_t bits = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = symbols[group + k];
            if (c == '=') {
                if (!last || k < 2)
                    return std::nullopt;
                ++padding;
                bits <<= 6;
                continue;
            }
            const std::size_t value = alphabet.find(c);
            if (value == std::string_view::npos || padding > 0)
                return std::nullopt;
            bits = (bits << 6) | static_cast<std::uint32_t>(value);
        }
        out.push_back(static_cast<std::uint8_t>(bits >> 16));
        if (padding < 2)
            out.push_back(static_cast<std::uint8_t>(bits >> 8));
        if (padding < 1)
            out.push_back(static_cast<std::uint8_t>(bits));
    }
    return out;
}

} // namespace documents::test
