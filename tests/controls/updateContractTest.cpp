// The update contract end to end: set actions of a button's block and a server setter batch
// reach the real toggle, slider and text, and only noisy updates run the targets' blocks.
#include "actions/controlManager.h"
#include "actions/model/action.h"
#include "actions/model/actionNode.h"
#include "actions/model/setterCommand.h"
#include "controls/toggleButtonExtendedFunctions.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/controls/LiveScene.h"

using namespace livetest;
using namespace networkLayer;

namespace {

std::unique_ptr<action> setAction(actionType type, std::vector<std::int32_t> targets)
{
    auto a = std::make_unique<action>();
    a->type = type;
    a->targetID = std::move(targets);
    a->valueLiteral1 = 0.25f;
    a->stringLiteral = "label";
    return a;
}

// Button 1's block: pressing sets toggle 2 and slider 3; releasing labels toggle 2 and text 4.
std::shared_ptr<actionBlock> setterButtonBlock()
{
    auto block = std::make_shared<actionBlock>();
    block->ID = 10;
    auto press = std::make_unique<actionNode>();
    press->trigger = actionTrigger::PRESSED;
    press->actions.push_back(setAction(actionType::SET_PRESSED, { 2 }));
    press->actions.push_back(setAction(actionType::SET_VALUE_LITERAL, { 3 }));
    auto release = std::make_unique<actionNode>();
    release->trigger = actionTrigger::RELEASED;
    release->actions.push_back(setAction(actionType::SET_TEXT_LITERAL, { 2, 4 }));
    block->children.push_back(std::move(press));
    block->children.push_back(std::move(release));
    block->resetActionNodeParentHood();
    return block;
}

setter setterOn(setterType type, std::int32_t joy, std::int32_t button, axis jaxis)
{
    setter s;
    s.type = type;
    s.enableSetter = true;
    s.joyid1 = joy;
    s.jbutton = button;
    s.jaxis1 = jaxis;
    return s;
}

std::shared_ptr<setterCommand> pushed(
    setterType type, std::int32_t joy, std::int32_t button, axis jaxis, bool status, float value, bool silent)
{
    auto c = std::make_shared<setterCommand>();
    c->type = type;
    c->joyid = joy;
    c->jbutton = button;
    c->jaxis = jaxis;
    c->status = status;
    c->value = value;
    c->silentUpdate = silent;
    return c;
}

class UpdateContract : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto at = [](std::shared_ptr<templateCtrl> c, float x, float y) {
            c->anchMin = { x, y };
            c->anchMax = { x + 0.15f, y + 0.1f };
            return c;
        };
        auto toggleBlock = buttonBlock(20, 2);
        toggleBlock->setters.push_back(setterOn(setterType::SET_VALUE_BUTTON, 2, 9, axis::NULL_));
        auto sliderBlock = axisBlock(30);
        sliderBlock->setters.push_back(setterOn(setterType::SET_VALUE_AXIS, 2, 0, axis::X));
        s.load(projectOf({ at(control(1, ctrlType::BUTTON, 10), 0.05f, 0.1f),
                             at(control(2, ctrlType::TOGGLE_BUTTON, 20), 0.3f, 0.1f),
                             at(control(3, ctrlType::SLIDER_1D, 30), 0.55f, 0.1f),
                             at(control(4, ctrlType::TEXT, -1), 0.05f, 0.5f) },
            { setterButtonBlock(), toggleBlock, sliderBlock }));
        toggle = s.control(2)->getComponent<engine::ui::Toggle>();
        toggleExt = s.control(2)->getComponent<toggleButtonExtendedFunctions>();
        slider = s.control(3)->getComponentInChildren<engine::ui::Slider>();
        ASSERT_TRUE(toggle && toggleExt && slider);
    }
    // Steps frames until the condition holds, for at most ten seconds: the blocks run on the
    // sequential thread, which a loaded machine may leave waiting far longer than a few
    // hundred frames take.
    bool until(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            s.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // What reached the link: joystick 1 button 2 states and axis values, in order.
    std::vector<bool> toggleButtons()
    {
        std::vector<bool> out;
        for (const auto& c : s.link->snapshot())
            if (c.command.jbutton == 2)
                out.push_back(c.command.status);
        return out;
    }
    std::vector<float> axisValues()
    {
        std::vector<float> out;
        for (const auto& c : s.link->snapshot())
            if (c.command.jaxis == axis::X)
                out.push_back(c.command.value);
        return out;
    }

    LiveScene s;
    engine::ui::Toggle* toggle { nullptr };
    toggleButtonExtendedFunctions* toggleExt { nullptr };
    engine::ui::Slider* slider { nullptr };
};

TEST_F(UpdateContract, SetActionsMoveTheirTargetsNoisily)
{
    s.input().press(uitest::UiScene::centreOf(*s.control(1)));
    s.step();
    ASSERT_TRUE(until([&] { return toggle->isOn() && slider->value() == 0.25f; }));
    // The toggle's press at the link first: its release in the same batch would merge into it.
    ASSERT_TRUE(s.link->waitFor(2));
    s.input().release();
    s.step();
    ASSERT_TRUE(until([&] { return !toggle->isOn(); }));
    ASSERT_TRUE(s.link->waitFor(3));
    s.step(3);
    // The toggle's own block ran for the press and for the release a text literal implies.
    EXPECT_EQ(toggleButtons(), (std::vector<bool> { true, false }));
    EXPECT_EQ(axisValues(), std::vector<float> { 0.25f });
    EXPECT_EQ(toggleExt->labelTxt->text(), "label");
    EXPECT_EQ(s.control(4)->getComponentInChildren<engine::ui::Text>()->text(), "label");
}

TEST_F(UpdateContract, ASetterBatchShowsSilentValuesAndRunsTheBlocksOfNoisyOnes)
{
    auto* queue = s.scene().find("controlManagerGO")->getComponent<controlManager>();
    queue->enqueueSetters({ pushed(setterType::SET_VALUE_BUTTON, 2, 9, axis::NULL_, true, 0, true),
        pushed(setterType::SET_VALUE_AXIS, 2, 0, axis::X, false, 0.75f, false) });
    ASSERT_TRUE(until([&] { return toggle->isOn() && slider->value() == 0.75f; }));
    ASSERT_TRUE(s.link->waitFor(1));
    s.step(3);
    EXPECT_TRUE(toggleButtons().empty()) << "a silent toggle update runs nothing";
    EXPECT_FALSE(toggleExt->buttonPressed);
    EXPECT_EQ(axisValues(), std::vector<float> { 0.75f });
}

} // namespace
