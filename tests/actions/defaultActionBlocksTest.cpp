// Default action blocks of new controls: the table per control type and mode, the keyboard-kind choice,
// sending actions, rebuilt setters.
#include "actions/model/actionBlock.h"
#include "tests/support/DefaultBlockDoubles.h"
#include "tests/support/log/LogCapture.h"

#include <deque>
#include <gtest/gtest.h>

namespace {

using namespace networkLayer;
using testsupport::CountingJoystickAllocator;
using testsupport::MapBlockHolder;
using testsupport::ScriptedSelector;

// Creates default action blocks for control types and modes and compares them as short texts. The
// describe functions turn a block into its node trees, its setters and its modifier counts, using
// the name tables and outputs() for the parts. The fixture installs doubles for the joystick
// allocator, the block holder and the selector dialog, so a test can see what was reserved, decide
// which blocks the project holds and answer the keyboard question. Later tests cover the search
// for sending actions and the setters rebuilt from them, first on a block itself and then on a
// block held by the project.
const char* triggerName(actionTrigger t)
{
    // Indexed by the enum's numeric value without a range check, so order and length have to
    // follow actionTrigger.
    static const char* names[] = { "NONE", "PRESSED", "RELEASED", "VALUE_CHANGED", "MORE", "LESS", "BETWEEN",
        "ALWAYS", "POV_CENTER_CLICK", "VALUE_EQUALS_INT", "MOUSE_SCROLL_CHANGED" };
    return names[static_cast<int>(t)];
}

const char* actionName(actionType t)
{
    // Position is the numeric value of actionType; an enumerator inserted in the middle needs its
    // name at the same place, or later rows print the wrong action.
    static const char* names[] = { "NONE", "SEND_PRESSED", "SEND_RELEASED", "SEND_VALUE",
        "SEND_LITERAL_VALUE", "SET_PRESSED", "SET_RELEASED", "SET_VALUE_LITERAL", "SET_VALUE_OF_CONTROL",
        "SET_TEXT_LITERAL", "SEND_MODIFIED_KEY_PRESSED", "SEND_MODIFIED_KEY_RELEASED", "SEND_TEXT_INPUT" };
    return names[static_cast<int>(t)];
}

const char* setterName(setterType t)
{
    // Shortened names, again in the numeric order of the enum.
    static const char* names[]
        = { "NEVER", "BUTTON", "AXIS", "POV", "TBUTTON", "TAXIS", "TPOV", "KEY", "TEXT", "MODKEY", "INV" };
    return names[static_cast<int>(t)];
}

// The joystick fields that are set, in one short form for actions and setters alike.
template <class T> std::string outputs(const T& x)
{
    std::string s;
    auto put = [&](const char* name, std::int64_t v) {
        // Zero counts as unset and is left out, so an action without a joystick output adds
        // nothing to the text.
        if (v != 0)
            s += std::string(" ") + name + std::to_string(v);
    };
    // The order of these calls fixes the order in the expected texts: a hat with button prints as
    // " j1 b1 j2=1 h1". The second and third outputs carry an equals sign to keep "j2=1" apart
    // from joystick 2, "j2".
    put("j", x.joyid1);
    put("b", x.jbutton);
    put("x", static_cast<int>(x.jaxis1));
    put("j2=", x.joyid2);
    put("x2=", static_cast<int>(x.jaxis2));
    put("j3=", x.joyid3);
    put("x3=", static_cast<int>(x.jaxis3));
    put("h", x.povid);
    return s;
}

// Writes trigger, delay, compared value, actions in parentheses and children in braces, calling
// itself for the children. A centre click becomes "POV_CENTER_CLICK w12(SEND_PRESSED/1 j1
// b2){ALWAYS(SEND_RELEASED/1 j1 b2)}", where the number after the slash is the mode.
std::string describe(const actionNode& n)
{
    std::string s = triggerName(n.trigger);
    if (n.waitTicks)
        s += " w" + std::to_string(n.waitTicks);
    if (n.compareValue1)
        s += "=" + std::to_string(n.equalsValue1);
    s += "(";
    for (std::size_t k = 0; k < n.actions.size(); ++k) {
        const action& a = *n.actions[k];
        s += (k ? "; " : "") + std::string(actionName(a.type)) + "/"
            + std::to_string(static_cast<int>(a.jctrlMode)) + outputs(a);
        // BUTTON is left unmarked; other output types show as a number, such as T1 on the axis
        // rows and T2 on the joystick hat row.
        if (a.jctrlType != joyCtrlType::BUTTON)
            s += " T" + std::to_string(static_cast<int>(a.jctrlType));
    }
    s += ")";
    if (!n.children.empty()) {
        s += "{";
        for (const auto& child : n.children)
            s += describe(*child);
        s += "}";
    }
    return s;
}

// Joins three parts with bars: root nodes, setters and modifier counts. A block with nothing in it
// gives " | | m000", including the leading space.
std::string describe(const actionBlock& b)
{
    std::string s;
    for (const auto& root : b.children)
        s += (s.empty() ? "" : " ") + describe(*root);
    s += " |";
    for (std::size_t k = 0; k < b.setters.size(); ++k) {
        const setter& x = b.setters[k];
        // The plus marks an enabled setter, so "TBUTTON" and "TBUTTON+" differ only in
        // enableSetter.
        s += std::string(k ? ", " : " ") + setterName(x.type) + (x.enableSetter ? "+" : "") + outputs(x);
        if (!x.EMTag1.empty())
            s += " " + x.EMTag1;
    }
    // One digit per axis: m110 means one modifier on the first axis, one on the second and none on
    // the third. The text is unambiguous only while each count stays below ten.
    s += " | m" + std::to_string(b.modifiersAxis1.size()) + std::to_string(b.modifiersAxis2.size())
        + std::to_string(b.modifiersAxis3.size());
    return s;
}

class DefaultBlockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // createBasic reaches its helpers through these global instances, so they have to be in
        // place before a test creates a block.
        IJoystickAllocator::instance.install(allocator);
        IActionBlockHolder::instance.install(holder);
        ISelectorDialog::instance.install(selector);
    }
    void TearDown() override
    {
        // Takes the doubles out again, so no later test meets counts or blocks left by this one.
        IJoystickAllocator::instance.install(nullptr);
        IActionBlockHolder::instance.install(nullptr);
        ISelectorDialog::instance.install(nullptr);
    }
    std::shared_ptr<CountingJoystickAllocator> allocator = std::make_shared<CountingJoystickAllocator>();
    std::shared_ptr<MapBlockHolder> holder = std::make_shared<MapBlockHolder>();
    std::shared_ptr<ScriptedSelector> selector = std::make_shared<ScriptedSelector>();
};

using M = joyCtrlMode;
using T = ctrlType;

TEST_F(DefaultBlockTest, EveryControlTypeAndModeGetsItsBlock)
{
    struct row {
        T type;
        M mode;
        const char* shape;
        // The expected allocator calls in order, each as buttons, axes, hats: { 0, 2, 0 } is one
        // request for two axes.
        std::vector<CountingJoystickAllocator::call> reserved;
    };
    // The pad sends a number per direction: 1 to 4 press buttons 1 to 4, and the same number plus
    // ten releases that button, so 13 releases button 3. An inert NONE node comes first.
    const std::string pad8Vjoy
        = "NONE(NONE/1) VALUE_EQUALS_INT=1(SEND_PRESSED/1 j1 b1) VALUE_EQUALS_INT=2(SEND_PRESSED/1 j1 b2) "
          "VALUE_EQUALS_INT=3(SEND_PRESSED/1 j1 b3) VALUE_EQUALS_INT=4(SEND_PRESSED/1 j1 b4) "
          "VALUE_EQUALS_INT=11(SEND_RELEASED/1 j1 b1) VALUE_EQUALS_INT=12(SEND_RELEASED/1 j1 b2) "
          "VALUE_EQUALS_INT=13(SEND_RELEASED/1 j1 b3) VALUE_EQUALS_INT=14(SEND_RELEASED/1 j1 b4) | | m000";
    // Rows are chosen where type and mode change the result. A joystick hat, for instance, makes
    // three requests: the hat, button 1 for its value action and button 2 for the centre click,
    // which is why its setters name b1 and b2. A plain BUTTON gets the same actions as a
    // TOGGLE_BUTTON but no setter.
    const std::vector<row> rows = {
        { T::BUTTON, M::VJOY, "PRESSED(SEND_PRESSED/1 j1 b1) RELEASED(SEND_RELEASED/1 j1 b1) | | m000",
            { { 1, 0, 0 } } },
        { T::TOGGLE_BUTTON, M::VJOY,
            "PRESSED(SEND_PRESSED/1 j1 b1) RELEASED(SEND_RELEASED/1 j1 b1) | BUTTON+ j1 b1 | m000",
            { { 1, 0, 0 } } },
        { T::SAFETY_BUTTON, M::VJOY, "PRESSED(SEND_PRESSED/1 j1 b1) RELEASED(SEND_RELEASED/1 j1 b1) | | m000",
            { { 1, 0, 0 } } },
        { T::MESH_HOLDER, M::VJOY, "PRESSED(SEND_PRESSED/1 j1 b1) RELEASED(SEND_RELEASED/1 j1 b1) | | m000",
            { { 1, 0, 0 } } },
        { T::MULTI_SWITCH_POSITION, M::VJOY,
            "PRESSED(SEND_PRESSED/1 j1 b1) RELEASED(SEND_RELEASED/1 j1 b1) | BUTTON+ j1 b1 | m000",
            { { 1, 0, 0 } } },
        { T::TOGGLE_BUTTON, M::TARVIC, "PRESSED(SEND_PRESSED/2) RELEASED(SEND_RELEASED/2) | TBUTTON | m000",
            {} },
        { T::BUTTON, M::TARVIC, "PRESSED(SEND_PRESSED/2) RELEASED(SEND_RELEASED/2) | | m000", {} },
        { T::MULTI_SWITCH_POSITION, M::KEYBOARD,
            "PRESSED(SEND_PRESSED/3) RELEASED(SEND_RELEASED/3) | KEY | m000", {} },
        { T::BUTTON, M::KEYBOARD, "PRESSED(SEND_PRESSED/3) RELEASED(SEND_RELEASED/3) | | m000", {} },
        { T::BUTTON, M::MOUSE, "NONE(NONE/4) | | m000", {} },
        { T::TOGGLE_BUTTON, M::NULL_, "NONE(NONE/0) | | m000", {} },
        { T::SLIDER_1D, M::VJOY, "VALUE_CHANGED(SEND_VALUE/1 j1 x1 T1) | AXIS+ j1 x1 | m100",
            { { 0, 1, 0 } } },
        { T::SLIDER_1D, M::TARVIC, "VALUE_CHANGED(SEND_VALUE/2) | TAXIS | m100", {} },
        { T::SLIDER_1D, M::KEYBOARD, "VALUE_CHANGED(SEND_VALUE/3) | | m100", {} },
        { T::SLIDER_2D, M::VJOY,
            "VALUE_CHANGED(SEND_VALUE/1 j1 x1 j2=1 x2=2 T1) | AXIS+ j1 x1 j2=1 x2=2 | m110",
            { { 0, 2, 0 } } },
        { T::SLIDER_2D, M::TARVIC, "VALUE_CHANGED(SEND_VALUE/2) | TAXIS | m000", {} },
        { T::SLIDER_2D, M::MOUSE, "VALUE_CHANGED(SEND_VALUE/4) | | m000", {} },
        { T::POV, M::VJOY,
            "VALUE_CHANGED(SEND_VALUE/1 j1 b1 j2=1 h1 T2) POV_CENTER_CLICK w12(SEND_PRESSED/1 j1 "
            "b2){ALWAYS(SEND_RELEASED/1 j1 b2)}"
            " | POV+ j1 b1 j2=1 h1, BUTTON+ j1 b2 | m000",
            { { 0, 0, 1 }, { 1, 0, 0 }, { 1, 0, 0 } } },
        { T::POV, M::TARVIC,
            "VALUE_CHANGED(SEND_VALUE/2) POV_CENTER_CLICK w12(SEND_PRESSED/2){ALWAYS(SEND_RELEASED/2)} | "
            "POV+, BUTTON+ | m000",
            {} },
        { T::POV, M::KEYBOARD, "NONE(NONE/3) | | m000", {} },
        { T::MULTI_AXIS_SLIDER, M::VJOY,
            "VALUE_CHANGED(SEND_VALUE/1 j1 x1 j2=1 x2=2 j3=1 x3=3 T1) | AXIS+ j1 x1 j2=1 x2=2 j3=1 x3=3 | "
            "m000",
            { { 0, 3, 0 } } },
        { T::MULTI_AXIS_SLIDER, M::TARVIC, "VALUE_CHANGED(SEND_VALUE/2) | TAXIS | m000", {} },
        { T::MULTI_AXIS_SLIDER, M::NULL_, "VALUE_CHANGED(SEND_VALUE/0) | | m000", {} },
        { T::ACCELERO, M::VJOY, "VALUE_CHANGED(SEND_VALUE/1 j1 x1 j2=1 x2=2 T1) | | m110", { { 0, 2, 0 } } },
        { T::ACCELERO, M::TARVIC, "VALUE_CHANGED(SEND_VALUE/2) | | m110", {} },
        { T::GAUGE, M::VJOY, "NONE(NONE/1) | AXIS+ | m000", {} },
        { T::GAUGE, M::TARVIC, "NONE(NONE/2) | TAXIS+ | m000", {} },
        { T::GAUGE, M::KEYBOARD, "NONE(NONE/3) | | m000", {} },
        { T::PAD8, M::VJOY, pad8Vjoy.c_str(), { { 4, 0, 0 } } },
        { T::INVENTORY_BLOCKS, M::TARVIC, "NONE(NONE/2) | INV+ Inventory | m000", {} },
        { T::INVENTORY_BLOCKS, M::VJOY, "NONE(NONE/1) | | m000", {} },
        { T::MOUSE_PAD, M::MOUSE,
            "VALUE_CHANGED(SEND_VALUE/4) PRESSED(SEND_PRESSED/4) RELEASED(SEND_RELEASED/4) "
            "MOUSE_SCROLL_CHANGED(SEND_VALUE/4) | | m000",
            {} },
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::to_string(static_cast<int>(r.type)) + " in mode "
            + std::to_string(static_cast<int>(r.mode)));
        // A fresh allocator for each row restarts the numbering at 1 and keeps earlier rows out of
        // the recorded calls.
        allocator = std::make_shared<CountingJoystickAllocator>();
        IJoystickAllocator::instance.install(allocator);
        // Read before the call, because creating the block uses this ID up.
        const std::int32_t expectedID = holder->nextID;
        // With true as third argument a keyboard button gets its plain key block at once; with
        // false, used further down, it starts inert and the user is asked.
        auto block = actionBlock::createBasic(r.type, r.mode, true, nullptr);
        ASSERT_TRUE(block);
        EXPECT_EQ(block->ID, expectedID);
        EXPECT_EQ(describe(*block), r.shape);
        EXPECT_EQ(allocator->calls, r.reserved);
        EXPECT_TRUE(holder->blocks.empty()) << "the caller registers the block";
    }
    // These types get a single NONE node that merely carries the mode, so TARVIC gives
    // "NONE(NONE/2) | | m000".
    for (T inert : { T::NULL_, T::PANEL, T::IMAGE, T::TEXT, T::MESH_RENDERER, T::MULTI_SWITCH_RENDERER })
        for (M mode : { M::VJOY, M::TARVIC })
            EXPECT_EQ(describe(*actionBlock::createBasic(inert, mode, true, nullptr)),
                "NONE(NONE/" + std::to_string(static_cast<int>(mode)) + ") | | m000");
}

TEST_F(DefaultBlockTest, AHatsCentreClickReleasesFromAChildNode)
{
    auto block = actionBlock::createBasic(T::POV, M::VJOY, true, nullptr);
    ASSERT_EQ(block->children.size(), 2u);
    const actionNode& centre = *block->children[1];
    ASSERT_EQ(centre.children.size(), 1u);
    // The parent link must hold the address of the node that sits in the finished tree, while a
    // root has none.
    EXPECT_EQ(centre.children[0]->parentAN, &centre);
    EXPECT_EQ(centre.parentAN, nullptr);
}

TEST_F(DefaultBlockTest, WithEveryOutputInUseBlocksCarryNoneAndNoJoystickSetter)
{
    // Every kind of output is used up, so the blocks must keep their nodes and triggers but carry
    // no joystick numbers and no setter listening to one.
    allocator->buttonsLeft = 0;
    allocator->axesLeft = 0;
    allocator->hatsLeft = 0;
    EXPECT_EQ(describe(*actionBlock::createBasic(T::TOGGLE_BUTTON, M::VJOY, true, nullptr)),
        "PRESSED(SEND_PRESSED/1) RELEASED(SEND_RELEASED/1) | | m000");
    EXPECT_EQ(describe(*actionBlock::createBasic(T::SLIDER_1D, M::VJOY, true, nullptr)),
        "VALUE_CHANGED(SEND_VALUE/1) | | m100");
    // Forgets the requests of the two blocks above, so the next check sees those of the hat alone.
    allocator->calls.clear();
    EXPECT_EQ(describe(*actionBlock::createBasic(T::POV, M::VJOY, true, nullptr)),
        "VALUE_CHANGED(SEND_VALUE/1) POV_CENTER_CLICK w12(SEND_PRESSED/1){ALWAYS(SEND_RELEASED/1)} | | m000");
    // Two requests instead of the usual three: once the hat is refused, no button is requested for
    // the value action, but the centre click still asks for its own.
    EXPECT_EQ(allocator->calls, (std::vector<CountingJoystickAllocator::call> { { 0, 0, 1 }, { 1, 0, 0 } }));
    // Three of the four buttons an 8-way pad needs: none is assigned.
    allocator->buttonsLeft = 3;
    const std::string pad = describe(*actionBlock::createBasic(T::PAD8, M::VJOY, true, nullptr));
    // Any assigned output would print a joystick number, so the missing " j1" shows that the three
    // free buttons were not handed out in part.
    EXPECT_EQ(pad.find(" j1"), std::string::npos) << pad;
    // Same rule for axes: three are needed and two are left, so none is assigned and the AXIS
    // setter is dropped.
    allocator->axesLeft = 2;
    EXPECT_EQ(describe(*actionBlock::createBasic(T::MULTI_AXIS_SLIDER, M::VJOY, true, nullptr)),
        "VALUE_CHANGED(SEND_VALUE/1) | | m000");
}

TEST_F(DefaultBlockTest, AKeyboardButtonAsksItsKindAndTheChoiceReplacesTheProjectsBlock)
{
    struct row {
        T type;
        const char* choice;
        const char* shape;
    };
    // Shapes expected after the choice. "Text" gives a press node without a release and no setter,
    // even on a toggle button. "Joystick" is not among the offered entries and leaves the block
    // inert.
    const std::vector<row> rows = {
        { T::TOGGLE_BUTTON, "Key", "PRESSED(SEND_PRESSED/3) RELEASED(SEND_RELEASED/3) | KEY | m000" },
        { T::BUTTON, "Key", "PRESSED(SEND_PRESSED/3) RELEASED(SEND_RELEASED/3) | | m000" },
        { T::MULTI_SWITCH_POSITION, "Modified Key",
            "PRESSED(SEND_MODIFIED_KEY_PRESSED/3) RELEASED(SEND_MODIFIED_KEY_RELEASED/3) | KEY | m000" },
        { T::TOGGLE_BUTTON, "Text", "PRESSED(SEND_TEXT_INPUT/3) | | m000" },
        { T::TOGGLE_BUTTON, "Joystick", "NONE(NONE/3) | | m000" },
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.choice);
        int reloads = 0;
        auto block = actionBlock::createBasic(r.type, M::KEYBOARD, false, [&] { ++reloads; });
        // Before an answer the block does nothing, so it can be registered and run while the
        // dialog is open.
        EXPECT_EQ(describe(*block), "NONE(NONE/3) | | m000");
        EXPECT_EQ(selector->title, "Control type");
        EXPECT_EQ(selector->entries, (std::vector<std::string> { "Key", "Modified Key", "Text" }));
        // Registered by the test as the caller would do it; the choice below looks the block up in
        // the holder and has no effect on one that is not there.
        holder->blocks[block->ID] = block;
        selector->choose(r.choice);
        // The callback runs once per choice, also for the unknown entry that leaves the shape
        // unchanged.
        EXPECT_EQ(reloads, 1);
        // Read from the holder again, since the choice puts a new block under the same ID.
        EXPECT_EQ(describe(*holder->blocks[block->ID]), r.shape);
        EXPECT_EQ(describe(*block), "NONE(NONE/3) | | m000")
            << "the block a reader may hold is never changed";
    }
}

TEST_F(DefaultBlockTest, AChoiceForABlockThatLeftTheProjectDoesNothing)
{
    int reloads = 0;
    auto block = actionBlock::createBasic(T::TOGGLE_BUTTON, M::KEYBOARD, false, [&] { ++reloads; });
    // Another project was loaded meanwhile and has a block of the same ID.
    auto other = std::make_shared<actionBlock>();
    other->ID = block->ID;
    holder->blocks[block->ID] = other;
    // The IDs match but the blocks do not, so the choice has to compare the block itself and not
    // just its ID.
    selector->choose("Key");
    EXPECT_EQ(holder->blocks[block->ID], other);
    EXPECT_EQ(describe(*other), " | | m000");
    holder->blocks.clear();
    selector->choose("Key");
    // The choice must not create an entry for the missing ID either.
    EXPECT_TRUE(holder->blocks.empty());
    EXPECT_EQ(reloads, 0);

    // Cancelled: the callback never runs and the block stays inert; no picker at all: the same.
    ISelectorDialog::instance.install(nullptr);
    // Capture starts before the block is created, because the message about the missing picker is
    // logged during createBasic.
    testsupport::LogCapture log;
    EXPECT_EQ(
        describe(*actionBlock::createBasic(T::BUTTON, M::KEYBOARD, false, nullptr)), "NONE(NONE/3) | | m000");
    EXPECT_TRUE(log.contains("no selector"));
}

TEST(SendingActions, BreadthFirstAndOnlyThoseThatSend)
{
    actionBlock block;
    // Makes a node with one action per listed type, in the given order.
    auto node = [](actionTrigger trigger, std::vector<actionType> types) {
        auto n = std::make_unique<actionNode>();
        n->trigger = trigger;
        for (actionType t : types) {
            n->actions.push_back(std::make_unique<action>());
            n->actions.back()->type = t;
        }
        return n;
    };
    // The tree has three levels: two roots, one child under each, and a grandchild under the
    // first. One action that only sets a value is mixed in to be skipped.
    block.children.push_back(
        node(actionTrigger::PRESSED, { actionType::SEND_PRESSED, actionType::SET_PRESSED }));
    block.children[0]->children.push_back(node(actionTrigger::ALWAYS, { actionType::SEND_TEXT_INPUT }));
    block.children[0]->children[0]->children.push_back(
        node(actionTrigger::ALWAYS, { actionType::SEND_LITERAL_VALUE }));
    block.children.push_back(
        node(actionTrigger::RELEASED, { actionType::SEND_MODIFIED_KEY_RELEASED, actionType::SEND_VALUE }));
    block.children[1]->children.push_back(
        node(actionTrigger::ALWAYS, { actionType::SEND_MODIFIED_KEY_PRESSED }));
    std::vector<actionType> order;
    for (const action* a : block.getAllSendingActions())
        order.push_back(a->type);
    // Level by level: the three sending actions of both roots, then the two children, then the
    // grandchild. A depth-first walk would return SEND_TEXT_INPUT second, and SET_PRESSED must be
    // absent.
    EXPECT_EQ(order,
        (std::vector<actionType> { actionType::SEND_PRESSED, actionType::SEND_MODIFIED_KEY_RELEASED,
            actionType::SEND_VALUE, actionType::SEND_TEXT_INPUT, actionType::SEND_MODIFIED_KEY_PRESSED,
            actionType::SEND_LITERAL_VALUE }));

    actionBlock setOnly;
    setOnly.children.push_back(
        node(actionTrigger::PRESSED, { actionType::SET_PRESSED, actionType::SET_TEXT_LITERAL }));
    // Actions that only set values give an empty list.
    EXPECT_TRUE(setOnly.getAllSendingActions().empty());
}

TEST_F(DefaultBlockTest, RebuiltSettersFollowTheSendingActions)
{
    struct row {
        const char* name;
        actionType type;
        M mode;
        T control;
        std::function<void(action&)> fill;
        // Empty when the action must yield no setter at all.
        std::optional<setter> expected;
    };
    // Builds the expected setter. Rebuilt setters are enabled, so the flag is set here once, and
    // the other fields keep their defaults unless the row fills them.
    auto make = [](setterType type, std::function<void(setter&)> fill) {
        setter s;
        s.type = type;
        s.enableSetter = true;
        fill(s);
        return s;
    };
    // Each row is one action and the setter it must lead to. Mode, action type and control type
    // decide together: SEND_PRESSED on a keyboard gives a modified-key setter when modifiers are
    // set and a plain key setter when they are not, while a plain BUTTON or mouse mode gives none.
    const std::vector<row> rows = {
        { "modified key press", actionType::SEND_PRESSED, M::KEYBOARD, T::POV,
            [](action& a) {
                a.key = Keys(65);
                a.modifier1 = Keys::Shift;
                a.modifier4 = Keys::Alt;
            },
            make(setterType::KEYBOARD_MODIFIED_KEY,
                [](setter& s) {
                    s.key = Keys(65);
                    s.modifier1 = Keys::Shift;
                    s.modifier4 = Keys::Alt;
                }) },
        { "key release", actionType::SEND_RELEASED, M::KEYBOARD, T::TOGGLE_BUTTON,
            [](action& a) { a.key = Keys(66); },
            make(setterType::KEYBOARD_KEY, [](setter& s) { s.key = Keys(66); }) },
        { "tag press", actionType::SEND_PRESSED, M::TARVIC, T::MULTI_SWITCH_POSITION,
            [](action& a) { a.EMTag1 = "Gear"; },
            make(setterType::TARVIC_SET_VALUE_BUTTON, [](setter& s) { s.EMTag1 = "Gear"; }) },
        { "joystick press", actionType::SEND_PRESSED, M::VJOY, T::TOGGLE_BUTTON,
            [](action& a) {
                a.joyid1 = 2;
                a.jbutton = 7;
            },
            make(setterType::SET_VALUE_BUTTON,
                [](setter& s) {
                    s.joyid1 = 2;
                    s.jbutton = 7;
                }) },
        { "press of a plain button", actionType::SEND_PRESSED, M::VJOY, T::BUTTON, [](action&) {},
            std::nullopt },
        { "mouse press", actionType::SEND_PRESSED, M::MOUSE, T::TOGGLE_BUTTON, [](action&) {}, std::nullopt },
        { "slider tag", actionType::SEND_VALUE, M::TARVIC, T::SLIDER_1D,
            [](action& a) {
                // A one-axis slider takes over the first tag alone; the second is filled to show
                // that it is dropped.
                a.EMTag1 = "A";
                a.EMTag2 = "B";
            },
            make(setterType::TARVIC_SET_VALUE_AXIS, [](setter& s) { s.EMTag1 = "A"; }) },
        { "slider axis", actionType::SEND_VALUE, M::VJOY, T::SLIDER_1D,
            [](action& a) {
                a.joyid1 = 3;
                a.jaxis1 = axis::RZ;
                // Likewise a second joystick on a one-axis slider, which must not reach the
                // setter.
                a.joyid2 = 1;
            },
            make(setterType::SET_VALUE_AXIS,
                [](setter& s) {
                    s.joyid1 = 3;
                    s.jaxis1 = axis::RZ;
                }) },
        { "pad tags", actionType::SEND_VALUE, M::TARVIC, T::SLIDER_2D,
            [](action& a) {
                // A two-axis pad takes over all three tags.
                a.EMTag1 = "A";
                a.EMTag2 = "B";
                a.EMTag3 = "C";
            },
            make(setterType::TARVIC_SET_VALUE_AXIS,
                [](setter& s) {
                    s.EMTag1 = "A";
                    s.EMTag2 = "B";
                    s.EMTag3 = "C";
                }) },
        { "three-axis joystick", actionType::SEND_VALUE, M::VJOY, T::MULTI_AXIS_SLIDER,
            [](action& a) {
                a.joyid1 = 1;
                a.jaxis1 = axis::X;
                a.joyid2 = 2;
                a.jaxis2 = axis::Y;
                a.joyid3 = 3;
                a.jaxis3 = axis::Z;
            },
            make(setterType::SET_VALUE_AXIS,
                [](setter& s) {
                    s.joyid1 = 1;
                    s.jaxis1 = axis::X;
                    s.joyid2 = 2;
                    s.jaxis2 = axis::Y;
                    s.joyid3 = 3;
                    s.jaxis3 = axis::Z;
                }) },
        { "hat tags listen where the action sends", actionType::SEND_VALUE, M::TARVIC, T::POV,
            [](action& a) {
                // The tags change places: the action keeps the click in EMTag1 and the hat in
                // EMTag2, the setter has them the other way round.
                a.EMTag1 = "Click";
                a.EMTag2 = "Hat";
            },
            make(setterType::TARVIC_SET_VALUE_POV,
                [](setter& s) {
                    s.EMTag1 = "Hat";
                    s.EMTag2 = "Click";
                }) },
        { "hat joystick", actionType::SEND_VALUE, M::VJOY, T::POV,
            [](action& a) {
                a.joyid1 = 1;
                a.povid = 2;
                // The button half of the hat action, joystick 2 field and jbutton, must not be
                // copied; the setter gets joyid1 and povid.
                a.joyid2 = 1;
                a.jbutton = 5;
            },
            make(setterType::SET_VALUE_POV,
                [](setter& s) {
                    s.joyid1 = 1;
                    s.povid = 2;
                }) },
        { "value of a gauge", actionType::SEND_VALUE, M::VJOY, T::GAUGE, [](action&) {}, std::nullopt },
        { "modified key action", actionType::SEND_MODIFIED_KEY_PRESSED, M::KEYBOARD, T::TOGGLE_BUTTON,
            [](action& a) {
                a.key = Keys(67);
                a.modifier2 = Keys::Control;
            },
            make(setterType::KEYBOARD_MODIFIED_KEY,
                [](setter& s) {
                    s.key = Keys(67);
                    s.modifier2 = Keys::Control;
                }) },
        { "modified key on a hat", actionType::SEND_MODIFIED_KEY_RELEASED, M::KEYBOARD, T::POV,
            [](action&) {}, std::nullopt },
        { "text", actionType::SEND_TEXT_INPUT, M::KEYBOARD, T::MULTI_SWITCH_POSITION,
            [](action& a) { a.inputText = "gg"; },
            make(setterType::KEYBOARD_TEXT, [](setter& s) { s.inputText = "gg"; }) },
        { "literal", actionType::SEND_LITERAL_VALUE, M::VJOY, T::SLIDER_1D, [](action&) {}, std::nullopt },
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        actionBlock block;
        block.setters.emplace_back(); // replaced, never kept
        block.children.push_back(std::make_unique<actionNode>());
        block.children[0]->actions.push_back(std::make_unique<action>());
        action& a = *block.children[0]->actions[0];
        a.type = r.type;
        a.jctrlMode = r.mode;
        // Runs after type and mode are set and adds the outputs, keys, tags or text of this row.
        r.fill(a);
        block.resetBasicSetters(r.control);
        if (!r.expected) {
            // Also proves that the old setter put in above was removed although nothing replaced
            // it.
            EXPECT_TRUE(block.setters.empty());
            continue;
        }
        // Stops the test if the count is wrong, because the next line reads the first element.
        ASSERT_EQ(block.setters.size(), 1u);
        EXPECT_TRUE(block.setters[0] == *r.expected);
    }
}

TEST_F(DefaultBlockTest, RebuildingDefaultBlocksGivesOneSetterPerOutput)
{
    auto toggle = actionBlock::createBasic(T::TOGGLE_BUTTON, M::VJOY, true, nullptr);
    toggle->resetBasicSetters(T::TOGGLE_BUTTON);
    // Press and release both send button 1, yet one setter is left. The text is cut at the first
    // bar because the node part is of no interest here.
    EXPECT_EQ(describe(*toggle).substr(describe(*toggle).find('|')), "| BUTTON+ j1 b1 | m000");

    // Uses the same allocator as the toggle above, which already took button 1, so the hat gets
    // buttons 2 and 3.
    auto hat = actionBlock::createBasic(T::POV, M::VJOY, true, nullptr);
    hat->resetBasicSetters(T::POV);
    // The value action's hat alone (its centre button, b2, is not copied), then the centre click's button.
    const std::string shape = describe(*hat);
    EXPECT_EQ(shape.substr(shape.find('|')), "| POV+ j1 h1, BUTTON+ j1 b3 | m000");

    // Both types start with a default setter but have no sending action to derive one from, so a
    // rebuild leaves them without any.
    for (T type : { T::GAUGE, T::INVENTORY_BLOCKS }) {
        auto block = actionBlock::createBasic(type, type == T::GAUGE ? M::VJOY : M::TARVIC, true, nullptr);
        ASSERT_EQ(block->setters.size(), 1u);
        block->resetBasicSetters(type);
        EXPECT_TRUE(block->setters.empty());
    }
}

TEST_F(DefaultBlockTest, RebuildingAProjectBlockSwapsInACopy)
{
    auto block = actionBlock::createBasic(T::TOGGLE_BUTTON, M::VJOY, true, nullptr);
    // Emptied first, so the setter count tells the old block (0) from the rebuilt copy (1).
    block->setters.clear();
    holder->blocks[block->ID] = block;
    ASSERT_TRUE(actionBlock::resetBasicSettersInProject(block->ID, T::TOGGLE_BUTTON));
    EXPECT_TRUE(block->setters.empty()) << "the setter thread may still read the old block";
    // The holder must point to a different object under the same ID, with the rebuilt setter in
    // it.
    ASSERT_NE(holder->blocks[block->ID], block);
    EXPECT_EQ(holder->blocks[block->ID]->setters.size(), 1u);
    // An ID that is not in the project is reported as false.
    EXPECT_FALSE(actionBlock::resetBasicSettersInProject(block->ID + 100, T::TOGGLE_BUTTON));
}

} // namespace
