// Toggle group membership and exclusivity.
#include "engine/ui/ToggleGroup.h"

#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine::ui {

ToggleGroup::~ToggleGroup()
{
    for (auto& h : toggles_)
        if (Toggle* t = h.get(); t && t->memberOf_ == this)
            t->memberOf_ = nullptr;
}

bool ToggleGroup::isMember(const engine::Handle<Toggle>& entry) const
{
    const Toggle* t = entry.get();
    return t && t->memberOf_ == this;
}

std::vector<engine::Handle<Toggle>> ToggleGroup::members() const
{
    std::vector<engine::Handle<Toggle>> out;
    out.reserve(toggles_.size());
    for (auto& h : toggles_)
        if (isMember(h))
            out.push_back(h);
    return out;
}

void ToggleGroup::dropStale()
{
    std::erase_if(toggles_, [&](const engine::Handle<Toggle>& h) { return !isMember(h); });
    stale_ = 0;
}

bool ToggleGroup::anyTogglesOn() const { return !activeToggles().empty(); }

std::vector<Toggle*> ToggleGroup::activeToggles() const
{
    std::vector<Toggle*> out;
    for (auto& h : toggles_)
        if (Toggle* t = h.get(); isMember(h) && t->isOn())
            out.push_back(t);
    return out;
}

void ToggleGroup::setAllTogglesOff(bool notify)
{
    const bool previous = allowSwitchOff_;
    allowSwitchOff_ = true;
    for (auto& h : members())
        if (Toggle* t = h.get())
            t->set(false, notify);
    allowSwitchOff_ = previous;
}

void ToggleGroup::registerToggle(Toggle* toggle)
{
    if (!toggle || toggle->memberOf_ == this)
        return;
    if (stale_ > 0)
        dropStale();
    toggle->memberOf_ = this;
    toggles_.emplace_back(toggle);
}

void ToggleGroup::unregisterToggle(Toggle* toggle)
{
    if (!toggle || toggle->memberOf_ != this)
        return;
    toggle->memberOf_ = nullptr;
    ++stale_;
}

void ToggleGroup::notifyToggleOn(Toggle* on, bool notify)
{
    for (auto& h : members()) {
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
        if (Toggle* t = h.get(); isMember(h)) {
            t->setIsOn(true);
            return;
        }
}

} // namespace engine::ui
