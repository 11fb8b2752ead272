// The curve row: loading a curve's values, the percentage and power-factor edits, the buttons.
#include "editors/valueModifier.h"

#include "actions/model/cubicValueModifier.h"
#include "actions/model/deadZoneValueModifier.h"
#include "actions/model/invertAxisZoneValueModifier.h"
#include "actions/model/linearValueModifier.h"
#include "documents/base/ValueForms.h"
#include "engine/Rounding.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "shell/DeviceCulture.h"
#include "shell/InputParsing.h"
#include "shell/MessageBoxScript.h"

#include <algorithm>
#include <optional>

namespace editors {

using networkLayer::IValueModifier;

namespace {

using Handle = engine::Handle<engine::SceneObject>;

// Gives null both when the object behind the handle is gone and when it carries no InputField, so
// callers need a single check.
engine::ui::InputField* fieldOf(const Handle& h)
{
    engine::SceneObject* o = h.get();
    return o ? o->getComponent<engine::ui::InputField>() : nullptr;
}

// Sets the text without raising the field's own events, so a value written by code does not come
// back as an edit. A missing field is skipped, which lets the row work with parts of its prefab
// absent.
void writeField(const Handle& h, std::string text)
{
    if (auto* f = fieldOf(h))
        f->setTextWithoutNotify(std::move(text));
}

// The percentage a value shows after an edit: the nearest whole number.
std::string percentText(float value)
{
    // Rounding absorbs the float error of mirrored values: 1 - 0.7f is slightly more than 0.3, yet
    // shows as 30.
    return shell::formatD(engine::roundHalfEvenToInt(value * 100.0f));
}

void show(const Handle& h, bool shown)
{
    if (engine::SceneObject* o = h.get())
        o->setActive(shown);
}

} // namespace

// Gives the curve to edit, or null when there is none or `inChain` denies it. The pointer is only
// handed to `inChain` here, not dereferenced, because the curve may already be freed. The edit
// handlers call this before they touch the curve.
IValueModifier* valueModifier::live() const
{
    if (!IVM || (inChain && !inChain(IVM)))
        return nullptr;
    return IVM;
}

// A missing toggle counts as unlocked, so each value of the pair is then edited alone.
bool valueModifier::locked(const Handle& toggle) const
{
    engine::SceneObject* o = toggle.get();
    auto* t = o ? o->getComponent<engine::ui::Toggle>() : nullptr;
    return t && t->isOn();
}

// Binds the row to one curve: keeps the callbacks, finds the parts by name, fills the fields,
// attaches the handlers, then shows the panels that suit the curve's type. The four curve
// callbacks share one type and remove comes before add, so the compiler does not catch swapped
// arguments.
void valueModifier::LoadPanel(IValueModifier* IVMArg, Callback resetGraphCallbackArg,
    ModifierCallback removeCallbackArg, ModifierCallback addCallbackArg, ModifierCallback moveUpCallbackArg,
    ModifierCallback moveDownCallbackArg, Presence inChainArg)
{
    IVM = IVMArg;
    resetGraphCallback = std::move(resetGraphCallbackArg);
    removeCallback = std::move(removeCallbackArg);
    addCallback = std::move(addCallbackArg);
    moveUpCallback = std::move(moveUpCallbackArg);
    moveDownCallback = std::move(moveDownCallbackArg);
    inChain = std::move(inChainArg);
    // Both edit paths return at once while this is set, so nothing done during the load can write
    // back into the curve.
    loading = true;

    engine::SceneObject& root = *object();
    auto find = [&](const char* name) { return Handle(root.findPart(name)); };
    PanelActiveZoneValues = find("PanelActiveZoneValues");
    InputFieldActiveLow = find("InputFieldActiveLow");
    InputFieldActiveHigh = find("InputFieldActiveHigh");
    ToggleLockActiveZone = find("ToggleLockActiveZone");
    PanelRangeZone = find("PanelRangeZone");
    InputFieldRangeLow = find("InputFieldRangeLow");
    InputFieldRangeHigh = find("InputFieldRangeHigh");
    ToggleLockRangeZone = find("ToggleLockRangeZone");
    PanelDeadLevel = find("PanelDeadLevel");
    InputFieldDeadLevel = find("InputFieldDeadLevel");
    PanelOffsetZone = find("PanelOffsetZone");
    InputFieldXOffset = find("InputFieldXOffset");
    InputFieldYOffset = find("InputFieldYOffset");
    ToggleLockOffsetZone = find("ToggleLockOffsetZone");
    PanelPowerFactorZone = find("PanelPowerFactorZone");
    InputFieldPowerFactorLow = find("InputFieldPowerFactorLow");
    InputFieldPowerFactorHigh = find("InputFieldPowerFactorHigh");
    ToggleLockPowerFactor = find("ToggleLockPowerFactor");
    TextModifierType = find("TextModifierType");

    // The listeners hold a handle instead of `this`: once the row is destroyed the handle gives
    // null and a late event does nothing.
    engine::Handle<valueModifier> self(this);
    using Handler = void (valueModifier::*)(const std::string&);
    // Attaches one member function to a field's end of editing. The handler is copied into the
    // listener because the parameter is gone by the time the event fires.
    auto bind = [&](const Handle& h, Handler handler) {
        if (auto* f = fieldOf(h))
            f->onEndEdit.addListener([self, handler](const std::string& text) {
                if (auto* row = self.get())
                    (row->*handler)(text);
            });
    };
    // The curve stores fractions and the fields show percentages, so 0.25 is written as 25. The
    // power factors are plain numbers and are not scaled.
    if (IVM) {
        writeField(InputFieldActiveLow, documents::formatFloat(IVM->activeMin() * 100.0f));
        writeField(InputFieldActiveHigh, documents::formatFloat(IVM->activeMax() * 100.0f));
        writeField(InputFieldRangeLow, documents::formatFloat(IVM->rangeLow() * 100.0f));
        writeField(InputFieldRangeHigh, documents::formatFloat(IVM->rangeHigh() * 100.0f));
        writeField(InputFieldDeadLevel, documents::formatFloat(IVM->deadValue() * 100.0f));
        writeField(InputFieldXOffset, documents::formatFloat(IVM->xOffset() * 100.0f));
        writeField(InputFieldYOffset, documents::formatFloat(IVM->yOffset() * 100.0f));
        writeField(InputFieldPowerFactorLow, documents::formatFloat(IVM->powerFactorLow()));
        writeField(InputFieldPowerFactorHigh, documents::formatFloat(IVM->powerFactorHigh()));
    }
    bind(InputFieldActiveLow, &valueModifier::ActiveLowChanged);
    bind(InputFieldActiveHigh, &valueModifier::ActiveHighChanged);
    bind(InputFieldRangeLow, &valueModifier::RangeLowChanged);
    bind(InputFieldRangeHigh, &valueModifier::RangeHighChanged);
    bind(InputFieldDeadLevel, &valueModifier::DeadLevelChanged);
    bind(InputFieldXOffset, &valueModifier::XOffsetChanged);
    bind(InputFieldYOffset, &valueModifier::YOffsetChanged);
    bind(InputFieldPowerFactorLow, &valueModifier::PowerFactorLowChanged);
    bind(InputFieldPowerFactorHigh, &valueModifier::PowerFactorHighChanged);
    shell::bindButton(root.findPart("ButtonAdd"), self, &valueModifier::AddClick);
    shell::bindButton(root.findPart("ButtonRemove"), self, &valueModifier::RemoveClick);
    shell::bindButton(root.findPart("ButtonMoveUp"), self, &valueModifier::moveUpClick);
    shell::bindButton(root.findPart("ButtonMoveDown"), self, &valueModifier::moveDownClick);

    // What the row shows for one type of curve: its label, then one flag for each panel in the
    // order in which they are applied below.
    struct Look {
        const char* label;
        bool active, range, dead, offset, power;
    };
    std::optional<Look> look;
    // A dynamic_cast of null gives null, so a row loaded without a curve leaves all four typed
    // pointers null and `look` empty.
    LVM = dynamic_cast<networkLayer::linearValueModifier*>(IVM);
    CVM = dynamic_cast<networkLayer::cubicValueModifier*>(IVM);
    DZVM = dynamic_cast<networkLayer::deadZoneValueModifier*>(IVM);
    IZVM = dynamic_cast<networkLayer::invertAxisZoneValueModifier*>(IVM);
    if (LVM)
        look = Look { "Linear", true, true, false, true, false };
    else if (CVM)
        look = Look { "Curve", true, true, false, true, true };
    else if (DZVM)
        look = Look { "Dead zone", true, false, true, false, false };
    else if (IZVM)
        look = Look { "Invert zone", true, false, false, false, false };
    // With no recognised type the panels and the label stay as they were.
    if (look) {
        show(PanelActiveZoneValues, look->active);
        show(PanelRangeZone, look->range);
        show(PanelDeadLevel, look->dead);
        show(PanelOffsetZone, look->offset);
        show(PanelPowerFactorZone, look->power);
        if (engine::SceneObject* o = TextModifierType.get())
            if (auto* t = o->getComponent<engine::ui::Text>())
                t->setText(look->label);
    }
    loading = false;
}

// Shared path of the seven percentage fields: parse, clamp, store as a fraction, apply the lock,
// then write back what the curve now holds. Texts that do not parse return before anything changes
// and ask for no redraw.
void valueModifier::percentChanged(Percent which, const std::string& text)
{
    if (loading)
        return;
    IValueModifier* m = live();
    if (!m)
        return;
    const auto parsed = shell::parseInt32(text);
    if (!parsed)
        return;
    // Out of range numbers are pulled in, not refused: 150 becomes 100 and -5 becomes 0.
    int n = std::clamp(*parsed, 0, 100);
    loading = true;
    switch (which) {
    case Percent::ActiveLow:
        if (locked(ToggleLockActiveZone)) {
            // Under the lock the active zone is symmetric about the middle, so its low end may not
            // pass 50. Typing 30 gives 30 and 70; typing 80 is cut to 50 and gives 50 and 50.
            n = std::min(n, 50);
            m->setActiveMin(static_cast<float>(n) / 100.0f);
            m->setActiveMax(1.0f - m->activeMin());
            writeField(InputFieldActiveHigh, percentText(m->activeMax()));
        } else {
            m->setActiveMin(static_cast<float>(n) / 100.0f);
        }
        // The edited field is rewritten too, so that it shows the number kept and not the one
        // typed, such as 50 after a locked 80.
        writeField(InputFieldActiveLow, percentText(m->activeMin()));
        break;
    case Percent::ActiveHigh:
        if (locked(ToggleLockActiveZone)) {
            // The mirror case of the low end: the high end may not go under 50. Typing 80 gives 20
            // and 80, while typing 20 is raised to 50 and gives 50 and 50.
            n = std::max(n, 50);
            m->setActiveMax(static_cast<float>(n) / 100.0f);
            m->setActiveMin(1.0f - m->activeMax());
            writeField(InputFieldActiveLow, percentText(m->activeMin()));
        } else {
            m->setActiveMax(static_cast<float>(n) / 100.0f);
        }
        writeField(InputFieldActiveHigh, percentText(m->activeMax()));
        break;
    case Percent::RangeLow:
        m->setRangeLow(static_cast<float>(n) / 100.0f);
        // This lock makes both ends equal instead of mirroring them: typing 40 sets low and high
        // to 40, the same from either field.
        if (locked(ToggleLockRangeZone)) {
            m->setRangeHigh(m->rangeLow());
            writeField(InputFieldRangeHigh, percentText(m->rangeHigh()));
        }
        writeField(InputFieldRangeLow, percentText(m->rangeLow()));
        break;
    case Percent::RangeHigh:
        m->setRangeHigh(static_cast<float>(n) / 100.0f);
        if (locked(ToggleLockRangeZone)) {
            m->setRangeLow(m->rangeHigh());
            writeField(InputFieldRangeLow, percentText(m->rangeLow()));
        }
        writeField(InputFieldRangeHigh, percentText(m->rangeHigh()));
        break;
    // The dead level has no partner, hence no lock to read.
    case Percent::DeadLevel:
        m->setDeadValue(static_cast<float>(n) / 100.0f);
        writeField(InputFieldDeadLevel, percentText(m->deadValue()));
        break;
    case Percent::XOffset:
        m->setXOffset(static_cast<float>(n) / 100.0f);
        // The offsets are tied like the range, one copied to the other, so a locked 10 sets both X
        // and Y to 10.
        if (locked(ToggleLockOffsetZone)) {
            m->setYOffset(m->xOffset());
            writeField(InputFieldYOffset, percentText(m->yOffset()));
        }
        writeField(InputFieldXOffset, percentText(m->xOffset()));
        break;
    case Percent::YOffset:
        m->setYOffset(static_cast<float>(n) / 100.0f);
        if (locked(ToggleLockOffsetZone)) {
            m->setXOffset(m->yOffset());
            writeField(InputFieldXOffset, percentText(m->xOffset()));
        }
        writeField(InputFieldYOffset, percentText(m->yOffset()));
        break;
    }
    // Cleared before the callback, so that an edit made from within the redraw is not swallowed by
    // the guard. The callback comes last so that the graph is drawn with both values of a locked
    // pair.
    loading = false;
    if (resetGraphCallback)
        resetGraphCallback();
}

// Edits one power factor, or both when the lock is on. Unlike the percentages, the number is
// stored as typed, without scaling, after the clamp to 0..10.
void valueModifier::powerFactorChanged(bool low, const std::string& text)
{
    if (loading || text.empty())
        return;
    IValueModifier* m = live();
    if (!m)
        return;
    // The parser is given a point, so "1,5" becomes "1.5" on a device whose separator is a comma.
    // The search resumes after each replaced character.
    std::string t = text;
    const std::string& separator = shell::deviceDecimalSeparator();
    if (separator != ".")
        for (std::size_t at = t.find(separator); at != std::string::npos; at = t.find(separator, at + 1))
            t.replace(at, separator.size(), ".");
    // Remembered before parsing because the number itself cannot carry it: a text such as "2."
    // that parses gets its final point back when the field is rewritten.
    const bool endsWithPoint = !t.empty() && t.back() == '.';
    const auto parsed = shell::parseFloat(t);
    if (!parsed)
        return;
    const float value = std::clamp(*parsed, 0.0f, 10.0f);
    loading = true;
    const std::string shown = documents::formatFloat(value) + (endsWithPoint ? "." : "");
    const bool both = locked(ToggleLockPowerFactor);
    // With the lock on, both branches run whichever field was edited, so 3 typed in either one
    // sets both to 3.
    if (low || both) {
        m->setPowerFactorLow(value);
        writeField(InputFieldPowerFactorLow, shown);
    }
    if (!low || both) {
        m->setPowerFactorHigh(value);
        writeField(InputFieldPowerFactorHigh, shown);
    }
    loading = false;
    if (resetGraphCallback)
        resetGraphCallback();
}

// Each field needs its own handler because the event passes only the text; the handler adds which
// value it belongs to.
void valueModifier::ActiveLowChanged(const std::string& text)
{
    percentChanged(Percent::ActiveLow, text);
}
void valueModifier::ActiveHighChanged(const std::string& text)
{
    percentChanged(Percent::ActiveHigh, text);
}
void valueModifier::RangeLowChanged(const std::string& text)
{
    percentChanged(Percent::RangeLow, text);
}
void valueModifier::RangeHighChanged(const std::string& text)
{
    percentChanged(Percent::RangeHigh, text);
}
void valueModifier::DeadLevelChanged(const std::string& text)
{
    percentChanged(Percent::DeadLevel, text);
}
void valueModifier::XOffsetChanged(const std::string& text)
{
    percentChanged(Percent::XOffset, text);
}
void valueModifier::YOffsetChanged(const std::string& text)
{
    percentChanged(Percent::YOffset, text);
}
// The flag names the edited end: true for low, false for high.
void valueModifier::PowerFactorLowChanged(const std::string& text)
{
    powerFactorChanged(true, text);
}
void valueModifier::PowerFactorHighChanged(const std::string& text)
{
    powerFactorChanged(false, text);
}

// The buttons change nothing themselves; the owner of the chain does it through the callback. An
// empty callback makes the click do nothing, and a row loaded without a curve passes null.
void valueModifier::AddClick()
{
    if (addCallback)
        addCallback(IVM);
}

void valueModifier::RemoveClick()
{
    if (removeCallback)
        removeCallback(IVM);
}

void valueModifier::moveUpClick()
{
    if (moveUpCallback)
        moveUpCallback(IVM);
}

void valueModifier::moveDownClick()
{
    if (moveDownCallback)
        moveDownCallback(IVM);
}

} // namespace editors
