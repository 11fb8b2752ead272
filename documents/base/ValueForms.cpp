// Locale-free writers and readers of the value forms, built on std::to_chars / std::from_chars.
#include "documents/base/ValueForms.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace documents {

namespace {

// Turns numbers, booleans, colours, vectors, rotations and bytes into text and back without
// consulting a locale. Float output runs through one path: roundToSevenDigits yields seven digits
// and an exponent, writeFloat lays them out, and appendFloat, formatFloat and joinFloats build on
// that. Reading mirrors it: parseFloat takes one number and parseFloatList applies it to the
// multi-part forms, where alpha or w comes first in the text although it is last in the struct.
// The functions share constant tables but no mutable state, so they need no order of calls. Text
// that does not fit a form is reported by an empty optional.
bool isSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view trim(std::string_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Writes no terminator and checks no bounds: the caller must have room for the whole text.
// Returning the new end lets writeFloat chain its pieces.
char* copyText(char* out, std::string_view text)
{
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// The decimal digits of a finite non-zero magnitude rounded to 7 significant digits, half away
// from zero, and its decimal exponent (value = d.dddddd * 10^exponent).
struct SevenDigits {
    // Characters '0' to '9', not numeric values, most significant first. The first is not '0',
    // which the layout in writeFloat relies on.
    std::array<char, 7> digits;
    int exponent;
};

// Scientific digits as std::to_chars writes them ("d.ddd...e[+-]xx"), split into the digits
// and the decimal exponent.
struct ScientificDigits {
    // Large enough for the longest request made here, precision 130, which yields 131 digits.
    char digits[160];
    std::size_t count;
    int exponent;

    // True when every digit from `from` on is `c`.
    bool restIs(std::size_t from, char c) const
    {
        for (std::size_t i = from; i < count; ++i) {
            if (digits[i] != c)
                return false;
        }
        return true;
    }
};

// `precision` counts the digits after the point, so the result holds precision + 1 digits. For
// example 12.5 with precision 3 is written "1.250e+01" and becomes digits "1250", count 4,
// exponent 1.
template <class T> ScientificDigits scientific(T value, int precision)
{
    char buffer[192];
    auto end
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, precision).ptr;
    ScientificDigits result {};
    const char* p = buffer;
    for (; p != end && *p != 'e'; ++p) {
        if (*p != '.')
            result.digits[result.count++] = *p;
    }
    if (p != end) {
        // The sign is read by hand because from_chars does not accept a leading "+", which
        // to_chars writes for exponents of zero and above.
        ++p;
        bool negative = *p == '-';
        if (*p == '-' || *p == '+')
            ++p;
        std::from_chars(p, end, result.exponent);
        if (negative)
            result.exponent = -result.exponent;
    }
    return result;
}

// Exact rounding by integer arithmetic where it fits in 64 bits: magnitudes from 1e-6 up to
// 1e7 (the float times the power of ten that gives it seven integer digits). The result is the
// same as from the decimal expansion below, far cheaper; nothing for other magnitudes.
std::optional<SevenDigits> roundToSevenDigitsInIntegers(float magnitude)
{
    static constexpr std::uint64_t kPowers[] = { 1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000,
        100'000'000, 1'000'000'000, 10'000'000'000, 100'000'000'000, 1'000'000'000'000 };
    const auto bits = std::bit_cast<std::uint32_t>(magnitude);
    // The magnitude has no sign bit, so the shift leaves just the biased exponent. Zero means a
    // subnormal, which lacks the implicit leading bit added to the mantissa below.
    const int biased = static_cast<int>(bits >> 23);
    if (biased == 0 || magnitude >= 1e7f)
        return std::nullopt;
    // magnitude = mantissa * 2^-shift exactly.
    const std::uint64_t mantissa = (bits & 0x7FFFFFu) | 0x800000u;
    const int shift = 150 - biased;
    // floor(log10(2^(biased - 127))), one below the decimal exponent at most.
    int exponent = ((biased - 127) * 1233) >> 12;
    // The estimate comes from the power of two alone, so it may be off and is corrected by trying.
    // For 0.1f it gives -2, the scaled value reaches 10'000'000, and the second attempt with -1
    // yields 1'000'000, the wanted seven digits.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int scale = 6 - exponent;
        // Giving up here is not an error: the caller falls back to the decimal expansion. The
        // limits keep the table index valid, the product within 64 bits and the shift defined.
        if (scale < 0 || scale > 12 || shift < 0 || shift > 63)
            return std::nullopt;
        // mantissa * 10^scale < 2^24 * 2^40.
        const std::uint64_t scaled = mantissa * kPowers[scale];
        const std::uint64_t whole = shift == 0 ? scaled : scaled >> shift;
        if (whole < 1'000'000) {
            --exponent;
            continue;
        }
        if (whole >= 10'000'000) {
            ++exponent;
            continue;
        }
        std::uint64_t rounded = whole;
        // The highest bit shifted out is worth one half, so testing it alone rounds halves up,
        // which is away from zero for a magnitude.
        if (shift > 0 && (scaled >> (shift - 1)) & 1)
            ++rounded;
        // Rounding can carry into an eighth digit. 0.01f is slightly below 0.01 and scales to
        // 9'999'999.78, which rounds to 10'000'000; it is stored as 1'000'000 with the exponent
        // raised from -3 to -2.
        if (rounded == 10'000'000) {
            rounded = 1'000'000;
            ++exponent;
        }
        SevenDigits result {};
        for (int i = 6; i >= 0; --i) {
            result.digits[i] = static_cast<char>('0' + rounded % 10);
            rounded /= 10;
        }
        result.exponent = exponent;
        return result;
    }
    return std::nullopt;
}

// Needs a finite, non-zero magnitude; writeFloat deals with the other values and the sign first.
// The integer path is tried before the decimal one, which must agree with it digit for digit.
SevenDigits roundToSevenDigits(float magnitude)
{
    if (auto exact = roundToSevenDigitsInIntegers(magnitude))
        return *exact;
    // 17 correctly rounded digits decide the rounding unless the tail sits right at the half-way
    // point; then the exact decimal expansion of the float (at most 112 significant digits) does.
    ScientificDigits d = scientific(static_cast<double>(magnitude), 16);
    // Index 7 is the eighth digit, the one that decides. A tail of 5000... or 4999... may itself
    // be the product of rounding to 17 digits, so it cannot tell which side of the half the true
    // value lies on.
    bool nearTie = (d.digits[7] == '5' && d.restIs(8, '0')) || (d.digits[7] == '4' && d.restIs(8, '9'));
    if (nearTie)
        d = scientific(magnitude, 130);

    SevenDigits result {};
    std::memcpy(result.digits.data(), d.digits, 7);
    result.exponent = d.exponent;
    // Adds one to the seventh digit and carries leftwards through nines, so 1299999 becomes
    // 1300000. If all seven were nines the loop ends with i at -1 and leaves zeros, which then
    // become 1000000 with the next higher exponent.
    if (d.digits[7] >= '5') {
        int i = 6;
        for (; i >= 0; --i) {
            if (result.digits[i] == '9') {
                result.digits[i] = '0';
            } else {
                ++result.digits[i];
                break;
            }
        }
        if (i < 0) {
            result.digits[0] = '1';
            ++result.exponent;
        }
    }
    return result;
}

std::string joinFloats(std::initializer_list<float> values)
{
    std::string out;
    bool first = true;
    for (float v : values) {
        if (!first)
            out.push_back(';');
        first = false;
        appendFloat(out, v);
    }
    return out;
}

// Succeeds when exactly N non-empty pieces all read as floats. "1;;2" has two pieces, while "1;
// ;2" fails because a blank piece is not empty and parseFloat refuses it. After a failure `values`
// may be partly filled, so callers must discard it.
template <std::size_t N> bool parseFloatList(std::string_view text, std::array<float, N>& values)
{
    std::size_t count = 0;
    std::size_t start = 0;
    // The comparison includes text.size() so that the step past the last piece, to size + 1, is
    // what ends the loop. It also lets an empty text or a trailing ";" pass through as an empty
    // piece.
    while (start <= text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start) {
            if (count == N)
                return false;
            auto value = parseFloat(text.substr(start, end - start));
            if (!value)
                return false;
            values[count++] = *value;
        }
        start = end + 1;
    }
    return count == N;
}

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Symbol classes of the decoder: the six-bit value of an alphabet symbol, or one of these.
constexpr std::uint8_t kBase64Invalid = 0x80;
// The three class codes have the top bit set and the symbol values, 0 to 63, do not. decodeBase64
// relies on this to test four table entries with one mask.
constexpr std::uint8_t kBase64Space = 0x81;
constexpr std::uint8_t kBase64Pad = 0x82;

// Every entry starts as invalid and the known characters overwrite it. The indexes are cast to
// unsigned char because a plain char may be signed and would then give a negative index for bytes
// above 127.
constexpr std::array<std::uint8_t, 256> makeBase64Table()
{
    std::array<std::uint8_t, 256> table {};
    for (auto& v : table)
        v = kBase64Invalid;
    for (std::uint8_t i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kBase64Alphabet[i])] = i;
    for (const char c : { '\t', '\n', '\v', '\f', '\r', ' ' })
        table[static_cast<unsigned char>(c)] = kBase64Space;
    table[static_cast<unsigned char>('=')] = kBase64Pad;
    return table;
}

constexpr auto kBase64Table = makeBase64Table();

} // namespace

std::string formatInt(std::int32_t value)
{
    char buffer[16];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The caller provides kMaxFloatChars characters. NaN, the infinities and zero must leave before
// the rounding step, which cannot handle them. Comparing with zero also catches negative zero, so
// that no "-" is written for it.
char* writeFloat(char* out, float value)
{
    if (std::isnan(value))
        return copyText(out, "NaN");
    if (std::isinf(value))
        return copyText(out, value < 0 ? "-Infinity" : "Infinity");
    if (value == 0)
        return copyText(out, "0");

    SevenDigits rounded = roundToSevenDigits(std::fabs(value));
    int significant = 7;
    // Drops trailing zeros but keeps at least one digit: 1200 has the digits 1200000 and is left
    // with two significant ones, "12".
    while (significant > 1 && rounded.digits[significant - 1] == '0')
        --significant;
    const char* digits = rounded.digits.data();
    int exponent = rounded.exponent;

    if (value < 0)
        *out++ = '-';
    // The form is chosen from the exponent after rounding. 0.0001f is stored slightly below
    // 0.0001, but rounding lifts its exponent from -5 to -4, so it is written "0.0001" and not in
    // exponent form.
    if (exponent >= 7 || exponent < -4) {
        *out++ = digits[0];
        if (significant > 1) {
            *out++ = '.';
            out = copyText(out, std::string_view(digits + 1, significant - 1));
        }
        *out++ = 'E';
        *out++ = exponent < 0 ? '-' : '+';
        int magnitude = exponent < 0 ? -exponent : exponent;
        // Pads the exponent to two digits, giving "1E-05".
        if (magnitude < 10)
            *out++ = '0';
        return std::to_chars(out, out + 4, magnitude).ptr;
    }
    if (exponent < 0) {
        *out++ = '0';
        *out++ = '.';
        // The exponent tells how many zeros follow the point: 0.0025 has exponent -3, so two zeros
        // are written before "25".
        for (int i = -1; i > exponent; --i)
            *out++ = '0';
        return copyText(out, std::string_view(digits, significant));
    }
    int integerDigits = exponent + 1;
    // Positions beyond the significant digits are filled with the zeros dropped above. 1200 has
    // four integer digits but two significant ones, so it comes out as "12" and then "00"; 12.5
    // takes two digits here and leaves "5" for the fraction.
    for (int i = 0; i < integerDigits; ++i)
        *out++ = i < significant ? digits[i] : '0';
    if (significant > integerDigits) {
        *out++ = '.';
        out = copyText(out, std::string_view(digits + integerDigits, significant - integerDigits));
    }
    return out;
}

void appendFloat(std::string& out, float value)
{
    char buffer[kMaxFloatChars];
    char* end = writeFloat(buffer, value);
    out.append(buffer, end);
}

std::string formatFloat(float value)
{
    std::string out;
    appendFloat(out, value);
    return out;
}

std::string formatBool(bool value)
{
    return value ? "True" : "False";
}

std::string formatColor(const Color& value)
{
    return joinFloats({ value.a, value.r, value.g, value.b });
}

std::string formatVector2(const Vector2& value)
{
    return joinFloats({ value.x, value.y });
}

std::string formatRotation(const Quaternion& value)
{
    return joinFloats({ value.w, value.x, value.y, value.z });
}

std::string encodeBase64(std::span<const std::uint8_t> bytes)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Written as i + 2 < size, since size - 2 would wrap around for inputs shorter than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        std::uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out.push_back(kBase64Alphabet[(n >> 18) & 63]);
        out.push_back(kBase64Alphabet[(n >> 12) & 63]);
        out.push_back(kBase64Alphabet[(n >> 6) & 63]);
        out.push_back(kBase64Alphabet[n & 63]);
    }
    std::size_t rest = bytes.size() - i;
    // One leftover byte gives two symbols and "==", two give three symbols and "=". The missing
    // low bits are zero: the single byte 0x4D yields the values 19 and 16, so "TQ==".
    if (rest > 0) {
        std::uint32_t n = bytes[i] << 16;
        if (rest == 2)
            n |= bytes[i + 1] << 8;
        out.push_back(kBase64Alphabet[(n >> 18) & 63]);
        out.push_back(kBase64Alphabet[(n >> 12) & 63]);
        out.push_back(rest == 2 ? kBase64Alphabet[(n >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

std::optional<std::int32_t> parseInt(std::string_view text)
{
    text = trim(text);
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-'))
        digits.remove_prefix(1);
    if (digits.empty())
        return std::nullopt;
    // This check also refuses a second sign: after the "+" of "+-5" is removed, from_chars alone
    // would accept "-5".
    for (char c : digits) {
        if (!isDigit(c))
            return std::nullopt;
    }
    // from_chars takes the "-" itself but not a "+".
    std::string_view number = text.front() == '+' ? digits : text;
    std::int32_t value = 0;
    auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    // Numbers beyond 32 bits fail here. The sign is still part of the text, so "-2147483648" reads
    // while "2147483648" does not.
    if (result.ec != std::errc() || result.ptr != number.data() + number.size())
        return std::nullopt;
    return value;
}

// Scans the text by hand to enforce the accepted spelling, then lets from_chars compute the value.
// Without the scan, from_chars would also take spellings such as "inf" or "nan".
std::optional<float> parseFloat(std::string_view text)
{
    text = trim(text);
    if (text == "NaN")
        return std::numeric_limits<float>::quiet_NaN();
    if (text == "Infinity")
        return std::numeric_limits<float>::infinity();
    if (text == "-Infinity")
        return -std::numeric_limits<float>::infinity();

    bool negative = false;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::size_t bodyStart = i;
    // Decimal magnitude of the leading digit, to tell overflow from underflow below.
    long magnitude = 0;
    // From the first non-zero digit on, integer digits count up; zeros between the point and that
    // digit count down. So 250 gives 3, 0.5 gives 0 and 0.005 gives -2.
    bool sawNonZero = false;
    std::size_t mantissaDigits = 0;
    for (; i < text.size() && isDigit(text[i]); ++i, ++mantissaDigits) {
        if (text[i] != '0')
            sawNonZero = true;
        if (sawNonZero)
            ++magnitude;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (; i < text.size() && isDigit(text[i]); ++i, ++mantissaDigits) {
            if (!sawNonZero) {
                if (text[i] != '0')
                    sawNonZero = true;
                else
                    --magnitude;
            }
        }
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            ++i;
        }
        std::size_t exponentStart = i;
        for (; i < text.size() && isDigit(text[i]); ++i) {
            // Stops adding digits once the exponent has reached 100000, so a very long one cannot
            // overflow `long`; it is far outside the float range by then.
            if (exponent < 100000)
                exponent = exponent * 10 + (text[i] - '0');
        }
        if (i == exponentStart)
            return std::nullopt;
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != text.size())
        return std::nullopt;

    std::string_view body = text.substr(bodyStart);
    float value = 0;
    auto result = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars reports too large and too small with the same code. For "1e39" the sum is 1 +
        // 39, above zero, so nothing is returned; for "1e-50" it is 1 - 50, so the value reads as
        // zero.
        if (magnitude + exponent > 0)
            return std::nullopt;
        value = 0;
    } else if (result.ec != std::errc() || result.ptr != body.data() + body.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::optional<bool> parseBool(std::string_view text)
{
    text = trim(text);
    // `b` must be given in lower case, since only `a` is folded, and only for the letters A to Z.
    auto equalsIgnoringCase = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            char c = a[i];
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            if (c != b[i])
                return false;
        }
        return true;
    };
    if (equalsIgnoringCase(text, "true"))
        return true;
    if (equalsIgnoringCase(text, "false"))
        return false;
    return std::nullopt;
}

std::optional<Color> parseColor(std::string_view text)
{
    std::array<float, 4> v {};
    if (!parseFloatList(text, v))
        return std::nullopt;
    // The text has alpha first and the struct has it last, hence the rotated indexes;
    // parseRotation does the same with w.
    return Color { v[1], v[2], v[3], v[0] };
}

std::optional<Vector2> parseVector2(std::string_view text)
{
    std::array<float, 2> v {};
    if (!parseFloatList(text, v))
        return std::nullopt;
    return Vector2 { v[0], v[1] };
}

std::optional<Quaternion> parseRotation(std::string_view text)
{
    std::array<float, 4> v {};
    if (!parseFloatList(text, v))
        return std::nullopt;
    return Quaternion { v[1], v[2], v[3], v[0] };
}

// Runs a quick loop over unbroken groups of four, then a slower one for the rest. An empty text is
// valid and gives an empty vector, not an empty optional.
std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text)
{
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    // Resource data runs to megabytes: the buffer is sized once for the most the text can hold
    // and cut to what it did hold at the end.
    std::vector<std::uint8_t> out(n / 4 * 3 + 3);
    std::uint8_t* o = out.data();

    // Whole groups of four alphabet symbols; anything else (white space, padding, a bad
    // character) hands over to the general loop below.
    std::size_t i = 0;
    while (i + 4 <= n) {
        const std::uint8_t a = kBase64Table[in[i]];
        const std::uint8_t b = kBase64Table[in[i + 1]];
        const std::uint8_t c = kBase64Table[in[i + 2]];
        const std::uint8_t d = kBase64Table[in[i + 3]];
        if ((a | b | c | d) & 0x80)
            break;
        const std::uint32_t v = std::uint32_t(a) << 18 | std::uint32_t(b) << 12 | std::uint32_t(c) << 6 | d;
        o[0] = static_cast<std::uint8_t>(v >> 16);
        o[1] = static_cast<std::uint8_t>(v >> 8);
        o[2] = static_cast<std::uint8_t>(v);
        o += 3;
        i += 4;
    }

    // Starts at the group that stopped the quick loop and keeps going to the end of the text, so a
    // group may be split by white space. `symbols` can begin at `i` because everything consumed so
    // far was alphabet symbols.
    std::uint32_t accumulator = 0;
    int pending = 0;
    int padding = 0;
    std::size_t symbols = i;
    for (; i < n; ++i) {
        const std::uint8_t v = kBase64Table[in[i]];
        if (v == kBase64Space)
            continue;
        ++symbols;
        if (v == kBase64Pad) {
            ++padding;
            continue;
        }
        // A symbol after "=" is refused, which confines padding to the end; white space between or
        // after the padding has already been skipped.
        if (v == kBase64Invalid || padding > 0)
            return std::nullopt;
        accumulator = (accumulator << 6) | v;
        if (++pending == 4) {
            o[0] = static_cast<std::uint8_t>(accumulator >> 16);
            o[1] = static_cast<std::uint8_t>(accumulator >> 8);
            o[2] = static_cast<std::uint8_t>(accumulator);
            o += 3;
            accumulator = 0;
            pending = 0;
        }
    }
    if (symbols % 4 != 0 || padding > 2)
        return std::nullopt;
    // Two symbols carry 12 bits, of which the low 4 are dropped; three carry 18 and lose 2. "TQ=="
    // leaves 19 * 64 + 16 = 1232, and shifted right by 4 that is the byte 0x4D.
    if (pending == 2 && padding == 2) {
        *o++ = static_cast<std::uint8_t>(accumulator >> 4);
    } else if (pending == 3 && padding == 1) {
        *o++ = static_cast<std::uint8_t>(accumulator >> 10);
        *o++ = static_cast<std::uint8_t>(accumulator >> 2);
    } else if (pending != 0 || padding != 0) {
        return std::nullopt;
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
}

// The pieces are views, so they are usable just as long as the characters behind `text` are.
// Pieces are not trimmed, so one made of blanks is kept.
std::vector<std::string_view> splitDropEmpty(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start)
            pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

} // namespace documents
