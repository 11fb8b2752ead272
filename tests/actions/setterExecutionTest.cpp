// Setters applying a batch: gathering per type, the application table, silent and noisy steps, own echoes,
// gone controls.
#include "actions/model/actionBlock.h"
#include "actions/model/invertAxisZoneValueModifier.h"
#include "actions/model/setterBatchIndex.h"
#include "documents/UpdateInventory.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "tests/actions/engineFixture.h"

#include <cmath>
#include <random>
#include <thread>

namespace engineTest {
namespace {

// The address that offer gives as this device's own unless told otherwise. A command counts as a
// control's own echo only if it was sent from here, whereas command() stamps otherDevice.
const auto localAddress = asio::ip::make_address("127.0.0.1");
const auto otherDevice = asio::ip::make_address("127.0.0.2");

// Makes a silent command from another device, so that by default nothing is taken for an echo. The
// fill function runs last and can therefore override these settings; tests may also change the
// returned command before they offer it.
std::shared_ptr<setterCommand> command(setterType type, std::function<void(setterCommand&)> fill)
{
    auto c = std::make_shared<setterCommand>();
    c->type = type;
    c->silentUpdate = true;
    c->updatedFrom = otherDevice;
    fill(*c);
    return c;
}

std::shared_ptr<setterCommand> button(std::int32_t joyid, std::int32_t jbutton, bool status)
{
    return command(setterType::SET_VALUE_BUTTON, [=](setterCommand& c) {
        c.joyid = joyid;
        c.jbutton = jbutton;
        c.status = status;
    });
}

// The original value is set 0.5 above the value, so a setter that read the wrong one would be
// noticed: for 0.3 the original is 0.8, and the table expects 0.3.
std::shared_ptr<setterCommand> axisValue(std::int32_t joyid, axis jaxis, float value)
{
    return command(setterType::SET_VALUE_AXIS, [=](setterCommand& c) {
        c.joyid = joyid;
        c.jaxis = jaxis;
        c.value = value;
        c.originalValue = value + 0.5f;
    });
}

// The value is passed as raw text, so turning it into a boolean, a number or an inventory update
// is left to the code being tested.
std::shared_ptr<setterCommand> tag(setterType type, std::string EMTag, std::string EMValue)
{
    return command(type, [=](setterCommand& c) {
        c.EMTag = EMTag;
        c.EMValue = EMValue;
    });
}

setter enabled(setterType type, std::function<void(setter&)> fill = {})
{
    setter s;
    s.type = type;
    s.enableSetter = true;
    // Calling an empty std::function throws, and the table has a setter made without a fill.
    if (fill)
        fill(s);
    return s;
}

// Matches the commands made by button(1, 3, ...). Tests use button(1, 4, ...) as the near miss
// that must not count.
setter buttonSetter()
{
    return enabled(setterType::SET_VALUE_BUTTON, [](setter& s) {
        s.joyid1 = 1;
        s.jbutton = 3;
    });
}

// The tests make controls with add, put setters in a block with blockWith, hand both to offer
// together with a batch, and then look at what the fakes recorded. Since offer runs the main
// thread pass itself, the updates are there when it returns.
class SetterTest : public EngineTest {
protected:
    // Two views of one scene object: entry is what the block is given as a user of its setters,
    // and fake records the updates that reach the object.
    struct live {
        setterControl entry;
        FakeControl* fake;
    };
    // The parent matters for multi switch positions, which report their place among the children
    // of the same parent. Other controls can do without one.
    live add(std::int32_t ID, ctrlType type, engine::SceneObject* parent = nullptr)
    {
        engine::SceneObject* GO = scene.createObject("control" + std::to_string(ID), parent);
        return { setterControl { ID, type, GO }, &controls->addObject(GO) };
    }
    // Gathers on a thread of its own, as the setter thread does, then runs one frame.
    void offer(const actionBlock& block, const setterBatch& batch, const std::vector<setterControl>& users,
        std::optional<asio::ip::address> local = localAddress)
    {
        // The thread is joined before the pass, so gathering is over and its steps are queued when
        // the frame runs. It also makes it fine for the lambda to hold references to the
        // arguments.
        std::thread setterSide([&] { block.checkAndExecuteSetters(batch, users, local); });
        setterSide.join();
        queues.runMainThreadPass();
    }
    std::shared_ptr<actionBlock> blockWith(std::vector<setter> setters)
    {
        auto block = std::make_shared<actionBlock>();
        block->ID = 1;
        block->setters = std::move(setters);
        return block;
    }
    static std::size_t updates(const FakeControl& c) { return c.silent.size() + c.noisy.size(); }
    // Needs at least one update, so callers assert the count first. If a control has had both
    // kinds, the latest noisy one is returned even when a silent one came after it.
    static const UpdatableArgs& last(const FakeControl& c)
    {
        return c.noisy.empty() ? c.silent.back() : c.noisy.back();
    }
    engine::Scene scene;
};

// Every row of the application table: the setter, the control type, the batch, and what the
// control's component receives (none when the row does not apply).
TEST_F(SetterTest, TheApplicationTableRowByRow)
{
    // What a float slot holds when the setter names an axis or tag for it but the batch had no
    // value, and also when the control has no use for the slot.
    const float unset = -1;
    struct row {
        const char* name;
        setter s;
        ctrlType type;
        setterBatch batch;
        // Empty when the control must not be updated at all. The holds function is then not
        // called, which is why those rows can leave it empty.
        std::optional<updatableComponent> component;
        std::function<bool(const UpdatableArgs&)> holds;
    };
    auto bool1 = [](bool v) { return [v](const UpdatableArgs& u) { return u.updateBool1 == v; }; };
    auto floats = [](float a, float b, float c) {
        return [=](const UpdatableArgs& u) {
            // NaN is not equal to itself, so an expected NaN needs its own test. A NaN where a
            // number is expected still fails, because a comparison with NaN is false.
            auto same
                = [](float x, float y) { return std::isnan(y) ? std::isnan(x) : std::fabs(x - y) < 1e-6f; };
            return same(u.updateFloat1, a) && same(u.updateFloat2, b) && same(u.updateFloat3, c);
        };
    };
    const float nan = std::nanf("");
    const setter tagButton
        = enabled(setterType::TARVIC_SET_VALUE_BUTTON, [](setter& s) { s.EMTag1 = "Gear"; });
    const setter key = enabled(setterType::KEYBOARD_KEY, [](setter& s) { s.key = Keys(65); });
    const setter modKey = enabled(setterType::KEYBOARD_MODIFIED_KEY, [](setter& s) {
        s.key = Keys(65);
        s.modifier1 = Keys::Shift;
    });
    const setter text = enabled(setterType::KEYBOARD_TEXT, [](setter& s) { s.inputText = "gg"; });
    // Three different axes of joystick 1, so a command for one axis fills one slot and leaves the
    // other two at -1.
    const setter axes = enabled(setterType::SET_VALUE_AXIS, [](setter& s) {
        s.joyid1 = s.joyid2 = s.joyid3 = 1;
        s.jaxis1 = axis::X;
        s.jaxis2 = axis::Y;
        s.jaxis3 = axis::Z;
    });
    const setter oneAxis = enabled(setterType::SET_VALUE_AXIS, [](setter& s) {
        s.joyid1 = 1;
        s.jaxis1 = axis::X;
    });
    // With the original values asked for, the second part of the text is used as it is: "0;0.1"
    // gives 0.1. The block's modifiers play no part in these rows.
    const setter tags = enabled(setterType::TARVIC_SET_VALUE_AXIS, [](setter& s) {
        s.EMTag1 = "A";
        s.EMTag2 = "B";
        s.EMTag3 = "C";
        s.useOriginalValue1 = s.useOriginalValue2 = s.useOriginalValue3 = true;
    });
    const setter oneTag = enabled(setterType::TARVIC_SET_VALUE_AXIS, [](setter& s) {
        s.EMTag1 = "A";
        s.useOriginalValue1 = true;
    });
    // The hat itself is chosen by joyid1 and povid, its centre button by joyid2 and jbutton. The
    // two arrive as separate commands of different types and are combined into one update.
    const setter hat = enabled(setterType::SET_VALUE_POV, [](setter& s) {
        s.joyid1 = 2;
        s.povid = 1;
        s.joyid2 = 2;
        s.jbutton = 9;
    });
    // The tag counterpart of the hat above: EMTag1 names the direction and EMTag2 the centre
    // click.
    const setter tagHat = enabled(setterType::TARVIC_SET_VALUE_POV, [](setter& s) {
        s.EMTag1 = "Hat";
        s.EMTag2 = "HatClick";
    });
    // The modifier is filled in on both kinds, as None for a plain key, so that the command agrees
    // with the setter it is meant for.
    auto keyCommand = [](bool withModifier) {
        return command(withModifier ? setterType::KEYBOARD_MODIFIED_KEY : setterType::KEYBOARD_KEY,
            [=](setterCommand& c) {
                c.key = Keys(65);
                c.modifier1 = withModifier ? Keys::Shift : Keys::None;
                c.status = true;
            });
    };
    // The position is in hundredths of a degree, so 9000 means 90 degrees, and -1 means centred.
    auto hatValue = [](std::int32_t pov) {
        return command(setterType::SET_VALUE_POV, [=](setterCommand& c) {
            c.joyid = 2;
            c.povid = 1;
            c.pov = pov;
        });
    };
    // No status is set, and the toggle row that uses this command expects false.
    const auto textCommand = command(setterType::KEYBOARD_TEXT, [](setterCommand& c) { c.inputText = "gg"; });
    using C = updatableComponent;
    // Rows that look alike differ in one rule. Tag buttons take true and false in any of the
    // letter cases used here, but not "1". Tag axis text needs two parts, the second a finite
    // number when the original is asked for. A three-axis slider is updated by a single joystick
    // axis, but by tags only when all three have a value: two of three give nothing.
    const std::vector<row> rows = {
        { "joystick button, toggle", buttonSetter(), ctrlType::TOGGLE_BUTTON, { button(1, 3, true) },
            C::toggleButtonExtendedFunctions, bool1(true) },
        { "joystick button, other button", buttonSetter(), ctrlType::TOGGLE_BUTTON, { button(1, 4, true) },
            {}, {} },
        { "joystick button, plain button", buttonSetter(), ctrlType::BUTTON, { button(1, 3, true) }, {}, {} },
        { "joystick button, position", buttonSetter(), ctrlType::MULTI_SWITCH_POSITION,
            { button(1, 3, true) }, C::MultiSwitchRenderer, bool1(true) },
        { "tag button, toggle", tagButton, ctrlType::TOGGLE_BUTTON,
            { tag(setterType::TARVIC_SET_VALUE_BUTTON, "Gear", "TRUE") }, C::toggleButtonExtendedFunctions,
            bool1(true) },
        { "tag button not a boolean", tagButton, ctrlType::TOGGLE_BUTTON,
            { tag(setterType::TARVIC_SET_VALUE_BUTTON, "Gear", "1") }, {}, {} },
        { "tag button, position", tagButton, ctrlType::MULTI_SWITCH_POSITION,
            { tag(setterType::TARVIC_SET_VALUE_BUTTON, "Gear", "false") }, C::MultiSwitchRenderer,
            bool1(false) },
        { "key, toggle", key, ctrlType::TOGGLE_BUTTON, { keyCommand(false) },
            C::toggleButtonExtendedFunctions, bool1(true) },
        { "key, position", key, ctrlType::MULTI_SWITCH_POSITION, { keyCommand(false) },
            C::MultiSwitchRenderer, bool1(true) },
        { "modified key, toggle", modKey, ctrlType::TOGGLE_BUTTON, { keyCommand(true) },
            C::toggleButtonExtendedFunctions, bool1(true) },
        { "modified key, position", modKey, ctrlType::MULTI_SWITCH_POSITION, { keyCommand(true) },
            C::MultiSwitchRenderer, bool1(true) },
        { "text, toggle", text, ctrlType::TOGGLE_BUTTON, { textCommand }, C::toggleButtonExtendedFunctions,
            bool1(false) },
        { "text, position", text, ctrlType::MULTI_SWITCH_POSITION, { textCommand }, {}, {} },
        { "axis, slider", oneAxis, ctrlType::SLIDER_1D, { axisValue(1, axis::X, 0.3f) },
            C::sliderExtendedFunctions, floats(0.3f, unset, unset) },
        { "axis, 2D pad, second axis only", axes, ctrlType::SLIDER_2D, { axisValue(1, axis::Y, 0.6f) },
            C::Slider2D, floats(unset, 0.6f, unset) },
        { "axes, three-axis slider by one axis", axes, ctrlType::MULTI_AXIS_SLIDER,
            { axisValue(1, axis::Z, 0.7f) }, C::MultiAxisSlider, floats(unset, unset, 0.7f) },
        { "axis, gauge", oneAxis, ctrlType::GAUGE, { axisValue(1, axis::X, 0.4f) }, C::GaugesExtendedFunc,
            floats(0.4f, unset, unset) },
        { "axis, gauge, setter leaves axis 2 unset",
            enabled(setterType::SET_VALUE_AXIS,
                [](setter& s) {
                    // Only the first axis is configured. The pad's second slot then becomes NaN,
                    // unlike the -1 of an axis that is configured but had no command in the batch.
                    s.joyid1 = 1;
                    s.jaxis1 = axis::X;
                }),
            ctrlType::SLIDER_2D, { axisValue(1, axis::X, 0.4f) }, C::Slider2D, floats(0.4f, nan, unset) },
        { "tag axis, slider", oneTag, ctrlType::SLIDER_1D,
            { tag(setterType::TARVIC_SET_VALUE_AXIS, "A", "0.1;0.2") }, C::sliderExtendedFunctions,
            floats(0.2f, unset, unset) },
        { "tag axis, one part", oneTag, ctrlType::SLIDER_1D,
            { tag(setterType::TARVIC_SET_VALUE_AXIS, "A", "0.1;") }, {}, {} },
        { "tag axis, not finite", oneTag, ctrlType::SLIDER_1D,
            { tag(setterType::TARVIC_SET_VALUE_AXIS, "A", "0.1;Infinity") }, {}, {} },
        { "tag axes, 2D pad", tags, ctrlType::SLIDER_2D,
            { tag(setterType::TARVIC_SET_VALUE_AXIS, "B", "0;0.5") }, C::Slider2D,
            floats(unset, 0.5f, unset) },
        { "tag axes, three-axis slider with two tags", tags, ctrlType::MULTI_AXIS_SLIDER,
            { tag(setterType::TARVIC_SET_VALUE_AXIS, "A", "0;0.1"),
                tag(setterType::TARVIC_SET_VALUE_AXIS, "B", "0;0.2") },
            {}, {} },
        { "tag axes, three-axis slider with three tags", tags, ctrlType::MULTI_AXIS_SLIDER,
            { tag(setterType::TARVIC_SET_VALUE_AXIS, "A", "0;0.1"),
                tag(setterType::TARVIC_SET_VALUE_AXIS, "B", "0;0.2"),
                tag(setterType::TARVIC_SET_VALUE_AXIS, "C", "0;0.3") },
            C::MultiAxisSlider, floats(0.1f, 0.2f, 0.3f) },
        { "tag axis, gauge", oneTag, ctrlType::GAUGE,
            { tag(setterType::TARVIC_SET_VALUE_AXIS, "A", "0;0.9") }, C::GaugesExtendedFunc,
            floats(0.9f, unset, unset) },
        { "hat 9000 with its centre button", hat, ctrlType::POV, { button(2, 9, true), hatValue(9000) },
            C::POV,
            [](const UpdatableArgs& u) {
                // The raw position stays in updateInt1 and its degrees go to updateFloat1: 9000 /
                // 100 = 90. The button command comes first in the batch, so the click is found
                // whichever order the two arrive in.
                return u.updateInt1 == 9000 && u.updateFloat1 == 90 && u.updateBool1;
            } },
        { "hat 4599 rounds down", hat, ctrlType::POV, { hatValue(4599), button(2, 8, true) }, C::POV,
            [](const UpdatableArgs& u) {
                // 4599 / 100 is 45.99, and the fraction is dropped to give 45. The command for
                // button 8 is not the centre button 9, so updateBool1 stays false.
                return u.updateInt1 == 4599 && u.updateFloat1 == 45 && !u.updateBool1;
            } },
        { "hat centred", hat, ctrlType::POV, { hatValue(-1) }, C::POV,
            [](const UpdatableArgs& u) { return u.updateInt1 == -1 && u.updateFloat1 == -1; } },
        { "hat setter on a slider", hat, ctrlType::SLIDER_1D, { hatValue(9000) }, {}, {} },
        { "tag hat", tagHat, ctrlType::POV,
            { tag(setterType::TARVIC_SET_VALUE_POV, "Hat", "18000"),
                tag(setterType::TARVIC_SET_VALUE_BUTTON, "HatClick", "True") },
            C::POV,
            [](const UpdatableArgs& u) {
                // The click arrives as a tag button command although the setter is of the hat
                // type, so this setter has to look at two command types.
                return u.updateInt1 == 18000 && u.updateFloat1 == 180 && u.updateBool1;
            } },
        { "tag hat on a toggle", tagHat, ctrlType::TOGGLE_BUTTON,
            { tag(setterType::TARVIC_SET_VALUE_POV, "Hat", "0") }, {}, {} },
        { "tag hat not a number", tagHat, ctrlType::POV,
            { tag(setterType::TARVIC_SET_VALUE_POV, "Hat", "north") }, {}, {} },
        { "inventory", enabled(setterType::INVENTORY_BLOCKS, [](setter& s) { s.EMTag1 = "Inventory"; }),
            ctrlType::PANEL,
            { tag(setterType::INVENTORY_BLOCKS, "Inventory", R"(<UpdateInventory inventoryName="Bag"/>)") },
            C::inventoryBlock,
            [](const UpdatableArgs& u) {
                // The pointer is tested first, so an update without a decoded inventory fails the
                // row instead of crashing it.
                return u.updateInventory && u.updateInventory->inventoryName == "Bag";
            } },
        { "a type no command serves", enabled(setterType(77)), ctrlType::TOGGLE_BUTTON,
            { command(setterType(77), [](setterCommand&) {}) }, {}, {} },
    };
    // Raised before use, so the first row gets control 101 and no two rows share a control.
    std::int32_t ID = 100;
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        live control = add(++ID, r.type);
        offer(*blockWith({ r.s }), r.batch, { control.entry });
        // A row without a component checks only that nothing arrived, neither silent nor noisy.
        if (!r.component) {
            EXPECT_EQ(updates(*control.fake), 0u);
            continue;
        }
        // Has to hold before last is called, which cannot cope with a control that had no update.
        // It also rules out one update per command where a batch has several, as with the hat and
        // its button.
        ASSERT_EQ(updates(*control.fake), 1u);
        // The component is recorded per scene object, hence the lookup by the object's pointer and
        // not by control ID.
        EXPECT_EQ(controls->objectComponent[control.entry.GO.get()], *r.component);
        EXPECT_TRUE(r.holds(last(*control.fake)));
    }
}

// A batch leads to one update for a toggle, so its silence has to be settled over all the commands
// that matched: a single noisy one among them makes the update noisy.
TEST_F(SetterTest, SilentOnlyWhileEveryCountedCommandIsSilent)
{
    live toggle = add(5, ctrlType::TOGGLE_BUTTON);
    auto block = blockWith({ buttonSetter() });
    offer(*block, { button(1, 3, true) }, { toggle.entry });
    ASSERT_EQ(toggle.fake->silent.size(), 1u);
    EXPECT_TRUE(toggle.fake->silent[0].updateBool1);

    auto noisy = button(1, 3, false);
    noisy->silentUpdate = false;
    // Button 4 does not match the setter, so neither its silence nor its true counts. Of the two
    // that match, the second is noisy and comes last, which makes the update noisy and its value
    // false.
    offer(*block, { button(1, 3, true), noisy, button(1, 4, true) }, { toggle.entry });
    ASSERT_EQ(toggle.fake->noisy.size(), 1u);
    EXPECT_FALSE(toggle.fake->noisy[0].updateBool1) << "the last value of the batch wins";

    // An inventory shows its update silently, whatever the command says.
    live bag = add(6, ctrlType::INVENTORY_BLOCKS);
    auto update = tag(setterType::INVENTORY_BLOCKS, "Inventory", R"(<UpdateInventory inventoryName="Bag"/>)");
    // The same change that made the toggle's update noisy above; here it must have no effect.
    update->silentUpdate = false;
    offer(*blockWith({ enabled(setterType::INVENTORY_BLOCKS, [](setter& s) { s.EMTag1 = "Inventory"; }) }),
        { update }, { bag.entry });
    EXPECT_EQ(bag.fake->silent.size(), 1u);
    EXPECT_TRUE(bag.fake->noisy.empty());
}

TEST_F(SetterTest, ADisabledSetterNeverUpdates)
{
    live toggle = add(5, ctrlType::TOGGLE_BUTTON);
    setter off = buttonSetter();
    // The setter and the command match in every other respect, so only this flag can hold the
    // update back.
    off.enableSetter = false;
    offer(*blockWith({ off }), { button(1, 3, true) }, { toggle.entry });
    EXPECT_EQ(updates(*toggle.fake), 0u);
}

// Tag axis text holds the value after the sender's curve and then the original, as in "0.2;0.9".
// Without useOriginalValue1 the first part is taken back through the block's modifiers; with it
// the second part is used unchanged.
TEST_F(SetterTest, TagAxisValuesPassBackThroughTheCurveOrTakeTheOriginal)
{
    live slider = add(5, ctrlType::SLIDER_1D);
    auto block
        = blockWith({ enabled(setterType::TARVIC_SET_VALUE_AXIS, [](setter& s) { s.EMTag1 = "Flaps"; }) });
    // Inverting 0.2 gives 1 - 0.2 = 0.8, which is far enough from both 0.2 and 0.9 to show which
    // way was taken.
    block->modifiersAxis1.push_back(std::make_unique<invertAxisZoneValueModifier>());
    offer(*block, { tag(setterType::TARVIC_SET_VALUE_AXIS, "Flaps", "0.2;0.9") }, { slider.entry });
    ASSERT_EQ(updates(*slider.fake), 1u);
    // The wide tolerance leaves room for an inexact way back through the curve. The original below
    // needs no such room and is compared as a float.
    EXPECT_NEAR(last(*slider.fake).updateFloat1, 0.8f, 0.02f);

    // The block still has its inverting modifier, so getting 0.9 shows that the original bypasses
    // it. The slider is the same one too, hence a count of two below.
    block->setters[0].useOriginalValue1 = true;
    offer(*block, { tag(setterType::TARVIC_SET_VALUE_AXIS, "Flaps", "0.2;0.9") }, { slider.entry });
    ASSERT_EQ(updates(*slider.fake), 2u);
    EXPECT_FLOAT_EQ(last(*slider.fake).updateFloat1, 0.9f);
}

// Besides its state, a position sends its place in updateInt1. It is the third child of its
// parent, and the expected 3 means that places count from 1.
TEST_F(SetterTest, AMultiSwitchPositionAsksForItsPlaceAmongItsSiblings)
{
    // The common parent is what makes the three positions siblings. It is not a user of the setter
    // itself, and neither are the first two positions.
    engine::SceneObject* multiSwitch = scene.createObject("switch");
    add(1, ctrlType::MULTI_SWITCH_POSITION, multiSwitch);
    add(2, ctrlType::MULTI_SWITCH_POSITION, multiSwitch);
    live third = add(3, ctrlType::MULTI_SWITCH_POSITION, multiSwitch);
    auto noisy = button(1, 3, true);
    // Makes the update arrive in the noisy list, where the place and state are read below.
    noisy->silentUpdate = false;
    offer(*blockWith({ buttonSetter() }), { noisy }, { third.entry });
    ASSERT_EQ(third.fake->noisy.size(), 1u);
    EXPECT_EQ(third.fake->noisy[0].updateInt1, 3);
    EXPECT_TRUE(third.fake->noisy[0].updateBool1);
}

// Two kinds of unusable text: malformed XML is skipped without the decoding message, while
// well-formed XML with a different root element is skipped with it. Neither may reach the control.
TEST_F(SetterTest, InventoryTextThatIsNotAnUpdateIsSkippedAndOnlyXmlIsReported)
{
    live bag = add(5, ctrlType::INVENTORY_BLOCKS);
    auto block
        = blockWith({ enabled(setterType::INVENTORY_BLOCKS, [](setter& s) { s.EMTag1 = "Inventory"; }) });
    {
        // Has a scope of its own, as does the next one, so each check sees only the log lines of
        // its own offer.
        LogCapture log;
        offer(*block, { tag(setterType::INVENTORY_BLOCKS, "Inventory", "<UpdateInventory") }, { bag.entry });
        EXPECT_FALSE(log.contains("Decode failed!"));
    }
    {
        LogCapture log;
        offer(*block, { tag(setterType::INVENTORY_BLOCKS, "Inventory", "<somethingElse/>") }, { bag.entry });
        EXPECT_TRUE(log.contains("Decode failed!"));
    }
    // Checked after both offers, so it covers the malformed text and the foreign element together.
    EXPECT_EQ(updates(*bag.fake), 0u);
}

// Each inventory update is a change, so every one of a batch reaches the inventory, in the
// order they arrived; other setters of the same batch still take only the last value.
TEST_F(SetterTest, EveryInventoryUpdateOfABatchIsAppliedInOrder)
{
    // Two controls use the same setter, to show that the full list goes to both and is not used up
    // by the first.
    live bag = add(5, ctrlType::INVENTORY_BLOCKS);
    live other = add(6, ctrlType::INVENTORY_BLOCKS);
    auto block
        = blockWith({ enabled(setterType::INVENTORY_BLOCKS, [](setter& s) { s.EMTag1 = "Inventory"; }) });
    auto update
        = [](const char* document) { return tag(setterType::INVENTORY_BLOCKS, "Inventory", document); };
    // Two of these four commands count. The second has another tag and the third is of another
    // type, and both stand between the matching ones to show that skipping them does not upset the
    // order.
    offer(*block,
        { update(R"(<UpdateInventory inventoryName="Bag" type="1" itemEMTag="sword" quantity="1"/>)"),
            tag(setterType::INVENTORY_BLOCKS, "Elsewhere",
                R"(<UpdateInventory inventoryName="Bag" type="3"/>)"),
            button(1, 3, true),
            update(R"(<UpdateInventory inventoryName="Bag" type="5" itemEMTag="sword" quantity="4"/>)") },
        { bag.entry, other.entry });
    for (const live& control : { bag, other }) {
        // Two separate updates, not one merged update, and silent as is usual for inventories.
        ASSERT_EQ(control.fake->silent.size(), 2u);
        EXPECT_TRUE(control.fake->noisy.empty());
        const auto& added = control.fake->silent[0].updateInventory;
        const auto& changed = control.fake->silent[1].updateInventory;
        // Both pointers have to be set before the types and the quantity are read through them.
        ASSERT_TRUE(added && changed);
        EXPECT_EQ(added->type, UpdateInventoryType::ADD_ITEM);
        EXPECT_EQ(changed->type, UpdateInventoryType::CHANGE_ITEM_QUANTITY);
        // The 4 comes from the second document; the first one carried a quantity of 1.
        EXPECT_EQ(changed->quantity, 4);
    }
}

// An update whose tree would be beyond any inventory's is dropped unparsed, with one log line;
// the rest of the batch still applies.
TEST_F(SetterTest, AnInventoryUpdateTooLargeToHoldIsDroppedBeforeParsing)
{
    live bag = add(5, ctrlType::INVENTORY_BLOCKS);
    auto block
        = blockWith({ enabled(setterType::INVENTORY_BLOCKS, [](setter& s) { s.EMTag1 = "Inventory"; }) });
    std::string amplifying = R"(<UpdateInventory inventoryName="Bag" type="4">)";
    // A million empty elements of four characters make about 4 MB of text, but each would become a
    // node once parsed, which takes far more memory than its text does.
    for (int k = 0; k < 1'000'000; ++k)
        amplifying += "<a/>";
    amplifying += "</UpdateInventory>";
    LogCapture log;
    // The large update comes first, so the small one after it shows that dropping one update does
    // not end the work on the batch.
    offer(*block,
        { tag(setterType::INVENTORY_BLOCKS, "Inventory", amplifying),
            tag(setterType::INVENTORY_BLOCKS, "Inventory",
                R"(<UpdateInventory inventoryName="Bag" type="3"/>)") },
        { bag.entry });
    ASSERT_EQ(bag.fake->silent.size(), 1u);
    // Type 3 is the small update and the large one has type 4, so this tells which of the two got
    // through.
    EXPECT_EQ(bag.fake->silent[0].updateInventory->type, UpdateInventoryType::RESET_ITEMS);
    const auto lines = log.snapshot();
    // The exact count matters: the dropped update is reported once, and the update that is applied
    // logs nothing.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("An inventory update was dropped"), std::string::npos);
}

// A control is not updated by the echo of its own input, and only by it: another device's
// value in the same batch still reaches it, unless its own echo came later.
TEST_F(SetterTest, OwnEchoesAreSkippedPerCommand)
{
    // Gives a command both marks of an echo: this device's address and the ID of the control that
    // sent it. It changes the command in place, so it needs a freshly made one each time.
    auto fromHere = [](std::shared_ptr<setterCommand> c, std::int32_t sender) {
        c->updatedFrom = localAddress;
        c->sendingCtrlID = sender;
        return c;
    };
    // Sets only the sender and keeps the other device's address from command(). Control IDs can
    // coincide between devices, so an equal ID alone must not count as an echo.
    auto fromThere = [](std::shared_ptr<setterCommand> c, std::int32_t sender) {
        c->sendingCtrlID = sender;
        return c;
    };
    struct echoRow {
        const char* name;
        setterBatch batch;
        std::optional<bool> toggle5; // what control 5 is set to, none when not updated
        std::optional<bool> toggle6;
    };
    // The order decides in the two mixed rows. When the other device's false comes last, both
    // toggles become false. When the echo of 5 comes last, control 5 does not fall back to the
    // earlier false but is left alone, while control 6, for which it is no echo, takes the last
    // value, true.
    const std::vector<echoRow> rows = {
        { "own echo", { fromHere(button(1, 3, true), 5) }, std::nullopt, true },
        { "the same from another device", { fromThere(button(1, 3, true), 5) }, true, true },
        { "own echo, then another device",
            { fromHere(button(1, 3, true), 5), fromThere(button(1, 3, false), 9) }, false, false },
        { "another device, then own echo",
            { fromThere(button(1, 3, false), 9), fromHere(button(1, 3, true), 5) }, std::nullopt, true },
        { "another control's echo", { fromHere(button(1, 3, true), 6) }, true, std::nullopt },
    };
    for (const echoRow& r : rows) {
        SCOPED_TRACE(r.name);
        // Both controls are made anew for each row, so their update counts start from zero
        // although the IDs stay the same.
        live five = add(5, ctrlType::TOGGLE_BUTTON);
        live six = add(6, ctrlType::TOGGLE_BUTTON);
        offer(*blockWith({ buttonSetter() }), r.batch, { five.entry, six.entry });
        // Runs the same checks for both controls, pairing each fake with the value its row
        // expects.
        for (auto [control, expected] :
            { std::pair { five.fake, r.toggle5 }, std::pair { six.fake, r.toggle6 } }) {
            if (!expected) {
                EXPECT_EQ(updates(*control), 0u);
                continue;
            }
            ASSERT_EQ(updates(*control), 1u);
            EXPECT_EQ(last(*control).updateBool1, *expected);
        }
    }
    // Without a known local address nothing counts as an echo.
    live seven = add(7, ctrlType::TOGGLE_BUTTON);
    // The same kind of command as in the "own echo" row, but without a local address to compare
    // with it has to be applied.
    offer(*blockWith({ buttonSetter() }), { fromHere(button(1, 3, true), 7) }, { seven.entry }, std::nullopt);
    EXPECT_EQ(updates(*seven.fake), 1u);
}

// The steps of offer are written out here because the control has to disappear between gathering
// and the frame, and offer leaves no room for that.
TEST_F(SetterTest, AStepWhoseControlIsGoneDoesNothing)
{
    live toggle = add(5, ctrlType::TOGGLE_BUTTON);
    auto block = blockWith({ buttonSetter() });
    std::thread setterSide(
        [&] { block->checkAndExecuteSetters({ button(1, 3, true) }, { toggle.entry }, localAddress); });
    setterSide.join();
    // By now the step is queued with the control as its target. It must notice at run time that
    // the object is gone and leave it alone.
    toggle.entry.GO->destroyImmediate();
    queues.runMainThreadPass();
    EXPECT_EQ(updates(*toggle.fake), 0u);
}

} // namespace
} // namespace engineTest

namespace engineTest {
namespace {

// Visiting only the batch index's candidates must gather exactly what walking the batch does.
TEST(SetterBatchIndex, IndexedGatheringMatchesTheWalk)
{
    // The seed is fixed, so a failure comes back in the same round on the next run and the round
    // number in the message is enough to find it.
    std::mt19937 random(5);
    // Gives a number from 0 to n - 1, so n must be above zero. The ranges used below are small on
    // purpose of the comparison: setters and commands then agree often enough for matches to
    // occur.
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const std::vector<setterType> types = { setterType::SET_VALUE_BUTTON, setterType::SET_VALUE_AXIS,
        setterType::SET_VALUE_POV, setterType::TARVIC_SET_VALUE_BUTTON, setterType::TARVIC_SET_VALUE_AXIS,
        setterType::TARVIC_SET_VALUE_POV, setterType::KEYBOARD_KEY, setterType::KEYBOARD_TEXT,
        setterType::KEYBOARD_MODIFIED_KEY, setterType::INVENTORY_BLOCKS };
    const char* tags[] = { "a", "b", "c" };
    // A mix of texts for the tag types: booleans, an axis pair, a hat position, an inventory
    // update and an empty string. They are drawn without regard to the command type, so unsuitable
    // text comes up as well.
    const char* values[]
        = { "True", "false", "0.25;0.5", "9000", "<UpdateInventory inventoryName=\"x\"/>", "" };
    actionBlock block;
    for (int round = 0; round < 200; ++round) {
        setterBatch batch;
        for (int i = 0; i < 40; ++i) {
            auto c = std::make_shared<setterCommand>();
            // The 10 is the length of types, as the 3 and 6 further down are those of tags and
            // values. Adding an entry to an array means raising its number here, or the entry is
            // never drawn.
            c->type = types[pick(10)];
            c->joyid = pick(2);
            c->jbutton = pick(2);
            c->jaxis = axis(pick(3));
            c->povid = pick(2);
            // Gives -1, 8999 or 17999, so the centred position is among them.
            c->pov = pick(3) * 9000 - 1;
            c->EMTag = tags[pick(3)];
            c->EMValue = values[pick(6)];
            c->key = Keys(pick(2));
            c->modifier1 = Keys(pick(2));
            c->inputText = tags[pick(2)];
            c->status = pick(2);
            // The command's place in the batch serves as its value, so the gathered floats tell
            // which command an axis was taken from.
            c->value = static_cast<float>(i);
            c->silentUpdate = pick(2);
            c->sendingCtrlID = pick(3);
            batch.push_back(c);
        }
        // Built once for the batch and then asked by ten different setters, as it does not depend
        // on any one of them.
        const setterBatchIndex index(batch);
        for (setterType type : types) {
            // All matching fields are filled whatever the type, so a field that does not belong to
            // the type would show up as a difference if only one of the two ways looked at it.
            setter s = enabled(type, [&](setter& x) {
                x.joyid1 = pick(2);
                x.joyid2 = pick(2);
                x.joyid3 = pick(2);
                x.jbutton = pick(2);
                x.jaxis1 = axis(pick(3));
                x.jaxis2 = axis(pick(3));
                x.jaxis3 = axis(pick(3));
                x.povid = pick(2);
                x.EMTag1 = tags[pick(3)];
                x.EMTag2 = tags[pick(3)];
                x.EMTag3 = tags[pick(3)];
                x.key = Keys(pick(2));
                x.modifier1 = Keys(pick(2));
                x.inputText = tags[pick(2)];
                x.useOriginalValue2 = pick(2);
            });
            // Asked for once and used with both start positions, so the list covers the whole
            // batch and gather itself has to leave out what lies before the start.
            const std::vector<std::uint32_t> candidates = index.candidates(s);
            // The whole batch first, then a random start from 0 to 39, which is within the 40
            // commands.
            for (std::size_t from : { std::size_t(0), std::size_t(pick(40)) }) {
                // New for each comparison, so nothing left over from an earlier gather can hide or
                // cause a difference.
                setterArgs walked, indexed;
                LogCapture quiet;
                const bool a = s.gather(batch, from, block, walked);
                const bool b = s.gather(batch, from, block, indexed, &candidates);
                ASSERT_EQ(a, b) << "round " << round << " type " << static_cast<int>(type);
                // Two NaNs count as the same here; with == alone, a slot that is NaN on both sides
                // would fail the test.
                auto same = [](float x, float y) { return (std::isnan(x) && std::isnan(y)) || x == y; };
                // The counted positions and the inventory updates are compared by number only, and
                // ui only by whether it is set. The values themselves are compared through the
                // status, position, tag and float fields.
                ASSERT_TRUE(walked.status == indexed.status && walked.silentUpdate == indexed.silentUpdate
                    && walked.pov == indexed.pov && walked.jbutton == indexed.jbutton
                    && walked.joyid1 == indexed.joyid1 && walked.jaxis2 == indexed.jaxis2
                    && walked.EMTag1 == indexed.EMTag1 && walked.EMTag2 == indexed.EMTag2
                    && same(walked.floatValue1, indexed.floatValue1)
                    && same(walked.floatValue2, indexed.floatValue2)
                    && same(walked.floatValue3, indexed.floatValue3)
                    && walked.countedAt.size() == indexed.countedAt.size()
                    && (walked.ui == nullptr) == (indexed.ui == nullptr)
                    && walked.inventoryUpdates.size() == indexed.inventoryUpdates.size())
                    << "round " << round << " type " << static_cast<int>(type);
            }
        }
    }
}

} // namespace
} // namespace engineTest
