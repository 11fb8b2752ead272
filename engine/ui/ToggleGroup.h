// A set of toggles of which at most one is on.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/UiEvent.h"

#include <vector>

namespace engine::ui {

class Toggle;

// Turning a member on turns the others off first, then the member notifies, and the
// group's own onToggleChanged fires last with the member that changed.
class ToggleGroup : public engine::Component {
public:
    UiEvent<Toggle*> onToggleChanged;

    bool allowSwitchOff() const { return allowSwitchOff_; }
    void setAllowSwitchOff(bool value) { allowSwitchOff_ = value; }

    bool anyTogglesOn() const;
    std::vector<Toggle*> activeToggles() const;
    void setAllTogglesOff(bool notify = true);

    // Members join and leave through Toggle::setGroup.
    void registerToggle(Toggle* toggle);
    void unregisterToggle(Toggle* toggle);
    // Turns every member but `on` off.
    void notifyToggleOn(Toggle* on, bool notify);
    // When no member is on and switching off is not allowed, turns the first on.
    void ensureValidState();

private:
    std::vector<engine::Handle<Toggle>> toggles_;
    std::size_t pruneAt_ { 16 };
    bool allowSwitchOff_ { false };
};

} // namespace engine::ui
