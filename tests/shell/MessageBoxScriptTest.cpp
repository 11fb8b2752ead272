// The message box through real clicks: buttons shown, answers, stacking, chaining.
#include "shell/MessageBoxScript.h"

#include "engine/Canvas.h"
#include "tests/support/ShellScene.h"

#include <gtest/gtest.h>
#include <vector>

using shell::MessageBoxScript;
using Buttons = MessageBoxScript::MessageBoxButtons;
using Result = MessageBoxScript::MessageBoxResult;

namespace {

// Opens message boxes on a new shell scene per case, clicks their buttons and checks which
// callbacks ran, in what order and what is left on the canvas. openBox opens a box and runs one
// frame before returning it, so a test reads the buttons after the box has had its first frame.
// Answers then go through the scene, which finds the box itself, so a test with several boxes also
// proves which one is on top. Callbacks write into locals captured by reference, so those locals
// have to stay alive while a box can still be answered.
MessageBoxScript* openBox(
    uitest::ShellScene& s, MessageBoxScript::Callback cb, std::string text, Buttons buttons)
{
    auto* box = MessageBoxScript::open(s.scene(), std::move(cb), std::move(text), buttons);
    s.step();
    return box;
}

} // namespace

TEST(MessageBoxScript, ShowsOnlyTheButtonsAsked)
{
    struct Case {
        Buttons buttons;
        bool ok, yes, no;
    };
    for (const Case& c :
        { Case { Buttons::OK, true, false, false }, Case { Buttons::YesNo, false, true, true } }) {
        uitest::ShellScene s;
        auto* box = openBox(s, nullptr, "Question?", c.buttons);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(uitest::ShellScene::messageOf(*box), "Question?");
        EXPECT_EQ(box->OKButton->activeSelf(), c.ok);
        EXPECT_EQ(box->YesButton->activeSelf(), c.yes);
        EXPECT_EQ(box->NoButton->activeSelf(), c.no);
        EXPECT_EQ(box->object()->parent(), &s.canvas());
        EXPECT_TRUE(box->getComponent<engine::Canvas>()->overrideSorting()) << "turned on in its first frame";
        // A hidden button must refuse the click as well as look absent; the OK case tries this on
        // the Yes button.
        if (c.ok) {
            EXPECT_FALSE(s.click(*box->object(), "YesButton")) << "a hidden button cannot be clicked";
        }
    }
}

TEST(MessageBoxScript, AnswerComesOnceAfterTheBoxWasAskedToGo)
{
    // YesNo appears twice because one pair of buttons has two possible answers, and each is
    // checked on a box of its own.
    const std::pair<Buttons, Result> cases[]
        = { { Buttons::OK, Result::OK }, { Buttons::YesNo, Result::YES }, { Buttons::YesNo, Result::NO } };
    for (auto [buttons, expected] : cases) {
        uitest::ShellScene s;
        std::vector<Result> answers;
        // Declared before the box exists because the callback captures it. It is filled after
        // openBox returns, which is early enough since the callback runs on the click.
        engine::Handle<engine::SceneObject> root;
        bool goneWhenCalled = false;
        auto* box = openBox(
            s,
            [&](Result r) {
                answers.push_back(r);
                // At this point the object is still alive but already marked for removal. That
                // fixes the order: the box asks to go, then calls back, and the object disappears
                // when the frame ends.
                goneWhenCalled = root && root->isDestroyPending();
            },
            "Sure?", buttons);
        root = engine::Handle<engine::SceneObject>(box->object());
        ASSERT_TRUE(s.answer(expected));
        EXPECT_EQ(answers, std::vector<Result> { expected });
        EXPECT_TRUE(goneWhenCalled);
        EXPECT_FALSE(root) << "removed at the end of the frame";
    }

    // A null callback is allowed: the click has nobody to tell, yet the box still closes.
    uitest::ShellScene s;
    openBox(s, nullptr, "No callback", Buttons::OK);
    ASSERT_TRUE(s.answer(Result::OK));
    EXPECT_TRUE(s.messageBoxes().empty());
}

TEST(MessageBoxScript, TwoClicksInOneFrameAnswerOnce)
{
    uitest::ShellScene s;
    int answers = 0;
    auto* box = openBox(
        s, [&](Result) { ++answers; }, "Once", Buttons::OK);
    // The button's centre is read once, before any click, so both clicks land on the same spot. No
    // frame runs between the two press and release pairs.
    const glm::vec2 p = uitest::UiScene::centreOf(*box->OKButton);
    for (int i = 0; i < 2; ++i) {
        s.input().press(p);
        s.input().release(p);
    }
    // The second frame gives a late duplicate answer the chance to show up in the count.
    s.step(2);
    EXPECT_EQ(answers, 1);
}

TEST(MessageBoxScript, StackedBoxesAnswerTheirOwnCallbacksNewestOnTop)
{
    uitest::ShellScene s;
    std::vector<std::string> answered;
    openBox(
        s, [&](Result) { answered.push_back("first"); }, "First", Buttons::OK);
    auto* second = openBox(
        s, [&](Result) { answered.push_back("second"); }, "Second", Buttons::YesNo);
    ASSERT_EQ(s.messageBoxes().size(), 2u);
    EXPECT_EQ(s.topMessageBox(), second);
    // Later siblings draw over earlier ones, so the newest box has to be the last child of the
    // canvas.
    EXPECT_EQ(second->object()->siblingIndex(), s.canvas().childCount() - 1);
    // NO can only come from the second box, since the first offers just OK. Answering it must
    // leave the first box and its callback untouched.
    ASSERT_TRUE(s.answer(Result::NO));
    ASSERT_EQ(s.messageBoxes().size(), 1u);
    ASSERT_TRUE(s.answer(Result::OK));
    EXPECT_EQ(answered, (std::vector<std::string> { "second", "first" }));
}

TEST(MessageBoxScript, CallbackMayOpenAnotherBox)
{
    uitest::ShellScene s;
    bool followUpAnswered = false;
    openBox(
        s,
        [&](Result r) {
            // This runs while the first box is on its way out, so opening a box from inside a
            // callback must not be undone by the removal of the old one.
            if (r == Result::YES)
                MessageBoxScript::open(
                    s.scene(), [&](Result) { followUpAnswered = true; }, "Then this", Buttons::OK);
        },
        "Go on?", Buttons::YesNo);
    ASSERT_TRUE(s.answer(Result::YES));
    auto* next = s.topMessageBox();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(uitest::ShellScene::messageOf(*next), "Then this");
    ASSERT_TRUE(s.answer(Result::OK));
    EXPECT_TRUE(followUpAnswered);
}

TEST(MessageBoxScript, WithoutTemplatesTheMessageIsLogged)
{
    // A plain UiScene stands in for ShellScene here. With no box to show, open returns null and
    // the text still reaches the log.
    uitest::UiScene s;
    EXPECT_EQ(MessageBoxScript::open(s.scene(), nullptr, "lost text", Buttons::OK), nullptr);
    EXPECT_TRUE(s.logged("lost text"));
}
