// Hand-written number parsing so the rules never depend on the process locale.
#include "shell/InputParsing.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace shell {

namespace {

// Space and the run from tab to carriage return, compared by value, so the answer does not change
// with the locale as std::isspace could.
bool isWhite(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Narrows the view from both ends without copying. Text that is all white space ends up empty,
// which both number parsers refuse.
std::string_view trimWhite(std::string_view s)
{
    while (!s.empty() && isWhite(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isWhite(s.back()))
        s.remove_suffix(1);
    return s;
}

// The characters allowed between the dots of an address. Bytes from 0x80 up pass too, so UTF-8
// letters are taken byte by byte without being decoded.
bool isAtext(char c)
{
    static constexpr std::string_view specials = "!#$%&'*+-/=?^_`{|}~";
    const auto u = static_cast<unsigned char>(c);
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || u >= 0x80
        || specials.find(c) != std::string_view::npos;
}

bool isDotAtom(std::string_view s)
{
    if (s.empty() || s.front() == '.' || s.back() == '.')
        return false;
    char previous = '\0';
    for (char c : s) {
        // A dot is refused only right after another dot, and other characters when they are not
        // atext: "a.b" passes, "a..b" fails at its second dot.
        if (c == '.' ? previous == '.' : !isAtext(c))
            return false;
        previous = c;
    }
    return true;
}

bool isQuotedString(std::string_view s)
{
    if (s.size() < 2 || s.front() != '"' || s.back() != '"')
        return false;
    for (std::size_t i = 1; i + 1 < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == '\\') {
            // Steps onto the escaped character, which is taken unchecked, and fails when that is
            // the closing quote: in "a\" the backslash at index 2 moves i to 3, and 3 + 1 reaches
            // the size of 4.
            if (++i + 1 >= s.size())
                return false;
            continue;
        }
        if (c == '"' || c < 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

bool isDomainLiteral(std::string_view s)
{
    if (s.size() < 2 || s.front() != '[' || s.back() != ']')
        return false;
    for (std::size_t i = 1; i + 1 < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == '[' || c == ']' || c == '\\' || c <= 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

} // namespace

std::optional<int32_t> parseInt32(std::string_view text)
{
    std::string_view s = trimWhite(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty())
        return std::nullopt;
    int64_t value = 0;
    for (char c : s) {
        if (!isDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
        // Stopping here keeps value from overflowing on long input. The limit is one above the
        // int32_t maximum so that the digits of -2147483648 get through; the check after the sign
        // is applied then refuses +2147483648.
        if (value > int64_t { std::numeric_limits<int32_t>::max() } + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

// Copies the accepted characters into a form std::from_chars takes, then converts that. A leading
// '+' is dropped because from_chars refuses it, so " +1.5E3" becomes "1.5e3" and gives 1500.
std::optional<float> parseFloat(std::string_view text)
{
    std::string_view s = trimWhite(text);
    std::string normal;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-')
            normal.push_back('-');
        ++i;
    }
    std::size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) {
        normal.push_back(s[i++]);
        ++digits;
    }
    if (i < s.size() && s[i] == '.') {
        normal.push_back(s[i++]);
        while (i < s.size() && isDigit(s[i])) {
            normal.push_back(s[i++]);
            ++digits;
        }
    }
    // Digits on both sides of the point count together, so "5." and ".5" pass while "." or a lone
    // sign fails.
    if (digits == 0)
        return std::nullopt;
    bool negativeExponent = false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        normal.push_back('e');
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            negativeExponent = s[i] == '-';
            if (negativeExponent)
                normal.push_back('-');
            ++i;
        }
        std::size_t exponentDigits = 0;
        while (i < s.size() && isDigit(s[i])) {
            normal.push_back(s[i++]);
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return std::nullopt;
    }
    // Leftover characters, such as a second point or a unit, fail the whole text instead of being
    // cut off.
    if (i != s.size())
        return std::nullopt;
    // from_chars does not take "5." but takes "5.0".
    if (normal.back() == '.')
        normal.push_back('0');
    float value = 0;
    const auto [end, ec] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Too small to hold: zero, as a float conversion gives. Too large: refused.
        if (!negativeExponent)
            return std::nullopt;
        return normal.front() == '-' ? -0.0f : 0.0f;
    }
    if (ec != std::errc() || end != normal.data() + normal.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<MailAddress> parseMailAddress(std::string_view text)
{
    // Splits at the last '@' because a quoted local part may hold one itself: "a@b"@host gives the
    // user "a@b", quotes included, and host. An empty user or host fails the checks below.
    const std::size_t at = text.rfind('@');
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::string_view user = text.substr(0, at);
    const std::string_view host = text.substr(at + 1);
    if (!(isDotAtom(user) || isQuotedString(user)) || !(isDotAtom(host) || isDomainLiteral(host)))
        return std::nullopt;
    return MailAddress { std::string(text), std::string(user), std::string(host) };
}

std::string formatD(int64_t value)
{
    return std::to_string(value);
}

} // namespace shell
