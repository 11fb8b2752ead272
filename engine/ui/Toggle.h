// An on/off switch with a checkmark, optionally one of a group.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

#include <cstdint>

namespace engine::ui {

class ToggleGroup;

// setIsOn notifies only when the state changes; setIsOnWithoutNotify never does. In a
// group, turning one on turns the others off first (each notifying), and a group that
// does not allow switching off keeps its last toggle on.
class Toggle : public Selectable, public engine::PointerClickHandler {
public:
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool value) { set(value, true); }
    void setIsOnWithoutNotify(bool value) { set(value, false); }

    ToggleGroup* group() const { return group_.get(); }
    void setGroup(ToggleGroup* group);

    // The checkmark: shown while on.
    Graphic* graphic() const { return graphic_.get(); }
    void setGraphic(Graphic* graphic);

    void onPointerClick(engine::PointerEvent& event) override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class ToggleGroup;
    void set(bool value, bool notify);
    void showCheckmark();

    bool isOn_ { false };
    engine::Handle<ToggleGroup> group_;
    // The group whose member list holds this toggle, for identity only; the group clears it
    // when it goes.
    const ToggleGroup* memberOf_ { nullptr };
    // Which of the group's entries is this toggle's: the entry it got at its latest join.
    std::uint64_t memberEntry_ { 0 };
    engine::Handle<Graphic> graphic_;
};

} // namespace engine::ui
