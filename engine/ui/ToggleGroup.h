// A set of toggles of which at most one is on.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/UiEvent.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::ui {

class Toggle;

// Turning a member on turns the others off first, then the member notifies, and the
// group's own onToggleChanged fires last with the member that changed.
class ToggleGroup : public engine::Component {
public:
    ~ToggleGroup() override;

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
    struct Entry {
        engine::Handle<Toggle> toggle;
        std::uint64_t number;
    };
    bool isMember(const Entry& entry) const;
    void dropStale();
    // A copy of the current members: a listener may change the membership meanwhile.
    std::vector<engine::Handle<Toggle>> members() const;

    // In joining order. Leaving only marks the entry (the toggle's memberOf_ moves off this
    // group); a toggle that joins again gets a new entry at the end and its old one stays
    // marked. Marked entries go in one sweep once they are half the list, so a large list of
    // rows leaves and joins again without a search or a sweep per row.
    std::vector<Entry> toggles_;
    std::size_t stale_ { 0 };
    std::uint64_t lastEntry_ { 0 };
    bool allowSwitchOff_ { false };
};

} // namespace engine::ui
