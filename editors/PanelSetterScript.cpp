// The setter row: finding its parts, showing its setter, and the pickers of its fields.
#include "editors/PanelSetterScript.h"

#include "actions/model/NotSupportedError.h"
#include "connection/keyNames.h"
#include "editors/SelectorPickers.h"
#include "editors/SettersWindowScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "shell/InputParsing.h"
#include "shell/MessageBoxScript.h"

#include <algorithm>
#include <utility>

namespace editors {

using networkLayer::axis;
using networkLayer::Keys;
using networkLayer::setter;
using networkLayer::setterType;
using Mode = shell::SelectorScript::selectionMode;

namespace {

// Shows one setter as a row of buttons, toggles and a text field, and writes the user's choices
// back into it. loadPanelSetter finds the parts, binds the handlers and fills the row through
// resetControl, so it has to run before the rest. A click opens a picker whose answer arrives
// later through editSetter, which looks the setter up anew, changes it and shows it again. The
// toggles write straight to the setter and stay silent while `loading` is set. Tables of names
// turn types and axes into text and picker entries back into values.
struct TypeName {
    setterType type;
    const char* name;
};

// In value order; the picker's order is its own.
constexpr TypeName typeNames[] = { { setterType::NEVER, "NEVER" },
    { setterType::SET_VALUE_BUTTON, "VIRTUAL MODE BUTTON" },
    { setterType::SET_VALUE_AXIS, "VIRTUAL MODE AXIS" }, { setterType::SET_VALUE_POV, "VIRTUAL MODE POV" },
    { setterType::TARVIC_SET_VALUE_BUTTON, "TARVIC MODE BUTTON" },
    { setterType::TARVIC_SET_VALUE_AXIS, "TARVIC MODE AXIS" },
    { setterType::TARVIC_SET_VALUE_POV, "TARVIC MODE POV" }, { setterType::KEYBOARD_KEY, "VIRTUAL KEY" },
    { setterType::KEYBOARD_TEXT, "VIRTUAL TEXT INPUT" },
    { setterType::KEYBOARD_MODIFIED_KEY, "VIRTUAL MODIFIED KEY" } };

// Indexed by the axis value itself, so the order is binding: value 4 gives "Axis: RX". The range
// checks in convertAxisToString and axisLabel count on exactly these nine entries, 0 to 8.
constexpr const char* axisNames[] = { "Axis: NONE", "Axis: X", "Axis: Y", "Axis: Z", "Axis: RX", "Axis: RY",
    "Axis: RZ", "Axis: Slider", "Axis: Dial" };

// The axis picker's entries, for the values 1 to 8.
const std::vector<std::string> axisEntries = { "X", "Y", "Z", "RX", "RY", "RZ", "Slider", "Dial" };

// Backs the numeric pickers: "3" is stored as 3, while text that parseInt32 refuses replaces the
// old value with 0.
int32_t parsedOrZero(const std::string& text)
{
    return shell::parseInt32(text).value_or(0);
}

// The caption is looked for on the first child only. A missing button, one without children or a
// child without Text is passed over, so a refresh goes on when a part is absent.
void setButtonText(engine::SceneObject* button, const std::string& text)
{
    if (!button || button->childCount() == 0)
        return;
    if (auto* t = button->child(0)->getComponent<engine::ui::Text>())
        t->setText(text);
}

// Null passes through, so callers can hand in a part that was not found and test just the result.
engine::ui::Toggle* toggleOf(engine::SceneObject* o)
{
    return o ? o->getComponent<engine::ui::Toggle>() : nullptr;
}

std::string number(int32_t value)
{
    return shell::formatD(value);
}

} // namespace

// INVENTORY_BLOCKS is not in the table and throws here too; setterTypeLabel has a text for every
// value and is what the row itself shows.
std::string PanelSetterScript::getSetterTypeString(setterType ST)
{
    for (const TypeName& t : typeNames)
        if (t.type == ST)
            return t.name;
    throw networkLayer::NotSupportedError("Setter Type not supported");
}

// The match is exact, case and spaces included. It turns the type picker's answer back into a
// value.
setterType PanelSetterScript::getSetterTypeFromString(std::string_view str)
{
    for (const TypeName& t : typeNames)
        if (str == t.name)
            return t.type;
    return setterType::NEVER;
}

// Each name must be spelled as in typeNames: the picker hands the chosen text to
// getSetterTypeFromString, where a name that differs by one letter comes out as NEVER. A new type
// needs an entry in both lists.
std::vector<std::string> PanelSetterScript::getAllSetterTypeString()
{
    return { "NEVER", "VIRTUAL MODE AXIS", "VIRTUAL MODE BUTTON", "VIRTUAL MODE POV", "TARVIC MODE AXIS",
        "TARVIC MODE BUTTON", "TARVIC MODE POV", "VIRTUAL KEY", "VIRTUAL MODIFIED KEY",
        "VIRTUAL TEXT INPUT" };
}

std::string PanelSetterScript::convertAxisToString(axis jaxis)
{
    const auto v = static_cast<int32_t>(jaxis);
    // Checked before the value serves as an index: 9 or -1 would read outside axisNames.
    if (v < 0 || v > 8)
        throw networkLayer::NotSupportedError("Axis not supported.");
    return axisNames[v];
}

std::string PanelSetterScript::setterTypeLabel(setterType ST)
{
    // Tested ahead of the table, which has no entry for it; without this line the row would show a
    // bare number.
    if (ST == setterType::INVENTORY_BLOCKS)
        return "INVENTORY BLOCKS";
    for (const TypeName& t : typeNames)
        if (t.type == ST)
            return t.name;
    return number(static_cast<int32_t>(ST));
}

std::string PanelSetterScript::axisLabel(axis jaxis)
{
    const auto v = static_cast<int32_t>(jaxis);
    // A value of 12 gives "Axis: 12". Throwing here instead would break off resetControl halfway
    // and leave `loading` set, which mutes the toggles.
    return v >= 0 && v <= 8 ? std::string(axisNames[v]) : "Axis: " + number(v);
}

std::string PanelSetterScript::modifiersLabel(const setter& s)
{
    // modifier1 decides alone; the other three are not looked at when it is None. This fits
    // buttonSelectModifierKey, which fills the slots from the first one on.
    if (s.modifier1 == Keys::None)
        return "No Modifiers";
    std::string out = networkLayer::keyToString(s.modifier1);
    // Empty slots are skipped: with only modifier1 and modifier3 set, the text is two names joined
    // by one " + ".
    for (Keys m : { s.modifier2, s.modifier3, s.modifier4 })
        if (m != Keys::None)
            out += " + " + networkLayer::keyToString(m);
    return out;
}

std::string PanelSetterScript::buttonLabel(const engine::SceneObject* button)
{
    if (!button || button->childCount() == 0)
        return {};
    auto* t = button->child(0)->getComponent<engine::ui::Text>();
    return t ? t->text() : std::string();
}

// The enum value is the index, which holds because loadPanelSetter fills the array in the order of
// setterPartNames. Null when the part was not found.
engine::SceneObject* PanelSetterScript::fieldPart(SetterPart part) const
{
    return fieldParts[static_cast<std::size_t>(part)].get();
}

// An unset lookup and a lookup that yields null both come back as null, so callers need one test.
// Use the pointer within the running call only and do not capture it in a callback.
setter* PanelSetterScript::current() const
{
    return curSetter ? curSetter() : nullptr;
}

void PanelSetterScript::loadPanelSetter(
    SetterLookup curSetterArg, RemoveCallback removeSetterCallbackArg, networkLayer::ctrlType CTArg)
{
    curSetter = std::move(curSetterArg);
    removeSetterCallback = std::move(removeSetterCallbackArg);
    CT = CTArg;
    engine::SceneObject& root = *object();
    // The parts are looked up before the tables below are built, since those read the handles to
    // know what to bind.
    ButtonSetterType = engine::Handle<engine::SceneObject>(root.findPart("ButtonSetterType"));
    ButtonRemove = engine::Handle<engine::SceneObject>(root.findPart("ButtonRemove"));
    ToggleSetterEnabled = engine::Handle<engine::SceneObject>(root.findPart("ToggleSetterEnabled"));
    for (std::size_t i = 0; i < setterPartCount; ++i)
        fieldParts[i] = engine::Handle<engine::SceneObject>(root.findPart(setterPartNames[i]));

    // The listeners hold a handle instead of `this`, so one that fires after the row is gone finds
    // null and does nothing.
    engine::Handle<PanelSetterScript> self(this);
    using P = SetterPart;
    using Self = PanelSetterScript;
    // JButton1 and JButton2 share a handler because both edit the one jbutton field. The numbered
    // parts go through small wrappers, as a member pointer in this table cannot carry the number.
    const std::pair<engine::SceneObject*, void (Self::*)()> clicks[] = {
        { ButtonSetterType.get(), &Self::ButtonSetterTypeClick },
        { ButtonRemove.get(), &Self::removeSetterClick },
        { fieldPart(P::EMTag1), &Self::buttonSelectEMTag1 },
        { fieldPart(P::EMTag2), &Self::buttonSelectEMTag2 },
        { fieldPart(P::EMTag3), &Self::buttonSelectEMTag3 },
        { fieldPart(P::Joyid1), &Self::buttonSelectJoy1 },
        { fieldPart(P::Joyid2), &Self::buttonSelectJoy2 },
        { fieldPart(P::Joyid3), &Self::buttonSelectJoy3 },
        { fieldPart(P::JButton1), &Self::buttonSelectJButton },
        { fieldPart(P::JButton2), &Self::buttonSelectJButton },
        { fieldPart(P::Jaxis1), &Self::buttonSelectAxis1 },
        { fieldPart(P::Jaxis2), &Self::buttonSelectAxis2 },
        { fieldPart(P::Jaxis3), &Self::buttonSelectAxis3 },
        { fieldPart(P::Povid), &Self::buttonSelectPovid },
        { fieldPart(P::Key1), &Self::buttonSelectKey },
        { fieldPart(P::ModifierKey1), &Self::buttonSelectModifierKey },
    };
    for (const auto& [part, handler] : clicks)
        shell::bindButton(part, self, handler);
    const std::pair<engine::SceneObject*, void (Self::*)(bool)> toggles[] = {
        { fieldPart(P::UseOriginal1), &Self::useOriginalValueChange1 },
        { fieldPart(P::UseOriginal2), &Self::useOriginalValueChange2 },
        { fieldPart(P::UseOriginal3), &Self::useOriginalValueChange3 },
        { ToggleSetterEnabled.get(), &Self::setterEnableChanged },
    };
    // A part that is absent or has no Toggle is skipped. The listener copies `handler`, because
    // the table ends with this method.
    for (const auto& [part, handler] : toggles)
        if (auto* t = toggleOf(part))
            t->onValueChanged.addListener([self, handler](bool value) {
                if (auto* row = self.get())
                    (row->*handler)(value);
            });
    if (engine::SceneObject* field = fieldPart(SetterPart::InputText1))
        if (auto* f = field->getComponent<engine::ui::InputField>())
            f->onEndEdit.addListener([self](const std::string& text) {
                if (auto* row = self.get())
                    row->InputFieldInputTextKey(text);
            });
    // Comes last, as it needs the lookup, the control type and the parts. Nothing here removes the
    // listeners of an earlier call, so a row is meant to be loaded once.
    resetControl();
}

void PanelSetterScript::resetControl()
{
    const setter* s = current();
    if (!s)
        return;
    // Setting a toggle can raise onValueChanged, and the handlers are already bound. The flag
    // makes them return early, so filling the row does not write to the setter.
    loading = true;
    if (auto* t = toggleOf(ToggleSetterEnabled.get()))
        t->setIsOn(s->enableSetter);
    setButtonText(ButtonSetterType.get(), setterTypeLabel(s->type));
    if (auto shown = setterFieldsShown(s->type, CT)) {
        // Each part found is switched on or off, so the fields of the previous type disappear. The
        // index doubles as the SetterPart value.
        for (std::size_t i = 0; i < setterPartCount; ++i)
            if (engine::SceneObject* part = fieldParts[i].get())
                part->setActive(
                    std::find(shown->begin(), shown->end(), static_cast<SetterPart>(i)) != shown->end());
    }
    // Every visible part shows the setter, also on a pair whose visibility was kept: a
    // part left visible must not show a value the setter no longer holds.
    for (std::size_t i = 0; i < setterPartCount; ++i) {
        // activeSelf is read after the loop above, so a part that was just shown gets its text in
        // the same pass. Hidden parts keep their old text until they are shown again.
        engine::SceneObject* part = fieldParts[i].get();
        if (part && part->activeSelf())
            writeLabel(static_cast<SetterPart>(i), *s);
    }
    loading = false;
}

// Expects a part that exists, which resetControl has checked; the input field case uses the object
// without a test of its own.
void PanelSetterScript::writeLabel(SetterPart part, const setter& s)
{
    engine::SceneObject* o = fieldPart(part);
    switch (part) {
    case SetterPart::EMTag1:
        setButtonText(o, "EMTag: " + s.EMTag1);
        break;
    case SetterPart::EMTag2:
        setButtonText(o, "EMTag: " + s.EMTag2);
        break;
    case SetterPart::EMTag3:
        setButtonText(o, "EMTag: " + s.EMTag3);
        break;
    case SetterPart::Joyid1:
        setButtonText(o, "Joystick: " + number(s.joyid1));
        break;
    case SetterPart::Joyid2:
        setButtonText(o, "Joystick: " + number(s.joyid2));
        break;
    case SetterPart::Joyid3:
        setButtonText(o, "Joystick: " + number(s.joyid3));
        break;
    case SetterPart::JButton1:
        setButtonText(o, "Button: " + number(s.jbutton));
        break;
    case SetterPart::JButton2:
        // The hat setter also follows this button of joystick 2: its high-speed flag.
        setButtonText(o, "POV: " + number(s.jbutton));
        break;
    case SetterPart::Jaxis1:
        setButtonText(o, axisLabel(s.jaxis1));
        break;
    case SetterPart::Jaxis2:
        setButtonText(o, axisLabel(s.jaxis2));
        break;
    case SetterPart::Jaxis3:
        setButtonText(o, axisLabel(s.jaxis3));
        break;
    case SetterPart::Povid:
        setButtonText(o, "POV: " + number(s.povid));
        break;
    case SetterPart::Key1:
        setButtonText(o, networkLayer::keyToString(s.key));
        break;
    case SetterPart::ModifierKey1:
        setButtonText(o, modifiersLabel(s));
        break;
    case SetterPart::InputText1:
        // Set without notifying, so the text put in here is not taken for an edit. The toggles
        // below use setIsOn and depend on `loading` for the same effect.
        if (auto* f = o->getComponent<engine::ui::InputField>())
            f->setTextWithoutNotify(s.inputText);
        break;
    case SetterPart::UseOriginal1:
    case SetterPart::UseOriginal2:
    case SetterPart::UseOriginal3: {
        // UseOriginal2 minus UseOriginal1 is 1 and picks the second flag, so the three enumerators
        // must stay adjacent and in this order.
        const bool flags[] = { s.useOriginalValue1, s.useOriginalValue2, s.useOriginalValue3 };
        if (auto* t = toggleOf(o))
            t->setIsOn(flags[static_cast<int>(part) - static_cast<int>(SetterPart::UseOriginal1)]);
        break;
    }
    }
}

// The change runs before this method returns, so callers may capture locals by reference. The
// whole row is refreshed afterwards, because a new type can alter which fields are visible.
void PanelSetterScript::editSetter(const std::function<void(setter&)>& change)
{
    setter* s = current();
    if (!s)
        return;
    change(*s);
    resetControl();
}

namespace {

// A picker callback that reaches the row only while it lives and hands it the first chosen
// entry; the row's lookup then refuses an answer that outlived the rows' build.
shell::SelectorScript::Callback toRow(
    engine::Handle<PanelSetterScript> self, std::function<void(setter&, const std::string&)> apply)
{
    return [self, apply = std::move(apply)](std::vector<std::string> chosen) {
        auto* row = self.get();
        // An empty answer leaves the setter as it was, unlike in the modifier picker, where it
        // would clear the slots.
        if (!row || chosen.empty())
            return;
        const std::string first = chosen.front();
        row->editSetter([&](setter& s) { apply(s, first); });
    };
}

// Points into the setter, so the result is for immediate writing only. Numbers other than 1 to 3
// give null, and buttonSelectJoy rejects them before its picker opens, so its callback can
// dereference the result.
int32_t* joyidOf(setter& s, int number)
{
    switch (number) {
    case 1:
        return &s.joyid1;
    case 2:
        return &s.joyid2;
    case 3:
        return &s.joyid3;
    }
    return nullptr;
}

// Follows the rule of joyidOf: buttonSelectAxis lets only 1 to 3 through before the pointer is
// used.
axis* jaxisOf(setter& s, int number)
{
    switch (number) {
    case 1:
        return &s.jaxis1;
    case 2:
        return &s.jaxis2;
    case 3:
        return &s.jaxis3;
    }
    return nullptr;
}

} // namespace

// Takes an opener's result as it comes, null included. When the row lies in no setter editor, the
// picker is simply not tracked.
void PanelSetterScript::own(engine::Component* window)
{
    if (!window || !object())
        return;
    // The window goes with the setter editor the row lies in, whichever way that closes.
    if (auto* editor = object()->getComponentInParent<SettersWindowScript>(true))
        editor->trackWindow(window->object());
}

// The answer is matched by name, not position, since the picker's order differs from the enum's.
// Only the type changes; the values of fields that now disappear stay in the setter.
void PanelSetterScript::ButtonSetterTypeClick()
{
    own(openPicker(scene(), "Select action", getAllSetterTypeString(), {},
        toRow(engine::Handle<PanelSetterScript>(this),
            [](setter& s, const std::string& name) { s.type = getSetterTypeFromString(name); }),
        Mode::SINGLE));
}

// This picker answers with one string instead of a list, so toRow does not fit and the handle is
// tested here. An empty tag is stored as it is.
void PanelSetterScript::buttonSelectEMTag(int number)
{
    if (number < 1 || number > 3)
        return;
    engine::Handle<PanelSetterScript> self(this);
    own(openEMTagPicker(scene(), [self, number](const std::string& tag) {
        if (auto* row = self.get())
            row->editSetter([&](setter& s) {
                (number == 1 ? s.EMTag1 : number == 2 ? s.EMTag2 : s.EMTag3) = tag;
            });
    }));
}

void PanelSetterScript::buttonSelectJoy(int number)
{
    if (number < 1 || number > 3)
        return;
    own(openPicker(scene(), "Select joystick", numberEntries(4), {},
        toRow(engine::Handle<PanelSetterScript>(this),
            [number](setter& s, const std::string& entry) { *joyidOf(s, number) = parsedOrZero(entry); }),
        Mode::SINGLE));
}

void PanelSetterScript::buttonSelectJButton()
{
    own(openPicker(scene(), "Select button", numberEntries(128), {},
        toRow(engine::Handle<PanelSetterScript>(this),
            [](setter& s, const std::string& entry) { s.jbutton = parsedOrZero(entry); }),
        Mode::SINGLE));
}

// The setter is read here just to preselect its present key. The answer goes to `target`, looked
// up anew, because `s` may be gone by the time the user chooses.
void PanelSetterScript::buttonSelectKey()
{
    const setter* s = current();
    if (!s)
        return;
    own(shell::showKeySelector(scene(), networkLayer::getKeysNames(), networkLayer::keyToString(s->key),
        toRow(engine::Handle<PanelSetterScript>(this),
            [](setter& target, const std::string& name) { target.key = networkLayer::stringToKey(name); })));
}

void PanelSetterScript::buttonSelectModifierKey()
{
    const setter* s = current();
    if (!s)
        return;
    // Holds the keys now set, in slot order and without the empty slots, for the picker to start
    // from.
    std::vector<std::string> on;
    for (Keys m : { s->modifier1, s->modifier2, s->modifier3, s->modifier4 })
        if (m != Keys::None)
            on.push_back(networkLayer::keyToString(m));
    engine::Handle<PanelSetterScript> self(this);
    own(openPicker(
        scene(), "Select modifier key", networkLayer::getModifierKeysNames(), on,
        [self](std::vector<std::string> chosen) {
            // Written out instead of using toRow, which would pass on only the first of the chosen
            // names.
            if (auto* row = self.get())
                row->editSetter([&](setter& target) {
                    // All four slots are rewritten: two chosen names fill modifier1 and modifier2
                    // and set the others to None, so no key of an earlier, longer choice stays
                    // behind.
                    Keys* slots[]
                        = { &target.modifier1, &target.modifier2, &target.modifier3, &target.modifier4 };
                    // Four slots: names beyond the fourth are dropped.
                    for (std::size_t i = 0; i < 4; ++i)
                        *slots[i] = i < chosen.size() ? networkLayer::stringToKey(chosen[i]) : Keys::None;
                });
        },
        Mode::MULTIPLE));
}

// Runs when editing ends, not at each keystroke, and stores any text, empty included.
void PanelSetterScript::InputFieldInputTextKey(const std::string& text)
{
    editSetter([&](setter& s) { s.inputText = text; });
}

void PanelSetterScript::buttonSelectAxis(int number)
{
    if (number < 1 || number > 3)
        return;
    own(openPicker(scene(), "Select axis", axisEntries, {},
        toRow(engine::Handle<PanelSetterScript>(this),
            [number](setter& s, const std::string& entry) {
                // The entries stand for values from 1 on, hence the added 1: "RX" is at index 3
                // and becomes 4, which axisNames shows as "Axis: RX". An unknown entry becomes
                // NULL_.
                auto it = std::find(axisEntries.begin(), axisEntries.end(), entry);
                *jaxisOf(s, number) = it == axisEntries.end()
                    ? axis::NULL_
                    : static_cast<axis>(1 + (it - axisEntries.begin()));
            }),
        Mode::SINGLE));
}

// Stores the number in the entry's text, not the entry's position in the list.
void PanelSetterScript::buttonSelectPovid()
{
    own(openPicker(scene(), "Select POV", numberEntries(4), {},
        toRow(engine::Handle<PanelSetterScript>(this),
            [](setter& s, const std::string& entry) { s.povid = parsedOrZero(entry); }),
        Mode::SINGLE));
}

void PanelSetterScript::useOriginalValueChange(int number, bool value)
{
    // Values that resetControl puts into the toggles are ignored. A user's click is written
    // without a refresh, as the toggle already shows it and no label depends on it.
    if (loading || number < 1 || number > 3)
        return;
    if (setter* s = current())
        (number == 1          ? s->useOriginalValue1
                : number == 2 ? s->useOriginalValue2
                              : s->useOriginalValue3)
            = value;
}

void PanelSetterScript::removeSetterClick()
{
    const setter* s = current();
    if (!s || !removeSetterCallback)
        return;
    // A copy: the removal frees the setter it compares with.
    const setter copy = *s;
    // Copied too, so the function being run is not the row's own member, which the removal could
    // affect.
    RemoveCallback callback = removeSetterCallback;
    callback(copy);
}

void PanelSetterScript::setterEnableChanged(bool value)
{
    // Without this test a refresh would write the value it has just read. No refresh follows a
    // click, since the visible fields depend on the setter type and control type alone.
    if (loading)
        return;
    if (setter* s = current())
        s->enableSetter = value;
}

} // namespace editors
