// Formats and strict parsers of the command protocol's number texts.
#include "connection/CommandText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace networkLayer::commandText {

namespace {

// A fixed set of six characters, so trimming does not change with the C locale as std::isspace
// could.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The result is a view into the caller's characters, not a copy. Text that is all white space
// becomes empty, which each of the three parsers below turns into no value.
std::string_view trim(std::string_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter because std::tolower is undefined for a negative char, which a
               // non-ASCII byte can be.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

std::string formatInt(int64_t value) { return std::to_string(value); }

std::string formatFloat(float value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    // Negative zero compares equal too, so it is written "0" where the format below would give
    // "-0".
    if (value == 0.0f)
        return "0";
    // %G picks the exponent form exactly when the rounded exponent is below -4 or at least
    // the precision, writes at least two exponent digits and drops trailing zeros.
    char buffer[32];
    // For example 0.00001 gives "1E-05" and 12345678 gives "1.234568E+07".
    std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(value));
    return buffer;
}

std::string formatBool(bool value) { return value ? "True" : "False"; }

std::optional<int32_t> parseInt(std::string_view text)
{
    text = trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Rejects a lone sign, a second sign as in "+-5", and a space between sign and digits.
    if (text.empty() || !std::all_of(text.begin(), text.end(), isDigit))
        return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        value = value * 10 + (c - '0');
        // Stopping here keeps a long run of digits from overflowing the 64-bit sum. The bound is
        // one above the largest int32_t so that "-2147483648" gets through.
        if (value > int64_t(std::numeric_limits<int32_t>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    // Without a minus sign, 2147483648 passes the loop and is refused here.
    if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

std::optional<float> parseFloat(std::string_view text)
{
    text = trim(text);
    if (text == "NaN")
        return std::numeric_limits<float>::quiet_NaN();
    if (text == "Infinity" || text == "+Infinity")
        return std::numeric_limits<float>::infinity();
    if (text == "-Infinity")
        return -std::numeric_limits<float>::infinity();
    // The sign is taken off here and applied at the end, because from_chars does not accept a
    // leading '+'.
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Check the grammar first: from_chars alone would take "inf", "nan" and hex forms.
    size_t i = 0;
    // Counts digits on both sides of the point, so "5." and ".5" pass while "." alone fails.
    size_t digits = 0;
    while (i < text.size() && isDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        size_t exponentDigits = 0;
        while (i < text.size() && isDigit(text[i]))
            ++i, ++exponentDigits;
        if (exponentDigits == 0)
            return std::nullopt;
    }
    // Anything left over, as in "1,000", refuses the whole text.
    if (i != text.size())
        return std::nullopt;
    float value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow does not parse.
        double wide = 0;
        // The error is the same for too large and too small, so a second reading as double tells
        // them apart: "1e39" exceeds float's maximum and is refused, "1e-50" narrows to zero.
        auto [wideEnd, wideError] = std::from_chars(text.data(), text.data() + text.size(), wide);
        (void)wideEnd;
        if (wideError != std::errc() || std::fabs(wide) > std::numeric_limits<float>::max())
            return std::nullopt;
        value = static_cast<float>(wide);
    } else if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::optional<bool> parseBool(std::string_view text)
{
    text = trim(text);
    if (equalsIgnoringCase(text, "true"))
        return true;
    if (equalsIgnoringCase(text, "false"))
        return false;
    // Numbers such as "1" and "0" are not accepted as booleans.
    return std::nullopt;
}

} // namespace networkLayer::commandText
