// Recounting the virtual-joystick outputs that the project's action blocks use.
#include "project/joyDescriptor.h"

#include "actions/model/action.h"
#include "actions/model/actionNode.h"

#include <gtest/gtest.h>

namespace {

using networkLayer::axis;
using networkLayer::joyCtrlMode;
using networkLayer::joyCtrlType;

// Wraps the actions in the smallest tree a recount can walk: one block with one child node. The
// actions come by value because a braced list cannot hand over unique pointers, and each is copied
// into its own heap object.
std::shared_ptr<networkLayer::actionBlock> blockWith(
    std::int32_t ID, std::vector<networkLayer::action> actions)
{
    auto block = std::make_shared<networkLayer::actionBlock>();
    block->ID = ID;
    auto node = std::make_unique<networkLayer::actionNode>();
    for (auto& a : actions)
        node->actions.push_back(std::make_unique<networkLayer::action>(a));
    block->children.push_back(std::move(node));
    return block;
}

// Fills the joystick fields whatever the type is, so a test can also give values that the type
// should ignore. For a POV action joyid1 goes with the hat and joyid2 with the button; for an AXIS
// action joyid1 goes with a1 and joyid2 with a2.
networkLayer::action joy(joyCtrlMode mode, joyCtrlType type, std::int32_t j1, std::int32_t j2,
    std::int32_t button, std::int32_t pov, axis a1 = axis::NULL_, axis a2 = axis::NULL_)
{
    networkLayer::action a;
    a.jctrlMode = mode;
    a.jctrlType = type;
    a.joyid1 = j1;
    a.joyid2 = j2;
    a.jbutton = button;
    a.povid = pov;
    a.jaxis1 = a1;
    a.jaxis2 = a2;
    return a;
}

// Adds up the used flags of buttons, axes and hats over all joysticks, each flag counting 0 or 1.
// Comparing this total shows that nothing was marked besides the slots a test names.
int usedCount(const project::joystickMap& joysticks)
{
    int n = 0;
    for (const auto& [id, j] : joysticks) {
        for (const auto& b : j.usedButtons)
            n += b.used;
        for (const auto& a : j.usedAxis)
            n += a.used;
        for (const auto& p : j.usedPov)
            n += p.used;
    }
    return n;
}

// Fixes the shape the other tests rely on: joysticks are keyed from 1 and slot IDs also start at
// 1, so slot n sits at index n - 1. Four joysticks give 512 buttons, 32 axes and 16 hats in all.
TEST(JoystickRecount, FreshDescriptorsHoldEverySlotFree)
{
    auto joysticks = project::makeJoystickList();
    ASSERT_EQ(joysticks.size(), 4u);
    EXPECT_EQ(joysticks.begin()->first, 1);
    const auto& j = joysticks.at(1);
    EXPECT_EQ(j.usedButtons.size(), 128u);
    EXPECT_EQ(j.usedButtons.back().id, 128);
    ASSERT_EQ(j.usedAxis.size(), 8u);
    EXPECT_EQ(j.usedAxis.front().jaxis, axis::X);
    EXPECT_EQ(j.usedAxis.back().jaxis, axis::SL1);
    EXPECT_EQ(j.usedPov.size(), 4u);
    EXPECT_EQ(usedCount(joysticks), 0);
}

// The first action marks hat 3 of joystick 2 and button 7 of joystick 1, the second marks X on
// joystick 1 and Y on joystick 2. The other five must leave no mark, by their mode or because the
// slot does not exist.
TEST(JoystickRecount, MarksWhatVJoyActionsDriveAndNothingElse)
{
    auto joysticks = project::makeJoystickList();
    std::vector<std::shared_ptr<networkLayer::actionBlock>> blocks {
        blockWith(1,
            {
                joy(joyCtrlMode::VJOY, joyCtrlType::POV, 2, 1, 7, 3),
                joy(joyCtrlMode::VJOY, joyCtrlType::AXIS, 1, 2, 0, 0, axis::X, axis::Y),
                joy(joyCtrlMode::KEYBOARD, joyCtrlType::BUTTON, 1, 0, 5, 0),
                joy(joyCtrlMode::TARVIC, joyCtrlType::BUTTON, 1, 0, 6, 0),
                // Out of range: joystick 5, button 129, hat 5.
                joy(joyCtrlMode::VJOY, joyCtrlType::BUTTON, 5, 0, 1, 0),
                joy(joyCtrlMode::VJOY, joyCtrlType::BUTTON, 1, 0, 129, 0),
                joy(joyCtrlMode::VJOY, joyCtrlType::POV, 1, 0, 0, 5),
            }),
    };
    // Both predicates accept every ID, so no block is dropped and the count depends on the actions
    // alone.
    project::resetJoystickCtrl(
        blocks, [](std::int32_t) { return true; }, [](std::int32_t) { return true; }, joysticks);
    EXPECT_TRUE(joysticks.at(2).usedPov[2].used);
    EXPECT_TRUE(joysticks.at(1).usedButtons[6].used);
    EXPECT_TRUE(joysticks.at(1).usedAxis[0].used);
    EXPECT_TRUE(joysticks.at(2).usedAxis[1].used);
    // Two slots from each of the first two actions. A larger number would mean that a keyboard,
    // TARVIC or out-of-range action was counted as well.
    EXPECT_EQ(usedCount(joysticks), 4);
}

TEST(JoystickRecount, DropsBlocksNoControlUsesAndFreesTheirSlots)
{
    auto joysticks = project::makeJoystickList();
    std::vector<std::shared_ptr<networkLayer::actionBlock>> blocks {
        blockWith(1, { joy(joyCtrlMode::VJOY, joyCtrlType::BUTTON, 1, 0, 3, 0) }),
        blockWith(2, { joy(joyCtrlMode::VJOY, joyCtrlType::BUTTON, 1, 0, 4, 0) }),
        blockWith(3, { joy(joyCtrlMode::VJOY, joyCtrlType::BUTTON, 1, 0, 5, 0) })
    };
    // Marks a slot that no action drives. The recount has to start from free slots, otherwise this
    // mark would survive and the total below would be 2.
    joysticks.at(1).setButtonUsed(100);
    // The first predicate decides which blocks stay: only ID 3 passes, so blocks 1 and 2 are
    // removed from the caller's own vector and their buttons 3 and 4 are not marked.
    project::resetJoystickCtrl(
        blocks, [](std::int32_t id) { return id == 3; }, [](std::int32_t) { return true; }, joysticks);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0]->ID, 3);
    EXPECT_TRUE(joysticks.at(1).usedButtons[4].used);
    EXPECT_EQ(usedCount(joysticks), 1) << "slots handed out before the recount are free again";
}

// The fields of an allocated control that the tests compare. Just one of button, axis and hat is
// set in each expected entry; the others hold 0 or NULL_.
struct Want {
    std::int32_t joyid, jbutton;
    axis jaxis;
    std::int32_t povid;
};

// Reduces the allocator's results to comparable values and keeps their order, which is part of
// what is tested.
std::vector<Want> wants(const std::vector<project::controlBlock>& got)
{
    std::vector<Want> out;
    for (const auto& b : got)
        out.push_back({ b.joyid, b.jbutton, b.jaxis, b.povid });
    return out;
}

// Has to stand in the same namespace as Want, because the vector comparison inside the test macros
// finds it through argument-dependent lookup.
bool operator==(const Want& a, const Want& b)
{
    return a.joyid == b.joyid && a.jbutton == b.jbutton && a.jaxis == b.jaxis && a.povid == b.povid;
}

TEST(JoystickAllocation, HandsOutButtonsAxesAndHatsFromTheLowestJoystickAndMarksThem)
{
    auto joysticks = project::makeJoystickList();
    // Results come grouped as buttons, then axes, then hats, with the lowest free slot first in
    // each group.
    const std::vector<Want> first { { 1, 1, axis::NULL_, 0 }, { 1, 2, axis::NULL_, 0 }, { 1, 0, axis::X, 0 },
        { 1, 0, axis::Y, 0 }, { 1, 0, axis::NULL_, 1 } };
    EXPECT_EQ(wants(project::getAndUseFirstUnusedJoyCtrl(joysticks, 2, 2, 1)), first);
    // The first call marked what it handed out, so the same request goes on from there: buttons 3
    // and 4, axes Z and RX, hat 2.
    const std::vector<Want> second { { 1, 3, axis::NULL_, 0 }, { 1, 4, axis::NULL_, 0 }, { 1, 0, axis::Z, 0 },
        { 1, 0, axis::RX, 0 }, { 1, 0, axis::NULL_, 2 } };
    EXPECT_EQ(wants(project::getAndUseFirstUnusedJoyCtrl(joysticks, 2, 2, 1)), second);
    EXPECT_EQ(usedCount(joysticks), 10);
    // Zero and negative counts both ask for nothing and give an empty list.
    EXPECT_TRUE(project::getAndUseFirstUnusedJoyCtrl(joysticks, 0, -3, 0).empty());
}

TEST(JoystickAllocation, SpillsOntoLaterJoysticksAndKeepsTheShorterListWhenAllRunOut)
{
    // One request and its outcome: how many buttons of joystick 1 are taken beforehand, what is
    // asked for, how many entries come back and what the last of them is.
    struct Case {
        const char* what;
        std::int32_t preUsedButtonsOn1, buttons, axes, hats;
        std::size_t size;
        Want last;
    };
    // Joystick 1 has 8 axes, so the ninth is X on joystick 2. Four joysticks hold 4 x 128 = 512
    // buttons and 4 x 4 = 16 hats, so 600 and 17 are cut to those sizes and end on the last slot
    // of joystick 4.
    const Case cases[] {
        { "all 128 buttons of joystick 1 used", 128, 1, 0, 0, 1, { 2, 1, axis::NULL_, 0 } },
        { "9 axes", 0, 0, 9, 0, 9, { 2, 0, axis::X, 0 } },
        { "600 buttons", 0, 600, 0, 0, 512, { 4, 128, axis::NULL_, 0 } },
        { "17 hats", 0, 0, 0, 17, 16, { 4, 0, axis::NULL_, 4 } },
    };
    for (const Case& c : cases) {
        auto joysticks = project::makeJoystickList();
        for (std::int32_t b = 1; b <= c.preUsedButtonsOn1; ++b)
            joysticks.at(1).setButtonUsed(b);
        const auto got = project::getAndUseFirstUnusedJoyCtrl(joysticks, c.buttons, c.axes, c.hats);
        // Fatal, because back() on an empty list is undefined.
        ASSERT_EQ(got.size(), c.size) << c.what;
        EXPECT_EQ(wants({ got.back() }).front(), c.last) << c.what;
    }
}

// Slot IDs count from 1, so 0 and one past the last slot are both refused, as are an unknown
// joystick and the NULL_ axis. The three hits include the last button, the last axis and the last
// hat, to catch a bound that is one too small.
TEST(JoystickAllocation, SlotLookupsFindOnlySlotsThatExist)
{
    auto joysticks = project::makeJoystickList();
    EXPECT_NE(project::findButton(joysticks, 4, 128), nullptr);
    EXPECT_NE(project::findAxis(joysticks, 1, axis::SL1), nullptr);
    EXPECT_NE(project::findPOV(joysticks, 2, 4), nullptr);
    EXPECT_EQ(project::findButton(joysticks, 5, 1), nullptr);
    EXPECT_EQ(project::findButton(joysticks, 1, 0), nullptr);
    EXPECT_EQ(project::findButton(joysticks, 1, 129), nullptr);
    EXPECT_EQ(project::findAxis(joysticks, 1, axis::NULL_), nullptr);
    EXPECT_EQ(project::findAxis(joysticks, 0, axis::X), nullptr);
    EXPECT_EQ(project::findPOV(joysticks, 1, 5), nullptr);
}

} // namespace
