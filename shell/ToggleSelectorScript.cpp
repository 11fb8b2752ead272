// List row loading and reporting.
#include "shell/ToggleSelectorScript.h"

#include "engine/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace shell {

// Looks for the part on each call and replaces the handle when it is found. Without a part of that
// name, a handle set earlier is still used, and with neither the text is dropped silently.
void ToggleSelectorScript::setLabel(const std::string& value, glm::vec4 color)
{
    if (auto* o = object()->findPart("Label"))
        Label = engine::Handle<engine::ui::Text>(o->getComponent<engine::ui::Text>());
    if (auto* t = Label.get()) {
        t->setText(value);
        t->setColor(color);
    }
}

void ToggleSelectorScript::bindHandler()
{
    auto* t = toggle.get();
    if (!t || bound_)
        return;
    // One listener is enough for the row's life: it calls onValueChanged(), which reads the
    // callback fields at that moment. Loading the row again therefore swaps the callback without
    // reporting each change twice.
    bound_ = true;
    // The listener holds a handle instead of the bare pointer, so a toggle that outlives this row
    // calls nothing.
    engine::Handle<ToggleSelectorScript> self(this);
    t->onValueChanged.addListener([self](bool v) {
        if (auto* row = self.get())
            row->onValueChanged(v);
    });
}

void ToggleSelectorScript::LoadToggle(std::string textArg, glm::vec4 textColor,
    TextCallback onValueChangedCallBackArg, engine::ui::ToggleGroup* group)
{
    text = std::move(textArg);
    setLabel(text, textColor);
    onValueChangedCallBack = std::move(onValueChangedCallBackArg);
    toggle = engine::Handle<engine::ui::Toggle>(getComponent<engine::ui::Toggle>());
    if (auto* t = toggle.get())
        t->setGroup(group);
    // A row loaded without a callback gets no listener, and a later load that brings one can still
    // bind it.
    if (onValueChangedCallBack)
        bindHandler();
}

void ToggleSelectorScript::LoadToggle(std::shared_ptr<selectorDataTypes::selectorDataBlock> dataArg,
    glm::vec4 textColor, EntryCallback onValueChangedCallBackArg, engine::ui::ToggleGroup* group)
{
    data = std::move(dataArg);
    text = data ? data->display : std::string();
    toggle = engine::Handle<engine::ui::Toggle>(getComponent<engine::ui::Toggle>());
    if (auto* t = toggle.get())
        t->setGroup(group);
    setLabel(text, textColor);
    onValueChangedCallBack2 = std::move(onValueChangedCallBackArg);
    if (onValueChangedCallBack2)
        bindHandler();
    // This comes last, so that the group, the label and the listener are in place when the toggle
    // changes.
    if (data && data->selected)
        if (auto* t = toggle.get())
            t->setIsOn(true);
}

// The two callbacks are independent: a row that was loaded through both overloads reports to both.
void ToggleSelectorScript::onValueChanged(bool value)
{
    if (onValueChangedCallBack)
        onValueChangedCallBack(value, text);
    if (onValueChangedCallBack2)
        onValueChangedCallBack2(value, data);
}

// Before LoadToggle() the handle is empty, so the component is looked up on the object. A row
// without a toggle counts as off.
bool ToggleSelectorScript::isOn() const
{
    auto* t = toggle ? toggle.get() : getComponent<engine::ui::Toggle>();
    return t && t->isOn();
}

void ToggleSelectorScript::setIsOn(bool value)
{
    auto* t = toggle ? toggle.get() : getComponent<engine::ui::Toggle>();
    if (t)
        t->setIsOn(value);
}

engine::ui::ToggleGroup* ToggleSelectorScript::toggleGroup() const
{
    auto* t = toggle ? toggle.get() : getComponent<engine::ui::Toggle>();
    return t ? t->group() : nullptr;
}

void ToggleSelectorScript::setToggleGroup(engine::ui::ToggleGroup* group)
{
    auto* t = toggle ? toggle.get() : getComponent<engine::ui::Toggle>();
    if (t)
        t->setGroup(group);
}

} // namespace shell
