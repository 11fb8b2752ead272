// Set actions: steps on the main thread that update other controls through their contract.
#include "actions/model/action.h"
#include "actions/triggerArgs.h"
#include "tests/actions/engineFixture.h"

#include <future>
#include <thread>

using namespace engineTest;

namespace {

// Fills in every literal with its own value whatever the type, so an update shows which literals
// were read and in which slot they ended up. A test that needs more, such as valueFromControlID,
// sets it on the returned copy.
action setAction(actionType type, std::vector<std::int32_t> targets)
{
    action a;
    a.type = type;
    a.targetID = std::move(targets);
    a.valueLiteral1 = 0.1f;
    a.valueLiteral2 = 0.2f;
    a.valueLiteral3 = 0.3f;
    a.stringLiteral = "label";
    return a;
}

} // namespace

class SetAction : public EngineTest { };

TEST_F(SetAction, TargetsOfTheListedKindsGetOneNoisyUpdateEach)
{
    struct row {
        const char* what;
        actionType type;
        ctrlType target;
        // When false, the target must get neither a noisy nor a silent update, and component and
        // expected are not looked at; those rows leave them as empty braces.
        bool updates;
        updatableComponent component;
        UpdatableArgs expected;
    };
    // Starts from a default UpdatableArgs and changes only what fill sets. The comparisons below
    // therefore also check that the fields a row does not mention kept their defaults.
    auto args = [](auto fill) {
        UpdatableArgs u;
        fill(u);
        return u;
    };
    // The action carries all three number literals in each row. The slider row expects only
    // updateFloat1, so it also shows that 0.2 and 0.3 are not passed to a control with one value,
    // while the pad and the three-axis slider take all three.
    const row rows[] = {
        { "press a toggle", actionType::SET_PRESSED, ctrlType::TOGGLE_BUTTON, true,
            updatableComponent::toggleButtonExtendedFunctions,
            args([](UpdatableArgs& u) { u.updateBool1 = true; }) },
        { "release a toggle", actionType::SET_RELEASED, ctrlType::TOGGLE_BUTTON, true,
            updatableComponent::toggleButtonExtendedFunctions, args([](UpdatableArgs&) {}) },
        { "press a button does nothing", actionType::SET_PRESSED, ctrlType::BUTTON, false, {}, {} },
        { "literal on a slider", actionType::SET_VALUE_LITERAL, ctrlType::SLIDER_1D, true,
            updatableComponent::sliderExtendedFunctions,
            args([](UpdatableArgs& u) { u.updateFloat1 = 0.1f; }) },
        { "literal on a 2D pad", actionType::SET_VALUE_LITERAL, ctrlType::SLIDER_2D, true,
            updatableComponent::Slider2D, args([](UpdatableArgs& u) {
                u.updateFloat1 = 0.1f;
                u.updateFloat2 = 0.2f;
                u.updateFloat3 = 0.3f;
            }) },
        { "literal on a three-axis slider goes to its Slider2D", actionType::SET_VALUE_LITERAL,
            ctrlType::MULTI_AXIS_SLIDER, true, updatableComponent::Slider2D, args([](UpdatableArgs& u) {
                u.updateFloat1 = 0.1f;
                u.updateFloat2 = 0.2f;
                u.updateFloat3 = 0.3f;
            }) },
        { "literal on a gauge does nothing", actionType::SET_VALUE_LITERAL, ctrlType::GAUGE, false, {}, {} },
        { "text on a button", actionType::SET_TEXT_LITERAL, ctrlType::BUTTON, true,
            updatableComponent::buttonExtFunctions,
            args([](UpdatableArgs& u) { u.updateString = "label"; }) },
        { "text on a toggle (state false)", actionType::SET_TEXT_LITERAL, ctrlType::TOGGLE_BUTTON, true,
            updatableComponent::toggleButtonExtendedFunctions,
            args([](UpdatableArgs& u) { u.updateString = "label"; }) },
        { "text on a text", actionType::SET_TEXT_LITERAL, ctrlType::TEXT, true,
            updatableComponent::textExtendedFunctions,
            args([](UpdatableArgs& u) { u.updateString = "label"; }) },
        { "text on a safety button", actionType::SET_TEXT_LITERAL, ctrlType::SAFETY_BUTTON, true,
            updatableComponent::SafetyButton, args([](UpdatableArgs& u) { u.updateString = "label"; }) },
        { "text on a slider does nothing", actionType::SET_TEXT_LITERAL, ctrlType::SLIDER_1D, false, {}, {} },
    };
    for (const row& r : rows) {
        // ID 20 serves all rows, so the control of the previous row has to go before one of
        // another type takes its place.
        controls->remove(20);
        // Only 20 is added. The action below also names 99, which has no control, so each row
        // shows too that an unknown target does not disturb the known one.
        FakeControl& target = controls->add(20, r.target);
        // On the main thread the step runs inside the action.
        EXPECT_TRUE(setAction(r.type, { 20, 99 }).execute(*triggerArgs::getButtonArgs(true, 1)).empty());
        // Asserted, not just expected, because noisy[0] is read below and must exist.
        ASSERT_EQ(target.noisy.size(), r.updates ? 1u : 0u) << r.what;
        EXPECT_TRUE(target.silent.empty());
        if (!r.updates)
            continue;
        EXPECT_EQ(controls->lastComponent[20], r.component) << r.what;
        const UpdatableArgs& got = target.noisy[0];
        EXPECT_EQ(got.updateBool1, r.expected.updateBool1) << r.what;
        EXPECT_EQ(got.updateFloat1, r.expected.updateFloat1) << r.what;
        EXPECT_EQ(got.updateFloat2, r.expected.updateFloat2) << r.what;
        EXPECT_EQ(got.updateFloat3, r.expected.updateFloat3) << r.what;
        EXPECT_EQ(got.updateString, r.expected.updateString) << r.what;
    }
}

TEST_F(SetAction, QueuedFromTheSequentialThreadRunsInTheNextMainPassAndReadsTheOriginThen)
{
    FakeControl& origin = controls->add(1, ctrlType::SLIDER_1D);
    FakeControl& target = controls->add(2, ctrlType::SLIDER_1D);
    FakeControl& pad = controls->add(3, ctrlType::SLIDER_2D);
    // The trigger args below carry the same 0.25, so a value taken from them or read too early
    // would show up as 0.25 in the target.
    origin.slider = 0.25f;
    action copy = setAction(actionType::SET_VALUE_OF_CONTROL, { 2, 3 });
    copy.valueFromControlID = 1;
    std::thread::id ranOn;
    // Notes the thread the update arrives on, to be compared with the test's own thread after the
    // pass.
    target.onNoisy = [&](const UpdatableArgs&) { ranOn = std::this_thread::get_id(); };

    // Fulfilled after execute has returned, so once the wait below ends the step is already queued
    // and the pass cannot come too early.
    std::promise<void> done;
    queues.enqueueActionOnSequentialThread([&] {
        copy.execute(*triggerArgs::getSliderArgs(0.25f, 1));
        done.set_value();
    });
    // The time limit makes a sequential thread that never gets to the action a failed test instead
    // of a hang.
    ASSERT_EQ(done.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_TRUE(target.noisy.empty());
    origin.slider = 0.75f; // moved after the action ran, before the step
    queues.runMainThreadPass();
    ASSERT_EQ(target.noisy.size(), 1u);
    EXPECT_EQ(target.noisy[0].updateFloat1, 0.75f);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_TRUE(pad.noisy.empty()); // a 2D pad is not of the origin's kind
}

// Covers two ways to miss a control: a target removed between queueing and the pass, and an origin
// that never existed.
TEST_F(SetAction, StepsForControlsThatAreGoneDoNothingAndLog)
{
    LogCapture log;
    controls->add(2, ctrlType::TOGGLE_BUTTON);
    std::promise<void> done;
    queues.enqueueActionOnSequentialThread([&] {
        setAction(actionType::SET_PRESSED, { 2 }).execute(*triggerArgs::getButtonArgs(true, 1));
        done.set_value();
    });
    ASSERT_EQ(done.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
    // The target existed when the action ran and is gone when its step runs, so the step cannot
    // rely on what was found at queueing time.
    controls->remove(2);
    queues.runMainThreadPass();
    EXPECT_TRUE(log.contains("control 2 is gone"));

    // No control has ID 77, so there is no value to copy. This action runs on the main thread,
    // where its step runs inside execute, so the target can be checked without another pass.
    action noOrigin = setAction(actionType::SET_VALUE_OF_CONTROL, { 3 });
    FakeControl& target = controls->add(3, ctrlType::SLIDER_1D);
    noOrigin.valueFromControlID = 77;
    noOrigin.execute(*triggerArgs::getSliderArgs(0.5f, 1));
    EXPECT_TRUE(target.noisy.empty());
}

// Without a guard the two sliders would call each other until the stack ran out. The chain goes 2,
// 1, 2, 1 and so on, and must end after eight updates, four for each slider, with a line in the
// log.
TEST_F(SetAction, ControlsThatSetEachOtherInlineAreStoppedAtTheDepthGuard)
{
    LogCapture log;
    // Two sliders whose blocks set the other one's value: each noisy update raises the
    // control's value change, which runs its block inline on the main thread.
    auto blockSetting = [](std::int32_t target) {
        auto block = std::make_shared<actionBlock>();
        auto root = std::make_unique<actionNode>();
        // Must be the trigger passed to execute below, or the node's action would not be run.
        root->trigger = actionTrigger::VALUE_CHANGED;
        auto a = std::make_unique<action>();
        a->type = actionType::SET_VALUE_LITERAL;
        a->targetID = { target };
        a->valueLiteral1 = 0.5f;
        root->actions.push_back(std::move(a));
        // The root is given away here, so its action has to be in it already.
        block->children.push_back(std::move(root));
        return block;
    };
    // The targets are crossed: blockA belongs to control 1 and sets 2, blockB belongs to control 2
    // and sets 1.
    auto blockA = blockSetting(2);
    auto blockB = blockSetting(1);
    FakeControl& a = controls->add(1, ctrlType::SLIDER_1D);
    FakeControl& b = controls->add(2, ctrlType::SLIDER_1D);
    // Plays the part of the slider's value-change event, passing on the value just received. It
    // runs inside the update, which is what makes the calls nest.
    a.onNoisy = [&](const UpdatableArgs& u) {
        blockA->execute(actionTrigger::VALUE_CHANGED, triggerArgs::getSliderArgs(u.updateFloat1, 1));
    };
    b.onNoisy = [&](const UpdatableArgs& u) {
        blockB->execute(actionTrigger::VALUE_CHANGED, triggerArgs::getSliderArgs(u.updateFloat1, 2));
    };
    // Starts the chain as if slider 1 had been moved. The whole chain has run when this call
    // returns, so the counts can be read at once.
    blockA->execute(actionTrigger::VALUE_CHANGED, triggerArgs::getSliderArgs(0.5f, 1));
    EXPECT_EQ(a.noisy.size() + b.noisy.size(), 8u);
    EXPECT_TRUE(log.contains("set each other"));
}
