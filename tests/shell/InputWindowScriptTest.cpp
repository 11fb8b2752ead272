// The input window: parsing by content type, "Invalid input!", OK and Cancel.
#include "shell/InputWindowScript.h"

#include "engine/ui/InputField.h"
#include "tests/support/ShellScene.h"

#include <gtest/gtest.h>
#include <optional>

using engine::ui::ContentType;
using shell::InputWindowScript;

namespace {

// Drives the input window as a user would and records what its callback receives. Each test opens
// a window in a fresh scene through a shared helper, ends an edit or types, presses a button and
// steps a frame so the result can be seen. A valid value arrives as one entry in the answers list
// and the window goes away; an invalid one adds no entry and raises a message box instead.
struct Opened {
    InputWindowScript* window;
    std::vector<InputWindowScript::Value> answers;
};

// The callback keeps a reference to the caller's list, so that list must outlive any answer the
// window can give. One frame is stepped before returning, so tests get a window that has already
// run once.
InputWindowScript* openWindow(
    uitest::ShellScene& s, ContentType type, std::vector<InputWindowScript::Value>& answers)
{
    auto* w = s.open<InputWindowScript>(s.prefabs().InputShadingPanel);
    w->LoadWindow(
        "Name", "Type a name", [&answers](const InputWindowScript::Value& v) { answers.push_back(v); }, type);
    s.step();
    return w;
}

} // namespace

TEST(InputWindowScript, OkBeforeAnyEditIsInvalidForEveryContentType)
{
    // The numbers 0 to 9 are cast straight to the enum, so a new content type needs a new upper
    // bound here. The number is printed when no message box appears.
    for (int type = 0; type <= 9; ++type) {
        uitest::ShellScene s;
        std::vector<InputWindowScript::Value> answers;
        auto* w = openWindow(s, static_cast<ContentType>(type), answers);
        ASSERT_TRUE(s.click(*w->object(), "OKButton"));
        s.step();
        ASSERT_NE(s.topMessageBox(), nullptr) << type;
        EXPECT_EQ(uitest::ShellScene::messageOf(*s.topMessageBox()), "Invalid input!");
        EXPECT_TRUE(answers.empty());
        ASSERT_TRUE(s.answer(shell::MessageBoxScript::MessageBoxResult::OK));
        // Checked after the message box has been answered, so closing the box must not take the
        // window with it.
        EXPECT_FALSE(w->object()->isDestroyPending()) << "the window stays for a correction";
    }
}

TEST(InputWindowScript, EndOfEditParsesByContentType)
{
    using V = InputWindowScript::Value;
    struct Case {
        ContentType type;
        std::string text;
        std::optional<V> expected;
    };
    // A Pin is answered as a number, so "0123" loses its leading zero and becomes 123. An empty
    // Alphanumeric text is a valid answer once an edit has ended, unlike pressing OK with no edit
    // at all.
    const Case cases[] = {
        { ContentType::IntegerNumber, "42", V(int32_t { 42 }) },
        { ContentType::IntegerNumber, " -7 ", V(int32_t { -7 }) },
        { ContentType::IntegerNumber, "4.2", std::nullopt },
        { ContentType::Pin, "0123", V(int32_t { 123 }) },
        { ContentType::DecimalNumber, "4.2", V(4.2f) },
        { ContentType::DecimalNumber, "4,2", std::nullopt },
        { ContentType::EmailAddress, "me@example.com",
            V(shell::MailAddress { "me@example.com", "me", "example.com" }) },
        { ContentType::EmailAddress, "Me <me@example.com>", std::nullopt },
        { ContentType::Alphanumeric, "", V(std::string()) },
        { ContentType::Standard, "any 4,2 text", V(std::string("any 4,2 text")) },
        { ContentType::Password, "secret", V(std::string("secret")) },
    };
    for (const Case& c : cases) {
        uitest::ShellScene s;
        std::vector<InputWindowScript::Value> answers;
        auto* w = openWindow(s, c.type, answers);
        // Ending the edit directly skips typing, so text that the field might refuse key by key,
        // such as "4.2" for an integer, still reaches the parser.
        w->endEdit(c.text);
        ASSERT_TRUE(s.click(*w->object(), "OKButton"));
        s.step();
        if (c.expected) {
            // Must be fatal, since the next line reads the first entry.
            ASSERT_EQ(answers.size(), 1u) << c.text;
            EXPECT_EQ(answers[0], *c.expected) << c.text;
            EXPECT_EQ(s.topMessageBox(), nullptr);
        } else {
            EXPECT_TRUE(answers.empty()) << c.text;
            ASSERT_NE(s.topMessageBox(), nullptr) << c.text;
            EXPECT_EQ(uitest::ShellScene::messageOf(*s.topMessageBox()), "Invalid input!");
        }
    }
}

TEST(InputWindowScript, TypingThenPressingOkEndsTheEditBeforeTheClick)
{
    uitest::ShellScene s;
    std::vector<InputWindowScript::Value> answers;
    auto* w = openWindow(s, ContentType::IntegerNumber, answers);
    // No Enter: the press on OK takes the focus, which ends the edit first.
    ASSERT_TRUE(s.typeInto(*w->object(), "InputField", "4a2", false));
    EXPECT_EQ(w->object()->findPart("InputField")->getComponent<engine::ui::InputField>()->text(), "42")
        << "the letter is refused as it is typed";
    // The handle is taken before the click because a valid OK destroys the window. Afterwards the
    // raw pointer must not be used, while the handle can still be tested and turns false.
    engine::Handle<engine::SceneObject> root(w->object());
    ASSERT_TRUE(s.click(*root, "OKButton"));
    s.step();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], InputWindowScript::Value(int32_t { 42 }));
    EXPECT_FALSE(root);
}

TEST(InputWindowScript, CancelNeverCallsAndAValidOkAnswersOnce)
{
    {
        uitest::ShellScene s;
        std::vector<InputWindowScript::Value> answers;
        auto* w = openWindow(s, ContentType::Standard, answers);
        // A valid edit is ended first, so the empty list below is due to Cancel and not to a
        // missing value.
        w->endEdit("typed");
        engine::Handle<engine::SceneObject> root(w->object());
        ASSERT_TRUE(s.click(*root, "CancelButton"));
        s.step();
        EXPECT_TRUE(answers.empty());
        EXPECT_FALSE(root);
    }
    uitest::ShellScene s;
    std::vector<InputWindowScript::Value> answers;
    auto* w = openWindow(s, ContentType::Standard, answers);
    w->endEdit("name");
    // The position is read once, up front, so the second press does not need to look up a button
    // that the first may have removed.
    const glm::vec2 ok = uitest::UiScene::centreOf(*w->object()->findPart("OKButton"));
    // Both clicks are sent with no frame between them, like a fast double click, and must still
    // give a single answer.
    for (int i = 0; i < 2; ++i) {
        s.input().press(ok);
        s.input().release(ok);
    }
    s.step(2);
    EXPECT_EQ(answers.size(), 1u);
}
