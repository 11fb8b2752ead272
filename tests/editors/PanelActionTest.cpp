// The action rows of the macro editor: drawing by type, mode and control type, the pickers,
// the literal inputs and the pick mode for target and origin controls.
#include "editors/PanelAction.h"

#include "editors/ListSelectorScript.h"
#include "editors/PanelActionNode.h"
#include "editors/actionNames.h"
#include "engine/ui/InputField.h"
#include "shell/SelectorScript.h"
#include "tests/editors/MacroScene.h"
#include "tests/support/ActionBlockBuilders.h"

#include <gtest/gtest.h>
#include <map>

using edtest::MacroScene;
using networkLayer::actionType;
using networkLayer::ctrlType;
using networkLayer::joyCtrlMode;
using networkLayer::joyCtrlType;
using networkLayer::templateType;

namespace {

using Prepare = std::function<void(networkLayer::action&)>;

// Drives one action row of the macro editor, from how it is drawn to how pickers, text fields and
// taps on controls change its action. The scene loads a project whose control 12 owns block 5 with
// a single node and action, lets the test prepare that action, and opens the editor on it. Tests
// then press a part or call its handler, answer the picker that opens, and read the action in the
// editor's block without pressing OK. The last test goes the whole way by widgets and compares the
// stored block after OK and after Cancel.
struct ActionScene {
    MacroScene m;
    // The project is built and loaded by the member initialiser, so prepare has already run on the
    // action when the editor opens and draws the row. By default the project enables the virtual
    // joystick and Tarvic modes but not the keyboard, which the question about enabling a mode
    // depends on.
    ActionScene(ctrlType type, Prepare prepare,
        templateType bits = templateType::VIRTUAL_JOYSTICK | templateType::TARVIC,
        std::vector<std::shared_ptr<networkLayer::templateCtrl>> more = {})
        : m(bits, controls(type, std::move(more)), { block(std::move(prepare)) })
    {
        m.s.screens.show(1);
        EXPECT_TRUE(m.open(12));
    }
    static std::vector<std::shared_ptr<networkLayer::templateCtrl>> controls(
        ctrlType type, std::vector<std::shared_ptr<networkLayer::templateCtrl>> more)
    {
        auto c = uitest::record(12, type);
        c->actionBlockID = 5;
        // The edited control goes in front of the extra ones and is tied to block 5, the ID that
        // block() gives. The two must agree, or opening control 12 would not find the prepared
        // action.
        more.insert(more.begin(), c);
        return more;
    }
    static std::shared_ptr<networkLayer::actionBlock> block(Prepare prepare)
    {
        auto b = std::make_shared<networkLayer::actionBlock>();
        b->ID = 5;
        auto n = std::make_unique<networkLayer::actionNode>();
        n->trigger = networkLayer::actionTrigger::PRESSED;
        auto a = std::make_unique<networkLayer::action>();
        // A null prepare leaves the action with its default fields, which is how the tests get a
        // new, empty action.
        if (prepare)
            prepare(*a);
        n->actions.push_back(std::move(a));
        b->children.push_back(std::move(n));
        return b;
    }
    editors::PanelAction& row()
    {
        // The row is looked up on each call because a redraw can replace it; a row waiting to be
        // destroyed is skipped. With no live row it throws, as a reference has nothing to refer
        // to.
        for (auto* c : m.nodeRows().at(0)->findPart("PanelActionNodeActions")->children())
            if (!c->isDestroyPending())
                if (auto* r = c->getComponent<editors::PanelAction>())
                    return *r;
        throw std::runtime_error("no action row");
    }
    // AB is the block the editor works on, so a change can be read here at once, before OK stores
    // it.
    networkLayer::action& act() { return *m.editor->AB->children.front()->actions.front(); }
    // The open pickers of that title, oldest first.
    std::vector<shell::SelectorScript*> pickers(const std::string& title)
    {
        std::vector<shell::SelectorScript*> out;
        for (auto* s : m.s.canvas().getComponentsInChildren<shell::SelectorScript>())
            if (edtest::shown(s->object()))
                if (auto* t = s->object()->findPart("WindowTitle"))
                    if (t->getComponent<engine::ui::Text>()->text() == title)
                        out.push_back(s);
        return out;
    }
    shell::SelectorScript* picker(const std::string& title)
    {
        // Joystick, button and axis pickers share the title "Select joystick", so the title alone
        // may not tell them apart. The newest one is taken, and null means that none is open.
        auto all = pickers(title);
        return all.empty() ? nullptr : all.back();
    }
};

// Answers a picker as the user does: switches the rows on and presses Select.
void choose(uitest::UiScene& s, shell::SelectorScript* picker, const std::vector<std::string>& names)
{
    // A failed ASSERT returns from this helper only; the calling test carries on after it.
    ASSERT_NE(picker, nullptr);
    // Rows that were on when the picker opened are cleared first, so the answer is exactly the
    // given names and not those added to the old choice.
    picker->resetSelection();
    for (const auto& n : names)
        picker->select(n);
    picker->SelectClick();
    s.step();
}

// The visible parts of the row's edit area with their labels ("" for parts without one).
std::map<std::string, std::string> visibleParts(editors::PanelAction& row)
{
    std::map<std::string, std::string> out;
    engine::SceneObject* edit = row.part("PanelActionEdit");
    for (auto* panel : edit->children()) {
        // The type button is left out because it is not part of what the type, mode and control
        // decide. Hidden panels are dropped with their children, so a part counts only when its
        // panel is active as well.
        if (!panel->activeSelf() || panel->name() == "ButtonActionType")
            continue;
        out[panel->name()] = "";
        // Panels and their direct children go into one flat map keyed by part name. A button gives
        // its label, while an input field or toggle gives "" and so is checked for being visible,
        // not for its content.
        for (auto* p : panel->children())
            if (p->activeSelf())
                out[p->name()] = p->getComponent<engine::ui::Button>() ? edtest::label(p) : "";
    }
    return out;
}

} // namespace

TEST(PanelAction, ShowsThePanelAndPartsOfTheTypeModeAndControl)
{
    using A = actionType;
    using M = joyCtrlMode;
    using C = ctrlType;
    // One row to draw: the three values that decide its look, the full set of parts expected, and
    // the error to be logged if that combination is not supported.
    struct Case {
        A type;
        M mode;
        C control;
        std::map<std::string, std::string> parts;
        const char* error; // logged, or null
    };
    const std::string SB = "PanelActionSendButtonData", SV = "PanelActionSendValueData",
                      SL = "PanelActionSendLiteralValueData";
    // Labels come from the field values set in the loop: SLIDER_2D reads joyid1 = 2 and joyid2 = 3
    // for X and Y, and SL1 is shown as "Dial". EMTag2 is left unset, so its label ends after the
    // colon, and a None between two modifiers is skipped. An unsupported combination either says
    // so on the mode button or shows the bare panel and logs. Mode 9 logs for a slider but not for
    // a mouse pad, and action type 13 shows no panel at all.
    const Case cases[] = {
        { A::NONE, M::VJOY, C::BUTTON, {}, nullptr },
        { A::SEND_PRESSED, M::VJOY, C::BUTTON,
            { { SB, "" }, { "ButtonActionSendButtonMode", "Virtual joystick mode" },
                { "ButtonActionSendButtonJoyid", "Joystick: 2" },
                { "ButtonActionSendButtonButtonid", "Button: 7" } },
            nullptr },
        { A::SEND_RELEASED, M::TARVIC, C::BUTTON,
            { { SB, "" }, { "ButtonActionSendButtonMode", "Tarvic mode" },
                { "ButtonActionSendButtonEMTag", "EMTag: gear" } },
            nullptr },
        { A::SEND_PRESSED, M::KEYBOARD, C::BUTTON,
            { { SB, "" }, { "ButtonActionSendButtonMode", "Virtual keyboard mode" },
                { "ButtonActionSendButtonButtonKey", "A key" } },
            nullptr },
        { A::SEND_PRESSED, M::MOUSE, C::MOUSE_PAD,
            { { SB, "" }, { "ButtonActionSendButtonMode", "Virtual mouse mode" } }, nullptr },
        { A::SEND_VALUE, M::VJOY, C::SLIDER_2D,
            { { SV, "" }, { "ButtonActionSendValueMode", "Virtual joystick mode" },
                { "ButtonActionSendValueJoyid1", "Joystick X: 2" },
                { "ButtonActionSendValueJoyid2", "Joystick Y: 3" },
                { "ButtonActionSendValueAxisid1", "Axis: X" },
                { "ButtonActionSendValueAxisid2", "Axis: Dial" } },
            nullptr },
        { A::SEND_VALUE, M::VJOY, C::POV,
            { { SV, "" }, { "ButtonActionSendValueMode", "Virtual joystick mode" },
                { "ButtonActionSendValueJoyid1", "Joystick: 2" },
                { "ButtonActionSendValuePovid", "POV: 4" } },
            nullptr },
        { A::SEND_VALUE, M::TARVIC, C::MULTI_AXIS_SLIDER,
            { { SV, "" }, { "ButtonActionSendValueMode", "Tarvic mode" },
                { "ButtonActionSendValueEMTag1", "EMTagX: gear" },
                { "ButtonActionSendValueEMTag2", "EMTagY: " },
                { "ButtonActionSendValueEMTag3", "EMTagZ: flaps" } },
            nullptr },
        { A::SEND_VALUE, M::TARVIC, C::ACCELERO,
            { { SV, "" }, { "ButtonActionSendValueMode", "Tarvic mode" },
                { "ButtonActionSendValueEMTag1", "EMTag: gear" },
                { "ButtonActionSendValueEMTag2", "EMTag: " } },
            nullptr },
        { A::SEND_VALUE, M::VJOY, C::MOUSE_PAD,
            { { SV, "" }, { "ButtonActionSendValueMode", "Not supported by virtual joystick" } }, nullptr },
        { A::SEND_VALUE, M::MOUSE, C::MOUSE_PAD,
            { { SV, "" }, { "ButtonActionSendValueMode", "Virtual mouse mode" } }, nullptr },
        { A::SEND_VALUE, M::MOUSE, C::SLIDER_1D,
            { { SV, "" }, { "ButtonActionSendValueMode", "Not supported by mouse" } }, nullptr },
        { A::SEND_VALUE, M::KEYBOARD, C::SLIDER_1D,
            { { SV, "" }, { "ButtonActionSendValueMode", "Not supported by keyboard" } }, nullptr },
        { A::SEND_VALUE, M::VJOY, C::BUTTON, { { SV, "" } }, "Control type not supported" },
        { A::SEND_VALUE, static_cast<M>(9), C::SLIDER_1D, { { SV, "" } }, "Joystick mode not supported" },
        { A::SEND_VALUE, static_cast<M>(9), C::MOUSE_PAD, { { SV, "" } }, nullptr },
        { A::SEND_LITERAL_VALUE, M::VJOY, C::BUTTON,
            { { SL, "" }, { "ButtonActionSendLiteralValueMode", "Virtual joystick mode" },
                { "ButtonActionSendLiteralValueJoyid1", "Joystick: 2" },
                { "ButtonActionSendLiteralValueAxisid1", "Axis: X" }, { "InputFieldSendLiteralValue1", "" } },
            nullptr },
        { A::SEND_LITERAL_VALUE, M::KEYBOARD, C::BUTTON,
            { { SL, "" }, { "ButtonActionSendLiteralValueMode", "Not supported by keyboard" } }, nullptr },
        { A::SEND_LITERAL_VALUE, M::MOUSE, C::BUTTON, { { SL, "" } }, "Joystick mode not supported" },
        { A::SET_VALUE_OF_CONTROL, M::VJOY, C::BUTTON,
            { { "PanelActionSetControlValueData", "" },
                { "ButtonActionSetControlValuePickOrigin", "Origin ID: 14" },
                { "ButtonActionSetControlValuePickDest", "Target ID: 12 14 " } },
            nullptr },
        { A::SET_PRESSED, M::VJOY, C::BUTTON,
            { { "PanelActionSetButtonData", "" }, { "ButtonActionSetButtonPickDest", "Target ID: 12 14 " } },
            nullptr },
        { A::SEND_MODIFIED_KEY_PRESSED, M::KEYBOARD, C::BUTTON,
            { { SB, "" }, { "ButtonActionSendButtonMode", "Virtual keyboard mode" },
                { "ButtonActionSendButtonButtonKey", "A key" },
                { "ButtonActionSendButtonButtonModifiersKey", "Left shift key + Left control key" } },
            nullptr },
        { A::SEND_MODIFIED_KEY_RELEASED, M::VJOY, C::BUTTON, { { SB, "" } }, "Joystick mode not supported" },
        { A::SEND_TEXT_INPUT, M::TARVIC, C::BUTTON,
            { { SB, "" }, { "ButtonActionSendButtonMode", "Tarvic mode" },
                { "ButtonActionSendButtonEMTag", "EMTag: gear" },
                { "ButtonActionSendButtonInputFieldSendLiteralText", "" },
                { "ButtonActionSendButtonToggleSendLiteralTextAppendEOL", "" } },
            nullptr },
        { A::SEND_TEXT_INPUT, M::VJOY, C::BUTTON, { { SB, "" } }, "Joystick mode not supported" },
        { static_cast<A>(13), M::VJOY, C::BUTTON, {}, "Action type not supported." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " mode "
            + std::to_string(static_cast<int>(c.mode)) + " control "
            + std::to_string(static_cast<int>(c.control)));
        // Every case gets the same field values, so differences between the rows come from type,
        // mode and control alone. Control 14 is not in this project, yet it is still listed as a
        // target and origin, since the labels show the stored IDs.
        ActionScene s(c.control, [&](networkLayer::action& a) {
            a.type = c.type;
            a.jctrlMode = c.mode;
            a.joyid1 = 2;
            a.joyid2 = 3;
            a.jbutton = 7;
            a.povid = 4;
            a.jaxis1 = networkLayer::axis::X;
            a.jaxis2 = networkLayer::axis::SL1;
            a.EMTag1 = "gear";
            a.EMTag3 = "flaps";
            a.key = networkLayer::Keys::A;
            a.modifier1 = networkLayer::Keys::LShiftKey;
            a.modifier2 = networkLayer::Keys::None;
            a.modifier3 = networkLayer::Keys::LControlKey;
            a.targetID = { 12, 14 };
            a.valueFromControlID = 14;
        });
        // The whole map is compared, so a part that should be hidden fails the case just as a
        // missing one does.
        EXPECT_EQ(visibleParts(s.row()), c.parts);
        if (c.error) {
            EXPECT_TRUE(s.m.s.logged(c.error));
        }
        EXPECT_FALSE(s.row().loading) << "a redraw that raised still clears loading";
    }
}

TEST(PanelAction, ARedrawThatRaisedLeavesLaterEditsWorking)
{
    // Text input in virtual joystick mode is one of the combinations that log "Joystick mode not
    // supported" when drawn, so the row has already been through a failed redraw when the edits
    // below are made.
    ActionScene s(ctrlType::BUTTON, [](networkLayer::action& a) {
        a.type = actionType::SEND_TEXT_INPUT;
        a.jctrlMode = joyCtrlMode::VJOY;
    });
    s.row().inputFieldText("hello");
    EXPECT_EQ(s.act().stringLiteral, "hello");
    // The index counts from 0, so 1 is valueLiteral2.
    s.row().inputFieldLiteral(1, "0.25");
    EXPECT_FLOAT_EQ(s.act().valueLiteral2, 0.25f);
}

TEST(PanelAction, TheTypePickerOffersWhatTheControlAndModeUse)
{
    using C = ctrlType;
    using M = joyCtrlMode;
    // The picker's list is compared in order: the common entries come first, then SEND VALUE where
    // the control has it, then the set entries, then those that depend on the mode.
    const std::vector<std::string> common { "NONE", "SEND PRESSED", "SEND RELEASED" };
    const std::vector<std::string> sets { "SEND LITERAL VALUE", "SET PRESSED", "SET RELEASED",
        "SET VALUE LITERAL", "SET VALUE OF CONTROL", "SET TEXT LITERAL" };
    auto join = [](std::vector<std::vector<std::string>> parts) {
        std::vector<std::string> out;
        for (auto& p : parts)
            out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    struct Case {
        C control;
        M mode;
        std::vector<std::string> names;
    };
    // A mouse pad gets no set entries and, even in keyboard mode, no key entries. An accelerometer
    // gets the set entries but no SEND VALUE. For a button the mode decides the end of the list:
    // the keyboard adds modified keys and text, Tarvic adds text alone.
    const Case cases[] = {
        { C::MOUSE_PAD, M::KEYBOARD, join({ common, { "SEND VALUE" } }) },
        { C::ACCELERO, M::VJOY, join({ common, sets }) },
        { C::SLIDER_1D, M::VJOY, join({ common, { "SEND VALUE" }, sets }) },
        { C::BUTTON, M::KEYBOARD,
            join({ common, sets, { "SEND MODIFIED KEY", "RELEASE MODIFIED KEY", "SEND TEXT LITERAL" } }) },
        { C::BUTTON, M::TARVIC, join({ common, sets, { "SEND TEXT LITERAL" } }) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.control));
        ActionScene s(c.control, [&](networkLayer::action& a) { a.jctrlMode = c.mode; });
        ASSERT_TRUE(s.m.s.click(*s.row().object(), "ButtonActionType"));
        s.m.s.step();
        auto* p = s.picker("Select action");
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->selectionList, c.names);
    }
}

TEST(PanelAction, ChoosingATypeSetsTheJoystickKindByControl)
{
    struct Case {
        ctrlType control;
        const char* type;
        joyCtrlType kind;
    };
    const Case cases[] = { { ctrlType::POV, "SEND VALUE", joyCtrlType::POV },
        { ctrlType::POV, "SEND PRESSED", joyCtrlType::BUTTON },
        { ctrlType::PAD8, "SEND PRESSED", joyCtrlType::AXIS },
        { ctrlType::SLIDER_2D, "SEND VALUE", joyCtrlType::AXIS },
        { ctrlType::TOGGLE_BUTTON, "SEND RELEASED", joyCtrlType::BUTTON } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The kind starts as AXIS, so the POV and BUTTON results must have been written by the
        // choice of type. A hat shows that the type counts too: SEND VALUE makes it POV and SEND
        // PRESSED makes it BUTTON.
        ActionScene s(c.control, [](networkLayer::action& a) {
            a.jctrlMode = joyCtrlMode::VJOY;
            a.jctrlType = joyCtrlType::AXIS;
        });
        s.row().ButtonActionTypeClick();
        // The picker's callback is called directly, which gives the answer without closing the
        // picker. The action and the label are then checked with no frame in between, so both have
        // to change within the call.
        s.picker("Select action")->callback({ c.type });
        EXPECT_EQ(s.act().type, editors::getActionFromString(c.type));
        EXPECT_EQ(s.act().jctrlType, c.kind);
        EXPECT_EQ(edtest::label(s.row().part("ButtonActionType")),
            editors::convertActionTypeToString(s.act().type));
    }
}

TEST(PanelAction, ANewEmptyActionAsksForItsModeAgainAfterACancel)
{
    ActionScene s(ctrlType::BUTTON, nullptr, templateType::KEYBOARD | templateType::VIRTUAL_JOYSTICK);
    auto* mode = s.picker("Select action mode");
    ASSERT_NE(mode, nullptr) << "asked as soon as the row is shown";
    // The list is not cut down to the project's modes: TARVIC is offered although this project
    // enables only the keyboard and the virtual joystick.
    EXPECT_EQ(mode->selectionList, (std::vector<std::string> { "VIRTUAL JOYSTICK", "TARVIC", "KEYBOARD" }));
    std::vector<std::string> on;
    for (auto* r : mode->rows())
        if (r->isOn())
            on.push_back(r->text);
    EXPECT_EQ(on, (std::vector<std::string> { "KEYBOARD" }));
    // Cancelling leaves the action without a chosen mode, so choosing a type below has to bring
    // the mode picker up again.
    mode->CancelClick();
    s.m.s.step();
    s.row().ButtonActionTypeClick();
    s.picker("Select action")->callback({ "SEND PRESSED" });
    s.m.s.step();
    ASSERT_NE(s.picker("Select action mode"), nullptr);
    // The virtual joystick is enabled in this project, so the mode is stored within the callback,
    // with no question in between.
    s.picker("Select action mode")->callback({ "VIRTUAL JOYSTICK" });
    EXPECT_EQ(s.act().jctrlMode, joyCtrlMode::VJOY);
    EXPECT_EQ(edtest::label(s.row().part("ButtonActionSendButtonMode")), "Virtual joystick mode");
}

TEST(PanelAction, AMousePadsModePickerOffersTheMouse)
{
    ActionScene s(ctrlType::MOUSE_PAD, nullptr, templateType::KEYBOARD);
    auto* mode = s.picker("Select action mode");
    ASSERT_NE(mode, nullptr);
    // For a mouse pad, MOUSE is added at the end of the list, and it is already switched on when
    // the picker opens.
    EXPECT_EQ(mode->selectionList.back(), "MOUSE");
    bool mouseOn = false;
    for (auto* r : mode->rows())
        mouseOn = mouseOn || (r->isOn() && r->text == "MOUSE");
    EXPECT_TRUE(mouseOn);
    // The project enables the keyboard alone, yet MOUSE is stored at once. The question asked for
    // a mode the project lacks does not come up here.
    mode->callback({ "MOUSE" });
    EXPECT_EQ(s.act().jctrlMode, joyCtrlMode::MOUSE);
}

TEST(PanelAction, AModeTheProjectLacksIsSetOnlyOnceTheUserEnablesIt)
{
    for (bool yes : { false, true }) {
        SCOPED_TRACE(yes);
        // The scene's default project enables the virtual joystick and Tarvic, so KEYBOARD is the
        // mode it lacks.
        ActionScene s(ctrlType::BUTTON, [](networkLayer::action& a) { a.jctrlMode = joyCtrlMode::VJOY; });
        s.row().buttonSelectMode();
        s.picker("Select action mode")->callback({ "KEYBOARD" });
        s.m.s.step();
        auto* box = s.m.s.topMessageBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(uitest::ShellScene::messageOf(*box),
            "This mode is currently not enabled for this project, do you wish to enable it?");
        ASSERT_TRUE(s.m.s.answer(yes ? shell::MessageBoxScript::MessageBoxResult::YES
                                     : shell::MessageBoxScript::MessageBoxResult::NO));
        // Yes changes both the action and the project, which from then on supports the keyboard.
        // No leaves both as they were, so the action never holds a mode that its project has not
        // enabled.
        EXPECT_EQ(s.act().jctrlMode, yes ? joyCtrlMode::KEYBOARD : joyCtrlMode::VJOY);
        EXPECT_EQ(s.m.s.manager().isTemplateSupportMode(joyCtrlMode::KEYBOARD), yes);
    }
}

TEST(PanelAction, PickersStoreTheirAnswers)
{
    ActionScene s(ctrlType::BUTTON, [](networkLayer::action& a) {
        a.type = actionType::SEND_PRESSED;
        a.jctrlMode = joyCtrlMode::VJOY;
    });
    ASSERT_TRUE(s.m.s.click(*s.row().object(), "ButtonActionSendButtonJoyid"));
    s.m.s.step();
    choose(s.m.s, s.picker("Select joystick"), { "2" });
    ASSERT_TRUE(s.m.s.click(*s.row().object(), "ButtonActionSendButtonButtonid"));
    s.m.s.step();
    // The button picker has the same title as the joystick picker before it. That one closed with
    // its answer, so this finds the new one, which its 128 entries confirm.
    auto* buttons = s.picker("Select joystick");
    ASSERT_EQ(buttons->selectionList.size(), 128u);
    EXPECT_EQ(buttons->selectionList.back(), "128");
    choose(s.m.s, buttons, { "7" });
    EXPECT_EQ(s.act().joyid1, 2);
    EXPECT_EQ(s.act().jbutton, 7);
    EXPECT_EQ(edtest::label(s.row().part("ButtonActionSendButtonButtonid")), "Button: 7");
    // The argument is the slot counted from 0, so 1 stores into jaxis2 and, below, joystick slot 2
    // stores into joyid3. The axis is stored although a SEND PRESSED row shows no axis part.
    s.row().buttonSelectAxis(1);
    choose(s.m.s, s.picker("Select joystick"), { "RZ" });
    EXPECT_EQ(s.act().jaxis2, networkLayer::axis::RZ);
    s.row().buttonSelectJoy(2);
    // An answer that is not a number ends as joystick 0 and does not throw.
    s.picker("Select joystick")->callback({ "x" });
    EXPECT_EQ(s.act().joyid3, 0);
}

TEST(PanelAction, ModifiersAndTheKeyPickerBuiltOnce)
{
    ActionScene s(
        ctrlType::BUTTON,
        [](networkLayer::action& a) {
            a.type = actionType::SEND_MODIFIED_KEY_PRESSED;
            a.jctrlMode = joyCtrlMode::KEYBOARD;
            a.modifier2 = networkLayer::Keys::LShiftKey;
        },
        templateType::KEYBOARD);
    // Only modifier2 is set here, and the label still says there are no modifiers: with modifier1
    // empty, the later slots are not shown.
    EXPECT_EQ(edtest::label(s.row().part("ButtonActionSendButtonButtonModifiersKey")), "No modifiers");
    s.row().buttonSelectModifierKey();
    auto* mods = s.picker("Select modifier key");
    ASSERT_NE(mods, nullptr);
    // Answers fill the slots from the first one in the order given, and slots without an answer
    // become None. Left shift thus stays in modifier2, now behind Left alt.
    mods->callback({ "Left alt key", "Left shift key" });
    EXPECT_EQ(s.act().modifier1, networkLayer::Keys::LMenu);
    EXPECT_EQ(s.act().modifier2, networkLayer::Keys::LShiftKey);
    EXPECT_EQ(s.act().modifier3, networkLayer::Keys::None);
    EXPECT_EQ(edtest::label(s.row().part("ButtonActionSendButtonButtonModifiersKey")),
        "Left alt key + Left shift key");

    s.row().buttonSelectKey();
    s.m.s.step();
    auto* keys = s.picker("Select key");
    ASSERT_NE(keys, nullptr);
    keys->callback({ "B key" });
    EXPECT_EQ(s.act().key, networkLayer::Keys::B);
    // Calling the callback does not close the picker, so it is cancelled and a frame passes before
    // it is opened again. Getting the same pointer back shows that closing hid the picker and did
    // not destroy it.
    keys->CancelClick();
    s.m.s.step();
    s.row().buttonSelectKey();
    s.m.s.step();
    EXPECT_EQ(s.picker("Select key"), keys) << "the key picker is made once and shown again";
}

TEST(PanelAction, LiteralInputsClampAndReport)
{
    struct Case {
        const char* text;
        float stored;
        const char* message;
    };
    // Values outside 0 to 1 are stored as the nearer limit and reported: 1.5 becomes 1 and -0.5
    // becomes 0. A decimal comma is not accepted, so "0,5" is stored as 0 with a message about the
    // separator.
    const Case cases[] = { { "0.5", 0.5f, nullptr }, { "1.5", 1, "The input value must be at most 1." },
        { "-0.5", 0, "The input value must be at least 0." },
        { "0,5", 0,
            "The input value must be a decimal value. The decimal separator must be a dot (\".\")." } };
    ActionScene s(ctrlType::BUTTON, [](networkLayer::action& a) {
        a.type = actionType::SET_VALUE_LITERAL;
        a.jctrlMode = joyCtrlMode::VJOY;
        // Slot 3 is set beforehand to check that a stored literal is shown when the row is drawn;
        // the typing below goes to slot 2.
        a.valueLiteral3 = 0.125f;
    });
    EXPECT_EQ(
        s.row().part("InputFieldSetLiteralValue3")->getComponent<engine::ui::InputField>()->text(), "0.125");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        edtest::typeInto(s.m.s, s.row().part("InputFieldSetLiteralValue2"), c.text);
        s.m.s.step();
        EXPECT_FLOAT_EQ(s.act().valueLiteral2, c.stored);
        auto* box = s.m.s.topMessageBox();
        // With no box open, the text falls back to an empty string, which matches the null message
        // of the valid case. One comparison thus covers both a missing box and an unwanted one.
        EXPECT_EQ(box ? uitest::ShellScene::messageOf(*box) : std::string(), c.message ? c.message : "");
        if (box) {
            // The box is answered so that it is not still on top when the next case looks for its
            // own.
            ASSERT_TRUE(s.m.s.answer(shell::MessageBoxScript::MessageBoxResult::OK));
        }
    }
}

TEST(PanelAction, TargetsAndOriginArePickedByTappingControls)
{
    auto other = uitest::record(14, ctrlType::BUTTON);
    // Control 14 gets an area of its own, from 0.5 to 0.7 both ways, because it is tapped in the
    // scene below.
    other->anchMin = { 0.5f, 0.5f };
    other->anchMax = { 0.7f, 0.7f };
    ActionScene s(ctrlType::BUTTON,
        [](networkLayer::action& a) {
            a.type = actionType::SET_VALUE_OF_CONTROL;
            a.jctrlMode = joyCtrlMode::VJOY;
        },
        templateType::VIRTUAL_JOYSTICK, { other });
    ASSERT_TRUE(s.m.s.click(*s.row().object(), "ButtonActionSetControlValuePickDest"));
    s.m.s.step();
    auto* list = s.m.s.canvas().getComponentInChildren<editors::ListSelectorScript>();
    ASSERT_NE(list, nullptr);
    // Each round is one full pick: AddButton hides the editor and turns pick mode on, and the tap
    // turns it off again and brings back both the editor and the list. The third round repeats 12,
    // which goes through the same steps but adds no row.
    for (std::int32_t ID : { 12, 14, 12 }) {
        SCOPED_TRACE(ID);
        ASSERT_TRUE(s.m.s.click(*list->object(), "AddButton"));
        s.m.s.step();
        EXPECT_FALSE(s.m.isOpen()) << "the editor hides while a control is picked";
        EXPECT_TRUE(Edit::pickMode);
        ASSERT_TRUE(s.m.s.clickObject(*s.m.s.control(ID)));
        s.m.s.step();
        EXPECT_FALSE(Edit::pickMode);
        EXPECT_TRUE(s.m.isOpen());
        EXPECT_TRUE(edtest::shown(list->object()));
    }
    EXPECT_EQ(edtest::texts(list->rows()), (std::vector<std::string> { "12", "14" }))
        << "a repeat is refused";
    // Picking adds control IDs, so this entry is put straight into the list. On OK the text that
    // is no number is dropped and the IDs around it are kept.
    list->selectionList->push_back("not a number");
    ASSERT_TRUE(s.m.s.click(*list->object(), "OKButton"));
    s.m.s.step();
    EXPECT_EQ(s.act().targetID, (std::vector<std::int32_t> { 12, 14 }));
    EXPECT_EQ(edtest::label(s.row().part("ButtonActionSetControlValuePickDest")), "Target ID: 12 14 ");

    // The origin is a single control, so there is no list to confirm: pressing the button starts
    // the pick and one tap stores the ID and reopens the editor.
    ASSERT_TRUE(s.m.s.click(*s.row().object(), "ButtonActionSetControlValuePickOrigin"));
    s.m.s.step();
    ASSERT_TRUE(s.m.s.clickObject(*s.m.s.control(12)));
    s.m.s.step();
    EXPECT_EQ(s.act().valueFromControlID, 12);
    EXPECT_EQ(edtest::label(s.row().part("ButtonActionSetControlValuePickOrigin")), "Origin ID: 12");
    EXPECT_TRUE(s.m.isOpen());
}

TEST(PanelAction, LeavingEditModeOrLoadingMidPickClosesTheEditorAndItsList)
{
    // The pick is broken off in two ways: by leaving edit mode, and by loading another project
    // while the editor is hidden.
    for (bool load : { false, true }) {
        SCOPED_TRACE(load);
        ActionScene s(ctrlType::BUTTON, [](networkLayer::action& a) {
            a.type = actionType::SET_PRESSED;
            a.jctrlMode = joyCtrlMode::VJOY;
        });
        s.row().pickDestination();
        s.m.s.step();
        auto* list = s.m.s.canvas().getComponentInChildren<editors::ListSelectorScript>();
        ASSERT_NE(list, nullptr);
        // The list window is expected to be destroyed, so it is followed by a handle, which turns
        // false then. The raw list pointer must not be used after that.
        engine::Handle<engine::SceneObject> listWindow(list->object());
        list->AddClick();
        ASSERT_TRUE(Edit::pickMode);
        ASSERT_TRUE(s.m.editor->hiddenForPick());
        if (load) {
            // Pick mode and its callback are not touched here, so in this round the checks at the
            // end show that loading clears them.
            s.m.s.load(uitest::projectOf({}, "Other"));
        } else {
            // Leaving edit mode turns pick mode off; the hidden editor sees it on its next frame.
            Edit::editMode = false;
            Edit::pickMode = false;
            Edit::setPickCallback(nullptr);
        }
        s.m.s.step(2);
        EXPECT_FALSE(listWindow);
        EXPECT_FALSE(s.m.editor->opened());
        EXPECT_FALSE(edtest::shown(s.m.editor->object()));
        EXPECT_FALSE(Edit::pickMode);
        EXPECT_FALSE(Edit::pickCallback());
    }
}

TEST(MacroEditorThroughItsWidgets, AStepWithAWaitAndAJoystickPressIsStoredOnOKAndDroppedOnCancel)
{
    for (bool ok : { true, false }) {
        SCOPED_TRACE(ok);
        auto c = uitest::record(12, ctrlType::BUTTON);
        c->actionBlockID = 5;
        // The project starts with one stored step. Its XML is kept as text, so that the Cancel
        // round can compare the whole block and not just a few fields.
        MacroScene m(templateType::VIRTUAL_JOYSTICK, { c }, { testsupport::buttonBlock(5, 3) });
        const std::string before = edtest::blockXml(*m.stored(5));
        ASSERT_TRUE(m.open(12));
        ASSERT_EQ(m.nodeRows().size(), 1u);
        // Pressed on an existing row, the button adds the new step as a child of that row's node,
        // so the step appears as the second row and is later found one level down in the stored
        // block.
        ASSERT_TRUE(m.s.click(*m.nodeRows().at(0), "ButtonAddActionNode"));
        m.s.step();
        ASSERT_EQ(m.nodeRows().size(), 2u);
        engine::SceneObject& step = *m.nodeRows().at(1);
        edtest::typeInto(m.s, step.findPart("InputFieldWaitTime"), "100");
        ASSERT_TRUE(m.s.click(step, "ButtonAddActionEmpty"));
        m.s.step();
        auto pick = [&](const std::string& title, const std::string& entry) {
            shell::SelectorScript* picker = nullptr;
            // The loop does not stop at the first match, so the last open picker with the title is
            // used, as several share one title.
            for (auto* p : m.s.canvas().getComponentsInChildren<shell::SelectorScript>())
                if (edtest::shown(p->object()) && p->object()->findPart("WindowTitle")
                    && p->object()->findPart("WindowTitle")->getComponent<engine::ui::Text>()->text()
                        == title)
                    picker = p;
            ASSERT_NE(picker, nullptr) << title;
            choose(m.s, picker, { entry });
        };
        // Adding an empty action opens the mode picker by itself, so this has to be answered
        // before the type button can be pressed.
        pick("Select action mode", "VIRTUAL JOYSTICK");
        // The action row is looked up again before each click, since the answers redraw it and a
        // reference kept from before could point to a row that is gone.
        auto rowOf = [&]() -> engine::SceneObject& {
            for (auto* r : m.nodeRows().at(1)->findPart("PanelActionNodeActions")->children())
                if (r->getComponent<editors::PanelAction>() && !r->isDestroyPending())
                    return *r;
            throw std::runtime_error("no action row");
        };
        ASSERT_TRUE(m.s.click(rowOf(), "ButtonActionType"));
        m.s.step();
        pick("Select action", "SEND PRESSED");
        ASSERT_TRUE(m.s.click(rowOf(), "ButtonActionSendButtonJoyid"));
        m.s.step();
        pick("Select joystick", "2");
        ASSERT_TRUE(m.s.click(rowOf(), "ButtonActionSendButtonButtonid"));
        m.s.step();
        pick("Select joystick", "7");
        ASSERT_TRUE(m.s.click(m.root(), ok ? "OKButton" : "CancelButton"));
        m.s.step();
        EXPECT_FALSE(m.isOpen());
        const auto stored = m.stored(5);
        if (!ok) {
            // Cancel must leave the stored block as it was, with no data-changed call, while OK
            // makes exactly one.
            EXPECT_EQ(edtest::blockXml(*stored), before);
            EXPECT_EQ(m.redraws, 0);
            continue;
        }
        EXPECT_EQ(m.redraws, 1);
        // The typed wait of 100 is stored as 5 ticks, at 20 to the tick.
        const networkLayer::actionNode& added = *stored->children.front()->children.front();
        EXPECT_EQ(added.waitTicks, 5);
        ASSERT_EQ(added.actions.size(), 1u);
        const networkLayer::action& a = *added.actions.front();
        EXPECT_EQ(a.type, actionType::SEND_PRESSED);
        EXPECT_EQ(a.jctrlMode, joyCtrlMode::VJOY);
        EXPECT_EQ(a.joyid1, 2);
        EXPECT_EQ(a.jbutton, 7);
        // No picker asked for this kind; it was set along with the type, because the control is a
        // button.
        EXPECT_EQ(a.jctrlType, joyCtrlType::BUTTON);
    }
}
