// Reading the numbers typed into the macro editor's fields.
#include "editors/valueInputs.h"

#include "shell/InputParsing.h"

#include <charconv>
#include <cmath>
#include <string>

namespace editors {

unitValue readUnitValue(std::string_view text)
{
    const std::optional<float> v = shell::parseFloat(text);
    if (!v)
        return { 0, "The input value must be a decimal value. The decimal separator must be a dot (\".\")." };
    if (*v > 1.001f)
        return { 1, "The input value must be at most 1." };
    // A value below the range is clamped to its bottom, as one above is to its top.
    if (*v < -0.001f)
        return { 0, "The input value must be at least 0." };
    return { *v, nullptr };
}

std::optional<std::int32_t> parseWholeNumber(std::string_view text)
{
    // The float parser settles the style (blanks, sign, one '.', exponent, finite); the value
    // itself is read again in double precision so that every 32-bit integer stays exact.
    if (!shell::parseFloat(text))
        return std::nullopt;
    auto blank
        = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double d = 0;
    const auto [end, ec]
        = std::from_chars(text.data(), text.data() + text.size(), d, std::chars_format::general);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(d) || d != std::floor(d))
        return std::nullopt;
    if (d < -2147483648.0 || d > 2147483647.0)
        return std::nullopt;
    return static_cast<std::int32_t>(d);
}

} // namespace editors
