// Push and toggle buttons: held repeats, go-to-screen, looks, and the server-update contract.
#include "controls/buttonExtFunctions.h"

#include "actions/IUpdatable.h"
#include "actions/actionServices.h"
#include "controls/GaugesExtendedFunc.h"
#include "controls/sliderExtendedFunctions.h"
#include "controls/textExtendedFunctions.h"
#include "controls/toggleButtonExtendedFunctions.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/controls/LiveScene.h"

#include <cmath>
#include <limits>

using namespace livetest;
using networkLayer::ctrlType;
using networkLayer::updatableComponent;

namespace {

// Reduces the recorded commands to their status flags in sending order: true for a press or an on
// state, false for a release or an off state. Comparing the whole list checks number and order at
// once.
std::vector<bool> statuses(RecordingLink& link)
{
    std::vector<bool> out;
    for (const auto& c : link.snapshot())
        out.push_back(c.command.status);
    return out;
}

// Each row holds the button for a number of frames and compares the full list of commands: the
// presses, then one release at the end. A step is a sixtieth of a second, so 96 frames make the
// 1.6 s of the first row.
TEST(PushButton, HeldRepeatsOncePerPeriodThenReleasesOnce)
{
    struct row {
        const char* what;
        float period;
        int heldFrames;
        std::size_t presses;
    } rows[] = {
        // 1.6 s at 0.5 s: the press, then about 0.5, 1.0 and 1.5 s.
        { "held 1.6 s at 0.5 s", 0.5f, 96, 4 },
        // A period shorter than a frame still repeats at most once per frame: the press,
        // then one repeat in each of the 10 frames it is held.
        { "period below a frame", 0.001f, 10, 11 },
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        LiveScene s;
        s.handOverEachRun();
        auto c = control(1, ctrlType::BUTTON, 10);
        c->repeatPressedTrigger = true;
        c->repeatPressedTriggerDelay = r.period;
        s.load(projectOf({ c }, { buttonBlock(10, 3) }));
        s.input().press(uitest::UiScene::centreOf(*s.control(1)));
        s.step(r.heldFrames);
        s.input().release();
        s.step();
        // Waiting for the expected number comes first, because the commands reach the link with a
        // delay. The three frames after it give a surplus repeat or a second release time to show
        // up in the exact comparison.
        ASSERT_TRUE(s.link->waitFor(r.presses + 1));
        s.step(3);
        std::vector<bool> expected(r.presses, true);
        expected.push_back(false);
        EXPECT_EQ(statuses(*s.link), expected);
    }
}

// Screen 1 is the one shown at the start, so a row expecting 1 means that the click changed
// nothing. A target of -1 stands for none, and 9 names no screen of the project; both leave the
// screen as it is.
TEST(PushButton, GoToScreenOnlyInPlayModeAndForANamedScreen)
{
    struct row {
        const char* what;
        std::int32_t toScreen;
        bool editMode;
        std::int32_t shown;
    } rows[] = {
        { "play mode", 3, false, 3 },
        { "edit mode", 3, true, 1 },
        { "no target", -1, false, 1 },
        { "out of range", 9, false, 1 },
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        LiveScene s;
        auto c = control(1, ctrlType::BUTTON, -1);
        c->ScreenNavToggle = true;
        c->ToScreen = r.toScreen;
        s.load(projectOf({ c }, {}));
        // The flag is static and outlives the scene of a row. It is set once the project is loaded
        // and cleared right after the click, or the rows that follow would run in edit mode too.
        Edit::editMode = r.editMode;
        ASSERT_TRUE(s.clickObject(*s.control(1)));
        Edit::editMode = false;
        EXPECT_EQ(s.screens().getActiveScreenIndex(), r.shown);
    }
}

// The press is never released here. Leaving the screen has to end it instead, or the button would
// still look pressed when its screen is shown again.
TEST(PushButton, PressedLookWhileHeldAndBackWhenItsScreenGoes)
{
    LiveScene s;
    auto c = control(1, ctrlType::BUTTON, -1);
    c->toggleActiveText = true;
    c->toggleActiveColor = true;
    s.load(projectOf({ c }, {}));
    auto* ext = s.control(1)->getComponent<buttonExtFunctions>();
    s.input().press(uitest::UiScene::centreOf(*s.control(1)));
    s.step();
    EXPECT_TRUE(ext->buttonPressedText->object()->activeSelf());
    EXPECT_FALSE(ext->normalText->object()->activeSelf());
    EXPECT_TRUE(ext->pressedImage->object()->activeSelf());
    // No frame is stepped after the change, so the reset has to happen within the call itself and
    // not in a later update of the button.
    s.screens().ChangeActiveScreenIndex(2);
    EXPECT_FALSE(ext->buttonPressed);
    EXPECT_TRUE(ext->normalText->object()->activeSelf());
    EXPECT_FALSE(ext->pressedImage->object()->activeSelf());
}

// The update contract through the lookup that setters and set actions use.
class Updates : public ::testing::Test {
protected:
    // The four controls get separate anchor areas so that they do not cover one another. Just the
    // toggle and the slider are tied to a command block, 20 and 30; the button and the text have
    // -1 and send nothing.
    void SetUp() override
    {
        auto toggle = control(2, ctrlType::TOGGLE_BUTTON, 20);
        toggle->anchMin = { 0.5f, 0.5f };
        toggle->anchMax = { 0.7f, 0.7f };
        auto slider = control(3, ctrlType::SLIDER_1D, 30);
        slider->anchMin = { 0.1f, 0.6f };
        slider->anchMax = { 0.4f, 0.7f };
        auto text = control(4, ctrlType::TEXT, -1);
        text->anchMin = { 0.6f, 0.1f };
        text->anchMax = { 0.8f, 0.2f };
        s.load(projectOf({ control(1, ctrlType::BUTTON, -1), toggle, slider, text },
            { buttonBlock(20, 2), axisBlock(30) }));
    }
    // The ID has to be one that SetUp loads, and the component has to fit the type of that
    // control.
    networkLayer::IUpdatable* of(std::int32_t ID, updatableComponent c)
    {
        return networkLayer::actionServices::controls()->updatable(ID, c);
    }
    // An empty optional is passed on as a missing text, which is not the same as an empty string:
    // the label rules below depend on it. The flag is the state a toggle is to take.
    static networkLayer::UpdatableArgs text(std::optional<std::string> t, bool b = false)
    {
        networkLayer::UpdatableArgs a;
        a.updateString = std::move(t);
        a.updateBool1 = b;
        return a;
    }
    // Three frames let a command that should not have been sent reach the link before a test looks
    // at it.
    void settle() { s.step(3); }

    LiveScene s;
};

// Both kinds of update set a label, so the test mixes silent and noisy ones. The two controls
// differ when the text is missing: the button goes from "Fire" to an empty label, while the toggle
// still shows "Gear".
TEST_F(Updates, LabelsFollowTheirRules)
{
    auto* button = of(1, updatableComponent::buttonExtFunctions);
    auto* toggle = of(2, updatableComponent::toggleButtonExtendedFunctions);
    auto* textControl = of(4, updatableComponent::textExtendedFunctions);
    ASSERT_TRUE(button && toggle && textControl);
    auto* toggleExt = s.control(2)->getComponent<toggleButtonExtendedFunctions>();
    button->NoisyUpdate(text("Fire"));
    toggle->SilentUpdate(text("Gear"));
    textControl->NoisyUpdate(text("42 kn"));
    EXPECT_EQ(s.control(1)->getComponent<buttonExtFunctions>()->txt->text(), "Fire");
    EXPECT_EQ(toggleExt->labelTxt->text(), "Gear");
    EXPECT_EQ(s.control(4)->getComponentInChildren<engine::ui::Text>()->text(), "42 kn");
    // A null text empties a button's label and keeps a toggle's.
    button->SilentUpdate(text(std::nullopt));
    toggle->SilentUpdate(text(std::nullopt));
    EXPECT_EQ(s.control(1)->getComponent<buttonExtFunctions>()->txt->text(), "");
    EXPECT_EQ(toggleExt->labelTxt->text(), "Gear");
}

TEST_F(Updates, ToggleSilentShowsNoisySendsOnlyOnChange)
{
    auto* toggle = of(2, updatableComponent::toggleButtonExtendedFunctions);
    auto* widget = s.control(2)->getComponent<engine::ui::Toggle>();
    auto* ext = s.control(2)->getComponent<toggleButtonExtendedFunctions>();
    toggle->SilentUpdate(text(std::nullopt, true));
    settle();
    EXPECT_TRUE(widget->isOn());
    EXPECT_TRUE(ext->checkmarkImg->object()->activeSelf());
    // The state came from an update and not from a finger, so the toggle is on without counting as
    // pressed.
    EXPECT_FALSE(ext->buttonPressed);
    // Already on: a noisy update to the same state raises nothing.
    toggle->NoisyUpdate(text(std::nullopt, true));
    settle();
    toggle->NoisyUpdate(text(std::nullopt, false));
    ASSERT_TRUE(s.link->waitFor(1));
    settle();
    // One false in the whole list also shows that the silent switch to on and the noisy repeat of
    // it sent nothing; either would have left a true in front.
    EXPECT_EQ(statuses(*s.link), std::vector<bool> { false });
    EXPECT_FALSE(widget->isOn());
}

TEST_F(Updates, SliderHoldsBackSilentValuesAndIgnoresNaN)
{
    auto* slider = of(3, updatableComponent::sliderExtendedFunctions);
    auto* widget = s.control(3)->getComponentInChildren<engine::ui::Slider>();
    networkLayer::UpdatableArgs a;
    a.updateFloat1 = 0.25f;
    slider->SilentUpdate(a);
    settle();
    EXPECT_FLOAT_EQ(widget->value(), 0.25f);
    EXPECT_TRUE(s.link->snapshot().empty());
    // An unset setter axis arrives as NaN: nothing moves, nothing is sent.
    a.updateFloat1 = std::numeric_limits<float>::quiet_NaN();
    slider->NoisyUpdate(a);
    settle();
    EXPECT_FLOAT_EQ(widget->value(), 0.25f);
    EXPECT_TRUE(s.link->snapshot().empty());
    a.updateFloat1 = 0.8f;
    slider->NoisyUpdate(a);
    ASSERT_TRUE(s.link->waitFor(1));
    settle();
    const auto sent = s.link->snapshot();
    // Exactly one command means that the silent 0.25 was not merely delayed and then sent along
    // with 0.8.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].sendingCtrlID, 3);
}

} // namespace

// Setters and set actions reach a gauge built from its record, and move it silently.
TEST(GaugeUpdates, TheLookupFindsTheGaugeAndAValueMovesIt)
{
    LiveScene s;
    s.load(projectOf({ control(5, ctrlType::GAUGE, -1) }, {}));
    auto* gauge
        = networkLayer::actionServices::controls()->updatable(5, updatableComponent::GaugesExtendedFunc);
    ASSERT_NE(gauge, nullptr);
    networkLayer::UpdatableArgs a;
    a.updateFloat1 = 0.3f;
    gauge->NoisyUpdate(a);
    // The value is read without a step in between, so the update has to move the base slider
    // directly.
    EXPECT_FLOAT_EQ(s.control(5)->getComponent<GaugesExtendedFunc>()->baseSlider->value(), 0.3f);
}
