// The assignment test panel: its groups and rows for a control's outputs, and what a row sends.
#include "actions/controlManager.h"
#include "actions/model/action.h"
#include "actions/model/actionNode.h"
#include "connection/keyNames.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "link/multiThreadManager.h"
#include "project/templateGlobalManager.h"
#include "tests/support/ProjectScene.h"
#include "tests/support/RecordingSender.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using networkLayer::action;
using networkLayer::axis;
using networkLayer::ctrlType;
using networkLayer::joyCtrlMode;
using networkLayer::joyCtrlType;
using networkLayer::Keys;
using uitest::projectOf;
using uitest::record;

// The joystick of the second axis comes last because axes() is the caller that most needs it; the
// button and hat cases mostly leave it at 0.
action vjoy(
    joyCtrlType type, std::int32_t j1, std::int32_t button = 0, std::int32_t pov = 0, std::int32_t j2 = 0)
{
    action a;
    a.jctrlMode = joyCtrlMode::VJOY;
    a.jctrlType = type;
    a.joyid1 = j1;
    a.joyid2 = j2;
    a.jbutton = button;
    a.povid = pov;
    return a;
}

// Each axis has its own joystick number, so one action can span two devices; passing the same
// number twice describes a 2D pad on one joystick.
action axes(std::int32_t j1, axis a1, std::int32_t j2, axis a2)
{
    action a = vjoy(joyCtrlType::AXIS, j1, 0, 0, j2);
    a.jaxis1 = a1;
    a.jaxis2 = a2;
    return a;
}

// With the key left at None and a text given, the action types the text, and the panel lists it
// under "Text" instead of "Keys".
action keyboard(
    Keys key, Keys m1 = Keys::None, Keys m2 = Keys::None, Keys m3 = Keys::None, std::string text = {})
{
    action a;
    a.jctrlMode = joyCtrlMode::KEYBOARD;
    a.key = key;
    a.modifier1 = m1;
    a.modifier2 = m2;
    a.modifier3 = m3;
    a.inputText = std::move(text);
    return a;
}

// A block with one root node per list of actions; the second list, when given, is a child
// of the first root.
std::shared_ptr<networkLayer::actionBlock> blockOf(std::int32_t ID, std::vector<std::vector<action>> nodes)
{
    auto b = std::make_shared<networkLayer::actionBlock>();
    b->ID = ID;
    // Each list becomes a node directly under the block. The actions are copied one by one, so the
    // caller's lists stay usable.
    for (auto& list : nodes) {
        auto node = std::make_unique<networkLayer::actionNode>();
        for (auto& a : list)
            node->actions.push_back(std::make_unique<action>(a));
        b->children.push_back(std::move(node));
    }
    return b;
}

// The panel is built in a real scene and clicked like a user would, while a recording sender takes
// the place of the network, so both the captions and the commands can be checked.
class AssignmentPanel : public ::testing::Test {
protected:
    uitest::ProjectScene s;
    templateGlobalManager& m { s.manager() };
    engine::SceneObject* content { nullptr };
    controlManager* commands { nullptr };
    std::shared_ptr<uitest::RecordingSender> sender { std::make_shared<uitest::RecordingSender>() };

    void SetUp() override
    {
        s.scene().build([&] {
            s.scene().createObject("multiThreadManagerGO")->addComponent<multiThreadManager>();
            commands = s.scene().createObject("controlManagerGO")->addComponent<controlManager>();
            // The manager fills this object with one child per group. It takes the left 30 percent
            // of the canvas, and the layout below gives the groups a size so that their rows can
            // be clicked.
            content = s.scene().createUiObject("AssignmentContentPanel", &s.canvas());
            content->rectTransform()->setAnchors({ 0, 0 }, { 0.3f, 1 });
            content->rectTransform()->setSizeDelta({ 0, 0 });
            auto* list = content->addComponent<engine::ui::VerticalLayoutGroup>();
            list->setChildControlWidth(true);
            list->setChildControlHeight(true);
            list->setChildForceExpandHeight(false);
            return 0;
        });
        // From here on, what a clicked row sends ends up in the recorder, where waitFor() picks it
        // up.
        commands->setNetworkLayer(sender);
        m.AssignmentContentPanel = content;
        s.step();
    }

    // Loads one button, ID 7, using `block`, and rebuilds the panel for it.
    engine::SceneObject* show(std::shared_ptr<networkLayer::actionBlock> block)
    {
        auto button = record(7, ctrlType::BUTTON);
        // Without a block the button gets -1, which is the "no block" case of the listing test.
        button->actionBlockID = block ? block->ID : -1;
        auto project = projectOf({ button });
        if (block)
            project->actionBlockList.push_back(block);
        s.load(project);
        // Rebuilds the panel's content for the control; the step after it lets the new objects be
        // laid out before a test reads or clicks them.
        m.getAssignmentOfControl(s.control(7));
        s.step();
        return s.control(7);
    }

    // Each group's caption followed by its rows' captions.
    std::vector<std::vector<std::string>> groups()
    {
        std::vector<std::vector<std::string>> out;
        for (auto* group : content->children()) {
            // Groups of the previous control can still be among the children while they wait to be
            // destroyed; counting them would mix two listings.
            if (group->isDestroyPending())
                continue;
            // The placeholder has a caption but no header and rows, so it must be handled before
            // child(1) is read.
            if (group->name() == "AssignNothing") {
                out.push_back({ group->getComponentInChildren<engine::ui::Text>(true)->text() });
                continue;
            }
            // Child 0 of a group is its header and child 1 holds the rows. The click tests rely on
            // the same structure.
            std::vector<std::string> g {
                group->child(0)->getComponentInChildren<engine::ui::Text>(true)->text()
            };
            for (auto* row : group->child(1)->children())
                g.push_back(row->getComponentInChildren<engine::ui::Text>(true)->text());
            out.push_back(g);
        }
        return out;
    }

    // Advances the engine by exactly one fixed step, so the number of calls equals the number of
    // fixed ticks.
    void fixedTick() { s.engine().step(s.engine().time().fixedDeltaTime()); }
};

using Groups = std::vector<std::vector<std::string>>;

TEST_F(AssignmentPanel, ListsEachOutputOnceInItsGroupAndOrder)
{
    // Key captions come from keyToString, so the expected rows do not depend on how a key's name
    // is spelled.
    const std::string a = networkLayer::keyToString(Keys::A),
                      ctrl = networkLayer::keyToString(Keys::ControlKey),
                      shift = networkLayer::keyToString(Keys::ShiftKey);
    struct Case {
        const char* what;
        std::vector<std::vector<action>> nodes;
        Groups want;
    };
    // The rules behind the expected lists: equal outputs are merged, even across nodes; an axis
    // gives a + and a - row; rows go by joystick before button, so joystick 1 button 120 precedes
    // joystick 2 button 3; a hat with a button appears in both groups; empty modifiers are
    // skipped. The largest int32 joystick number must sort after 3, so ordering must not overflow.
    const Case cases[] {
        { "button 5 in two nodes",
            { { vjoy(joyCtrlType::BUTTON, 1, 5) }, { vjoy(joyCtrlType::BUTTON, 1, 5) } },
            { { "Buttons", "Joystick 1 | Button 5" } } },
        { "a 2D pad on joystick 2", { { axes(2, axis::X, 2, axis::Y) } },
            { { "Axis", "Joystick 2 | Axis X+", "Joystick 2 | Axis X-", "Joystick 2 | Axis Y+",
                "Joystick 2 | Axis Y-" } } },
        { "lower joystick first", { { vjoy(joyCtrlType::BUTTON, 2, 3), vjoy(joyCtrlType::BUTTON, 1, 120) } },
            { { "Buttons", "Joystick 1 | Button 120", "Joystick 2 | Button 3" } } },
        { "a hat with its button", { { vjoy(joyCtrlType::POV, 1, 9, 1, 1) } },
            { { "Buttons", "Joystick 1 | Button 9" }, { "POVs", "Joystick 1 | POV 1" } } },
        { "slider and dial", { { axes(1, axis::SL1, 1, axis::SL0) } },
            { { "Axis", "Joystick 1 | Axis Slider+", "Joystick 1 | Axis Slider-", "Joystick 1 | Axis Dial+",
                "Joystick 1 | Axis Dial-" } } },
        { "a modified key", { { keyboard(Keys::A, Keys::ControlKey, Keys::None, Keys::ShiftKey) } },
            { { "Modified Keys", a + " + " + ctrl + " + " + shift } } },
        { "keys once, then texts",
            { { keyboard(Keys::A), keyboard(Keys::None, Keys::None, Keys::None, Keys::None, "gg"),
                keyboard(Keys::A) } },
            { { "Keys", a }, { "Text", "gg" } } },
        { "tag outputs only", { { [] {
             action t;
             t.jctrlMode = joyCtrlMode::TARVIC;
             return t;
         }() } },
            { { "Nothing To Assign" } } },
        { "joystick numbers from a document",
            { { vjoy(joyCtrlType::BUTTON, std::numeric_limits<std::int32_t>::max(), 2),
                vjoy(joyCtrlType::BUTTON, 3, 1) } },
            { { "Buttons", "Joystick 3 | Button 1", "Joystick 2147483647 | Button 2" } } },
        { "an empty block", {}, { { "Nothing To Assign" } } },
    };
    // The same panel object serves each case, so this also shows that a new listing replaces the
    // previous one.
    for (const Case& c : cases) {
        show(blockOf(3, c.nodes));
        EXPECT_EQ(groups(), c.want) << c.what;
    }
    show(nullptr);
    EXPECT_EQ(groups(), (Groups { { "Nothing To Assign" } })) << "no block";
    // A screen panel has no record, and asking for it must clear the button's listing and show the
    // placeholder.
    m.getAssignmentOfControl(s.screens.panels[0]);
    s.step();
    EXPECT_EQ(groups(), (Groups { { "Nothing To Assign" } })) << "not a registered control";
}

TEST_F(AssignmentPanel, ARowClickedPressesAtOnceAndReleasesFiftyFixedTicksLater)
{
    show(blockOf(3, { { vjoy(joyCtrlType::POV, 1, 9, 1, 1) } }));
    // The action has button 9 and hat 1, so "Buttons" is child 0 and "POVs" child 1; the path goes
    // to that second group, its rows, and the first of them.
    engine::SceneObject* hatRow = content->child(1)->child(1)->child(0);
    ASSERT_TRUE(s.clickObject(*hatRow));
    // The recorder is waited on rather than read at once, because the command may arrive after the
    // click returns.
    auto sent = sender->waitFor(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].CT, networkLayer::commands::commandType::VJOY_SET_HAT);
    // Direction 0 is the press; the release at the end sends -1 for the same hat.
    EXPECT_EQ(sent[0].pov, 0);
    EXPECT_EQ(sent[0].povid, 1);
    // The command carries the ID of the control whose outputs are listed, button 7 from show().
    EXPECT_EQ(sent[0].sendingCtrlID, 7);

    // A marker sent after 50 fixed ticks comes before the release, which the 51st brings.
    for (int i = 0; i < 50; ++i)
        fixedTick();
    // The 99 is passed as the sending control, which makes this command easy to tell from the
    // row's own, sent as 7.
    commands->enqueueControlChange(4, 4, true, 99);
    fixedTick();
    sent = sender->waitFor(3);
    ASSERT_EQ(sent.size(), 3u);
    // The marker in second place proves that no release was sent during the first 50 ticks; the
    // release after it came with the 51st.
    EXPECT_EQ(sent[1].sendingCtrlID, 99);
    EXPECT_EQ(sent[2].CT, networkLayer::commands::commandType::VJOY_SET_HAT);
    EXPECT_EQ(sent[2].pov, -1);
}

TEST_F(AssignmentPanel, AHeaderClickHidesAndShowsItsRows)
{
    show(blockOf(3, { { vjoy(joyCtrlType::BUTTON, 1, 5) } }));
    // The same group and rows are checked across both clicks, so the header must switch the rows'
    // active flag and not rebuild them.
    engine::SceneObject* group = content->child(0);
    engine::SceneObject* rows = group->child(1);
    ASSERT_TRUE(rows->activeSelf());
    ASSERT_TRUE(s.clickObject(*group->child(0)));
    EXPECT_FALSE(rows->activeSelf());
    // A frame runs in between, so the second click meets the panel as it looks with its rows
    // hidden.
    s.step();
    ASSERT_TRUE(s.clickObject(*group->child(0)));
    EXPECT_TRUE(rows->activeSelf());
}

TEST(AssignmentEntry, EqualityAndAWrappingHash)
{
    using E = templateGlobalManager::assignmentDataBlock;
    const E a { .joyid = 1, .jaxis = axis::Y, .jbutton = 0, .povid = 0 };
    // The fields left out default to 0, so this equals the entry above, which spells them out.
    EXPECT_TRUE(a.Equals(E { .joyid = 1, .jaxis = axis::Y }));
    EXPECT_FALSE(a.Equals(E { .joyid = 1, .jbutton = 2 }));
    // Starting from 13, each field is added after a multiplication by 7, in the order joystick,
    // axis, button, hat. Here 13 * 7 + 1 = 92, 92 * 7 + 2 = 646 with axis Y counting as 2, and two
    // zero fields give 646 * 49 = 31654.
    EXPECT_EQ(a.GetHashCode(), ((13 * 7 + 1) * 7 + 2) * 7 * 7);
    const E big { .joyid = std::numeric_limits<std::int32_t>::max(),
        .jbutton = std::numeric_limits<std::int32_t>::max() };
    // Worked out in unsigned arithmetic, which wraps modulo 2^32, whereas overflow in a signed int
    // is undefined in C++. The cast at the end gives the signed value the method has to return for
    // such large fields.
    std::uint32_t h = 13;
    for (std::uint32_t v : { 2147483647u, 0u, 2147483647u, 0u })
        h = h * 7u + v;
    EXPECT_EQ(big.GetHashCode(), static_cast<std::int32_t>(h));
}

} // namespace
