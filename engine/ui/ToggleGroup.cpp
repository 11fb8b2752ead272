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
    // The member knows whether it is listed here, so a list of a thousand rows is not
    // searched for each one that joins.
    if (!toggle || toggle->registeredIn_.get() == this)
        return;
    // Members destroyed without leaving are dropped once the list has doubled, not on every join.
    if (toggles_.size() >= pruneAt_) {
        std::erase_if(toggles_, [](const engine::Handle<Toggle>& h) { return !h; });
        pruneAt_ = std::max<std::size_t>(16, 2 * toggles_.size());
    }
    toggles_.emplace_back(toggle);
    toggle->registeredIn_ = engine::Handle<ToggleGroup>(this);
}

void ToggleGroup::unregisterToggle(Toggle* toggle)
{
    std::erase_if(toggles_, [&](const engine::Handle<Toggle>& h) { return !h || h.get() == toggle; });
    if (toggle && toggle->registeredIn_.get() == this)
        toggle->registeredIn_ = engine::Handle<ToggleGroup>();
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
