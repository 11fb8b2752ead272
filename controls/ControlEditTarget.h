// The control event bridge as edit mode and a control's inner parts see it; the bridge's Edit component
// implements it.
#pragma once

namespace engine {
struct PointerEvent;
}

// Found upward from a part's object (the control's own Edit). A drag handle, and in edit
// mode a part that takes presses itself, hands its presses and releases here, so that the
// control acts, is selected, or gets its context menu.
class ControlEditTarget {
public:
    virtual ~ControlEditTarget() = default;
    virtual void OnPointerDown(engine::PointerEvent& eventData) = 0;
    virtual void OnPointerUp(engine::PointerEvent& eventData) = 0;
};
