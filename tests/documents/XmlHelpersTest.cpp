// Tests of document creation, raw saving, loading and the attribute read styles.
#include "documents/base/XmlHelpers.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

using namespace documents;

namespace {

// Checks how documents are created, filled, saved and loaded, and how attributes are read into
// fields. Values go in through addValue, saveRaw turns the tree into text and loadDocument turns
// text back into a tree, so several tests run the whole circle. The log sink is swapped to see
// which failures are reported, and has to be put back before the captured vector goes away. The
// last test builds the same content as a tree and through XmlTextWriter and requires identical
// text.
TEST(XmlHelpers, NewDocumentSavesDeclarationAndAttributesInAppendOrder)
{
    auto document = newDocument();
    pugi::xml_node root = document->append_child("r");
    addValue(root, "z", std::int32_t { 3 });
    addValue(root, "a", 0.5f);
    addValue(root, "m", true);
    // An absent text still gets its attribute, with an empty value.
    addValue(root, "t", std::optional<std::string> {});
    addValue(root, "c", Color::white());
    // A literal converts to bool more readily than to std::string, so this pins that it is written
    // as text.
    addValue(root, "l", "literal");
    addValue(root, "s", std::string("string"));
    EXPECT_EQ(saveRaw(*document),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r z=\"3\" a=\"0.5\" m=\"True\" t=\"\" c=\"1;1;1;1\" "
        "l=\"literal\" s=\"string\"/>");
}

TEST(XmlHelpers, TextsThatWouldBreakTheDocumentAreReplacedWhenWritten)
{
    struct Case {
        std::string text;
        std::string written;
    };
    const std::string fffd = "\xEF\xBF\xBD";
    // Each byte of a bad sequence gets its own U+FFFD: the three bytes of an encoded surrogate
    // give three. Tab and valid multi-byte characters pass through. The explicit length of 5 keeps
    // the NUL and the "x" after it in the string.
    const Case cases[] = {
        { "plain <&> \"text\"", "plain <&> \"text\"" },
        { "tab\tok", "tab\tok" },
        { std::string("nul\0x", 5), "nul" + fffd + "x" },
        { "bell\x07", "bell" + fffd },
        { "caf\xC3\xA9", "caf\xC3\xA9" },
        { "cut\xC3", "cut" + fffd },
        { "over\xC0\xAF", "over" + fffd + fffd },
        { "surrogate\xED\xA0\x80", "surrogate" + fffd + fffd + fffd },
        { "nonchar\xEF\xBF\xBF", "nonchar" + fffd + fffd + fffd },
        { "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80" },
    };
    for (const Case& c : cases) {
        auto document = newDocument();
        pugi::xml_node root = document->append_child("r");
        addValue(root, "v", std::string_view(c.text));
        std::string bytes = saveRaw(*document);
        // Loading the saved bytes shows that the replaced text still makes a well-formed document.
        auto back = loadDocument(bytes);
        ASSERT_TRUE(back) << bytes;
        EXPECT_EQ(std::string(rootElement(*back, "r").attribute("v").value()), c.written);
    }
}

TEST(XmlHelpers, LoadKeepsCommentsAndFindsTheRootByExactName)
{
    auto document = loadDocument("\xEF\xBB\xBF<?xml version=\"1.0\"?><!-- note --><Root a=\"1\"/>");
    ASSERT_TRUE(document);
    EXPECT_TRUE(rootElement(*document, "Root"));
    EXPECT_FALSE(rootElement(*document, "root"));
    // The declaration is the first child, so the comment is the second.
    EXPECT_EQ(document->first_child().next_sibling().type(), pugi::node_comment);

    std::vector<std::string> lines;
    // The sink holds a reference to lines, so the previous sink must be restored while lines still
    // exists.
    auto previous
        = engine::setLogSink([&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    EXPECT_FALSE(loadDocument("<a><b></a>", "project"));
    EXPECT_FALSE(loadDocument("", "project"));
    engine::setLogSink(previous);
    // Checked after the sink is restored, because a failed ASSERT leaves the test at once. It also
    // protects the index below. Mismatched tags and empty input log one line each.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("project"), std::string::npos);
}

TEST(XmlHelpers, GuardedKeepsTheFieldAndDirectZeroesItAndLogs)
{
    auto document = loadDocument("<r i=\"abc\" f=\"0,04\" b=\"yes\" c=\"1;0;0\" e=\"42\" g=\" 9 \"/>");
    ASSERT_TRUE(document);
    pugi::xml_node r = document->document_element();

    std::vector<std::string> lines;
    auto previous
        = engine::setLogSink([&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    // Starting values differ from zero or false, so a field left alone can be told from one that
    // was zeroed.
    std::int32_t i = -1;
    float f = 0.04f;
    bool b = true;
    Color c = Color::white();
    EXPECT_FALSE(readGuarded(r.attribute("i"), i));
    EXPECT_FALSE(readGuarded(r.attribute("f"), f));
    EXPECT_FALSE(readGuarded(r.attribute("b"), b));
    EXPECT_FALSE(readGuarded(r.attribute("c"), c));
    EXPECT_EQ(i, -1);
    EXPECT_EQ(f, 0.04f);
    EXPECT_TRUE(b);
    EXPECT_EQ(c, Color::white());
    // A guarded read reports failure through its result and logs nothing.
    EXPECT_TRUE(lines.empty());

    // A direct read overwrites the field with zero or false on bad text and logs one line, hence
    // three lines below.
    readDirect(r.attribute("i"), i);
    readDirect(r.attribute("f"), f);
    readDirect(r.attribute("b"), b);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(f, 0.0f);
    EXPECT_FALSE(b);
    EXPECT_EQ(lines.size(), 3u);
    engine::setLogSink(previous);

    enum class Kind : std::int32_t { A = 0 };
    Kind kind = Kind::A;
    // Kind names no enumerator for 42, yet it is accepted: the value is parsed as an integer and
    // not checked against the names.
    EXPECT_TRUE(readGuarded(r.attribute("e"), kind));
    EXPECT_EQ(static_cast<int>(kind), 42);
    std::int32_t g = 0;
    readDirect(r.attribute("g"), g);
    EXPECT_EQ(g, 9);
}

// The text writer must give what the tree gives for the same elements: the same escapes for
// every byte a value can hold, the same empty-element form, nesting and declaration.
TEST(XmlHelpers, TheTextWriterWritesWhatTheTreeWrites)
{
    std::string every;
    // The counter is an int because an 8-bit one could never reach 256. Byte 0 is left out here
    // and comes in the last value instead.
    for (int c = 1; c < 256; ++c)
        every.push_back(static_cast<char>(c));
    const std::string values[] = { "", every, "a\"b&c<d>e'f", std::string("before\0after", 12) };

    auto document = newDocument();
    pugi::xml_node root = document->append_child("root");
    XmlTextWriter text;
    text.declaration();
    text.openElement("root");
    for (const std::string& value : values) {
        pugi::xml_node child = root.append_child("v");
        // Set directly, since addValue would replace bytes such as 0x07 before the escapes could
        // be compared.
        child.append_attribute("a").set_value(value.data(), value.size());
        child.append_attribute("b").set_value("1");
        text.openElement("v");
        text.attribute("a", value);
        text.attribute("b", "1");
        text.closeElement();
    }
    // Typed values, a nested empty element, and a subtree built as a tree.
    auto fill = [](auto& e) {
        addValue(e, "f", 0.1f);
        addValue(e, "t", std::string("tab\tbell\x07"));
        appendElement(e, "inner", [](auto&) {});
    };
    appendElement(root, "outer", fill);
    appendElement(text, "outer", fill);
    pugi::xml_document built;
    pugi::xml_node subtree = built.append_child("built");
    subtree.append_attribute("q").set_value("x\"y");
    subtree.append_child("leaf").append_child("deeper").append_attribute("e").set_value("&");
    // An element with an empty name, for which the writer must match whatever the tree writes.
    subtree.append_child("");
    subtree.append_child(pugi::node_pcdata).set_value("text <&>");
    subtree.append_child(pugi::node_comment).set_value("note");
    subtree.append_child("last").append_child(pugi::node_pcdata).set_value("only");
    // The copy goes into the tree while the writer reads the original, which stays in its own
    // document.
    root.append_copy(subtree);
    text.node(subtree);
    text.closeElement();

    EXPECT_EQ(text.take(), saveRaw(*document));
    // The first take empties the writer, so a second one returns nothing.
    EXPECT_EQ(text.take(), "");
}

} // namespace
