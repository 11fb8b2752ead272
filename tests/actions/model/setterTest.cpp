// The setter element and the editor's comparison of setters.
#include "actions/model/setter.h"

#include "actions/model/NotSupportedError.h"
#include "tests/actions/model/xmlText.h"

#include <gtest/gtest.h>

using namespace networkLayer;

// Checks the XML form of a setter and its two notions of equality. The round trip is judged by
// operator==, while Equals, tested last, looks at the fields that matter for the setter's type and
// at enableSetter. Between them, the reader test shows which bad attribute texts fall back and
// that a foreign element name gives no setter. The tests share no state.
TEST(Setter, WriteThenReadKeepsEveryField)
{
    setter s;
    s.type = setterType::KEYBOARD_MODIFIED_KEY;
    s.joyid1 = 1;
    s.joyid2 = 2;
    s.joyid3 = 3;
    s.jbutton = 4;
    s.jaxis1 = axis::X;
    s.jaxis2 = axis::RZ;
    s.jaxis3 = axis::SL1;
    s.povid = 3;
    s.EMTag1 = "a";
    s.EMTag2 = "b & c";
    s.EMTag3 = "";
    s.key = static_cast<Keys>(13);
    s.modifier1 = Keys::Shift;
    s.modifier4 = Keys::Alt;
    s.inputText = "text";
    s.inputTextEOL = true;
    s.enableSetter = true;
    // Only the second of the three flags is set, so a writer or reader that mixed them up would
    // fail the comparison.
    s.useOriginalValue2 = true;
    std::unique_ptr<pugi::xml_document> document = s.ToXml();
    auto read = setter::FromXml(document.get());
    ASSERT_TRUE(read);
    EXPECT_TRUE(*read == s);

    std::string names;
    for (pugi::xml_attribute a : document->document_element().attributes())
        names += std::string(a.name()) + " ";
    EXPECT_EQ(names,
        "type joyid1 joyid2 joyid3 jbutton povid jaxis1 jaxis2 jaxis3 EMTag1 EMTag2 EMTag3 key "
        "modifier1 modifier2 modifier3 modifier4 inputText inputTextEOL enableSetter useOriginalValue1 "
        "useOriginalValue2 useOriginalValue3 ");
}

TEST(Setter, ReaderKeepsDefaultsForUnreadableIntegersAndReadsBooleansDirect)
{
    // Blanks around " 7 " are tolerated, but "1.5" is not cut down to 1 and leaves jbutton at 0.
    // An unreadable type becomes NEVER. "TRUE" is accepted in capitals, while "yes" counts as
    // false.
    auto document = testXml::parse(
        "<setter type=\"x\" joyid1=\" 7 \" jbutton=\"1.5\" enableSetter=\"TRUE\" inputTextEOL=\"yes\"/>");
    auto read = setter::FromXml(document.get());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->type, setterType::NEVER);
    EXPECT_EQ(read->joyid1, 7);
    EXPECT_EQ(read->jbutton, 0);
    EXPECT_TRUE(read->enableSetter);
    EXPECT_FALSE(read->inputTextEOL);
    // Element names are case-sensitive, so the capital S is enough to be refused.
    auto other = testXml::parse("<Setter/>");
    EXPECT_FALSE(setter::FromXml(other.get()));
}

TEST(Setter, EqualsComparesTheFieldsOfItsType)
{
    // Enables the setter before adjust runs, so that a row can switch it off again; otherwise both
    // sides agree on enableSetter and only the adjusted field decides.
    auto make = [](setterType type, auto adjust) {
        setter s;
        s.type = type;
        s.enableSetter = true;
        adjust(s);
        return s;
    };
    struct row {
        const char* what;
        setter a;
        setter b;
        bool equal;
    } rows[] = {
        { "pov ignores jbutton", make(setterType::SET_VALUE_POV, [](setter& s) { s.jbutton = 1; }),
            make(setterType::SET_VALUE_POV, [](setter& s) { s.jbutton = 2; }), true },
        { "pov compares povid", make(setterType::SET_VALUE_POV, [](setter& s) { s.povid = 1; }),
            make(setterType::SET_VALUE_POV, [](setter& s) { s.povid = 2; }), false },
        { "inventory by tag",
            make(setterType::INVENTORY_BLOCKS,
                [](setter& s) {
                    s.EMTag1 = "inv";
                    // The key differs between the two sides, yet they are equal, because an
                    // inventory setter is compared by its tag and not by its key.
                    s.key = Keys::Alt;
                }),
            make(setterType::INVENTORY_BLOCKS, [](setter& s) { s.EMTag1 = "inv"; }), true },
        { "enableSetter always", make(setterType::NEVER, [](setter& s) { s.enableSetter = false; }),
            make(setterType::NEVER, [](setter&) {}), false },
        { "axis use-original flag",
            make(setterType::SET_VALUE_AXIS, [](setter& s) { s.useOriginalValue3 = true; }),
            make(setterType::SET_VALUE_AXIS, [](setter&) {}), false },
        { "different types", make(setterType::SET_VALUE_BUTTON, [](setter&) {}),
            make(setterType::KEYBOARD_KEY, [](setter&) {}), false },
    };
    for (const row& r : rows)
        EXPECT_EQ(r.a.Equals(&r.b), r.equal) << r.what;
    setter s;
    // Null is an ordinary "not equal" and does not throw.
    EXPECT_FALSE(s.Equals(nullptr));
    setter unknown;
    unknown.type = static_cast<setterType>(99);
    // The object is compared with itself and still throws, so there is no shortcut for identity: a
    // type that Equals does not know is an error, not a mismatch.
    EXPECT_THROW((void)unknown.Equals(&unknown), NotSupportedError);
}
