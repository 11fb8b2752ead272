// The table-driven Base64 decoder must accept and produce exactly what the plain rules say.
#include "documents/base/ValueForms.h"
#include "tests/documents/Base64Reference.h"

#include <gtest/gtest.h>
#include <random>

namespace {

void expectSameAsReference(std::string_view text)
{
    const auto reference = documents::test::referenceDecodeBase64(text);
    const auto fast = documents::decodeBase64(text);
    ASSERT_EQ(fast.has_value(), reference.has_value()) << '"' << text << '"';
    if (reference) {
        EXPECT_EQ(*fast, *reference) << '"' << text << '"';
    }
}

} // namespace

TEST(Base64, AgreesWithTheReferenceDecoderOnTheEdges)
{
    const char* cases[] = { "", "AQID", "AQIDBA==", "AQIDBAU=", " A Q I D ",
        "AQID\r\nBAU=", "AQIDBA=", "AQIDBA===", "AQ=D", "AQID=", "A===", "====", "AQI*", "AQIDB",
        "AQIDBA==AQID", "AQIDBA== \n", "AB==", "ABC=", "\t", "-_==", "AQIDBAUG", "QUJD\vREVG\fR0hJ" };
    for (const char* text : cases)
        expectSameAsReference(text);
}

TEST(Base64, AgreesWithTheReferenceDecoderOnRandomText)
{
    std::mt19937 random(7);
    const std::string symbols = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/= \n*";
    for (int round = 0; round < 5000; ++round) {
        std::string text(random() % 24, ' ');
        // Mostly valid symbols, now and then padding, space or a stray character.
        for (char& c : text)
            c = symbols[random() % 8 == 0 ? random() % symbols.size() : random() % 64];
        expectSameAsReference(text);
    }
}
