// Tests of the screen document, its default screens and copies.
#include "documents/screenData.h"

#include "DocumentTestUtil.h"

#include <gtest/gtest.h>

using namespace networkLayer;
using documents::test::parse;

namespace {

TEST(screenData, DefaultScreenIsWrittenWithItsFixedValues)
{
    // The number 3 has to reach both screenID and the name "Screen 3"; the other values are the
    // same for any screen number.
    auto screen = screenData::GetDefaultScreen(3);
    // Comparing the whole text pins attribute order, the True/False spelling and the semicolon
    // form of colours along with the values.
    EXPECT_EQ(documents::saveRaw(*screen->ToXml()),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><screenData screenID=\"3\" name=\"Screen 3\" "
        "background=\"default\" enableParticles=\"True\" enableTopBar=\"True\" particles=\"1\" "
        "customButton=\"False\" fontName=\"Arial\" buttonFontSize=\"8\" buttonFontStyle=\"0\" "
        "buttonFontAutoresize=\"True\" buttonBackgroundColor=\"1;1;1;1\" buttonFontColor=\"1;0;0;0\" "
        "buttonTexture=\"UISprite\"/>");
    auto back = screenData::FromXml(screen->ToXml().get());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, *screen);
}

TEST(screenData, ReadStylesAndIdentity)
{
    struct Case {
        const char* xml;
        bool read;
        std::int32_t screenID;
        bool enableTopBar;
    };
    // A missing screenID reads as 0, but an unparsable one refuses the record. A missing
    // enableTopBar stays true, while a word that is not a boolean, such as 'no', reads as false.
    // Element names are case-sensitive.
    const Case cases[] = {
        { "<screenData/>", true, 0, true },
        { "<screenData screenID='x'/>", false, 0, true },
        { "<screenData screenID='5' enableTopBar='no'/>", true, 5, false },
        { "<screenData screenID='-2' enableTopBar='fAlse'/>", true, -2, false },
        { "<screendata screenID='1'/>", false, 0, true },
    };
    for (const Case& c : cases) {
        pugi::xml_document document;
        auto s = screenData::FromXml(parse(document, c.xml));
        ASSERT_EQ(static_cast<bool>(s), c.read) << c.xml;
        if (!s)
            continue;
        EXPECT_EQ(s->screenID, c.screenID) << c.xml;
        EXPECT_EQ(s->enableTopBar, c.enableTopBar) << c.xml;
    }
    pugi::xml_document document;
    // Bad values outside the identity do not refuse the record. Each falls back by itself: '8.5'
    // is no integer and gives 0, not 8, and a colour of three parts gives the default colour.
    auto s = screenData::FromXml(
        parse(document, "<screenData particles='dust' buttonFontColor='1;0;0' buttonFontSize='8.5'/>"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->particles, particleType::NONE);
    EXPECT_EQ(s->buttonFontColor, documents::Color {});
    EXPECT_EQ(s->buttonFontSize, 0);
}

TEST(screenData, CopyKeepsAbsentTextsAbsentAndIsIndependent)
{
    pugi::xml_document document;
    auto source = screenData::FromXml(parse(document, "<screenData screenID='2' customButton='True'/>"));
    ASSERT_TRUE(source);
    auto copy = source->Copy();
    EXPECT_EQ(*copy, *source);
    // Equality alone would also hold if both sides had empty texts, so absence is checked on the
    // copy itself.
    EXPECT_FALSE(copy->name);
    EXPECT_FALSE(copy->background);
    EXPECT_FALSE(copy->fontName);
    EXPECT_FALSE(copy->buttonTexture);
    copy->name = "changed";
    EXPECT_FALSE(source->name);
}

} // namespace
