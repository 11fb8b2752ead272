// The simple action panel's redraw: which buttons, blocks, labels and widget texts each block shape shows.
#include "actions/model/NotSupportedError.h"
#include "tests/editors/SimpleActionPanelScene.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace paneltest;

namespace {

// Fixture XML: triggers PRESSED 1, RELEASED 2, VALUE_CHANGED 3, ALWAYS 7, POV_CENTER_CLICK 8,
// VALUE_EQUALS_INT 9, MOUSE_SCROLL_CHANGED 10; types SEND_PRESSED 1, SEND_RELEASED 2, SEND_VALUE 3,
// modified key 10 and 11, SEND_TEXT_INPUT 12; modes VJOY 1, TARVIC 2, KEYBOARD 3, MOUSE 4.
std::string act(int type, int mode, const std::string& fields = "")
{
    // The extra fields go in as raw attribute text, and a field left out is absent from the tag,
    // so a case can show what the panel prints for an unset value. For example, act(1, 1,
    // "jbutton=\"5\"") gives an action with type 1, jctrlMode 1 and button 5 but no joyid1.
    return "<action type=\"" + std::to_string(type) + "\" jctrlMode=\"" + std::to_string(mode) + "\" "
        + fields + "/>";
}
// Wraps inner, which may hold actions, further nodes or both, so trees are built by nesting calls.
// The fields here land on the node tag, not on its actions; pad8 uses that for equalsValue1.
std::string node(int trigger, const std::string& inner, const std::string& fields = "")
{
    return "<actionNode trigger=\"" + std::to_string(trigger) + "\" " + fields + ">" + inner
        + "</actionNode>";
}
// Builds two sibling roots, one for the press and one for the release. Each half takes its own
// fields so that a case can make them disagree: equal halves are expected to give a labelled
// block, while halves that differ in joystick, button, key or tag are expected to show no block.
std::string pressRelease(int mode, const std::string& press, const std::string& release)
{
    return node(1, act(1, mode, press)) + node(2, act(2, mode, release));
}
// Builds nine roots: one for value changes, then eight that each fire on one exact value. The
// first four press and the last four release, and each direction uses one button for both.
std::string pad8(int mode)
{
    // This root stays in mode 1 whatever mode is passed. The Pad8Keys row still expects key
    // labels, so the label has to come from the eight roots that follow.
    std::string xml = node(3, act(3, 1));
    const int equals[8] = { 1, 2, 3, 4, 11, 12, 13, 14 };
    // The index picks both the half and the button. With i = 1 the node presses button 11 on value
    // 2; with i = 5 it releases button 11 on value 12, since i % 4 is 1 both times. No key is
    // written, which is why the keyboard row expects None in each block.
    for (int i = 0; i < 8; ++i)
        xml += node(9,
            act(i < 4 ? 1 : 2, mode, "joyid1=\"2\" jbutton=\"" + std::to_string(i % 4 + 10) + "\""),
            "equalsValue1=\"" + std::to_string(equals[i]) + "\"");
    return xml;
}
// Builds a value root and a centre root whose modes can differ, so one can lack a label while the
// other has one. The value action feeds two expected blocks: joyid1 with povid for the hat, and
// joyid2 with jbutton for high speed.
std::string hat(int valueMode, int centreMode)
{
    // The centre press carries both a button and a key, so the same XML serves joystick and
    // keyboard modes. Its release sits in a nested ALWAYS node and repeats only the joystick, not
    // the button or key; the Hat row still expects a recognised centre.
    return node(3, act(3, valueMode, "joyid1=\"1\" povid=\"2\" joyid2=\"3\" jbutton=\"7\" EMTag1=\"hat\""))
        + node(8,
            act(1, centreMode, "joyid1=\"2\" jbutton=\"9\" key=\"66\"")
                + node(7, act(2, centreMode, "joyid1=\"2\"")));
}
// The first trigger is a parameter so that a case can replace the press root with a second
// value-changed root, which leaves the shape without a press. The tag on the release, "click",
// appears in no expected text: the click block must show the tag of the press root.
std::string mousePad(int firstTrigger)
{
    return node(firstTrigger, act(3, 2, "EMTag1=\"press\"")) + node(3, act(3, 2, "EMTag1=\"move2\""))
        + node(2, act(2, 2, "EMTag1=\"click\"") + act(2, 2)) + node(10, act(3, 2, "EMTag1=\"wheel\""));
}

// One row of the table: a control with its stored block, and what the panel must show for it.
struct DisplayCase {
    const char* name;
    ctrlType type;
    std::string blockXml; // empty: the control names no block
    // Compared as a whole vector with the shown top buttons, so order and count matter as well as
    // names.
    std::vector<std::string> top;
    // Uses the format of shownBlocks. An empty list means no block is visible, while an entry "{}"
    // means a visible block with an empty label and no widgets.
    std::vector<std::string> blocks;
};

// Expected even for blocks whose shape is not recognised, so a stored macro can still be edited or
// removed.
const std::vector<std::string> macroAndRemove { "editMacroButton", "removeMacroButton" };
const std::vector<std::string> modeOnly { "setNewActionButton" };

// Row order is part of the test. The rows are shown one after another in the same panel, so a
// label or block left over from one row would make the next one fail.
std::vector<DisplayCase> displayCases()
{
    const std::string vjoy5 = "joyid1=\"1\" jbutton=\"5\"";
    // Unset fields have their own texts: a missing jaxis1 gives Axis NULL, whereas the out-of-list
    // value 9 gives Axis NONE. A missing first modifier hides a second one that is set. Gauges and
    // inventories depend on setters: with one, only the remove button is expected; without one,
    // only the mode choice, even when the gauge's block holds an action node.
    return {
        { "JoyButton", ctrlType::BUTTON, pressRelease(1, vjoy5, vjoy5), macroAndRemove,
            { "Joy Button{joystickButton=Joystick 1|buttonButton=Button 5}" } },
        { "Key", ctrlType::TOGGLE_BUTTON, pressRelease(3, "key=\"65\"", "key=\"65\""), macroAndRemove,
            { "Key{ButtonChangeKey=A key}" } },
        { "EMButtonNullTag", ctrlType::SAFETY_BUTTON, pressRelease(2, "", ""), macroAndRemove,
            { "EM Button{extButton=NULL}" } },
        { "MeshHolderAsButton", ctrlType::MESH_HOLDER, pressRelease(2, "EMTag1=\"gear\"", "EMTag1=\"gear\""),
            macroAndRemove, { "EM Button{extButton=gear}" } },
        { "SwitchPositionAsButton", ctrlType::MULTI_SWITCH_POSITION, pressRelease(1, vjoy5, vjoy5),
            macroAndRemove, { "Joy Button{joystickButton=Joystick 1|buttonButton=Button 5}" } },
        { "ModifiedKey", ctrlType::BUTTON,
            node(1, act(10, 3, "key=\"65\" modifier1=\"160\" modifier2=\"164\""))
                + node(2, act(11, 3, "key=\"65\" modifier1=\"160\" modifier2=\"164\"")),
            macroAndRemove,
            { "Key with modifiers{ButtonChangeKey=A key|ButtonChangeModifierKey=Left shift key + Left alt "
              "key}" } },
        { "FirstModifierUnsetShowsNone", ctrlType::BUTTON,
            node(1, act(10, 3, "key=\"65\" modifier2=\"164\""))
                + node(2, act(11, 3, "key=\"65\" modifier2=\"164\"")),
            macroAndRemove,
            { "Key with modifiers{ButtonChangeKey=A key|ButtonChangeModifierKey=No modifiers}" } },
        // After labelled blocks: an unrecognised block shows no block at all.
        { "ModifiedKeyInJoystickMode", ctrlType::BUTTON,
            node(1, act(10, 1, "key=\"65\"")) + node(2, act(11, 1, "key=\"65\"")), macroAndRemove, {} },
        { "ModifiedKeyInTarvicMode", ctrlType::BUTTON,
            node(1, act(10, 2, "key=\"65\"")) + node(2, act(11, 2, "key=\"65\"")), macroAndRemove, {} },
        { "TwoPressedRoots", ctrlType::BUTTON, node(1, act(1, 1, vjoy5)) + node(1, act(2, 1, vjoy5)),
            macroAndRemove, {} },
        { "DifferentJoysticks", ctrlType::BUTTON, pressRelease(1, vjoy5, "joyid1=\"2\" jbutton=\"5\""),
            macroAndRemove, {} },
        { "DifferentButtons", ctrlType::BUTTON, pressRelease(1, vjoy5, "joyid1=\"1\" jbutton=\"6\""),
            macroAndRemove, {} },
        { "DifferentKeys", ctrlType::BUTTON, pressRelease(3, "key=\"65\"", "key=\"66\""), macroAndRemove,
            {} },
        { "DifferentTags", ctrlType::BUTTON, pressRelease(2, "EMTag1=\"a\"", "EMTag1=\"b\""), macroAndRemove,
            {} },
        { "TextKeyboard", ctrlType::BUTTON, node(1, act(12, 3, "inputText=\"hello\" inputTextEOL=\"True\"")),
            macroAndRemove, { "Send Text{InputFieldChangeText=hello|ToggleChangeTextEOL=on}" } },
        { "TextTarvic", ctrlType::BUTTON, node(1, act(12, 2, "inputText=\"hi\" EMTag1=\"chat\"")),
            macroAndRemove, { "Send Text{extButton=chat|InputFieldChangeText=hi}" } },
        { "OneAxis", ctrlType::SLIDER_1D, node(3, act(3, 1, "joyid1=\"2\" jaxis1=\"3\"")), macroAndRemove,
            { "Joy Axis{joystickButton=Joystick 2|axisButton=Axis Z}" } },
        { "AxisZeroAndChildNodesIgnored", ctrlType::SLIDER_1D,
            node(3, act(3, 1, "joyid1=\"2\"") + node(1, act(1, 1))), macroAndRemove,
            { "Joy Axis{joystickButton=Joystick 2|axisButton=Axis NULL}" } },
        { "AxisNine", ctrlType::SLIDER_1D, node(3, act(3, 1, "joyid1=\"2\" jaxis1=\"9\"")), macroAndRemove,
            { "Joy Axis{joystickButton=Joystick 2|axisButton=Axis NONE}" } },
        // A mode without an entry after a labelled block of the same number: no label.
        { "AxisInKeyboardModeUnlabelled", ctrlType::SLIDER_1D, node(3, act(3, 3)), macroAndRemove, { "{}" } },
        { "TwoAxes", ctrlType::SLIDER_2D,
            node(3, act(3, 1, "joyid1=\"1\" jaxis1=\"1\" joyid2=\"3\" jaxis2=\"8\"")), macroAndRemove,
            { "Joy Axis 1{joystickButton=Joystick 1|axisButton=Axis X}",
                "Joy Axis 2{joystickButton=Joystick 3|axisButton=Axis SL1}" } },
        { "TiltAsTwoAxes", ctrlType::ACCELERO, node(3, act(3, 2, "EMTag1=\"pitch\" EMTag2=\"roll\"")),
            macroAndRemove, { "EM Axis 1{extButton=pitch}", "EM Axis 2{extButton=roll}" } },
        { "ThreeAxes", ctrlType::MULTI_AXIS_SLIDER, node(3, act(3, 2, "EMTag1=\"a\" EMTag3=\"c\"")),
            macroAndRemove,
            { "EM Axis 1{extButton=a}", "EM Axis 2{extButton=NULL}", "EM Axis 3{extButton=c}" } },
        { "Hat", ctrlType::POV, hat(1, 1), macroAndRemove,
            { "Joy POV{joystickButton=Joystick 1|POVButton=POV 2}",
                "Joy POV High speed{joystickButton=Joystick 3|buttonButton=Button 7}",
                "Joy POV Center{joystickButton=Joystick 2|buttonButton=Button 9}" } },
        { "HatValueWithoutEntryStillFillsTheCentre", ctrlType::POV, hat(4, 3), macroAndRemove,
            { "{}", "{}", "Key POV Center{ButtonChangeKey=B key}" } },
        { "HatCentreWithoutChildIsNotRecognised", ctrlType::POV, node(3, act(3, 1)) + node(8, act(1, 1)),
            macroAndRemove, {} },
        { "Pad8AnyFirstRoot", ctrlType::PAD8, pad8(1), macroAndRemove,
            { "Joy Button Forward{joystickButton=Joystick 2|buttonButton=Button 10}",
                "Joy Button Left{joystickButton=Joystick 2|buttonButton=Button 11}",
                "Joy Button Backward{joystickButton=Joystick 2|buttonButton=Button 12}",
                "Joy Button Right{joystickButton=Joystick 2|buttonButton=Button 13}" } },
        { "Pad8Keys", ctrlType::PAD8, pad8(3), macroAndRemove,
            { "Key Button Forward{ButtonChangeKey=None}", "Key Button Left{ButtonChangeKey=None}",
                "Key Button Backward{ButtonChangeKey=None}", "Key Button Right{ButtonChangeKey=None}" } },
        { "MousePad", ctrlType::MOUSE_PAD, mousePad(1), macroAndRemove,
            { "EM Mouse Move{extButton=move2}", "EM Button Click{extButton=press}",
                "EM Mouse Scroll{extButton=wheel}" } },
        { "MousePadTwoMoveRootsMissesThePress", ctrlType::MOUSE_PAD, mousePad(3), macroAndRemove, {} },
        { "GaugeJoystickSetter", ctrlType::GAUGE,
            "<setter type=\"2\" joyid1=\"2\" jaxis1=\"4\"/><setter type=\"5\"/>", { "removeMacroButton" },
            { "Joy Axis{joystickButton=Joystick 2|axisButton=Axis RX}" } },
        { "GaugeTarvicSetter", ctrlType::GAUGE, "<setter type=\"5\" EMTag1=\"rpm\"/>",
            { "removeMacroButton" }, { "EM Axis{extButton=rpm}" } },
        { "GaugeOtherSetterUnlabelled", ctrlType::GAUGE, "<setter type=\"1\"/>", { "removeMacroButton" },
            { "{}" } },
        { "GaugeWithoutSetter", ctrlType::GAUGE, node(3, act(3, 1)), modeOnly, {} },
        { "Inventory", ctrlType::INVENTORY_BLOCKS,
            "<setter type=\"10\" EMTag1=\"bag\"/><setter type=\"10\"/>", { "removeMacroButton" },
            { "Inventory name{extButton=bag}" } },
        { "InventoryWithoutSetter", ctrlType::INVENTORY_BLOCKS, "", modeOnly, {} },
        { "PanelNeverRecognised", ctrlType::PANEL, pressRelease(1, vjoy5, vjoy5), macroAndRemove, {} },
    };
}

// Reads the visible text of one widget in the given block. Object names end with the block number,
// so the same widget name finds a different object in each block.
std::string widgetValue(PanelScene& s, const std::string& widget, int block)
{
    const std::string n = std::to_string(block);
    if (widget == "InputFieldChangeText") {
        auto* f
            = s.part(s.root(), "InputFieldChangeTextInputField" + n)->getComponent<engine::ui::InputField>();
        return f->text();
    }
    // A toggle has no text to compare, so its state is turned into a word that fits the expected
    // string.
    if (widget == "ToggleChangeTextEOL") {
        auto* t = s.part(s.root(), "ToggleChangeTextEOLToggle" + n)->getComponent<engine::ui::Toggle>();
        return t->isOn() ? "on" : "off";
    }
    if (widget == "ButtonChangeKey" || widget == "ButtonChangeModifierKey")
        return s.text(widget + "Text" + n);
    // Cuts the last six characters without checking them, so a widget that reaches this line must
    // end in "Button". For joystickButton in block 2, "joystick" remains and the text is read from
    // joystickButtonText2.
    return s.text(widget.substr(0, widget.size() - std::string("Button").size()) + "ButtonText" + n);
}

// "label{widget=text|...}" for each shown block.
std::vector<std::string> shownBlocks(PanelScene& s)
{
    std::vector<std::string> out;
    for (int b = 1; b <= 4; ++b) {
        const std::string n = std::to_string(b);
        // Hidden blocks leave no gap in the result, so an entry's position is its rank among the
        // visible blocks and not its block number.
        if (!s.shown("block" + n))
            continue;
        std::string line = s.text("block" + n + "Text") + "{";
        bool first = true;
        for (const std::string& w : s.shownWidgets(b)) {
            line += (first ? "" : "|") + w + "=" + widgetValue(s, w, b);
            first = false;
        }
        out.push_back(line + "}");
        // The check does not stop the loop on failure, so the remaining blocks are still collected
        // and the caller's comparison shows the full picture.
        EXPECT_TRUE(s.shown("contentPanelblock" + n));
    }
    return out;
}

} // namespace

// Loads one project with a control per row, then shows the controls in turn in a single scene.
// Everything is built before loading, and the second loop derives the same ids from the row index.
TEST(SimpleActionPanelDisplay, EachBlockShapeShowsItsButtonsBlocksLabelsAndTexts)
{
    PanelScene s;
    const auto cases = displayCases();
    std::vector<std::shared_ptr<networkLayer::templateCtrl>> controls;
    std::vector<std::shared_ptr<networkLayer::actionBlock>> blocks;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto ID = static_cast<std::int32_t>(i + 1);
        const bool hasBlock = !cases[i].blockXml.empty();
        controls.push_back(uitest::record(ID, cases[i].type));
        // A row without XML gets -1 and adds no block to the project. Otherwise the first row, for
        // example, has control 1 and block 101.
        controls.back()->actionBlockID = hasBlock ? ID + 100 : -1;
        if (hasBlock)
            blocks.push_back(blockXml(ID + 100, cases[i].blockXml));
    }
    auto project = uitest::projectOf(controls);
    project->actionBlockList = blocks;
    s.load(project);
    s.step();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const auto ID = static_cast<std::int32_t>(i + 1);
        // Fetched before the control is shown, so that a block replaced during the redraw is
        // noticed. It is checked for null below because a row may have no block.
        auto before = s.manager().getActionBlock(ID + 100);
        s.show(ID);
        EXPECT_EQ(s.shownTop(), cases[i].top);
        EXPECT_EQ(shownBlocks(s), cases[i].blocks);
        // A redraw stores nothing: the very same block, unchanged.
        auto after = s.manager().getActionBlock(ID + 100);
        EXPECT_EQ(after, before);
        if (before) {
            std::ostringstream a, b;
            // The expected text comes from a fresh parse of the row's XML. Saving the earlier
            // pointer would prove nothing, as it may be the very object the redraw had changed.
            // Passing both through the same parse and save keeps formatting differences out of the
            // comparison.
            blockXml(ID + 100, cases[i].blockXml)->ToXml()->save(a);
            after->ToXml()->save(b);
            EXPECT_EQ(b.str(), a.str());
        }
    }
}

TEST(SimpleActionPanelDisplay, ABlockIdThatNamesNothingShowsTheModeChoiceOnly)
{
    PanelScene s;
    auto button = uitest::record(1, ctrlType::BUTTON);
    // Unlike the -1 used for a control without a block, this is an ordinary id, but the project is
    // given no block to match it. The panel must treat the two alike.
    button->actionBlockID = 77;
    s.loadAndShow(uitest::projectOf({ button }), 1);
    EXPECT_EQ(s.shownTop(), modeOnly);
    EXPECT_TRUE(shownBlocks(s).empty());
    // The picker lists of hidden openers are hidden too.
    EXPECT_FALSE(s.shown("buttonButtonBlock1"));
}

TEST(SimpleActionPanelDisplay, ModeNamesAndTheirReading)
{
    using editors::panelActionsScript;
    PanelScene s;
    // The names are compared as ordered lists, so the order in which modes are offered is fixed
    // here too.
    const struct {
        ctrlType type;
        std::vector<std::string> modes;
    } cases[] = {
        { ctrlType::BUTTON, { "VIRTUAL JOYSTICK", "TARVIC", "KEYBOARD" } },
        { ctrlType::PAD8, { "VIRTUAL JOYSTICK", "TARVIC", "KEYBOARD" } },
        { ctrlType::SLIDER_1D, { "VIRTUAL JOYSTICK", "TARVIC" } },
        { ctrlType::MOUSE_PAD, { "TARVIC", "MOUSE" } },
        { ctrlType::INVENTORY_BLOCKS, { "TARVIC" } },
    };
    for (const auto& c : cases) {
        // The control is set directly on the panel, with no project loaded, because the mode list
        // is asked for without a redraw.
        s.panel().ctrl = uitest::record(1, c.type);
        EXPECT_EQ(s.panel().getAllJCtrlModeString(), c.modes);
        // Each offered name must be readable back into a mode. This checks only that the result is
        // not the null mode, not which mode it is.
        for (const std::string& m : c.modes)
            EXPECT_NE(panelActionsScript::getJCtrlModeFromString(m), networkLayer::joyCtrlMode::NULL_);
    }
    // "JOYSTICK" is just a part of an offered name. It must throw rather than match loosely or
    // return the null mode.
    EXPECT_THROW(panelActionsScript::getJCtrlModeFromString("JOYSTICK"), networkLayer::NotSupportedError);
}
