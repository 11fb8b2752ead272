// What the property window asks of its colour picker, so that its colour routing runs against a
// double in tests and against the hue/saturation/value picker in the app.
#pragma once

#include "engine/Signal.h"

#include <functional>
#include <glm/vec4.hpp>

namespace engine::ui {

// A component on the picker's scene object. Main thread.
class IColorPicker {
public:
    virtual ~IColorPicker() = default;
    // Moves the picker to `color` (r, g, b, a in 0..1) without raising onValueChanged for the
    // sliders it moves on the way.
    virtual void AssignColor(glm::vec4 color) = 0;
    // The same, then runs `closeCallback` once, the next time the picker is hidden.
    virtual void AssignColor(glm::vec4 color, std::function<void()> closeCallback) = 0;
    // Every colour the user picks.
    virtual Signal<glm::vec4>& onValueChanged() = 0;
};

} // namespace engine::ui
