// The control event bridge as the widgets inside a control see it; the bridge's Edit component implements it.
#pragma once

namespace engine {
struct PointerEvent;
}

// Found upward from a widget's object (the control's own Edit component). In edit mode a
// widget that takes presses hands them here, so that the control is selected, moved and
// given its context menu.
class ControlEditTarget {
public:
    virtual ~ControlEditTarget() = default;
    virtual void OnPointerDown(engine::PointerEvent& eventData) = 0;
};
