// Toggle group membership and exclusivity.
#include "engine/ui/ToggleGroup.h"

#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine::ui {

// Tracks which toggles belong to the group and switches the others off when one goes on.
// Membership is held on both sides: an entry here counts only while the toggle's memberOf_ and
// memberEntry_ point back to it.
ToggleGroup::~ToggleGroup()
{
    for (auto& e : toggles_)
        if (Toggle* t = e.toggle.get(); t && t->memberOf_ == this)
            t->memberOf_ = nullptr;
}

bool ToggleGroup::isMember(const Entry& entry) const
{
    const Toggle* t = entry.toggle.get();
    // The number tells a rejoined toggle's current entry from its old one; without it the toggle
    // would be listed twice.
    return t && t->memberOf_ == this && t->memberEntry_ == entry.number;
}

std::vector<engine::Handle<Toggle>> ToggleGroup::members() const
{
    std::vector<engine::Handle<Toggle>> out;
    out.reserve(toggles_.size());
    for (auto& e : toggles_)
        if (isMember(e))
            out.push_back(e.toggle);
    return out;
}

void ToggleGroup::dropStale()
{
    std::erase_if(toggles_, [&](const Entry& e) { return !isMember(e); });
    stale_ = 0;
}

bool ToggleGroup::anyTogglesOn() const
{
    return !activeToggles().empty();
}

std::vector<Toggle*> ToggleGroup::activeToggles() const
{
    std::vector<Toggle*> out;
    for (auto& e : toggles_)
        if (Toggle* t = e.toggle.get(); isMember(e) && t->isOn())
            out.push_back(t);
    return out;
}

void ToggleGroup::setAllTogglesOff(bool notify)
{
    const bool previous = allowSwitchOff_;
    // Toggle::set refuses to switch off the last toggle unless this is allowed, so the flag is
    // raised for the loop and then restored.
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
    // With ten entries, five marked ones trigger the sweep and four do not.
    if (stale_ > 0 && 2 * stale_ >= toggles_.size())
        dropStale();
    toggle->memberOf_ = this;
    toggle->memberEntry_ = ++lastEntry_;
    toggles_.push_back({ engine::Handle<Toggle>(toggle), lastEntry_ });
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
        // Written directly because set would refuse: the toggle being turned on is not marked on
        // yet, so this one may look like the last.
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
    for (auto& e : toggles_)
        if (Toggle* t = e.toggle.get(); isMember(e)) {
            t->setIsOn(true);
            // Returns at once, as listeners may have changed the list being looped over.
            return;
        }
}

} // namespace engine::ui
