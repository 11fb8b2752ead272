// Pointer positions on the strip and the square, handed to the picker.
#include "engine/ui/HSVPickerSurface.h"

#include "engine/RectTransform.h"
#include "engine/ui/HSVPicker.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

// Turns left-button presses and drags on a rect into places from 0 to 1 and hands them to the
// picker, as a hue or as saturation and value. Press and drag share one path, so a drag that
// leaves the rect slides along its edge.
void HSVPickerSurface::onPointerDown(engine::PointerEvent& event)
{
    moveTo(event);
}

void HSVPickerSurface::onInitializePotentialDrag(engine::PointerEvent&)
{ }

void HSVPickerSurface::onDrag(engine::PointerEvent& event)
{
    moveTo(event);
}

void HSVPickerSurface::moveTo(const engine::PointerEvent& event)
{
    if (event.button != engine::PointerButton::Left)
        return;
    HSVPicker* target = picker.get();
    engine::RectTransform* rect = rectTransform();
    if (!target || !rect)
        return;
    const auto local = rect->screenPointToLocalPoint(event.position);
    const engine::Rect r = rect->rect();
    // Written as negated comparisons so that a size that is not a number is turned away along with
    // zero, before the division.
    if (!local || !(r.size.x > 0) || !(r.size.y > 0))
        return;
    // On a strip 260 high, a point 65 above the bottom gives 65 / 260 = 0.25.
    glm::vec2 n = (*local - r.min) / r.size;
    if (!std::isfinite(n.x) || !std::isfinite(n.y))
        return;
    n = glm::clamp(n, glm::vec2(0), glm::vec2(1));
    if (kind == Kind::HueStrip)
        target->moveHue(n.y);
    else
        target->moveSaturationValue(n);
}

} // namespace engine::ui
