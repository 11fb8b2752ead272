// Tests of the locale-free value forms.
#include "documents/base/ValueForms.h"

#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <locale>

using namespace documents;

namespace {

// Pins the text forms of floats, integers, booleans, colours, vectors, rotations and Base64 in
// both directions. Most tests run a table of texts or values through one format or parse function,
// where nullopt means the text must be refused. The composite tests build on the float form, and
// the last test repeats a few float checks under a locale with a decimal comma.
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(ValueForms, FloatsUseSevenSignificantDigitsInGeneralForm)
{
    struct Case {
        float value;
        const char* text;
    };
    // Plain notation holds from 0.0001 up to seven integer digits: 1234567 stays as it is, while
    // 12345678 becomes "1.234568E+07" and 0.00001 becomes "1E-05". The exponent has a sign and at
    // least two digits, trailing zeros are dropped, and negative zero loses its sign.
    const Case cases[] = {
        { 0.04f, "0.04" },
        { 2.5f, "2.5" },
        { 1.0f, "1" },
        { 1.0f / 3.0f, "0.3333333" },
        { 0.0001f, "0.0001" },
        { 0.00001f, "1E-05" },
        { 12345678.0f, "1.234568E+07" },
        { 1.333f, "1.333" },
        { 0.8f, "0.8" },
        { 1.0078125f, "1.007813" }, // an exact tie at the 8th digit rounds away from zero
        { -1.0078125f, "-1.007813" },
        { 1234567.0f, "1234567" },
        { 9999999.5f, "1E+07" }, // rounding carries into a new digit
        { 100.0f, "100" },
        { -0.5f, "-0.5" },
        { 0.0f, "0" },
        { -0.0f, "0" },
        { 0.00012345678f, "0.0001234568" },
        { 9999999.0f, "9999999" },
        { 0.00099999993f, "0.0009999999" },
        { 9.9999988e-7f, "9.999999E-07" },
        { 2.5e-6f, "2.5E-06" },
        { 3.4028235e38f, "3.402823E+38" },
        { 1e-45f, "1.401298E-45" },
        { std::numeric_limits<float>::quiet_NaN(), "NaN" },
        { kInf, "Infinity" },
        { -kInf, "-Infinity" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatFloat(c.value), c.text) << "value " << c.value;
}

TEST(ValueForms, WrittenFloatsReadBackToTheRoundedValue)
{
    for (float v : { 0.04f, 1.0f / 3.0f, 1e-5f, 12345678.0f, -2.75e-20f, 5.0f }) {
        auto back = parseFloat(formatFloat(v));
        ASSERT_TRUE(back);
        // Seven digits do not always restore the same float, so the comparison allows four units
        // in the last place. 12345678 is written as 1.234568E+07 and returns as 12345680, two
        // units away.
        EXPECT_FLOAT_EQ(*back, v);
    }
}

TEST(ValueForms, FloatGrammar)
{
    struct Case {
        const char* text;
        std::optional<float> value;
    };
    // Spaces around the number are accepted but not inside it, and a comma is refused both as
    // decimal mark and as group mark. Range errors differ by side: too small gives zero, too large
    // gives nullopt.
    const Case cases[] = {
        { " 2.5 ", 2.5f },
        { "+7", 7.0f },
        { "-.5", -0.5f },
        { "5.", 5.0f },
        { "1e3", 1000.0f },
        { "1E+3", 1000.0f },
        { "2.5e-1", 0.25f },
        { "1e-60", 0.0f }, // too small for a float: zero
        { "0,04", std::nullopt },
        { "1,000", std::nullopt },
        { "1e39", std::nullopt }, // too large for a float
        { "1e", std::nullopt },
        { ".", std::nullopt },
        { "", std::nullopt },
        { "  ", std::nullopt },
        { "+-1", std::nullopt },
        { "0x10", std::nullopt },
        { "inf", std::nullopt },
        { "nan", std::nullopt },
        { "infinity", std::nullopt },
        { "1.5f", std::nullopt },
        { "1 5", std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseFloat(c.text), c.value) << '"' << c.text << '"';
    // NaN never equals itself, so it cannot be a row in the table. The special words are matched
    // with case: "NaN" and "Infinity" parse, while "nan" and "infinity" do not.
    EXPECT_TRUE(std::isnan(*parseFloat("NaN")));
    EXPECT_EQ(*parseFloat("Infinity"), kInf);
    EXPECT_EQ(*parseFloat(" -Infinity "), -kInf);
}

TEST(ValueForms, IntegerGrammar)
{
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    };
    // Both ends of the 32-bit range parse, and one past the top is refused instead of wrapping.
    // Fractions and exponents are refused even when the value is whole, as in "4.0".
    const Case cases[] = {
        { " 42 ", 42 },
        { "+7", 7 },
        { "007", 7 },
        { "-2147483648", -2147483648 },
        { "2147483647", 2147483647 },
        { "\t-3\r\n", -3 },
        { "2147483648", std::nullopt },
        { "4.0", std::nullopt },
        { "1,000", std::nullopt },
        { "4e2", std::nullopt },
        { "0x10", std::nullopt },
        { "abc", std::nullopt },
        { "", std::nullopt },
        { "+", std::nullopt },
        { "+-5", std::nullopt },
        { "--5", std::nullopt },
        { "5 5", std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseInt(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(formatInt(-12), "-12");
    EXPECT_EQ(formatInt(0), "0");
}

TEST(ValueForms, BooleanGrammar)
{
    struct Case {
        const char* text;
        std::optional<bool> value;
    };
    // Case and surrounding spaces do not matter, but "1" and "yes" are not booleans.
    const Case cases[] = {
        { "True", true },
        { "TRUE", true },
        { " false ", false },
        { "fAlSe", false },
        { "yes", std::nullopt },
        { "1", std::nullopt },
        { "", std::nullopt },
        { "truee", std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseBool(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(formatBool(true), "True");
    EXPECT_EQ(formatBool(false), "False");
}

TEST(ValueForms, CompositesPutAlphaAndWFirstAndDropEmptyPieces)
{
    EXPECT_EQ(formatColor({ 0.1f, 0.2f, 0.3f, 0.4f }), "0.4;0.1;0.2;0.3");
    EXPECT_EQ(parseColor("0.4;0.1;0.2;0.3"), (Color { 0.1f, 0.2f, 0.3f, 0.4f }));
    EXPECT_EQ(parseColor("1;0;0;0.5"), (Color { 0, 0, 0.5f, 1 }));
    // Empty pieces go before the count is taken, so "1;;0;0;0.5;" still has four pieces and reads
    // as a=1, r=0, g=0, b=0.5.
    EXPECT_EQ(parseColor("1;;0;0;0.5;"), (Color { 0, 0, 0.5f, 1 }));
    EXPECT_EQ(parseColor("1;0;0"), std::nullopt);
    EXPECT_EQ(parseColor("1;0;0;0;0"), std::nullopt);
    EXPECT_EQ(parseColor("1;0;x;0"), std::nullopt);
    EXPECT_EQ(parseColor(""), std::nullopt);

    EXPECT_EQ(formatVector2({ 0.25f, 1 }), "0.25;1");
    EXPECT_EQ(parseVector2(";0.25;;1"), (Vector2 { 0.25f, 1 }));
    EXPECT_EQ(parseVector2("1"), std::nullopt);

    Quaternion q { 0.1f, 0.2f, 0.3f, 0.9f };
    EXPECT_EQ(formatRotation(q), "0.9;0.1;0.2;0.3");
    EXPECT_EQ(parseRotation("0.9;0.1;0.2;0.3"), q);
    // A default rotation is the identity, whose w of 1 is written first.
    EXPECT_EQ(formatRotation({}), "1;0;0;0");
}

TEST(ValueForms, Base64RoundTripsAndRejectsMalformedText)
{
    const std::vector<std::uint8_t> bytes { 0x00, 0xFF, 0x10, 0x80, 0x7F };
    // Lengths 0 to 5 cover each remainder by three, and so no padding, one "=" and two. Length 0
    // must come back as an empty vector and not as nullopt.
    for (std::size_t n = 0; n <= bytes.size(); ++n) {
        std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + n);
        EXPECT_EQ(decodeBase64(encodeBase64(part)), part) << n;
    }
    // 0x4D 0x61 splits into the six-bit values 19, 22 and 4, which are T, W and E; the last group
    // is short by one byte, hence one "=".
    EXPECT_EQ(encodeBase64(std::vector<std::uint8_t> { 'M', 'a' }), "TWE=");
    EXPECT_EQ(decodeBase64("TW E=\n"), (std::vector<std::uint8_t> { 'M', 'a' }));
    for (const char* bad : { "TWE", "TW=E", "T===", "TWE==", "TW!=", "====" })
        EXPECT_EQ(decodeBase64(bad), std::nullopt) << bad;
}

TEST(ValueForms, OutputIgnoresTheProcessLocale)
{
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied at once, because later setlocale calls may overwrite the string that the pointer
    // refers to.
    std::string saved = previous ? previous : "C";
    // A failed setlocale changes nothing, so skipping here leaves no locale to restore.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
    std::locale::global(std::locale("de_DE.UTF-8"));
    EXPECT_EQ(formatFloat(1234.5f), "1234.5");
    EXPECT_EQ(parseFloat("0.5"), 0.5f);
    EXPECT_EQ(parseFloat("0,5"), std::nullopt);
    // The order matters: making the classic locale global also sets the C locale to "C", so the
    // saved one has to be put back afterwards. The checks above use EXPECT, so a failure still
    // reaches these lines.
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, saved.c_str());
}

} // namespace
