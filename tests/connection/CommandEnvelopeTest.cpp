// Tests of the command envelope: bytes written, and received bytes recognised or dropped.
#include "connection/CommandEnvelope.h"

#include "tests/support/log/LogCapture.h"

#include <gtest/gtest.h>
#include <string>

namespace networkLayer::commands {
namespace {

using testsupport::LogCapture;

std::optional<receivedCommand> recognize(const std::string& text)
{
    return recognizeCommand({ reinterpret_cast<const uint8_t*>(text.data()), text.size() });
}

TEST(CommandEnvelope, BytesAreBomDeclarationAndUnindentedRootWithTypeFirst)
{
    pugi::xml_document document;
    pugi::xml_node root = startCommandDocument(document, commandType::GAME_LIST);
    root.append_attribute("name") = "a&b";
    root.append_child("nameBlock").append_attribute("name") = "x";
    std::vector<uint8_t> bytes = documentBytes(document);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<command commandType=\"4\" name=\"a&amp;b\"><nameBlock name=\"x\"/></command>");
}

TEST(CommandEnvelope, CommandNumbersKeepTheirNames)
{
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
        LogCapture log;
        auto command = recognize(c.text);
        EXPECT_EQ(command.has_value(), c.dispatched) << c.text;
        if (command) {
            EXPECT_EQ(command->number, 4) << c.text;
        }
        auto lines = log.snapshot();
        ASSERT_EQ(lines.size(), 1u) << c.text;
        EXPECT_EQ(lines[0].rfind("Incorrect data format. Error: ", 0), 0u) << lines[0];
        EXPECT_GT(lines[0].size(), std::string("Incorrect data format. Error: ").size());
    }
}

TEST(CommandEnvelope, EncodingComesFromTheByteOrderMark)
{
    // "é" in UTF-16LE with its mark; the name must arrive as UTF-8.
    const std::u16string text = u"\xFEFF<command commandType=\"4\" name=\"\u00e9\"/>";
    auto command = recognizeCommand({ reinterpret_cast<const uint8_t*>(text.data()), text.size() * 2 });
    ASSERT_TRUE(command);
    EXPECT_STREQ(command->root.attribute("name").value(), "\xC3\xA9");
}

} // namespace
} // namespace networkLayer::commands
