// Tests of the command envelope: bytes written, and received bytes recognised or dropped.
#include "connection/CommandEnvelope.h"

#include "bench/documents/BenchProject.h"
#include "connection/MarkupCount.h"
#include "tests/support/log/LogCapture.h"

#include <gtest/gtest.h>
#include <string>

namespace networkLayer::commands {
namespace {

using testsupport::LogCapture;

// Passes the characters as raw bytes with an explicit length, so the terminating null is not part
// of the input. Callers often pass a temporary string and read the result in a later statement, so
// the returned command must not depend on these bytes.
std::optional<receivedCommand> recognize(const std::string& text)
{
    return recognizeCommand({ reinterpret_cast<const uint8_t*>(text.data()), text.size() });
}

TEST(CommandEnvelope, BytesAreBomDeclarationAndUnindentedRootWithTypeFirst)
{
    pugi::xml_document document;
    // The returned root already carries commandType, which is why the attribute added next comes
    // second in the output.
    pugi::xml_node root = startCommandDocument(document, commandType::GAME_LIST);
    root.append_attribute("name") = "a&b";
    root.append_child("nameBlock").append_attribute("name") = "x";
    std::vector<uint8_t> bytes = documentBytes(document);
    // The whole output is compared, so an added line break after the declaration, indentation or
    // an unescaped ampersand would each fail here.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<command commandType=\"4\" name=\"a&amp;b\"><nameBlock name=\"x\"/></command>");
}

TEST(CommandEnvelope, CommandNumbersKeepTheirNames)
{
    // The last two rows lie just outside the range at either end: -1 and 100 must give an empty
    // name rather than read past the names.
    const std::pair<int32_t, std::string_view> cases[] = {
        { 0, "CHECK_CONNECTION" },
        { 14, "GAME_SET_DESCRIPTION" },
        { 27, "PROJECT_SET_DESCRIPTION" },
        { 40, "CTRL_TEMPLATE_SET_DESCRIPTION" },
        { 53, "RESOURCE_SET_DESCRIPTION" },
        { 54, "COMMAND_BLOCK" },
        { 62, "TARVIC_PUSH_DATA" },
        { 89, "VIRTUAL_KEYBOARD_SIMULATE_MODIFIED_KEY" },
        { 99, "VIRTUAL_MOUSE_SIMULATE_EVENT" },
        { -1, "" },
        { 100, "" },
    };
    for (const auto& [number, name] : cases)
        EXPECT_EQ(commandTypeName(number), name) << number;
    EXPECT_EQ(static_cast<int32_t>(commandType::VIRTUAL_MOUSE_SIMULATE_EVENT), 99);
}

TEST(CommandEnvelope, CommandTypeIsReadWithTheIntegerStyle)
{
    // 120 has no name, yet it is read: reading the number is separate from knowing the command. A
    // decimal point, a hexadecimal prefix or an empty value yields no command at all.
    const std::pair<const char*, std::optional<int32_t>> cases[] = {
        { " 4 ", 4 },
        { "+4", 4 },
        { "-3", -3 },
        { "120", 120 },
        { "4.0", std::nullopt },
        { "0x4", std::nullopt },
        { "", std::nullopt },
    };
    LogCapture log;
    for (const auto& [value, expected] : cases) {
        auto command = recognize(std::string("<command commandType=\"") + value + "\" a=\"1\"/>");
        // The cast gives both branches one type, so a dropped command compares as nullopt and an
        // accepted one by its number.
        EXPECT_EQ(command ? std::optional<int32_t>(command->number) : std::nullopt, expected)
            << '"' << value << '"';
        if (command) {
            EXPECT_STREQ(command->root.attribute("a").value(), "1");
        }
    }
    EXPECT_TRUE(log.snapshot().empty()) << "unreadable numbers are dropped silently";
}

TEST(CommandEnvelope, ForeignRootsAndMissingTypeAreDroppedSilently)
{
    LogCapture log;
    // In turn: another root name, the right name in the wrong case, a command that is not the
    // root, and a root whose number sits under another attribute name. All four are well-formed
    // XML, so nothing is logged.
    for (const char* text : { "<commands commandType=\"4\"/>", "<Command commandType=\"4\"/>",
             "<outer><command commandType=\"4\"/></outer>", "<command type=\"4\"/>" }) {
        EXPECT_FALSE(recognize(text)) << text;
    }
    EXPECT_TRUE(log.snapshot().empty());
}

TEST(CommandEnvelope, BrokenXmlIsLoggedAndOnlyACompleteRootSurvives)
{
    struct Case {
        std::string text;
        bool dispatched;
    };
    // A parse error alone does not decide the outcome; what counts is whether the root was closed
    // before it. With two roots the first one wins, so the number stays 4 and the 5 is never seen.
    const Case cases[] = {
        { "<command commandType=\"4\"><nameBlock name=\"x\">", false }, // breaks inside the root
        { "<command commandType=\"4\" name=\"x", false },
        { "<command commandType=\"4\"/>stray text", true }, // complete root, then garbage
        { "<command commandType=\"4\"/><command commandType=\"5\"/>", true },
        { "<command commandType=\"4\"/></broken>", true },
        // No root element at all is not a document either.
        { "", false },
        { " \r\n ", false },
        { "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>", false },
        { "<!-- nothing -->", false },
    };
    for (const Case& c : cases) {
        // A fresh capture for each case makes the count of exactly one line below apply to that
        // case alone.
        LogCapture log;
        auto command = recognize(c.text);
        EXPECT_EQ(command.has_value(), c.dispatched) << c.text;
        if (command) {
            EXPECT_EQ(command->number, 4) << c.text;
        }
        auto lines = log.snapshot();
        // This must stop the test on failure, because the next checks index the first line.
        ASSERT_EQ(lines.size(), 1u) << c.text;
        EXPECT_EQ(lines[0].rfind("Incorrect data format. Error: ", 0), 0u) << lines[0];
        // Some text has to follow the prefix, so that the log line says what the error was.
        EXPECT_GT(lines[0].size(), std::string("Incorrect data format. Error: ").size());
    }
}

TEST(CommandEnvelope, EncodingComesFromTheByteOrderMark)
{
    // "é" in UTF-16LE with its mark; the name must arrive as UTF-8.
    const std::u16string text = u"\xFEFF<command commandType=\"4\" name=\"\u00e9\"/>";
    // The length is in bytes and each char16_t takes two. The mark and the text have the byte
    // order of the host, which is UTF-16LE on a little-endian machine.
    auto command = recognizeCommand({ reinterpret_cast<const uint8_t*>(text.data()), text.size() * 2 });
    ASSERT_TRUE(command);
    EXPECT_STREQ(command->root.attribute("name").value(), "\xC3\xA9");
}

std::string repeated(std::string_view piece, std::size_t times)
{
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t k = 0; k < times; ++k)
        out += piece;
    return out;
}

// Counts direct children with this name only; deeper descendants are not visited.
std::ptrdiff_t children(const pugi::xml_node& node, const char* name)
{
    const auto range = node.children(name);
    return std::distance(range.begin(), range.end());
}

// Wraps the body in a command numbered 65, SETTERS_PUSH. The body is inserted as it stands,
// without escaping, so that tests can pass markup.
std::string settersPush(std::string_view body)
{
    return "<command commandType=\"65\">" + std::string(body) + "</command>";
}

// Each kind of node the parser builds is counted, so no form of the block slips past the cap:
// elements, attributes, text runs, CDATA sections, declarations, in every encoding. What the
// parser keeps no node for (comments, markup inside values or CDATA) does not count.
TEST(CommandEnvelope, ABlockIsCountedByTheNodesItsTreeWouldHold)
{
    // Taken from the code under test rather than written as a number, so the cases below keep
    // straddling the limit when the cap changes.
    const std::size_t cap = maxNodesFor(static_cast<int32_t>(commandType::SETTERS_PUSH));
    const std::size_t over = cap + 1;
    struct Case {
        const char* name;
        std::string text;
        bool refused;
        const char* logged = "A received SETTERS_PUSH was dropped";
    };
    // The empty comment after each x splits the text into separate runs. A declaration with its
    // attribute makes two nodes, so half as many suffice; they precede the root, and the expected
    // message then has no command number. In the blank text case, a cap of 1000 gives 500 elements
    // with 501 blank runs around them: 1001 nodes if blanks counted, so it passes only because
    // they do not.
    const Case cases[] = {
        { "elements", settersPush(repeated("<a/>", over)), true },
        { "attributes", "<command commandType=\"65\"" + repeated(" a=''", over) + "/>", true },
        { "text runs", settersPush(repeated("x<!---->", over)), true },
        { "CDATA sections", settersPush(repeated("<![CDATA[]]>", over)), true },
        { "declarations", repeated("<?xml a=''?>", over / 2) + settersPush(""), true,
            "A received block without a command number was dropped" },
        { "comments hold no node", settersPush("<!--" + repeated("<a/>", over) + "-->"), false },
        { "nor markup in a value", "<command commandType=\"65\" v='" + repeated("<a/>", over) + "'/>",
            false },
        { "nor in CDATA", settersPush("<![CDATA[" + repeated("<a/>", over) + "]]>"), false },
        { "nor blank text", settersPush(repeated(" <a/>\n", cap / 2)), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        const auto command = recognize(c.text);
        EXPECT_EQ(!command, c.refused);
        EXPECT_EQ(log.contains(c.logged), c.refused);
        // A refusal logs one line only, so no parse error may be reported on top of it.
        if (c.refused) {
            EXPECT_EQ(log.snapshot().size(), 1u);
        }
    }

    // The same elements in UTF-16, with and without a byte-order mark.
    for (const bool mark : { true, false }) {
        std::u16string text = u"<command commandType=\"65\">";
        // Without the mark, the encoding has to be found from the bytes themselves; otherwise the
        // elements would go uncounted or the command number unread.
        if (mark)
            text.insert(text.begin(), u'\xFEFF');
        for (std::size_t k = 0; k < over; ++k)
            text += u"<a/>";
        text += u"</command>";
        LogCapture log;
        EXPECT_FALSE(recognizeCommand({ reinterpret_cast<const uint8_t*>(text.data()), text.size() * 2 }))
            << mark;
        EXPECT_TRUE(log.contains("A received SETTERS_PUSH was dropped")) << mark;
    }
}

// Each command family has its own cap; a block that names no command, or names it in a form
// the scan does not read, gets the smallest.
TEST(CommandEnvelope, TheCapFollowsTheCommandOfTheRoot)
{
    const std::size_t smallest = maxNodesFor(std::nullopt);
    // Each element with its attribute makes two nodes, so a smallest cap of 100 would give 200
    // nodes: too many for a block without a known command, but within the caps of commands 4 and
    // 15.
    const std::string elements = repeated("<nameBlock name='n'/>", smallest);
    // White space around the number and an attribute before it are accepted. The character
    // reference stands for the digit 4, but the scan does not decode it, so that block is refused,
    // as is one whose root is not a command.
    for (const auto& [text, refused] : std::initializer_list<std::pair<std::string, bool>> {
             { "<command commandType='\t4 '>" + elements + "</command>", false },
             { "<?xml version='1.0'?><command x='1' commandType=\"15\">" + elements + "</command>", false },
             { "<command commandType='82'>" + elements + "</command>", true },
             { "<command commandType='&#52;'>" + elements + "</command>", true },
             { "<list commandType='4'>" + elements + "</list>", true },
         }) {
        LogCapture log;
        const auto command = recognize(text);
        EXPECT_EQ(!command, refused) << text.substr(0, 60);
        EXPECT_EQ(log.contains("was dropped"), refused) << text.substr(0, 60);
    }
    LogCapture log;
    // Repeats the refused 82 case to check that the log line names the command whose cap applied.
    EXPECT_FALSE(recognize("<command commandType='82'>" + elements + "</command>"));
    EXPECT_TRUE(log.contains("A received SEND_WARNING was dropped")) << log.snapshot()[0];
}

// The largest real documents keep well under their caps: the 1.6 MB benchmark project as
// PROJECT_UPLOAD and a 20-record setter batch are read whole.
TEST(CommandEnvelope, LargeRealDocumentsStillRead)
{
    const std::string project = benchProject::makeProject().ToXmlText();
    // Everything before the first template tag is cut off, since a second declaration inside the
    // root would not be valid XML.
    const std::string upload
        = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><command commandType=\"18\">"
        + project.substr(project.find("<template")) + "</command>";
    const auto bytes = std::span(reinterpret_cast<const uint8_t*>(upload.data()), upload.size());
    const markupCount count = countMarkup(bytes);
    EXPECT_EQ(count.commandNumber, 18);
    // Requires a fourfold margin: with a cap of 400, the project would have to stay below 100
    // nodes.
    EXPECT_LT(count.nodes * 4, maxNodesFor(18)) << "the benchmark project has " << count.nodes << " nodes";
    LogCapture log;
    const auto command = recognizeCommand(bytes);
    ASSERT_TRUE(command);
    EXPECT_EQ(children(command->root.child("template"), "templateCtrl"), 500);

    std::string batch;
    // Each record is one element with eight attributes, nine nodes in all, so 20 records make 180
    // before the root is counted.
    for (int k = 0; k < 20; ++k)
        batch += "<setterCommand type=\"2\" joyid=\"1\" jaxis=\"" + std::to_string(k)
            + "\" value=\"0.5\" originalValue=\"0.5\" silentUpdate=\"True\" sendingCtrlID=\"-1\" "
              "updatedFrom=\"127.0.0.1\"/>";
    const auto setters = recognize(settersPush(batch));
    ASSERT_TRUE(setters);
    EXPECT_EQ(children(setters->root, "setterCommand"), 20);
    // The capture began before the upload was read, so this covers both documents.
    EXPECT_TRUE(log.snapshot().empty());
}

} // namespace
} // namespace networkLayer::commands
