// Table-driven Base64 decoding with a four-symbol fast path and a general tail.
#include "documents/resources/Base64.h"

#include <array>

namespace resources {

namespace {

// These three markers have bit 7 set while symbol values stop at 63, so the decoder can OR several
// lookups together and test one bit.
constexpr std::uint8_t invalid = 0x80;
constexpr std::uint8_t space = 0x81;
constexpr std::uint8_t pad = 0x82;

constexpr std::array<std::uint8_t, 256> makeTable()
{
    std::array<std::uint8_t, 256> table {};
    for (auto& v : table)
        v = invalid;
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::uint8_t i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(alphabet[i])] = i;
    for (const char c : { '\t', '\n', '\v', '\f', '\r', ' ' })
        table[static_cast<unsigned char>(c)] = space;
    table[static_cast<unsigned char>('=')] = pad;
    return table;
}

constexpr auto table = makeTable();

} // namespace

std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text)
{
    // Unsigned bytes keep table indices within 0 to 255 even where char is signed.
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    // An upper bound, since white space and padding yield no bytes; the final resize trims it.
    std::vector<std::uint8_t> out(n / 4 * 3 + 3);
    std::uint8_t* o = out.data();

    // Whole groups of four alphabet symbols; anything else (white space, padding, a bad
    // character) hands over to the general loop below.
    std::size_t i = 0;
    while (i + 4 <= n) {
        const std::uint8_t a = table[in[i]], b = table[in[i + 1]], c = table[in[i + 2]], d = table[in[i + 3]];
        // Nothing of this group is consumed, so the general loop rereads it. Control never returns
        // here: one early line break sends all remaining text through the slower loop.
        if ((a | b | c | d) & 0x80)
            break;
        // "TWFu" looks up as 19, 22, 5, 46 and packs into 0x4D616E, the bytes of "Man".
        const std::uint32_t v = std::uint32_t(a) << 18 | std::uint32_t(b) << 12 | std::uint32_t(c) << 6 | d;
        o[0] = static_cast<std::uint8_t>(v >> 16);
        o[1] = static_cast<std::uint8_t>(v >> 8);
        o[2] = static_cast<std::uint8_t>(v);
        o += 3;
        i += 4;
    }

    std::uint32_t accumulator = 0;
    int pending = 0;
    int padding = 0;
    // Everything the fast path consumed was a symbol.
    std::size_t symbols = i;
    for (; i < n; ++i) {
        const std::uint8_t v = table[in[i]];
        if (v == space)
            continue;
        ++symbols;
        if (v == pad) {
            ++padding;
            continue;
        }
        // After the first "=", only white space or more "=" may follow.
        if (v == invalid || padding > 0)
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
    // "TQ==" leaves 19 and 16, so the accumulator is 1232 and shifting out its four spare bits
    // gives 77, "M".
    if (pending == 2 && padding == 2) {
        *o++ = static_cast<std::uint8_t>(accumulator >> 4);
    } else if (pending == 3 && padding == 1) {
        *o++ = static_cast<std::uint8_t>(accumulator >> 10);
        *o++ = static_cast<std::uint8_t>(accumulator >> 2);
    } else if (pending != 0 || padding != 0) {
        return std::nullopt;
    }
    // Empty or all-white-space text arrives here with nothing written and returns an empty vector,
    // not nullopt.
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
}

} // namespace resources
