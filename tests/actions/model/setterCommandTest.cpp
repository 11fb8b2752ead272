// The "setterCommand" element: attribute order, every field through a write and a read, and the reader's
// fallbacks.
#include "actions/model/setterCommand.h"

#include "tests/actions/model/xmlText.h"

#include <gtest/gtest.h>

using namespace networkLayer;

// Checks that a setterCommand survives ToXml followed by FromXml, and that the reader degrades one
// field at a time when an attribute is bad. The first test fills a record, compares the reread
// copy with operator== and pins the order of the attributes. The second feeds small hand-written
// elements to the node form of FromXml and tests the fields that each element is about. A null
// result is expected for a foreign element name or a null document, while bad attribute text still
// yields a record.
TEST(SetterCommand, WriteThenReadKeepsEveryFieldInTheElementsOrder)
{
    setterCommand s;
    s.type = setterType::KEYBOARD_MODIFIED_KEY;
    s.joyid = 2;
    s.jbutton = 3;
    s.jaxis = axis::RZ;
    s.povid = 4;
    s.pov = 9000;
    s.EMTag = "tag & <more>";
    s.key = static_cast<Keys>(65);
    s.modifier1 = Keys::Shift;
    s.modifier2 = Keys::Control;
    s.modifier3 = Keys::Alt;
    s.modifier4 = static_cast<Keys>(91);
    s.inputText = "typed";
    s.inputTextEOL = true;
    s.silentUpdate = true;
    s.status = true;
    // Both floats are exact binary fractions, so the equality below does not depend on decimal
    // rounding, and the negative one shows that the sign is kept.
    s.value = 0.25f;
    s.originalValue = -0.5f;
    s.EMValue = "0.25;-0.5";
    s.sendingCtrlID = 12;
    s.updatedFrom = asio::ip::make_address("fe80::1");
    std::unique_ptr<pugi::xml_document> document = s.ToXml();
    // The document is handed over in memory, so no text is printed or parsed between the writer
    // and the reader.
    auto read = setterCommand::FromXml(document.get());
    ASSERT_TRUE(read);
    EXPECT_TRUE(*read == s);

    std::string names;
    for (pugi::xml_attribute a : document->document_element().attributes())
        names += std::string(a.name()) + " ";
    // Each name is followed by a space, hence the trailing one here. An added, dropped or moved
    // attribute fails the comparison; note that jaxis is written after pov.
    EXPECT_EQ(names,
        "type joyid jbutton povid pov jaxis EMTag key modifier1 modifier2 modifier3 modifier4 inputText "
        "inputTextEOL silentUpdate status value originalValue EMValue sendingCtrlID updatedFrom ");

    // A record without an address writes it as the empty value and reads it back as none.
    setterCommand plain;
    auto plainDocument = plain.ToXml();
    EXPECT_STREQ(plainDocument->document_element().attribute("updatedFrom").value(), "");
    EXPECT_EQ(setterCommand::FromXml(plainDocument.get())->updatedFrom, std::nullopt);
}

TEST(SetterCommand, UnreadableValuesFallBackFieldByField)
{
    struct fallbackCase {
        const char* xml;
        std::function<bool(const setterCommand&)> holds;
    };
    // A missing sendingCtrlID gives -1 but an unreadable one gives 0, so absence and bad text are
    // different cases. Integers must be whole: "1.5" gives 0, not 1, while the blanks around " -3
    // " are accepted. Booleans ignore case, and "maybe" counts as false. NaN and Infinity are
    // refused as 0, yet "1e3" reads as 1000.
    const std::vector<fallbackCase> cases = {
        { R"(<setterCommand/>)", [](const setterCommand& s) { return s.sendingCtrlID == -1; } },
        { R"(<setterCommand sendingCtrlID="x"/>)",
            [](const setterCommand& s) { return s.sendingCtrlID == 0; } },
        { R"(<setterCommand type="x" jaxis="y" key="z"/>)",
            [](const setterCommand& s) {
                return s.type == setterType::NEVER && s.jaxis == axis::NULL_ && s.key == Keys::None;
            } },
        { R"(<setterCommand joyid="x" jbutton="1.5" pov=" -3 "/>)",
            [](const setterCommand& s) { return s.joyid == 0 && s.jbutton == 0 && s.pov == -3; } },
        { R"(<setterCommand status="maybe" silentUpdate="TRUE"/>)",
            [](const setterCommand& s) { return !s.status && s.silentUpdate; } },
        { R"(<setterCommand value="NaN" originalValue="Infinity"/>)",
            [](const setterCommand& s) { return s.value == 0 && s.originalValue == 0; } },
        { R"(<setterCommand value="1e3" originalValue="x"/>)",
            [](const setterCommand& s) { return s.value == 1000 && s.originalValue == 0; } },
        { R"(<setterCommand updatedFrom="10.0.0.300"/>)",
            [](const setterCommand& s) { return !s.updatedFrom; } },
        { R"(<setterCommand updatedFrom="10.1.2.3" unknown="1" EMTag=""/>)",
            [](const setterCommand& s) {
                // Neither the unknown attribute nor the empty tag keeps the valid address from
                // being read.
                return s.updatedFrom == asio::ip::make_address("10.1.2.3") && s.EMTag.empty();
            } },
    };
    for (const fallbackCase& row : cases) {
        SCOPED_TRACE(row.xml);
        auto document = testXml::parse(row.xml);
        auto read = setterCommand::FromXml(document->document_element());
        ASSERT_TRUE(read);
        EXPECT_TRUE(row.holds(*read));
    }
    auto other = testXml::parse("<setter/>");
    EXPECT_EQ(setterCommand::FromXml(other->document_element()), nullptr);
    EXPECT_EQ(setterCommand::FromXml(other.get()), nullptr);
    // The cast selects the document overload explicitly, which has to answer a null pointer with
    // null.
    EXPECT_EQ(setterCommand::FromXml(static_cast<const pugi::xml_document*>(nullptr)), nullptr);
}
