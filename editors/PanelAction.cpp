// One action row of the macro editor: binding its parts and drawing it from the action.
#include "editors/PanelAction.h"

#include "actions/model/NotSupportedError.h"
#include "connection/keyNames.h"
#include "documents/base/ValueForms.h"
#include "editors/actionNames.h"
#include "editors/macroEditor.h"
#include "engine/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "shell/InputParsing.h"

#include <deque>
#include <iterator>
#include <set>

namespace editors {

using networkLayer::actionType;
using networkLayer::ctrlType;
using networkLayer::joyCtrlMode;
using networkLayer::NotSupportedError;

namespace {

// Every part the row looks up by name.
const char* const kParts[] = { "PanelActionEdit", "ButtonActionType", "ButtonMoveUp", "ButtonMoveDown",
    "ButtonAddAction", "ButtonRemoveAction", "PanelActionSendButtonData", "ButtonActionSendButtonMode",
    "ButtonActionSendButtonEMTag", "ButtonActionSendButtonJoyid", "ButtonActionSendButtonButtonid",
    "ButtonActionSendButtonButtonKey", "ButtonActionSendButtonButtonModifiersKey",
    "ButtonActionSendButtonInputFieldSendLiteralText", "ButtonActionSendButtonToggleSendLiteralTextAppendEOL",
    "PanelActionSendValueData", "ButtonActionSendValueMode", "ButtonActionSendValueEMTag1",
    "ButtonActionSendValueEMTag2", "ButtonActionSendValueEMTag3", "ButtonActionSendValueJoyid1",
    "ButtonActionSendValueJoyid2", "ButtonActionSendValueJoyid3", "ButtonActionSendValueAxisid1",
    "ButtonActionSendValueAxisid2", "ButtonActionSendValueAxisid3", "ButtonActionSendValuePovid",
    "PanelActionSendLiteralValueData", "ButtonActionSendLiteralValueMode",
    "ButtonActionSendLiteralValueEMTag1", "ButtonActionSendLiteralValueJoyid1",
    "ButtonActionSendLiteralValueAxisid1", "InputFieldSendLiteralValue1", "PanelActionSetButtonData",
    "ButtonActionSetButtonPickDest", "PanelActionSetLiteralValueData", "ButtonActionSetLiteralValuePickDest",
    "InputFieldSetLiteralValue1", "InputFieldSetLiteralValue2", "InputFieldSetLiteralValue3",
    "PanelActionSetControlValueData", "ButtonActionSetControlValuePickOrigin",
    "ButtonActionSetControlValuePickDest", "PanelActionSetLiteralTextData",
    "ButtonActionSetLiteralTextPickDest", "InputFieldSetLiteralText" };

// Walks from the object up through its parents, because a part under an ancestor waiting to be
// destroyed goes with it even if its own flag is not set. Null gives false.
bool pendingGone(const engine::SceneObject* o)
{
    for (; o; o = o->parent())
        if (o->isDestroyPending())
            return true;
    return false;
}

const char* modeLabel(joyCtrlMode mode)
{
    // There is no default label, so a stored number that matches no enumerator falls out of the
    // switch and reaches the throw.
    switch (mode) {
    case joyCtrlMode::NULL_:
        return "Input mode not specified";
    case joyCtrlMode::VJOY:
        return "Virtual joystick mode";
    case joyCtrlMode::TARVIC:
        return "Tarvic mode";
    case joyCtrlMode::KEYBOARD:
        return "Virtual keyboard mode";
    case joyCtrlMode::MOUSE:
        return "Virtual mouse mode";
    }
    throw NotSupportedError("Joystick mode not supported");
}

// Each ID is followed by a space, so an action without targets shows the bare "Target ID: " prefix
// and its button still has a caption to click.
std::string targetsLabel(const std::vector<std::int32_t>& IDs)
{
    std::string out = "Target ID: ";
    for (std::int32_t ID : IDs)
        out += shell::formatD(ID) + " ";
    return out;
}

// The first slot decides: with modifier1 at None the label is "No modifiers" whatever the other
// slots hold. Otherwise empty slots are skipped, so slots 1 and 3 set give two names with a single
// " + " between them.
std::string modifiersLabel(const networkLayer::action& a)
{
    if (a.modifier1 == networkLayer::Keys::None)
        return "No modifiers";
    std::string out;
    for (networkLayer::Keys k : { a.modifier1, a.modifier2, a.modifier3, a.modifier4 })
        if (k != networkLayer::Keys::None) {
            if (!out.empty())
                out += " + ";
            out += networkLayer::keyToString(k);
        }
    return out;
}

} // namespace

// Null means either that no object of that name was found or that the one found has since gone.
// Callers treat both alike, which lets findParts() fill the entry again.
engine::SceneObject* PanelAction::part(std::string_view name) const
{
    auto it = parts_.find(name);
    return it == parts_.end() ? nullptr : it->second.get();
}

// The gate every listener passes before its handler runs. AC is a plain pointer into the editor's
// data, so the editor is asked whether it still holds that action before a handler may use it.
bool PanelAction::live() const
{
    macroEditor* e = parentME.get();
    return e && !pendingGone(object()) && e->holds(AC);
}

// Can be called again to point the row at another action. The listeners read AC and the callbacks
// at the time of the click, so they follow the new values without being bound again.
void PanelAction::loadControl(networkLayer::action* ACArg, ctrlType CTArg, ActionCallback addCallbackArg,
    ActionCallback removeCallbackArg, macroEditor* parentMEArg, ActionCallback moveUpCallbackArg,
    ActionCallback moveDownCallbackArg)
{
    AC = ACArg;
    CT = CTArg;
    addCallback = std::move(addCallbackArg);
    removeCallback = std::move(removeCallbackArg);
    moveUpCallback = std::move(moveUpCallbackArg);
    moveDownCallback = std::move(moveDownCallbackArg);
    parentME = engine::Handle<macroEditor>(parentMEArg);
    // Parts must be found before they are bound, since binding passes over names that have no part
    // yet. Drawing comes last and may still build parts, which it then binds itself.
    findParts();
    bindParts();

    // A row that cannot be drawn ends only its own redraw.
    macroEditor::guarded("Macro editor action", [&] { resetControl(); });
}

void PanelAction::findParts()
{
    // One breadth-first walk, the row itself first; the first object of a name wins.
    static const std::set<std::string_view> names(std::begin(kParts), std::end(kParts));
    // Going level by level makes a shallow object win over a deeper one of the same name.
    std::deque<engine::SceneObject*> queue { object() };
    while (!queue.empty()) {
        engine::SceneObject* o = queue.front();
        queue.pop_front();
        // The part() test keeps entries from an earlier walk, so repeating the walk after a panel
        // is built adds the new names and replaces only entries whose object has gone.
        if (names.contains(o->name()) && !part(o->name()))
            parts_[o->name()] = engine::Handle<engine::SceneObject>(o);
        for (engine::SceneObject* c : o->children())
            queue.push_back(c);
    }
}

// Runs again whenever parts are added. bound_ remembers the names already handled, so a second
// pass does not add a second listener, which would run the handler twice for one click.
void PanelAction::bindParts()
{
    // Listeners hold this handle and not the raw this pointer, so one that fires after the row is
    // gone finds null and does nothing.
    engine::Handle<PanelAction> self(this);
    auto click = [&](std::string_view name, auto handler) {
        engine::SceneObject* p = part(name);
        // A missing part returns before its name is recorded, which leaves it free to be bound on
        // a later pass once it has been built.
        if (!p || bound_.contains(name))
            return;
        bound_.emplace(name);
        if (auto* b = p->getComponent<engine::ui::Button>())
            b->onClick.addListener([self, handler] {
                // The handle is tested first, as live() itself reads members of the row. Nothing
                // touches r after the handler, so a handler that leads to the row's removal is the
                // last use of it here.
                auto* r = self.get();
                if (r && r->live())
                    macroEditor::guarded("Macro editor action", [&] { handler(*r); });
            });
    };
    // The same scheme as click, for input fields: the handler gets the text when editing ends, not
    // on each keystroke.
    auto endEdit = [&](std::string_view name, auto handler) {
        engine::SceneObject* p = part(name);
        if (!p || bound_.contains(name))
            return;
        bound_.emplace(name);
        if (auto* f = p->getComponent<engine::ui::InputField>())
            f->onEndEdit.addListener([self, handler](const std::string& text) {
                auto* r = self.get();
                if (r && r->live())
                    macroEditor::guarded("Macro editor action", [&] { handler(*r, text); });
            });
    };
    click("ButtonActionType", [](PanelAction& r) { r.ButtonActionTypeClick(); });
    click("ButtonMoveUp", [](PanelAction& r) { r.ButtonMoveUp(); });
    click("ButtonMoveDown", [](PanelAction& r) { r.ButtonMoveDown(); });
    click("ButtonAddAction", [](PanelAction& r) { r.ButtonAddActionClick(); });
    click("ButtonRemoveAction", [](PanelAction& r) { r.ButtonRemoveActionClick(); });
    // The three mode buttons sit on different panels but all show the action's one jctrlMode, so
    // they share a handler.
    for (const char* n :
        { "ButtonActionSendButtonMode", "ButtonActionSendValueMode", "ButtonActionSendLiteralValueMode" })
        click(n, [](PanelAction& r) { r.buttonSelectMode(); });
    click("ButtonActionSendButtonEMTag", [](PanelAction& r) { r.buttonSelectEMTag(0); });
    click("ButtonActionSendButtonJoyid", [](PanelAction& r) { r.buttonSelectJoy(0); });
    click("ButtonActionSendButtonButtonid", [](PanelAction& r) { r.buttonSelectJButton(); });
    click("ButtonActionSendButtonButtonKey", [](PanelAction& r) { r.buttonSelectKey(); });
    click("ButtonActionSendButtonButtonModifiersKey", [](PanelAction& r) { r.buttonSelectModifierKey(); });
    endEdit("ButtonActionSendButtonInputFieldSendLiteralText",
        [](PanelAction& r, const std::string& t) { r.buttonSelectInputText(t); });
    engine::SceneObject* eol = part("ButtonActionSendButtonToggleSendLiteralTextAppendEOL");
    // The order of the test matters: a missing toggle stops before emplace() and stays unrecorded,
    // while .second is true only the first time the name goes in.
    if (eol && bound_.emplace("ButtonActionSendButtonToggleSendLiteralTextAppendEOL").second)
        if (auto* t = eol->getComponent<engine::ui::Toggle>())
            t->onValueChanged.addListener([self](bool on) {
                auto* r = self.get();
                if (r && r->live())
                    macroEditor::guarded("Macro editor action", [&] { r->buttonSelectInputTextEOL(on); });
            });
    // Part names count from 1 and the handlers' slots from 0: i = 1 binds
    // "ButtonActionSendValueEMTag2" to buttonSelectEMTag(1). draw() and drawSendValue() build on
    // the same numbering, so the two must change together.
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        click(("ButtonActionSendValueEMTag" + n).c_str(), [i](PanelAction& r) { r.buttonSelectEMTag(i); });
        click(("ButtonActionSendValueJoyid" + n).c_str(), [i](PanelAction& r) { r.buttonSelectJoy(i); });
        click(("ButtonActionSendValueAxisid" + n).c_str(), [i](PanelAction& r) { r.buttonSelectAxis(i); });
        endEdit(("InputFieldSetLiteralValue" + n).c_str(),
            [i](PanelAction& r, const std::string& t) { r.inputFieldLiteral(i, t); });
    }
    click("ButtonActionSendValuePovid", [](PanelAction& r) { r.buttonSelectPovid(); });
    // The literal value panel has a single tag, joystick and axis, drawn from EMTag1, joyid1 and
    // jaxis1, hence slot 0 for each.
    click("ButtonActionSendLiteralValueEMTag1", [](PanelAction& r) { r.buttonSelectEMTag(0); });
    click("ButtonActionSendLiteralValueJoyid1", [](PanelAction& r) { r.buttonSelectJoy(0); });
    click("ButtonActionSendLiteralValueAxisid1", [](PanelAction& r) { r.buttonSelectAxis(0); });
    // Shares slot 0 with "InputFieldSetLiteralValue1", because both fields are drawn from
    // valueLiteral1.
    endEdit("InputFieldSendLiteralValue1",
        [](PanelAction& r, const std::string& t) { r.inputFieldLiteral(0, t); });
    // Each of these four buttons is labelled from the action's targetID list, so one picker
    // handler serves them all.
    for (const char* n : { "ButtonActionSetButtonPickDest", "ButtonActionSetLiteralValuePickDest",
             "ButtonActionSetControlValuePickDest", "ButtonActionSetLiteralTextPickDest" })
        click(n, [](PanelAction& r) { r.pickDestination(); });
    click("ButtonActionSetControlValuePickOrigin", [](PanelAction& r) { r.pickOrigin(); });
    endEdit("InputFieldSetLiteralText", [](PanelAction& r, const std::string& t) { r.inputFieldText(t); });
}

void PanelAction::ButtonMoveUp()
{
    // An unset callback makes the click do nothing; the other three callbacks follow the same
    // rule. The action itself is passed, not its position, so the row needs no knowledge of its
    // place in the list.
    if (moveUpCallback)
        moveUpCallback(AC);
}

void PanelAction::ButtonMoveDown()
{
    if (moveDownCallback)
        moveDownCallback(AC);
}

void PanelAction::ButtonAddActionClick()
{
    if (addCallback)
        addCallback(AC);
}

void PanelAction::ButtonRemoveActionClick()
{
    if (removeCallback)
        removeCallback(AC);
}

// ---- Drawing.

engine::SceneObject* PanelAction::showPanel(const char* name)
{
    engine::SceneObject* p = part(name);
    engine::SceneObject* edit = part("PanelActionEdit");
    // A panel missing from the row is built the first time an action needs it. The two calls
    // afterwards register and bind whatever named parts came with it.
    if (!p && panelBuilder && edit) {
        p = panelBuilder(*edit, name);
        findParts();
        bindParts();
    }
    if (!p)
        return nullptr;
    // All children are hidden so that only the parts the current type and mode ask for come back,
    // and nothing from the previous drawing lingers.
    for (engine::SceneObject* c : p->children())
        c->setActive(false);
    p->setActive(true);
    // ensure() builds missing parts inside this panel and arrange() spreads its children, so
    // showPanel() has to run before any of the panel's parts are shown.
    shownPanel_ = engine::Handle<engine::SceneObject>(p);
    return p;
}

engine::SceneObject* PanelAction::ensure(const char* name)
{
    if (engine::SceneObject* p = part(name))
        return p;
    // Without a shown panel there is nowhere to put a new part, so the result is null and the
    // callers skip that part.
    engine::SceneObject* panel = shownPanel_.get();
    if (!partBuilder || !panel)
        return nullptr;
    engine::SceneObject* made = partBuilder(*panel, name);
    if (made) {
        // The part is registered before binding because bindParts() finds its targets through
        // part().
        parts_[name] = engine::Handle<engine::SceneObject>(made);
        bindParts();
    }
    return made;
}

// The caption is the Text on the button's first child. A part without one is still made visible,
// just with its caption left alone.
void PanelAction::showButton(const char* name, const std::string& label)
{
    engine::SceneObject* p = ensure(name);
    if (!p)
        return;
    p->setActive(true);
    if (p->childCount() > 0)
        if (auto* t = p->child(0)->getComponent<engine::ui::Text>())
            t->setText(label);
}

void PanelAction::showModeButton(const char* name, joyCtrlMode mode)
{
    showButton(name, modeLabel(mode));
}

void PanelAction::showPart(const char* name)
{
    if (engine::SceneObject* p = ensure(name))
        p->setActive(true);
}

void PanelAction::resetControl()
{
    if (!AC)
        return;
    // Stays true for the whole of draw(), including the buttonSelectMode() call it can make, and
    // is lowered on both ways out.
    loading = true;
    try {
        draw();
    } catch (...) {
        // A failed drawing still gets its flag lowered and the parts shown so far laid out, and
        // only then passes the exception on to the caller.
        loading = false;
        arrange();
        throw;
    }
    loading = false;
    arrange();
}

void PanelAction::arrange()
{
    // The shown parts share the panel's width in sibling order, without a layout group: a
    // chain of a hundred steps would otherwise lay out hundreds of groups every frame.
    engine::SceneObject* panel = shownPanel_.get();
    // A panel that brings its own layout group is left to it, since two systems setting the same
    // anchors would work against each other.
    if (!panel || panel->getComponent<engine::ui::LayoutGroup>())
        return;
    std::vector<engine::SceneObject*> shown;
    for (engine::SceneObject* c : panel->children())
        if (c->activeSelf())
            shown.push_back(c);
    // Three shown parts get a third each: anchors 0 to 1/3, 1/3 to 2/3 and 2/3 to 1. The empty
    // case avoids a division by zero.
    const float share = shown.empty() ? 0 : 1.0f / static_cast<float>(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        auto* rt = shown[i]->rectTransform();
        rt->setAnchors({ share * static_cast<float>(i), 0 }, { share * static_cast<float>(i + 1), 1 });
        // Inner edges are pulled in by 2, which leaves a gap of 4 between neighbours, while the
        // first and last parts stay flush with the panel's edges.
        rt->setOffsetMin({ i == 0 ? 0.0f : 2.0f, 0 });
        rt->setOffsetMax({ i + 1 == shown.size() ? 0.0f : -2.0f, 0 });
    }
}

void PanelAction::draw()
{
    // Cleared so that a type without a panel, or a panel that cannot be built, does not leave
    // arrange() and ensure() working on the one from the previous drawing.
    shownPanel_ = nullptr;
    // The type button is spared, so a row whose drawing stops with an exception still lets the
    // user choose another type.
    if (engine::SceneObject* edit = part("PanelActionEdit"))
        for (engine::SceneObject* c : edit->children())
            if (c->name() != "ButtonActionType")
                c->setActive(false);
    showButton("ButtonActionType", convertActionTypeToString(AC->type));
    // Must come before mode is read below, so that a mode set during this call is the one drawn.
    if (AC->jctrlMode == joyCtrlMode::NULL_)
        buttonSelectMode();
    const auto mode = AC->jctrlMode;
    // Range test on the raw number, so 5 or -1 is refused here before modeLabel() is asked for a
    // caption.
    const bool modeTooLarge = static_cast<std::int32_t>(mode) > 4 || static_cast<std::int32_t>(mode) < 0;
    // The text is set without notifying, so putting the stored value on the screen is not taken
    // for an edit by the user.
    auto setInput = [&](const char* name, const std::string& text) {
        if (engine::SceneObject* p = ensure(name)) {
            p->setActive(true);
            if (auto* f = p->getComponent<engine::ui::InputField>())
                f->setTextWithoutNotify(text);
        }
    };
    switch (AC->type) {
    // Only the type button remains. shownPanel_ is still null, so arrange() has nothing to lay
    // out.
    case actionType::NONE:
        return;
    case actionType::SEND_PRESSED:
    case actionType::SEND_RELEASED:
        showPanel("PanelActionSendButtonData");
        // Thrown after the panel is shown, so a refused mode leaves the panel open with none of
        // its parts. Modes without a branch below get the mode button alone.
        if (modeTooLarge)
            throw NotSupportedError("Joystick mode not supported");
        showModeButton("ButtonActionSendButtonMode", mode);
        if (mode == joyCtrlMode::VJOY) {
            showButton("ButtonActionSendButtonJoyid", "Joystick: " + shell::formatD(AC->joyid1));
            showButton("ButtonActionSendButtonButtonid", "Button: " + shell::formatD(AC->jbutton));
        } else if (mode == joyCtrlMode::TARVIC) {
            showButton("ButtonActionSendButtonEMTag", "EMTag: " + AC->EMTag1);
        } else if (mode == joyCtrlMode::KEYBOARD) {
            showButton("ButtonActionSendButtonButtonKey", networkLayer::keyToString(AC->key));
        }
        return;
    case actionType::SEND_VALUE:
        // The parts here depend on the control type CT as well as on the mode, hence the separate
        // method, which also copes with a null panel.
        drawSendValue(showPanel("PanelActionSendValueData"));
        return;
    case actionType::SEND_LITERAL_VALUE:
        showPanel("PanelActionSendLiteralValueData");
        // The refusal is written on the mode button itself, which stays clickable so that another
        // mode can be chosen. This has to precede the throw below, which is for modes with no such
        // caption.
        if (mode == joyCtrlMode::KEYBOARD) {
            showButton("ButtonActionSendLiteralValueMode", "Not supported by keyboard");
            return;
        }
        if (modeTooLarge || mode == joyCtrlMode::MOUSE)
            throw NotSupportedError("Joystick mode not supported");
        showModeButton("ButtonActionSendLiteralValueMode", mode);
        if (mode == joyCtrlMode::VJOY) {
            showButton("ButtonActionSendLiteralValueJoyid1", "Joystick: " + shell::formatD(AC->joyid1));
            showButton("ButtonActionSendLiteralValueAxisid1", convertAxisToString(AC->jaxis1));
        } else if (mode == joyCtrlMode::TARVIC) {
            showButton("ButtonActionSendLiteralValueEMTag1", "EMTag: " + AC->EMTag1);
        }
        // Past the checks above only NULL_, VJOY and TARVIC are left. The value field is held back
        // until a mode has been chosen.
        if (mode != joyCtrlMode::NULL_)
            setInput("InputFieldSendLiteralValue1", documents::formatFloat(AC->valueLiteral1));
        return;
    case actionType::SET_PRESSED:
    case actionType::SET_RELEASED:
        showPanel("PanelActionSetButtonData");
        showButton("ButtonActionSetButtonPickDest", targetsLabel(AC->targetID));
        return;
    case actionType::SET_VALUE_LITERAL:
        showPanel("PanelActionSetLiteralValueData");
        showButton("ButtonActionSetLiteralValuePickDest", targetsLabel(AC->targetID));
        // The three fields are shown whatever the targets are, in the slot order
        // inputFieldLiteral() is bound with.
        setInput("InputFieldSetLiteralValue1", documents::formatFloat(AC->valueLiteral1));
        setInput("InputFieldSetLiteralValue2", documents::formatFloat(AC->valueLiteral2));
        setInput("InputFieldSetLiteralValue3", documents::formatFloat(AC->valueLiteral3));
        return;
    case actionType::SET_VALUE_OF_CONTROL:
        showPanel("PanelActionSetControlValueData");
        showButton(
            "ButtonActionSetControlValuePickOrigin", "Origin ID: " + shell::formatD(AC->valueFromControlID));
        showButton("ButtonActionSetControlValuePickDest", targetsLabel(AC->targetID));
        return;
    case actionType::SET_TEXT_LITERAL:
        showPanel("PanelActionSetLiteralTextData");
        showButton("ButtonActionSetLiteralTextPickDest", targetsLabel(AC->targetID));
        setInput("InputFieldSetLiteralText", AC->stringLiteral);
        return;
    case actionType::SEND_MODIFIED_KEY_PRESSED:
    case actionType::SEND_MODIFIED_KEY_RELEASED:
        showPanel("PanelActionSendButtonData");
        // Having no mode yet is not an error: the mode button is shown alone so one can be picked.
        // Any other mode than the keyboard is refused, as these types are drawn from a key and its
        // modifiers.
        if (mode == joyCtrlMode::NULL_) {
            showModeButton("ButtonActionSendButtonMode", mode);
            return;
        }
        if (mode != joyCtrlMode::KEYBOARD)
            throw NotSupportedError("Joystick mode not supported");
        showModeButton("ButtonActionSendButtonMode", mode);
        showButton("ButtonActionSendButtonButtonKey", networkLayer::keyToString(AC->key));
        showButton("ButtonActionSendButtonButtonModifiersKey", modifiersLabel(*AC));
        return;
    case actionType::SEND_TEXT_INPUT:
        showPanel("PanelActionSendButtonData");
        if (mode == joyCtrlMode::NULL_) {
            showModeButton("ButtonActionSendButtonMode", mode);
            return;
        }
        // Text can go out through the keyboard or through Tarvic; the latter also needs a tag, so
        // its button is added below.
        if (mode != joyCtrlMode::KEYBOARD && mode != joyCtrlMode::TARVIC)
            throw NotSupportedError("Joystick mode not supported");
        showModeButton("ButtonActionSendButtonMode", mode);
        if (mode == joyCtrlMode::TARVIC)
            showButton("ButtonActionSendButtonEMTag", "EMTag: " + AC->EMTag1);
        setInput("ButtonActionSendButtonInputFieldSendLiteralText", AC->inputText);
        if (engine::SceneObject* p = ensure("ButtonActionSendButtonToggleSendLiteralTextAppendEOL")) {
            p->setActive(true);
            // The toggle's listener is attached to onValueChanged, so a plain set would call
            // buttonSelectInputTextEOL() in the middle of drawing.
            if (auto* t = p->getComponent<engine::ui::Toggle>())
                t->setIsOnWithoutNotify(AC->inputTextEOL);
        }
        return;
    }
    // Every case above returns, so only a type that has no case arrives here.
    throw NotSupportedError("Action type not supported.");
}

// Works in two steps: the control type picks a layout (how many values, their captions, whether a
// POV is used), then the mode decides which of the layout's parts are shown.
void PanelAction::drawSendValue(engine::SceneObject* panel)
{
    // With no panel or no control type the panel is left bare, without raising an error.
    if (!panel || CT == ctrlType::NULL_)
        return;
    const auto mode = AC->jctrlMode;
    const char* modeButton = "ButtonActionSendValueMode";
    struct layout {
        int values;
        const char* joyPrefix[3];
        const char* tagPrefix[3];
        bool pov;
    };
    // Zeroed at the start, and the shorter lists below leave their remaining captions null. The
    // loops stop at l.values, so those nulls are not read.
    layout l {};
    switch (CT) {
    case ctrlType::SLIDER_1D:
        l = { 1, { "Joystick: " }, { "EMTag: " }, false };
        break;
    case ctrlType::SLIDER_2D:
        l = { 2, { "Joystick X: ", "Joystick Y: " }, { "EMTagX: ", "EMTagY: " }, false };
        break;
    // A POV control has one joystick and shows the POV number where the others show an axis.
    case ctrlType::POV:
        l = { 1, { "Joystick: " }, { "EMTag: " }, true };
        break;
    case ctrlType::MULTI_AXIS_SLIDER:
        l = { 3, { "Joystick X: ", "Joystick Y: ", "Joystick Z: " }, { "EMTagX: ", "EMTagY: ", "EMTagZ: " },
            false };
        break;
    case ctrlType::ACCELERO:
        l = { 2, { "Joystick: ", "Joystick: " }, { "EMTag: ", "EMTag: " }, false };
        break;
    case ctrlType::MOUSE_PAD:
        // The joystick caption may be null because the VJOY branch returns for a mouse pad before
        // reading it; joining a null pointer to a string would be undefined behaviour.
        l = { 1, { nullptr }, { "EMTag: " }, false };
        break;
    default:
        throw NotSupportedError("Control type not supported");
    }
    const bool mousePad = CT == ctrlType::MOUSE_PAD;
    // The numbered fields are gathered into arrays so that the loops can index them by slot. The
    // tags are held by pointer, which spares copying the strings.
    const std::int32_t joy[3] { AC->joyid1, AC->joyid2, AC->joyid3 };
    const networkLayer::axis axes[3] { AC->jaxis1, AC->jaxis2, AC->jaxis3 };
    const std::string* tags[3] { &AC->EMTag1, &AC->EMTag2, &AC->EMTag3 };
    switch (mode) {
    case joyCtrlMode::VJOY:
        if (mousePad) {
            showButton(modeButton, "Not supported by virtual joystick");
            return;
        }
        showModeButton(modeButton, mode);
        // For SLIDER_2D this runs twice: joyid1 under "Joystick X: " with jaxis1, then joyid2
        // under "Joystick Y: " with jaxis2. The order on screen comes from the siblings in
        // arrange(), not from these calls.
        for (int i = 0; i < l.values; ++i) {
            const std::string n = std::to_string(i + 1);
            showButton(("ButtonActionSendValueJoyid" + n).c_str(), l.joyPrefix[i] + shell::formatD(joy[i]));
            if (!l.pov)
                showButton(("ButtonActionSendValueAxisid" + n).c_str(), convertAxisToString(axes[i]));
        }
        if (l.pov)
            showButton("ButtonActionSendValuePovid", "POV: " + shell::formatD(AC->povid));
        return;
    case joyCtrlMode::TARVIC:
        showModeButton(modeButton, mode);
        // Tags need no axis or POV part, so every layout uses the same loop, the mouse pad
        // included with its single tag.
        for (int i = 0; i < l.values; ++i)
            showButton(
                ("ButtonActionSendValueEMTag" + std::to_string(i + 1)).c_str(), l.tagPrefix[i] + *tags[i]);
        return;
    case joyCtrlMode::NULL_:
        showModeButton(modeButton, mode);
        return;
    case joyCtrlMode::KEYBOARD:
        showButton(modeButton, "Not supported by keyboard");
        return;
    case joyCtrlMode::MOUSE:
        // The mouse is the one mode that suits only the mouse pad. Other controls get the refusal
        // as the caption and can still change the mode from there.
        showButton(modeButton, mousePad ? "Virtual mouse mode" : "Not supported by mouse");
        return;
    }
    // Reached only by a mode outside the enumerators, as each case returns. A mouse pad then ends
    // with an empty panel instead of an exception.
    if (!mousePad)
        throw NotSupportedError("Joystick mode not supported");
}

} // namespace editors
