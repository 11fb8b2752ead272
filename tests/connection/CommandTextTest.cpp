// Tests of the number and boolean texts of commands.
#include "connection/CommandText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace networkLayer::commandText {
namespace {

TEST(CommandText, FloatsHaveSevenSignificantDigitsAndTheProtocolsExponentForm)
{
    const float inf = std::numeric_limits<float>::infinity();
    // Seven digits decide the form: 1234567 fits and stays plain, while 12345678 is rounded to
    // 1.234568 and takes an exponent. Among small values 0.0001 is still plain and 0.00001 is not.
    // The exponent has a sign and at least two digits, and negative zero loses its sign.
    const std::pair<float, const char*> cases[] = {
        {0.75f, "0.75"},          {1.0f / 3.0f, "0.3333333"}, {1e-05f, "1E-05"},     {0.0001f, "0.0001"},
        {1234567.0f, "1234567"},  {12345678.0f, "1.234568E+07"}, {-2.5f, "-2.5"},   {-0.0f, "0"},
        {100.0f, "100"},          {2.0f / 3.0f, "0.6666667"}, {inf, "Infinity"},     {-inf, "-Infinity"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(formatFloat(value), expected) << expected;
}

TEST(CommandText, IntegersAllowWhiteSpaceAndOneSignOnly)
{
    // Both ends of the 32-bit range are read, and one step above the upper end gives nothing
    // instead of wrapping. The twenty-digit value would not fit 64 bits either, so a wider
    // intermediate type alone does not catch it.
    const std::pair<const char*, std::optional<int32_t>> cases[] = {
        {" 4 ", 4}, {"+4", 4}, {"-17", -17}, {"4.0", std::nullopt}, {"0x4", std::nullopt}, {"", std::nullopt},
        {"+", std::nullopt}, {"--4", std::nullopt}, {"1,000", std::nullopt}, {"2147483647", 2147483647},
        {"2147483648", std::nullopt}, {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"99999999999999999999", std::nullopt}, {"4e0", std::nullopt},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(parseInt(input), expected) << '"' << input << '"';
}

TEST(CommandText, FloatsParseDecimalAndExponentFormsOnly)
{
    // Infinity is read in the spelling that formatFloat writes, but the short form inf is not. A
    // number too large for a float, such as 1e400, gives nothing rather than infinity.
    const std::pair<const char*, std::optional<float>> cases[] = {
        {" 0.5 ", 0.5f}, {"-1.5e2", -150.0f}, {".5", 0.5f}, {"5.", 5.0f}, {"1E-05", 1e-05f}, {"+2", 2.0f},
        {"1,5", std::nullopt}, {"0x10", std::nullopt}, {"inf", std::nullopt}, {"", std::nullopt},
        {".", std::nullopt}, {"1e", std::nullopt}, {"1e400", std::nullopt}, {"Infinity", std::numeric_limits<float>::infinity()},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(parseFloat(input), expected) << '"' << input << '"';
    // Checked apart from the table because NaN never compares equal, not even to itself.
    EXPECT_TRUE(std::isnan(*parseFloat("NaN")));
}

TEST(CommandText, BooleansIgnoreCaseAndSurroundingSpace)
{
    EXPECT_EQ(formatBool(true), "True");
    EXPECT_EQ(formatBool(false), "False");
    EXPECT_EQ(parseBool(" true "), true);
    EXPECT_EQ(parseBool("FALSE"), false);
    // Unknown words give nullopt, not false, so a caller can tell an unreadable value from a real
    // False.
    EXPECT_EQ(parseBool("1"), std::nullopt);
    EXPECT_EQ(parseBool("yes"), std::nullopt);
}

} // namespace
} // namespace networkLayer::commandText
