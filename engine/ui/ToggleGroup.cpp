// Toggle group membership and exclusivity.
#include "engine/ui/ToggleGroup.h"

#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine::ui {

bool ToggleGroup::anyTogglesOn() const { return !activeToggles().empty(); }

std::vector<Toggle*> ToggleGroup::activeToggles() const
{
    std::vector<Toggle*> out;
    for (auto& h : toggles_)
        if (Toggle* t = h.get(); t && t->isOn())
            out.push_back(t);
    return out;
}

void ToggleGroup::setAllTogglesOff(bool notify)
{
    const bool previous = allowSwitchOff_;
    allowSwitchOff_ = true;
    for (auto& h : std::vector(toggles_))
        if (Toggle* t = h.get())
            t->set(false, notify);
    allowSwitchOff_ = previous;
}

void ToggleGroup::registerToggle(Toggle* toggle)
{
    std::erase_if(toggles_, [](const engine::Handle<Toggle>& h) { return !h; });
    for (auto& h : toggles_)
        if (h.get() == toggle)
            return;
    toggles_.emplace_back(toggle);
}

void ToggleGroup::unregisterToggle(Toggle* toggle)
{
    std::erase_if(toggles_, [&](const engine::Handle<Toggle>& h) { return !h || h.get() == toggle; });
}

void ToggleGroup::notifyToggleOn(Toggle* on, bool notify)
{
    // Copy first: a listener may change the membership.
    for (auto& h : std::vector(toggles_)) {
        Toggle* t = h.get();
        if (!t || t == on || !t->isOn())
            continue;
        t->isOn_ = false;
        t->showCheckmark();
        if (notify) {
            t->onValueChanged.invoke(false);
        }
    }
}

void ToggleGroup::ensureValidState()
{
    if (allowSwitchOff_ || anyTogglesOn())
        return;
    for (auto& h : toggles_)
        if (Toggle* t = h.get()) {
            t->setIsOn(true);
            return;
        }
}

} // namespace engine::ui
