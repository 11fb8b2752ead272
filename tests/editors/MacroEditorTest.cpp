// The macro editor on a loaded project: opening on a copy, the trigger panel, the root list,
// the node operations, OK, Cancel and the forced close.
#include "editors/macroEditor.h"

#include "editors/EditorTemplates.h"
#include "editors/IActionSubWindows.h"
#include "editors/PanelActionNode.h"
#include "editors/actionNames.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "shell/SelectorScript.h"
#include "tests/editors/MacroScene.h"
#include "tests/support/ActionBlockBuilders.h"
#include "tests/support/TemplateWalk.h"

#include <gtest/gtest.h>

using edtest::MacroScene;
using networkLayer::actionBlock;
using networkLayer::actionNode;
using networkLayer::actionTrigger;
using networkLayer::ctrlType;
using networkLayer::joyCtrlMode;
using networkLayer::templateType;
using Records = editors::macroEditor::Records;

namespace {

// Builds small trees of action nodes, opens the macro editor on them in a scene with a loaded
// project, and drives it by clicks, typed text or direct calls. The stored block and the editor's
// working copy are read separately, and which of them ends up stored tells OK, Cancel and a forced
// close apart. Trees are compared as short texts of trigger numbers and waits, with a separate
// check of the parent pointers. Calls made without a step between them cover the time when closed
// windows and removed rows still exist.
constexpr auto VJ = templateType::VIRTUAL_JOYSTICK;
constexpr auto TV = templateType::TARVIC;
constexpr auto KB = templateType::KEYBOARD;

// Takes over the children but does not set their parent pointers. blockOf() does that for the
// whole tree once the roots are in place.
std::unique_ptr<actionNode> node(
    actionTrigger t, std::int32_t wait, std::vector<std::unique_ptr<actionNode>> kids = {})
{
    auto n = std::make_unique<actionNode>();
    n->trigger = t;
    n->waitTicks = wait;
    n->children = std::move(kids);
    return n;
}

// Owning pointers cannot be copied out of an initializer list, so each argument is moved in from
// left to right. With no arguments the result is an empty list.
template <class... N> std::vector<std::unique_ptr<actionNode>> list(N... n)
{
    std::vector<std::unique_ptr<actionNode>> out;
    (out.push_back(std::move(n)), ...);
    return out;
}

// Node i of a chain is marked by its wait, so the tests can follow nodes through moves.
std::unique_ptr<actionNode> chainOf(actionTrigger t, std::vector<std::int32_t> waits)
{
    std::unique_ptr<actionNode> head;
    // Builds from the last wait to the first, so each new node takes the finished tail as its only
    // child. For 1, 2, 3 it makes node 3, then 2 holding 3, then 1 holding 2. No waits give a null
    // pointer.
    for (auto it = waits.rbegin(); it != waits.rend(); ++it) {
        // The last step of the reverse walk is the first wait, so the head alone gets the given
        // trigger and the nodes below it get ALWAYS.
        auto n = node(it + 1 == waits.rend() ? t : actionTrigger::ALWAYS, *it);
        if (head)
            n->children.push_back(std::move(head));
        head = std::move(n);
    }
    return head;
}

std::shared_ptr<actionBlock> blockOf(std::int32_t ID, std::vector<std::unique_ptr<actionNode>> roots)
{
    auto b = std::make_shared<actionBlock>();
    b->ID = ID;
    b->children = std::move(roots);
    // Must come after the roots are moved in, since it sets the parents from the finished tree.
    b->resetActionNodeParentHood();
    return b;
}

// "trigger:wait" along the first-child chain of each root, roots joined by " | ".
std::string shape(const actionBlock& b)
{
    std::string out;
    for (const auto& r : b.children) {
        if (!out.empty())
            out += " | ";
        bool first = true;
        // Only the first child is followed. A node with more children shows how many are left out:
        // "1:1(+1) 7:3" is a root with two children, the first having wait 3. Changes below the
        // other children need a check of their own.
        for (const actionNode* n = r.get(); n;
             n = n->children.empty() ? nullptr : n->children.front().get()) {
            out += (first ? "" : " ") + std::to_string(static_cast<int>(n->trigger)) + ":"
                + std::to_string(n->waitTicks);
            first = false;
            if (n->children.size() > 1)
                out += "(+" + std::to_string(n->children.size() - 1) + ")";
        }
    }
    return out;
}

// Every non-root node's parent is the node that lists it.
bool parentsRight(const actionBlock& b)
{
    std::vector<const actionNode*> stack;
    for (const auto& r : b.children)
        stack.push_back(r.get());
    while (!stack.empty()) {
        const actionNode* n = stack.back();
        stack.pop_back();
        // Only the links from a node to its children are checked. What the roots hold as their own
        // parent is not looked at.
        for (const auto& c : n->children) {
            if (c->parentAN != n)
                return false;
            stack.push_back(c.get());
        }
    }
    return true;
}

// Index 0 is the root itself, and each further step goes to the first child. A chain that ends too
// early gives null.
actionNode* nth(actionNode* root, int i)
{
    while (i-- > 0 && root)
        root = root->children.empty() ? nullptr : root->children.front().get();
    return root;
}

// The default of -1 stands for a control that has no block yet, so opening the editor on it makes
// one.
std::shared_ptr<networkLayer::templateCtrl> control(std::int32_t ID, ctrlType type, std::int32_t blockID = -1)
{
    auto c = uitest::record(ID, type);
    c->actionBlockID = blockID;
    return c;
}

} // namespace

TEST(MacroEditorTemplates, EveryNamedPartIsThereOnceWithItsComponent)
{
    uitest::ShellScene s;
    edtest::installInto(s);
    const auto& p = s.prefabs();
    uitest::expectNamedPartsUniqueAndOfTheirKind(
        s.scene(), { &p.macroShadingPanel, &p.PanelActionNode, &p.PanelAction });
    engine::SceneObject* w = p.macroShadingPanel.instantiate(s.scene());
    EXPECT_FALSE(w->activeSelf()) << "made hidden";
    EXPECT_NE(w->getComponent<editors::macroEditor>(), nullptr);
    for (const char* stem :
        { "PanelTriggerBetween", "PanelTriggerMore", "PanelTriggerLess", "PanelTriggerEquals" })
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(uitest::countNamed(*w, stem + std::to_string(i)), 1) << stem << i;
    for (const char* n : { "ContentPanelActionNodes", "PanelTriggerValue1", "PanelTriggerValue23" })
        EXPECT_EQ(uitest::countNamed(*w, n), 1) << n;
    engine::SceneObject* row = p.PanelAction.instantiate(s.scene());
    engine::SceneObject* edit = row->findPart("PanelActionEdit");
    ASSERT_NE(edit, nullptr);
    EXPECT_NE(edit->findChild("ButtonActionType"), nullptr);
    // The data panels are made on first use, each under the edit area with its parts.
    using K = shell::TemplatePart::Kind;
    // Lists parts whose component kind is checked. The full set and its order come from
    // actionDataPartNames(), so this table need not be complete.
    const std::pair<const char*, std::vector<std::pair<std::string, K>>> panels[] = {
        { "PanelActionSendButtonData",
            { { "ButtonActionSendButtonMode", K::Button }, { "ButtonActionSendButtonEMTag", K::Button },
                { "ButtonActionSendButtonJoyid", K::Button }, { "ButtonActionSendButtonButtonid", K::Button },
                { "ButtonActionSendButtonButtonKey", K::Button },
                { "ButtonActionSendButtonButtonModifiersKey", K::Button },
                { "ButtonActionSendButtonInputFieldSendLiteralText", K::InputField },
                { "ButtonActionSendButtonToggleSendLiteralTextAppendEOL", K::Toggle } } },
        { "PanelActionSendValueData",
            { { "ButtonActionSendValueMode", K::Button }, { "ButtonActionSendValueEMTag3", K::Button },
                { "ButtonActionSendValueJoyid2", K::Button }, { "ButtonActionSendValueAxisid1", K::Button },
                { "ButtonActionSendValuePovid", K::Button } } },
        { "PanelActionSendLiteralValueData",
            { { "ButtonActionSendLiteralValueMode", K::Button },
                { "ButtonActionSendLiteralValueEMTag1", K::Button },
                { "ButtonActionSendLiteralValueJoyid1", K::Button },
                { "ButtonActionSendLiteralValueAxisid1", K::Button },
                { "InputFieldSendLiteralValue1", K::InputField } } },
        { "PanelActionSetButtonData", { { "ButtonActionSetButtonPickDest", K::Button } } },
        { "PanelActionSetLiteralValueData",
            { { "ButtonActionSetLiteralValuePickDest", K::Button },
                { "InputFieldSetLiteralValue3", K::InputField } } },
        { "PanelActionSetControlValueData",
            { { "ButtonActionSetControlValuePickOrigin", K::Button },
                { "ButtonActionSetControlValuePickDest", K::Button } } },
        { "PanelActionSetLiteralTextData",
            { { "ButtonActionSetLiteralTextPickDest", K::Button },
                { "InputFieldSetLiteralText", K::InputField } } },
    };
    for (const auto& [name, parts] : panels) {
        engine::SceneObject* panel = editors::buildActionDataPanel(*edit, name);
        ASSERT_NE(panel, nullptr) << name;
        EXPECT_EQ(panel->parent(), edit);
        // Parts made in any order take their place in the panel.
        const std::vector<std::string> all = editors::actionDataPartNames(name);
        // The parts are made from last to first on purpose. If each were simply appended, the
        // panel would hold them in reverse and the order check would fail.
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            ASSERT_NE(editors::buildActionDataPart(*panel, *it), nullptr) << *it;
        std::vector<std::string> order;
        for (auto* c : panel->children())
            order.push_back(c->name());
        EXPECT_EQ(order, all);
        for (const auto& [part, kind] : parts) {
            engine::SceneObject* o = panel->findPart(part);
            ASSERT_NE(o, nullptr) << part;
            EXPECT_TRUE(uitest::hasKind(*o, kind)) << part;
        }
        // This name belongs to a part of the edit area, not of a data panel, so asking a panel for
        // it gives nothing.
        EXPECT_EQ(editors::buildActionDataPart(*panel, "ButtonActionType"), nullptr);
    }
    EXPECT_EQ(editors::buildActionDataPanel(*edit, "Nothing"), nullptr);
    EXPECT_NE(p.PanelActionNode.instantiate(s.scene())->findPart("PanelActionNodeActions"), nullptr);
}

TEST(MacroEditor, EditsACopyOfAStoredBlockThatOnlyOKStores)
{
    MacroScene m(VJ, { control(12, ctrlType::BUTTON, 5) }, { testsupport::buttonBlock(5, 3) });
    // Holding the stored block keeps it alive after it is replaced and lets the test tell the same
    // object from an equal one.
    const auto before = m.stored(5);
    const std::string xml = edtest::blockXml(*before);
    ASSERT_TRUE(m.open(12));
    ASSERT_NE(m.editor->AB, before);
    EXPECT_EQ(m.editor->AB->ID, 5);
    EXPECT_EQ(edtest::blockXml(*m.editor->AB), xml);
    // Opening selects the first root of the copy, not the matching node of the stored block.
    EXPECT_EQ(m.editor->currentlyEditedAN, m.editor->AB->children.front().get());

    ASSERT_TRUE(m.s.click(m.root(), "ButtonAddActionNodeEmpty"));
    m.s.step();
    EXPECT_EQ(m.stored(5), before);
    EXPECT_EQ(edtest::blockXml(*before), xml) << "the stored block never changes in place";

    ASSERT_TRUE(m.s.click(m.root(), "OKButton"));
    m.s.step();
    // OK stores the edited object itself. The editor is hidden and not destroyed on closing, so
    // its block can still be read here.
    EXPECT_EQ(m.stored(5), m.editor->AB);
    EXPECT_EQ(m.redraws, 1);
    EXPECT_FALSE(m.isOpen());
}

TEST(MacroEditor, OKReplacesEveryBlockOfTheIDByOneAtTheEndAndRecounts)
{
    MacroScene m(VJ, { control(12, ctrlType::BUTTON, 5), control(13, ctrlType::BUTTON, 6) },
        { testsupport::buttonBlock(5, 3), testsupport::buttonBlock(6, 4), testsupport::buttonBlock(5, 9) });
    ASSERT_TRUE(m.open(12));
    m.editor->OKClick();
    m.editor->OKClick();
    auto& blocks = m.s.manager().allActionBlocks();
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0]->ID, 6);
    EXPECT_EQ(blocks[1], m.editor->AB);
    EXPECT_EQ(m.redraws, 1) << "a second OK on the closed editor does nothing";
}

TEST(MacroEditor, ANewBlockIsStoredAtOnceAndCancelKeepsItWithItsChanges)
{
    MacroScene m(VJ, { control(12, ctrlType::SLIDER_1D) });
    auto ctrl = m.record(12);
    ASSERT_TRUE(m.open(12));
    // The control came with -1, so an ID of 0 or more shows that opening made a block and linked
    // the control to it.
    ASSERT_GE(ctrl->actionBlockID, 0);
    const auto made = m.stored(ctrl->actionBlockID);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, m.editor->AB) << "the project's block is never the one being edited";
    const std::string madeXml = edtest::blockXml(*made);
    m.editor->addActionNode();
    // The new node is in the editor's copy alone. The block stored at opening stays as it was made
    // until the editor closes.
    EXPECT_EQ(edtest::blockXml(*made), madeXml);

    ASSERT_TRUE(m.s.click(m.root(), "CancelButton"));
    m.s.step();
    EXPECT_FALSE(m.isOpen());
    // For a block made at opening, Cancel swaps the edited copy in, where a block that was stored
    // before would be left as it was.
    EXPECT_EQ(m.stored(ctrl->actionBlockID), m.editor->AB);
    EXPECT_EQ(m.redraws, 0) << "Cancel does not redraw the panel";
}

TEST(MacroEditor, CancelLeavesAStoredBlock)
{
    MacroScene m(VJ, { control(12, ctrlType::BUTTON, 5) }, { testsupport::buttonBlock(5, 3) });
    const auto before = m.stored(5);
    ASSERT_TRUE(m.open(12));
    m.editor->addActionNode();
    m.editor->cancelClick();
    // The same pointer is still stored, so the node added to the copy is gone with the copy.
    EXPECT_EQ(m.stored(5), before);
}

TEST(MacroEditor, ANewBlockTakesItsModeFromTheProjectAndTheType)
{
    // The bits say which outputs the project has, and an empty mode means that the editor must
    // refuse to open.
    struct Case {
        templateType bits;
        ctrlType type;
        std::optional<joyCtrlMode> mode;
    };
    // A keyboard bit alone is enough for a mouse pad but not for a slider. With both VJ and TV
    // set, the mouse pad takes TARVIC; with KB and VJ it takes MOUSE, while the slider takes VJOY.
    const Case cases[] = {
        { KB, ctrlType::SLIDER_1D, std::nullopt },
        { static_cast<templateType>(0), ctrlType::BUTTON, std::nullopt },
        { KB | VJ, ctrlType::MOUSE_PAD, joyCtrlMode::MOUSE },
        { KB, ctrlType::MOUSE_PAD, joyCtrlMode::MOUSE },
        { VJ | TV, ctrlType::MOUSE_PAD, joyCtrlMode::TARVIC },
        { VJ | TV, ctrlType::INVENTORY_BLOCKS, joyCtrlMode::TARVIC },
        { KB | VJ, ctrlType::SLIDER_1D, joyCtrlMode::VJOY },
        { KB | TV, ctrlType::POV, joyCtrlMode::TARVIC },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        SCOPED_TRACE(static_cast<int>(c.bits));
        MacroScene m(c.bits, { control(12, c.type) });
        const bool opened = m.open(12);
        EXPECT_EQ(opened, c.mode.has_value());
        if (!c.mode) {
            // A refusal leaves no trace: the control keeps -1 and the project gains no block.
            EXPECT_EQ(m.record(12)->actionBlockID, -1);
            EXPECT_TRUE(m.s.manager().allActionBlocks().empty());
            EXPECT_TRUE(m.s.logged("Unknown joystick mode"));
            EXPECT_FALSE(m.isOpen());
            continue;
        }
        const auto made = m.stored(m.record(12)->actionBlockID);
        ASSERT_NE(made, nullptr);
        if (c.type == ctrlType::INVENTORY_BLOCKS) {
            EXPECT_FALSE(made->setters.empty()) << "the inventory's setter comes with the Tarvic mode";
            continue;
        }
        const auto sending = made->getAllSendingActions();
        // Without this check an empty list would skip the loop below and the case would pass
        // untested.
        ASSERT_FALSE(sending.empty());
        for (const auto* a : sending)
            EXPECT_EQ(a->jctrlMode, *c.mode);
    }
}

TEST(MacroEditor, WithoutAProjectOpeningEndsAtTheModeQuestion)
{
    // This scene is used directly and no project is loaded into it, so the window has to be made
    // from its template by hand.
    uitest::ProjectScene s;
    edtest::installInto(s);
    auto* e = s.prefabs().macroShadingPanel.instantiate(s.scene())->getComponent<editors::macroEditor>();
    auto ctrl = control(3, ctrlType::BUTTON);
    e->loadWindow(ctrl);
    EXPECT_FALSE(e->opened());
    // The mode is settled before a block is made, so the control stays without one.
    EXPECT_EQ(ctrl->actionBlockID, -1);
    EXPECT_TRUE(s.logged("Unknown joystick mode"));
}

TEST(MacroEditor, AKeyboardButtonsChosenKindReachesTheCopyBeingEdited)
{
    auto dialog = std::make_shared<edtest::RecordingSelectorDialog>();
    // The dialog instance is shared by the whole program. It is installed before the scene opens
    // the editor and cleared after the inner block has destroyed the scene.
    networkLayer::ISelectorDialog::instance.install(dialog);
    {
        MacroScene m(KB, { control(12, ctrlType::BUTTON) });
        ASSERT_TRUE(m.open(12));
        ASSERT_EQ(dialog->titles, (std::vector<std::string> { "Control type" }));
        const std::int32_t ID = m.record(12)->actionBlockID;
        // A block is stored as soon as the editor opens, while the question about the kind of
        // control is still unanswered.
        const auto inert = m.stored(ID);
        ASSERT_NE(inert, m.editor->AB);
        // Answers the most recent dialog through the recorded callback, as a user's choice of
        // "Key" would.
        dialog->last({ "Key" });
        m.s.step();
        const auto filled = m.stored(ID);
        EXPECT_NE(filled, inert) << "the filled block is swapped in";
        // The editor must drop its first copy and take a new one of the filled block, or OK would
        // store the block without its actions.
        ASSERT_NE(m.editor->AB, filled);
        EXPECT_EQ(edtest::blockXml(*m.editor->AB), edtest::blockXml(*filled)) << "and edited as a fresh copy";
        EXPECT_FALSE(m.editor->AB->getAllSendingActions().empty());
        m.editor->OKClick();
        EXPECT_EQ(m.stored(ID), m.editor->AB);
    }
    networkLayer::ISelectorDialog::instance.install(nullptr);
}

TEST(MacroEditor, ShowsTheAxisAndSetterButtonsByType)
{
    struct Case {
        ctrlType type;
        bool axis, setters;
    };
    const Case cases[] = { { ctrlType::BUTTON, false, false }, { ctrlType::SLIDER_1D, true, true },
        { ctrlType::SLIDER_2D, true, true }, { ctrlType::ACCELERO, true, false },
        { ctrlType::PAD8, false, false }, { ctrlType::POV, false, true },
        { ctrlType::TOGGLE_BUTTON, false, true } };
    std::vector<std::shared_ptr<networkLayer::templateCtrl>> controls;
    // Each case gets a control with an ID from 20 up in one project. The same editor is reopened
    // for each type, so a button left over from the type before would show.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        controls.push_back(control(20 + static_cast<std::int32_t>(i), cases[i].type));
    MacroScene m(VJ | TV, controls);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(static_cast<int>(cases[i].type));
        ASSERT_TRUE(m.open(20 + static_cast<std::int32_t>(i)));
        EXPECT_EQ(edtest::shown(m.part("ButtonAxis")), cases[i].axis);
        EXPECT_EQ(edtest::shown(m.part("ButtonSetters")), cases[i].setters);
        // Closes the editor so that the next case opens it anew.
        m.editor->cancelClick();
    }
}

TEST(MacroEditor, TheTriggerPanelShowsTheGatesTheTriggerAndTypeUse)
{
    // The values count is the number of value slots the type offers. A case without a field checks
    // visibility only.
    struct Case {
        actionTrigger trigger;
        ctrlType type;
        const char* panel; // null: no value panel
        int values;
        const char* field { nullptr };
        const char* text { nullptr };
    };
    const Case cases[] = {
        { actionTrigger::PRESSED, ctrlType::SLIDER_2D, nullptr, 0 },
        { actionTrigger::VALUE_MORE_THAN, ctrlType::POV, "PanelTriggerMore", 1, "InputFieldTriggerMore1",
            "0.500" },
        { actionTrigger::VALUE_LESS_THAN, ctrlType::SLIDER_2D, "PanelTriggerLess", 2 },
        { actionTrigger::VALUE_BETWEEN, ctrlType::ACCELERO, "PanelTriggerBetween", 2,
            "InputFieldTriggerBetweenLess2", "0.250" },
        { actionTrigger::VALUE_EQUALS_INT, ctrlType::MULTI_AXIS_SLIDER, "PanelTriggerEquals", 3,
            "InputFieldTriggerEquals3", "-7" },
        { actionTrigger::VALUE_MORE_THAN, ctrlType::MULTI_AXIS_SLIDER, "PanelTriggerMore", 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.trigger));
        auto root = node(c.trigger, 0);
        // Each number sits in a slot of its own: 0.5 in the first minimum, 0.25 in the second
        // maximum and -7 in the third equals value. A field wired to another slot would show the
        // wrong text. Floats appear with three decimals, so 0.5 reads "0.500".
        root->minValue1 = 0.5f;
        root->maxValue2 = 0.25f;
        root->equalsValue3 = -7;
        root->compareValue1 = true;
        root->valueCompareGateType = networkLayer::valueComparerGateType::OR;
        MacroScene m(VJ, { control(12, c.type, 5) }, { blockOf(5, list(std::move(root))) });
        ASSERT_TRUE(m.open(12));
        EXPECT_EQ(
            edtest::label(m.part("ButtonCurrentTrigger")), "Trigger: " + editors::triggerName(c.trigger));
        EXPECT_TRUE(edtest::shown(m.part("ButtonAddActionNodeEmpty")));
        EXPECT_EQ(edtest::shown(m.part("PanelTriggerValue1")), c.panel != nullptr);
        // Walks all four panel kinds in all three slots. For VALUE_LESS_THAN on a SLIDER_2D only
        // PanelTriggerLess1 and PanelTriggerLess2 may be on show.
        for (int i = 1; i <= 3; ++i) {
            const std::string n = std::to_string(i);
            for (const char* p :
                { "PanelTriggerBetween", "PanelTriggerMore", "PanelTriggerLess", "PanelTriggerEquals" })
                EXPECT_EQ(edtest::shown(m.part(p + n)), c.panel && std::string(p) == c.panel && i <= c.values)
                    << p << n;
            EXPECT_EQ(edtest::shown(m.part("ToggleTriggerValueEnable" + n)), i <= c.values);
            // The slot labels are needed only to tell several values apart, so a type with one
            // value shows none.
            EXPECT_EQ(edtest::shown(m.part("TextTriggerValue" + n)), c.values > 1 && i <= c.values);
        }
        // A gate joins the results of two or more values, so with one value there is nothing to
        // join.
        const bool gate = c.values > 1;
        EXPECT_EQ(edtest::shown(m.part("ButtonTriggerGate1")), gate);
        EXPECT_EQ(edtest::shown(m.part("ToggleMultiValue")), gate);
        EXPECT_FALSE(edtest::shown(m.part("ButtonTriggerGate2")));
        if (gate) {
            EXPECT_EQ(
                m.part("ButtonTriggerGate1")->getComponentInChildren<engine::ui::Text>(true)->text(), "OR");
        }
        if (c.field) {
            EXPECT_EQ(m.part(c.field)->getComponent<engine::ui::InputField>()->text(), c.text);
            EXPECT_TRUE(m.part("ToggleTriggerValueEnable1")->getComponent<engine::ui::Toggle>()->isOn());
        }
    }
}

TEST(MacroEditor, ABlockWithoutRootsAsksForATrigger)
{
    MacroScene m(VJ, { control(12, ctrlType::BUTTON, 5), control(13, ctrlType::BUTTON, 6) },
        { testsupport::buttonBlock(5, 1), blockOf(6, {}) });
    // Opens a block with a root first, so that a node, label or row left from it would show when
    // the empty block is opened next.
    ASSERT_TRUE(m.open(12));
    ASSERT_TRUE(m.open(13));
    EXPECT_EQ(m.editor->currentlyEditedAN, nullptr);
    EXPECT_EQ(edtest::label(m.part("ButtonCurrentTrigger")), "Click to create a trigger");
    EXPECT_FALSE(edtest::shown(m.part("ButtonAddActionNodeEmpty")));
    EXPECT_TRUE(m.nodeRows().empty());
    // The value handlers need a root.
    m.editor->setMin1("0.5");
    // The current node is null here, so these calls must return without touching it. The picker
    // check below shows that they also left the editor usable.
    m.editor->enableValue1(true);
    m.editor->removeActionNode(nullptr);

    // With no root to add to, the call opens the trigger picker instead of making a node.
    m.editor->addActionNode();
    auto* picker = m.s.canvas().getComponentInChildren<shell::SelectorScript>();
    ASSERT_NE(picker, nullptr);
    ASSERT_EQ(picker->selectionList.size(), 10u);
    EXPECT_EQ(picker->selectionList[7], "VALUE EQUALS INTEGER");
    // The picker answers with the text of the row, which the editor turns back into a trigger.
    picker->callback({ "VALUE BETWEEN" });
    m.s.step();
    // The new root has trigger number 6 and a wait of 0, and no children.
    EXPECT_EQ(shape(*m.editor->AB), "6:0");
    EXPECT_EQ(edtest::label(m.part("ButtonCurrentTrigger")), "Trigger: VALUE BETWEEN");
    EXPECT_EQ(m.nodeRows().size(), 1u);
}

TEST(MacroEditor, ValueInputsStoreInRangeValuesAndClampTheRest)
{
    struct Case {
        const char* text;
        float stored;
        const char* message; // null: none
    };
    const char* decimal
        = "The input value must be a decimal value. The decimal separator must be a dot (\".\").";
    // Values slightly outside 0 to 1 are kept: 1.0005 and -0.0005 are stored as typed, while 1.002
    // becomes 1 and -0.002 becomes 0, each with a message. Text that is no number, a decimal comma
    // and 1e40, which is beyond the float range, store 0.
    const Case cases[] = { { "0.5", 0.5f, nullptr }, { "1.0005", 1.0005f, nullptr },
        { " -0.0005 ", -0.0005f, nullptr }, { "1.002", 1, "The input value must be at most 1." },
        { "-0.002", 0, "The input value must be at least 0." }, { "0,5", 0, decimal }, { "abc", 0, decimal },
        { "NaN", 0, decimal }, { "1e40", 0, decimal } };
    auto root = node(actionTrigger::VALUE_BETWEEN, 0);
    MacroScene m(VJ, { control(12, ctrlType::SLIDER_1D, 5) }, { blockOf(5, list(std::move(root))) });
    ASSERT_TRUE(m.open(12));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // All cases use one editor, so each result replaces the value that the case before it left
        // in the node.
        edtest::typeInto(m.s, m.part("InputFieldTriggerBetweenMore1"), c.text);
        m.s.step();
        EXPECT_FLOAT_EQ(m.editor->currentlyEditedAN->minValue1, c.stored);
        EXPECT_EQ(
            m.part("InputFieldTriggerBetweenMore1")->getComponent<engine::ui::InputField>()->text(), c.text)
            << "the field keeps the typed text";
        auto* box = m.s.topMessageBox();
        EXPECT_EQ(box ? uitest::ShellScene::messageOf(*box) : std::string(), c.message ? c.message : "");
        if (box) {
            // The box has to be answered, or the next case would find it still on top.
            ASSERT_TRUE(m.s.answer(shell::MessageBoxScript::MessageBoxResult::OK));
        }
    }
    m.editor->setMax1("0.75");
    EXPECT_FLOAT_EQ(m.editor->currentlyEditedAN->maxValue1, 0.75f);
}

TEST(MacroEditor, EqualsInputsTakeWholeNumbersInFloatStyle)
{
    struct Case {
        const char* text;
        std::int32_t stored;
        bool message;
    };
    // Whole numbers may be written as floats: 1e2 gives 100 and 2.0 gives 2, and spaces around
    // them are accepted. A fraction, a word, infinity and 3000000000, which exceeds the 32-bit
    // limit of 2147483647, store 0 with a message.
    const Case cases[] = { { " 1e2 ", 100, false }, { "2.0", 2, false }, { "-3", -3, false },
        { "2.5", 0, true }, { "x", 0, true }, { "Infinity", 0, true }, { "3000000000", 0, true } };
    MacroScene m(VJ, { control(12, ctrlType::MULTI_AXIS_SLIDER, 5) },
        { blockOf(5, list(node(actionTrigger::VALUE_EQUALS_INT, 0))) });
    ASSERT_TRUE(m.open(12));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        m.editor->setEquals3(c.text);
        m.s.step();
        EXPECT_EQ(m.editor->currentlyEditedAN->equalsValue3, c.stored);
        auto* box = m.s.topMessageBox();
        EXPECT_EQ(box != nullptr, c.message);
        if (box) {
            EXPECT_EQ(uitest::ShellScene::messageOf(*box), "The input value must be a integer value.");
            ASSERT_TRUE(m.s.answer(shell::MessageBoxScript::MessageBoxResult::OK));
        }
    }
}

TEST(MacroEditor, TheGateChoiceSwapsTheWords)
{
    MacroScene m(VJ, { control(12, ctrlType::SLIDER_2D, 5) },
        { blockOf(5, list(node(actionTrigger::VALUE_MORE_THAN, 0))) });
    ASSERT_TRUE(m.open(12));
    // The first button shows the gate in use. Clicking it brings up the second, which offers the
    // other word.
    ASSERT_TRUE(m.s.click(m.root(), "ButtonTriggerGate1"));
    m.s.step();
    ASSERT_TRUE(edtest::shown(m.part("ButtonTriggerGate2")));
    // Choosing the other word stores the gate, hides the second button again and swaps the two
    // texts, ready for a change back.
    ASSERT_TRUE(m.s.click(m.root(), "ButtonTriggerGate2"));
    m.s.step();
    EXPECT_EQ(m.editor->currentlyEditedAN->valueCompareGateType, networkLayer::valueComparerGateType::OR);
    EXPECT_FALSE(edtest::shown(m.part("ButtonTriggerGate2")));
    EXPECT_EQ(m.part("ButtonTriggerGate1")->getComponentInChildren<engine::ui::Text>(true)->text(), "OR");
    EXPECT_EQ(m.part("ButtonTriggerGate2")->getComponentInChildren<engine::ui::Text>(true)->text(), "AND");
}

TEST(MacroEditor, ValuesOutsideTheTablesAreKeptAndLogged)
{
    // The number 42 lies outside the trigger table, so there is no name to draw for it.
    auto odd = node(static_cast<actionTrigger>(42), 3);
    MacroScene m(VJ, { control(12, ctrlType::BUTTON, 5) }, { blockOf(5, list(std::move(odd))) });
    ASSERT_TRUE(m.open(12)) << "the window opens with what it could draw";
    EXPECT_TRUE(m.s.logged("Current trigger not supported"));
    // Clicking the trigger button is a second way in which the unknown trigger could be replaced
    // or lost.
    ASSERT_TRUE(m.s.click(m.root(), "ButtonCurrentTrigger"));
    m.s.step();
    EXPECT_EQ(static_cast<int>(m.editor->AB->children.front()->trigger), 42);
}

TEST(MacroEditor, TheRootListRebuildsTheRootsFromThePickersAnswer)
{
    auto scroll = chainOf(actionTrigger::MOUSE_SCROLL_CHANGED, { 1, 2 });
    scroll->triggerComments = "wheel";
    MacroScene m(VJ, { control(12, ctrlType::MOUSE_PAD, 5) },
        { blockOf(5,
            list(chainOf(actionTrigger::PRESSED, { 10, 11 }), std::move(scroll),
                node(actionTrigger::RELEASED, 20))) });
    ASSERT_TRUE(m.open(12));
    ASSERT_TRUE(m.s.click(m.root(), "ButtonCurrentTrigger"));
    m.s.step();
    auto* picker = m.s.canvas().getComponentInChildren<editors::SelectorActivatorScript>();
    ASSERT_NE(picker, nullptr);
    ASSERT_EQ(edtest::texts(picker->activeRows()),
        (std::vector<std::string> { "PRESSED", "MOUSE SCROLL CHANGED", "RELEASED" }));
    // Copies the list but shares the records, so the comment set below changes the record that the
    // picker itself holds.
    Records active = *picker->currentlyActivated;
    EXPECT_TRUE(active[0]->selected);
    EXPECT_EQ(active[1]->comments, "wheel");
    // Kept to show later that the root was moved and not rebuilt.
    actionNode* pressed = m.editor->AB->children[0].get();

    // RELEASED deactivated; the scroll root first with a new comment; PRESSED activated twice;
    // a new VALUE CHANGED picked.
    auto fresh
        = std::make_shared<selectorDataTypes::selectorDataBlock>("VALUE CHANGED", std::any(), false, "new");
    active[1]->comments = "first";
    // The order of this list becomes the order of the roots. RELEASED is missing from it and is
    // therefore dropped.
    Records order { active[1], active[0], fresh, active[0] };
    // The second argument names the record chosen in the picker, whose root becomes the one being
    // edited.
    m.editor->triggersSet(order, { fresh });
    m.s.step();
    const actionBlock& b = *m.editor->AB;
    // In numbers, 10 is the scroll trigger, 1 PRESSED, 3 VALUE CHANGED and 7 ALWAYS. The scroll
    // chain comes first, then PRESSED, the new root with wait 0, and PRESSED again as a copy of
    // its whole chain.
    EXPECT_EQ(shape(b), "10:1 7:2 | 1:10 7:11 | 3:0 | 1:10 7:11");
    EXPECT_EQ(b.children[0]->triggerComments, "first");
    EXPECT_EQ(b.children[1].get(), pressed) << "a kept root moves back as it was";
    EXPECT_NE(b.children[3].get(), pressed) << "one node never stands twice among the roots";
    EXPECT_EQ(m.editor->currentlyEditedAN, b.children[2].get());
    // The record came in with an empty tag and now points at the node made for it, which ties the
    // two together for a later answer.
    EXPECT_EQ(std::any_cast<actionNode*>(fresh->tag), b.children[2].get());
    EXPECT_EQ(b.children[2]->triggerComments, "new");
    EXPECT_TRUE(parentsRight(b));
    EXPECT_FALSE(m.editor->loading);

    // An answer naming no trigger changes nothing.
    const std::string before = shape(b);
    auto odd = std::make_shared<selectorDataTypes::selectorDataBlock>("SOMETIMES", std::any(), false, "");
    // A valid record follows the unknown one, yet neither may take effect: the names must be
    // settled before the first root is moved. The loading flag must be cleared on this way out as
    // well.
    EXPECT_THROW(m.editor->triggersSet({ odd, fresh }, { fresh }), networkLayer::NotSupportedError);
    EXPECT_EQ(shape(*m.editor->AB), before);
    EXPECT_FALSE(m.editor->loading);
}

TEST(MacroEditor, NodeOperationsReshapeTheShownChain)
{
    using T = actionTrigger;
    // Each operation runs on a fresh editor and gets the current root, from which nth() finds the
    // node it works on.
    struct Case {
        const char* what;
        std::function<void(editors::macroEditor&, actionNode*)> op; // gets the current root
        const char* after;
        int currentWait; // the current root's wait afterwards
    };
    // Each case starts from "1:1 7:2 7:3 | 2:9". A move carries the trigger along with its node,
    // so moving the second up gives "7:2 1:1 7:3". Adding or removing at the head passes PRESSED
    // to the new head instead: "1:0 7:1" after the add and "1:2 7:3" after the removal.
    const Case cases[] = {
        { "add at the head", [](auto& e, actionNode*) { e.addActionNode(); }, "1:0 7:1 7:2 7:3 | 2:9", 0 },
        { "add after the middle", [](auto& e, actionNode* r) { e.addActionNode(nth(r, 1)); },
            "1:1 7:2 7:0 7:3 | 2:9", 1 },
        { "move the last up", [](auto& e, actionNode* r) { e.moveActionNodeUp(nth(r, 2)); },
            "1:1 7:3 7:2 | 2:9", 1 },
        { "move the second up", [](auto& e, actionNode* r) { e.moveActionNodeUp(nth(r, 1)); },
            "7:2 1:1 7:3 | 2:9", 2 },
        { "move the head up", [](auto& e, actionNode* r) { e.moveActionNodeUp(r); }, "1:1 7:2 7:3 | 2:9", 1 },
        { "move the head down", [](auto& e, actionNode* r) { e.moveActionNodeDown(r); }, "7:2 1:1 7:3 | 2:9",
            2 },
        { "move the middle down", [](auto& e, actionNode* r) { e.moveActionNodeDown(nth(r, 1)); },
            "1:1 7:3 7:2 | 2:9", 1 },
        { "move the last down", [](auto& e, actionNode* r) { e.moveActionNodeDown(nth(r, 2)); },
            "1:1 7:2 7:3 | 2:9", 1 },
        { "remove the middle", [](auto& e, actionNode* r) { e.removeActionNode(nth(r, 1)); }, "1:1 7:3 | 2:9",
            1 },
        { "remove the head", [](auto& e, actionNode* r) { e.removeActionNode(r); }, "1:2 7:3 | 2:9", 2 },
        { "remove the last", [](auto& e, actionNode* r) { e.removeActionNode(nth(r, 2)); }, "1:1 7:2 | 2:9",
            1 },
        { "remove a lone root", [](auto& e, actionNode*) { e.removeActionNode(e.AB->children[1].get()); },
            "1:1 7:2 7:3", 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto head = chainOf(T::PRESSED, { 1, 2, 3 });
        // Marks the node with wait 2 by a value that the text form does not show, so that a move
        // which swapped only waits and triggers would be noticed.
        head->children.front()->minValue1 = 0.25f;
        MacroScene m(VJ, { control(12, ctrlType::BUTTON, 5) },
            { blockOf(5, list(std::move(head), node(T::RELEASED, 9))) });
        ASSERT_TRUE(m.open(12));
        c.op(*m.editor, m.editor->currentlyEditedAN);
        m.s.step();
        EXPECT_EQ(shape(*m.editor->AB), c.after);
        ASSERT_NE(m.editor->currentlyEditedAN, nullptr);
        EXPECT_EQ(m.editor->currentlyEditedAN->waitTicks, c.currentWait);
        // The second root is never the current one here. Removing it, or changing the first chain,
        // must leave the head of the first root selected.
        EXPECT_EQ(m.editor->currentlyEditedAN, m.editor->AB->children.front().get());
        EXPECT_TRUE(parentsRight(*m.editor->AB));
        // Looks for the marked node wherever it ended up. When the middle node was removed, the
        // loop finds none and checks nothing.
        for (const actionNode* n = m.editor->currentlyEditedAN; n;
             n = n->children.empty() ? nullptr : n->children.front().get())
            if (n->waitTicks == 2) {
                EXPECT_FLOAT_EQ(n->minValue1, 0.25f) << "gates stay with their node";
            }
        std::size_t chainLength = 0;
        for (const actionNode* n = m.editor->currentlyEditedAN; n;
             n = n->children.empty() ? nullptr : n->children.front().get())
            ++chainLength;
        // One row stands for one node of the chain on show. The second root has no row, so
        // removing it leaves three.
        EXPECT_EQ(m.nodeRows().size(), chainLength);
    }
}

TEST(MacroEditor, RemovalsKeepOtherChildrenAndRefuseARootWithTwo)
{
    using T = actionTrigger;
    // The root has two children: node 2, which holds node 4, and node 3. shape() follows node 2
    // and shows the other only as a count.
    auto forked = node(T::PRESSED, 1, list(node(T::ALWAYS, 2, list(node(T::ALWAYS, 4))), node(T::ALWAYS, 3)));
    MacroScene m(VJ, { control(12, ctrlType::BUTTON, 5) }, { blockOf(5, list(std::move(forked))) });
    ASSERT_TRUE(m.open(12));
    const std::string before = shape(*m.editor->AB);
    // With two children, no single node could take the root's place, so the removal is refused
    // with a message and the tree stays whole.
    m.editor->removeActionNode(m.editor->currentlyEditedAN);
    m.s.step();
    EXPECT_EQ(shape(*m.editor->AB), before);
    auto* box = m.s.topMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(uitest::ShellScene::messageOf(*box), "Cannot remove root child with more than one child.");
    ASSERT_TRUE(m.s.answer(shell::MessageBoxScript::MessageBoxResult::OK));

    // The middle node's own child joins the parent's children at their end.
    m.editor->removeActionNode(nth(m.editor->currentlyEditedAN, 1));
    // With node 2 gone, node 3 is the first child and node 4 follows it. The text names node 3 and
    // counts node 4 as the one more child.
    EXPECT_EQ(shape(*m.editor->AB), "1:1(+1) 7:3");
    EXPECT_EQ(m.editor->AB->children[0]->children[1]->waitTicks, 4);
    EXPECT_TRUE(parentsRight(*m.editor->AB));
}

TEST(MacroEditor, MovingTheSecondTriggersHeadLeavesTheFirstAlone)
{
    using T = actionTrigger;
    MacroScene m(VJ, { control(12, ctrlType::BUTTON, 5) },
        { blockOf(5, list(chainOf(T::PRESSED, { 1, 2 }), chainOf(T::RELEASED, { 5, 6 }))) });
    ASSERT_TRUE(m.open(12));
    // The same roots are handed back in the same order, so this call only makes the second root
    // the current one.
    Records active = m.editor->getCurrentlyActiveTriggersSDB();
    m.editor->triggersSet(active, { active[1] });
    m.editor->moveActionNodeDown(m.editor->currentlyEditedAN);
    // The first root reads as before. The swap must happen at the place of the second root, index
    // 1, and not at the front of the list.
    EXPECT_EQ(shape(*m.editor->AB), "1:1 7:2 | 7:6 2:5");
    EXPECT_EQ(m.editor->currentlyEditedAN, m.editor->AB->children[1].get());
}

TEST(MacroEditor, RowsOfRemovedNodesDoNothingUntilTheyGo)
{
    MacroScene m(VJ, { control(12, ctrlType::BUTTON, 5) },
        { blockOf(5, list(chainOf(actionTrigger::PRESSED, { 1, 2 }))) });
    ASSERT_TRUE(m.open(12));
    // Kept across the removal so that the test can go on using the row afterwards.
    auto* second = m.nodeRows().at(1)->getComponent<editors::PanelActionNode>();
    second->ButtonRemoveActionNodeClick();
    // The row lives to the frame's end; its node is already freed.
    second->ButtonRemoveActionNodeClick();
    second->ButtonAddActionEmptyClick();
    // Each of these handlers must find out that the node is gone before it touches it. Only the
    // first removal has an effect, which leaves the single node "1:1".
    second->waitTickChanged("100");
    EXPECT_EQ(shape(*m.editor->AB), "1:1");
    m.s.step();
    EXPECT_EQ(m.nodeRows().size(), 1u);
}

TEST(MacroEditor, ALoadOrClearClosesItAndStoresNothing)
{
    // Way 0 loads another project, way 1 clears the current one, and way 2 loads and then clicks
    // OK before the editor has had a frame to notice.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        MacroScene m(VJ, { control(12, ctrlType::SLIDER_1D), control(13, ctrlType::BUTTON, 5) },
            { testsupport::buttonBlock(5, 2) });
        ASSERT_TRUE(m.open(13));
        // Opens a window from the editor, so that the test can see it close along with its owner.
        m.editor->ButtonCurrentTriggerClick();
        auto* picker = m.s.canvas().getComponentInChildren<editors::SelectorActivatorScript>();
        ASSERT_NE(picker, nullptr);
        engine::Handle<engine::SceneObject> pickerWindow(picker->object());
        // The next project has the same control and block IDs but another block content. A late
        // store from the old editor would thus overwrite block 5 and show up in the comparison
        // below.
        auto next = uitest::projectOf({ control(13, ctrlType::BUTTON, 5) }, "Q");
        next->type = VJ;
        next->actionBlockList = { testsupport::buttonBlock(5, 7) };
        if (way == 0) {
            m.s.load(next);
        } else if (way == 1) {
            m.s.manager().clearCurrentTemplate();
        } else {
            // A click on OK in the frame of the load, before the editor's next frame.
            m.s.load(next);
            m.editor->OKClick();
            EXPECT_TRUE(m.s.logged("nothing is stored"));
        }
        m.s.step(2);
        EXPECT_FALSE(m.isOpen());
        EXPECT_FALSE(pickerWindow) << "the windows opened from it go with it";
        // A further OK, now on the closed editor, must not store anything either.
        m.editor->OKClick();
        // After a clear there is no project left whose block could be compared.
        if (way != 1) {
            EXPECT_EQ(edtest::blockXml(*m.stored(5)), edtest::blockXml(*testsupport::buttonBlock(5, 7)));
        }
        EXPECT_EQ(m.redraws, 0);
    }
}

TEST(MacroEditor, LeavingEditModeClosesItAsCancelDoes)
{
    MacroScene m(VJ, { control(12, ctrlType::SLIDER_1D) });
    ASSERT_TRUE(m.open(12));
    m.editor->addActionNode();
    // The flag is global and nothing tells the editor about the change. It closes in the step that
    // follows.
    Edit::editMode = false;
    m.s.step();
    EXPECT_FALSE(m.isOpen());
    EXPECT_EQ(m.stored(m.record(12)->actionBlockID), m.editor->AB)
        << "a block made at opening keeps its changes";
    EXPECT_EQ(m.redraws, 0);
}

namespace {

// The setter and axis-curve windows as the macro editor opens them.
struct SubWindowDouble : engine::Component, editors::ISetterWindow, editors::IAxisCurveWindow {
    // Keeps what it was given, so that the test can compare it with the editor's own block, type
    // and control.
    std::shared_ptr<networkLayer::actionBlock> block;
    ctrlType type { ctrlType::NULL_ };
    std::shared_ptr<const networkLayer::templateCtrl> control;
    int calls { 0 };
    // The two load methods differ in the case of their first letter and in their arguments: this
    // one takes a control type, the other the control itself. Both raise the same call counter.
    void loadWindow(std::shared_ptr<networkLayer::actionBlock> AB, ctrlType CT) override
    {
        block = std::move(AB);
        type = CT;
        ++calls;
    }
    void LoadWindow(std::shared_ptr<networkLayer::actionBlock> AB,
        std::shared_ptr<const networkLayer::templateCtrl> ctrl) override
    {
        block = std::move(AB);
        control = std::move(ctrl);
        ++calls;
    }
};

shell::ObjectTemplate subWindowTemplate(const char* name)
{
    shell::ObjectTemplate t;
    t.name = name;
    // The lambda keeps the pointer and not a copy of the text, so the name must live as long as
    // the template. The string literals passed in do.
    t.build = [name](engine::Scene& scene) {
        engine::SceneObject* root = scene.createUiObject(name);
        root->addComponent<SubWindowDouble>();
        return root;
    };
    return t;
}

} // namespace

TEST(MacroEditor, TheSetterAndCurveWindowsEditTheCopyAndCloseWithTheEditor)
{
    MacroScene m(VJ, { control(12, ctrlType::SLIDER_1D, 5) }, { testsupport::axisBlock(5) });
    ASSERT_TRUE(m.open(12));
    // An empty template stands for one that was not installed. The click must then log a message
    // and leave the editor usable.
    m.s.prefabs().SettersShadingPanel = {};
    m.s.prefabs().AxisValueModifierShadingPanel = {};
    ASSERT_TRUE(m.s.click(m.root(), "ButtonSetters"));
    EXPECT_TRUE(m.s.logged("no template for the setter window"));
    ASSERT_TRUE(m.s.click(m.root(), "ButtonAxis"));
    EXPECT_TRUE(m.s.logged("no template for the axis-curve window"));

    m.s.prefabs().SettersShadingPanel = subWindowTemplate("SettersShadingPanel");
    m.s.prefabs().AxisValueModifierShadingPanel = subWindowTemplate("AxisValueModifierShadingPanel");
    ASSERT_TRUE(m.s.click(m.root(), "ButtonSetters"));
    m.editor->modifyAxisClick();
    // The setter window was opened first, so it is taken as index 0 and the curve window as index
    // 1.
    auto windows = m.s.canvas().getComponentsInChildren<SubWindowDouble>();
    ASSERT_EQ(windows.size(), 2u);
    for (auto* w : windows) {
        EXPECT_EQ(w->calls, 1);
        EXPECT_EQ(w->block, m.editor->AB) << "the sub-windows edit the editor's copy";
    }
    // Each window fills in only its own field: the setter window gets the control type, the curve
    // window the project's control record.
    EXPECT_EQ(windows[0]->type, ctrlType::SLIDER_1D);
    EXPECT_EQ(windows[1]->control, m.record(12));
    // Handles turn false once their objects are destroyed, so they can be asked after the step,
    // when the raw pointers in the list no longer can.
    engine::Handle<engine::SceneObject> first(windows[0]->object()), second(windows[1]->object());
    m.editor->cancelClick();
    m.s.step();
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
}
