// The "en-US" parsing rules of the dialogs.
#include "shell/InputParsing.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

using namespace shell;

// Runs three text parsers over tables of input and expected result, where an empty optional means
// the text is refused. Each parser is called directly, with no window or scene around it. The
// table rows use non-fatal expectations, so one bad row does not hide the ones after it, and the
// number tests quote the text so that blank input shows in a failure.
TEST(InputParsing, Int32AcceptsIntegerStyleOnly)
{
    // The lowest value is spelled -2147483647 - 1 because 2147483648 does not fit a 32-bit int and
    // would make the literal a wider type. One above the highest value must give no result instead
    // of wrapping.
    const std::pair<std::string, std::optional<int32_t>> cases[] = {
        { "42", 42 },
        { "  -17\t", -17 },
        { "+5", 5 },
        { "2147483647", 2147483647 },
        { "-2147483648", -2147483647 - 1 },
        { "2147483648", std::nullopt },
        { "99999999999999999999", std::nullopt },
        { "4.2", std::nullopt },
        { "1,000", std::nullopt },
        { "", std::nullopt },
        { "-", std::nullopt },
        { "1 2", std::nullopt },
        { "0x10", std::nullopt },
        { "--1", std::nullopt },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(parseInt32(text), expected) << "'" << text << "'";
}

TEST(InputParsing, FloatAcceptsFloatStyleAndRefusesWhatIsNotFinite)
{
    // Results are compared exactly, so "4.2" must round to the same float as 4.2f. Too small is
    // not an error: 1e-60 becomes zero, while 1e400 is refused.
    const std::pair<std::string, std::optional<float>> cases[] = {
        { "4.2", 4.2f },
        { " -1.5e3 ", -1500.0f },
        { ".5", 0.5f },
        { "5.", 5.0f },
        { "+2E-2", 0.02f },
        { "1e-60", 0.0f },
        { "4,2", std::nullopt },
        { "1,000.5", std::nullopt },
        { "1e400", std::nullopt },
        { "NaN", std::nullopt },
        { "Infinity", std::nullopt },
        { "1e", std::nullopt },
        { ".", std::nullopt },
        { "", std::nullopt },
        { "0x1p3", std::nullopt },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(parseFloat(text), expected) << "'" << text << "'";
}

TEST(InputParsing, MailAddressMustBeTheWholeText)
{
    const std::pair<std::string, bool> cases[] = {
        { "user@example.com", true },
        { "first.last+tag@host", true },
        { "\"odd user\"@example.com", true },
        { "a@[127.0.0.1]", true },
        { "Name <user@example.com>", false },
        { " user@example.com", false },
        { "user@", false },
        { "@example.com", false },
        { "user..x@example.com", false },
        { ".user@example.com", false },
        { "user@example..com", false },
        { "no-at-sign", false },
        { "a b@c", false },
    };
    for (const auto& [text, ok] : cases) {
        auto parsed = parseMailAddress(text);
        EXPECT_EQ(parsed.has_value(), ok) << text;
        // The expectation above does not stop the test, so the optional is checked before it is
        // read.
        if (parsed) {
            EXPECT_EQ(parsed->address, text);
        }
    }
    EXPECT_EQ(parseMailAddress("me@host")->host, "host");
}
