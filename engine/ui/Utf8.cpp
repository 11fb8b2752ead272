// Decoding follows the well-formed byte sequences of the Unicode standard (table 3-7).
#include "engine/ui/Utf8.h"

#include <algorithm>

namespace engine::ui {

namespace {

// Takes three bytes in UTF-8 (EF BF BD), which is the 3 that sanitizeUtf8 adds in its limit check.
constexpr char32_t kReplacement = 0xFFFD;

// Length of the well-formed sequence at `pos`, or 0 when it is malformed.
std::size_t sequenceLength(std::string_view s, std::size_t pos)
{
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = byte(pos);
    const std::size_t left = s.size() - pos;
    // Tests that the byte exists before reading it, so a sequence cut short by the end of the text
    // counts as malformed. The default range is that of a plain continuation byte; some lead bytes
    // narrow it for their second byte.
    auto cont = [&](std::size_t i, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
        return i < left && byte(pos + i) >= lo && byte(pos + i) <= hi;
    };
    if (b0 < 0x80)
        return 1;
    // C0 and C1 could only start overlong forms of ASCII, so they fall through to the final 0.
    if (b0 >= 0xC2 && b0 <= 0xDF)
        return cont(1) ? 2 : 0;
    // A second byte below A0 would encode a value under 0x800, which fits in two bytes.
    if (b0 == 0xE0)
        return cont(1, 0xA0, 0xBF) && cont(2) ? 3 : 0;
    if ((b0 >= 0xE1 && b0 <= 0xEC) || b0 == 0xEE || b0 == 0xEF)
        return cont(1) && cont(2) ? 3 : 0;
    // ED followed by A0 to BF would be a surrogate, D800 to DFFF.
    if (b0 == 0xED)
        return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
    // A second byte below 90 would encode a value under 0x10000, which fits in three bytes.
    if (b0 == 0xF0)
        return cont(1, 0x90, 0xBF) && cont(2) && cont(3) ? 4 : 0;
    if (b0 >= 0xF1 && b0 <= 0xF3)
        return cont(1) && cont(2) && cont(3) ? 4 : 0;
    // F4 90 would already be 0x110000, one past the last code point.
    if (b0 == 0xF4)
        return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
    return 0;
}

} // namespace

std::string sanitizeUtf8(std::string_view text, std::size_t maxBytes)
{
    std::string out;
    out.reserve(std::min(text.size(), maxBytes));
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t len = sequenceLength(text, pos);
        if (len == 0) {
            // A bad byte grows to three, so the limit is held against the output: "a", FF, "b"
            // with maxBytes 4 gives "a" and U+FFFD, and "b" no longer fits.
            if (out.size() + 3 > maxBytes)
                break;
            appendUtf8(out, kReplacement);
            // Skips one byte only, so a good character right after a broken lead byte survives: E2
            // 41 becomes U+FFFD and "A".
            ++pos;
            continue;
        }
        if (out.size() + len > maxBytes)
            break;
        out.append(text.substr(pos, len));
        pos += len;
    }
    return out;
}

char32_t decodeUtf8(std::string_view s, std::size_t& pos)
{
    const std::size_t len = pos < s.size() ? sequenceLength(s, pos) : 0;
    if (len == 0) {
        // Moves on even for a malformed byte or a position past the end, so a loop over the text
        // cannot stall.
        ++pos;
        return kReplacement;
    }
    // Goes through unsigned char because a signed char would carry its sign into the high bits of
    // the code point.
    auto b = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(s[pos + i])); };
    char32_t cp = 0;
    switch (len) {
    case 1:
        cp = b(0);
        break;
    case 2:
        // C3 A9 gives 0x03 << 6 | 0x29, which is 0xE9.
        cp = ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
        break;
    case 3:
        cp = ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
        break;
    default:
        cp = ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
        break;
    }
    pos += len;
    return cp;
}

void appendUtf8(std::string& out, char32_t cp)
{
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::size_t countCodePoints(std::string_view text)
{
    std::size_t n = 0;
    // Counts the bytes that are not of the form 10xxxxxx, one per character in valid text.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

} // namespace engine::ui
