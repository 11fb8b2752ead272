// Text measuring and wrapping against the real fonts.
#include "engine/ui/TextLayout.h"

#include "engine/ui/Utf8.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

using namespace engine::ui;

// Checks the repair of UTF-8 input, then measuring, wrapping, aligning, truncating and fitting of
// text. Expected widths and heights are taken from measureLine and layoutText themselves, so the
// tests do not depend on exact glyph sizes. Tests that pass a height of 0 set vertical overflow,
// so that the lines are not cut away.
TEST(Utf8, RepairsEveryMalformedSequence)
{
    struct Case {
        std::string in;
        std::string out;
    };
    // U+FFFD in UTF-8, three bytes long. One stands in for each bad byte, not for each bad
    // sequence.
    const std::string r = "\xEF\xBF\xBD";
    const Case cases[] = {
        { "plain", "plain" },
        { "caf\xC3\xA9", "caf\xC3\xA9" },
        { "\xC0\xAF", r + r }, // overlong slash
        { "\xED\xA0\x80", r + r + r }, // surrogate
        { "ab\xE2\x82", "ab" + r + r }, // cut sequence at the end
        { "\x80x", r + "x" }, // stray continuation byte
        { "\xF4\x90\x80\x80", r + r + r + r },
        { "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(sanitizeUtf8(c.in, 1000), c.out) << c.in;
}

TEST(Utf8, CutNeverSplitsACodePointOrExceedsTheBound)
{
    // One, two and three bytes long, six in all. A bound of 2 would cut the second character in
    // half, so just the "a" is kept.
    const std::string text = "a\xC3\xA9\xE2\x82\xAC"; // a, e-acute, euro
    EXPECT_EQ(sanitizeUtf8(text, 2), "a");
    EXPECT_EQ(sanitizeUtf8(text, 3), "a\xC3\xA9");
    // The bound counts output bytes: each bad byte grows to three, and two replacements (6) fit in
    // 7 where a third would not.
    EXPECT_EQ(sanitizeUtf8(std::string(10, '\xFF'), 7).size(), 6u);
}

TEST(TextLayout, WrapsWordsWithinTheWidth)
{
    TextSettings s;
    s.size = 20;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    const float oneWord = measureLine("hello", s, 20);
    // Two and a half words of width hold two words and the space between them, but not a third, so
    // four words make two lines. The space at the break belongs to neither line.
    auto r = layoutText("hello hello hello hello", s, oneWord * 2.5f, 0);
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(r.lines[0].text, "hello hello");
    for (const auto& line : r.lines)
        EXPECT_LE(line.width, oneWord * 2.5f);
    // In the layout y grows downwards.
    EXPECT_GT(r.lines[1].y, r.lines[0].y);

    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_EQ(layoutText("hello hello hello hello", s, oneWord * 2.5f, 0).lines.size(), 1u);
}

TEST(TextLayout, BreaksAWordWiderThanTheLineBetweenCodePoints)
{
    TextSettings s;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    const std::string word = "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";
    // Room for two characters, with half a unit to spare for rounding, so six characters of two
    // bytes each give three lines.
    auto r = layoutText(word, s, measureLine("\xC3\xA9\xC3\xA9", s, s.size) + 0.5f, 0);
    ASSERT_EQ(r.lines.size(), 3u);
    // Sanitizing changes a string that holds half a character, so a line that comes back equal was
    // broken between code points.
    for (const auto& line : r.lines)
        EXPECT_EQ(sanitizeUtf8(line.text, 100), line.text);
}

TEST(TextLayout, AlignsAndTruncatesLines)
{
    TextSettings s;
    s.size = 16;
    s.alignment = TextAnchor::MiddleCenter;
    auto r = layoutText("abc", s, 200, 100);
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_FLOAT_EQ(r.lines[0].x, (200 - r.lines[0].width) / 2);
    EXPECT_GT(r.lines[0].y, 0);

    s.alignment = TextAnchor::UpperRight;
    // Measured first, so the height below can be given as 2.2 lines: two fit whole and the third
    // would stick out.
    const float lineHeight = layoutText("a", s, 200, 100).lineHeight;
    r = layoutText("a\nb\nc\nd", s, 200, lineHeight * 2.2f);
    EXPECT_EQ(r.lines.size(), 2u) << "only lines that fit whole are shown";
    EXPECT_FLOAT_EQ(r.lines[0].x + r.lines[0].width, 200);
    s.verticalOverflow = VerticalWrapMode::Overflow;
    EXPECT_EQ(layoutText("a\nb\nc\nd", s, 200, lineHeight * 2.2f).lines.size(), 4u);
}

TEST(TextLayout, BestFitTakesTheLargestSizeThatFits)
{
    TextSettings s;
    s.bestFit = true;
    s.bestFitMin = 8;
    s.bestFitMax = 60;
    auto small = layoutText("Some words to fit", s, 120, 40);
    auto large = layoutText("Some words to fit", s, 400, 200);
    EXPECT_GE(small.fontSize, 8);
    EXPECT_LT(small.fontSize, large.fontSize);
    EXPECT_LE(small.height, 40.001f);
    // The minimum is used even when the text does not fit at it.
    EXPECT_EQ(layoutText("x", s, 1, 1).fontSize, 8) << "nothing fits: the minimum";
}

TEST(TextLayout, RichTextTagsAreRemovedOnlyWhenOn)
{
    EXPECT_EQ(stripRichText("<b>bold</b> <color=#ff0000>red</color> <size=20>big</size>"), "bold red big");
    // An unclosed tag, a colour with no value and an unknown name are no tags, so the text stays
    // as written.
    EXPECT_EQ(stripRichText("a<b c<color=>d<x>"), "a<b c<color=>d<x>");
    TextSettings s;
    s.richText = false;
    EXPECT_EQ(layoutText("<b>name</b>", s, 500, 100).lines.at(0).text, "<b>name</b>");
    s.richText = true;
    EXPECT_EQ(layoutText("<b>name</b>", s, 500, 100).lines.at(0).text, "name");
}

TEST(TextLayout, HugeAndBrokenTextsStayBounded)
{
    TextSettings s;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    // Eight mebibytes with no space to break at, so each break falls inside the one word.
    const std::string huge(8 * 1024 * 1024, 'x');
    auto r = layoutText(huge, s, 30, 0);
    EXPECT_LE(r.lines.size(), kMaxTextLines);
    std::size_t bytes = 0;
    for (const auto& line : r.lines)
        bytes += line.text.size();
    EXPECT_LE(bytes, kMaxTextBytes);

    // Each newline is followed by a byte that is no valid UTF-8, so repair and the line limit are
    // exercised together.
    std::string lines;
    for (int i = 0; i < 20000; ++i)
        lines += "\n\xFF";
    EXPECT_LE(layoutText(lines, s, 100, 0).lines.size(), kMaxTextLines);

    // A size beyond what the font library allows is lowered to its maximum rather than refused.
    s.size = 1'000'000;
    EXPECT_EQ(layoutText("x", s, 100, 100).fontSize, FontLibrary::kMaxSize);
    s.size = 14;
    // A NaN spacing must not spread into the height of the two lines.
    s.lineSpacing = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(std::isfinite(layoutText("a\nb", s, 100, 100).height));
}

TEST(TextLayout, UnknownFontFallsBackAndStillMeasures)
{
    TextSettings s;
    // No font has this name, yet measuring must still give a real width.
    s.font = "../../etc/passwd";
    EXPECT_GT(measureLine("abc", s, 14), 0);
}
