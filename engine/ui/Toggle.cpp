// Toggle state, checkmark and group membership.
#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

namespace engine::ui {

// Keeps a toggle's state, checkmark and group in step. Clicks and both setters end in set, which
// consults the group, stores the state, updates the checkmark and then notifies. The toggle is
// registered with its group only while enabled, so onEnable joins and onDisable leaves.
void Toggle::setGroup(ToggleGroup* group)
{
    if (auto* old = group_.get())
        old->unregisterToggle(this);
    group_ = engine::Handle<ToggleGroup>(group);
    if (group && isActiveAndEnabled()) {
        group->registerToggle(this);
        // Joining while on switches the other members off, so the newcomer wins.
        if (isOn_)
            group->notifyToggleOn(this, true);
    }
}

void Toggle::setGraphic(Graphic* graphic)
{
    graphic_ = engine::Handle<Graphic>(graphic);
    showCheckmark();
}

void Toggle::showCheckmark()
{
    if (auto* g = graphic_.get()) {
        glm::vec4 t = g->tint();
        t.a = isOn_ ? 1.0f : 0.0f;
        g->crossFadeTint(t, 0);
    }
}

void Toggle::set(bool value, bool notify)
{
    if (value == isOn_)
        return;
    ToggleGroup* group = group_.get();
    if (group && isActiveAndEnabled()) {
        if (!value && !group->allowSwitchOff()) {
            bool otherOn = false;
            for (Toggle* t : group->activeToggles())
                otherOn = otherOn || t != this;
            if (!otherOn)
                return; // the group keeps its last toggle on
        }
        // Runs before isOn_ changes, so listeners of the members going off still see this toggle
        // as off.
        if (value)
            group->notifyToggleOn(this, notify);
    }
    isOn_ = value;
    showCheckmark();
    if (notify) {
        onValueChanged.invoke(isOn_);
        // A listener may have changed this toggle's group, so the handle is read again before the
        // pointer is used.
        if (group && group_.get() == group)
            group->onToggleChanged.invoke(this);
    }
}

void Toggle::onPointerClick(engine::PointerEvent& event)
{
    if (event.button != engine::PointerButton::Left || !isInteractable())
        return;
    setIsOn(!isOn_);
}

void Toggle::onEnable()
{
    Selectable::onEnable();
    if (auto* g = group_.get())
        g->registerToggle(this);
    showCheckmark();
}

void Toggle::onDisable()
{
    Selectable::onDisable();
    if (auto* g = group_.get())
        g->unregisterToggle(this);
}

void Toggle::onDestroy()
{
    if (auto* g = group_.get())
        g->unregisterToggle(this);
}

} // namespace engine::ui
