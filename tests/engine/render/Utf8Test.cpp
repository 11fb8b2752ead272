// Malformed UTF-8 from documents becomes replacement characters, never a stop or a read past the end.
#include "engine/render/GlyphAtlas.h"

#include <gtest/gtest.h>

using engine::render::decodeUtf8;

// Feeds byte strings to decodeUtf8 and compares the code points it returns, covering valid
// sequences of each length and several kinds of malformed input.
TEST(Utf8, DecodesValidTextAndReplacesEachMalformedByte)
{
    struct Case {
        const char* name;
        std::string input;
        std::u32string expected;
    };
    // A rejected sequence yields one U+FFFD per byte, so the cut-off E2 82 gives two. The embedded
    // nul needs an explicit length of 3, as a plain literal would end at it.
    const Case cases[] = {
        { "ascii", "Ab", U"Ab" },
        { "two to four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"\u00E9\u20AC\U0001F600" },
        { "truncated at the end", "a\xE2\x82", U"a\uFFFD\uFFFD" },
        { "stray continuation", "\x80z", U"\uFFFDz" },
        { "overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD" },
        { "surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD" },
        { "past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD" },
        { "invalid lead", "\xFF", U"\uFFFD" },
        { "embedded nul", std::string("a\0b", 3), std::u32string(U"a\0b", 3) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeUtf8(c.input), c.expected) << c.name;
}
