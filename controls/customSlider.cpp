// The app's own slider: value, layout of fill and handle, pointer following and the per-frame event.
#include "controls/customSlider.h"

#include "controls/Edit.h"
#include "engine/SceneObject.h"

#include <algorithm>
#include <cmath>

// Keeps one fraction, draws the fill and handle from it and reports changes later. Pointer presses
// and drags go through follow, which turns a screen position into a fraction and calls setValue.
// That lays the parts out at once and sets updateValue, which update turns into the signal.
void customSlider::setValue(float v)
{
    value_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
    layOut();
    updateValue = true;
}

void customSlider::layOut()
{
    engine::RectTransform* area = rectTransform();
    if (!area)
        return;
    const glm::vec2 size = area->rect().size;
    // On an area 200 wide, a value of 0.25 makes the fill 50 wide and puts the handle at x 50.
    if (auto* fill = FillRect.get())
        fill->setInsetAndSizeFromParentEdge(engine::RectTransform::Edge::Left, 0, value_ * size.x);
    if (auto* handle = HandleRect.get())
        handle->transform().setLocalPosition({ value_ * size.x, -size.y / 2, 0 });
}

void customSlider::start()
{
    if (auto* handle = HandleRect.get(); handle && !handleImage)
        handleImage = handle->getComponent<engine::ui::Image>();
    layOut();
}

void customSlider::update()
{
    if (updateValue && !Edit::editMode) {
        // Cleared before the signal, so a handler that calls setValue marks a new event for the
        // next update.
        updateValue = false;
        onValueChanged.emit(value_);
    }
}

void customSlider::onRectTransformDimensionsChange()
{
    if (FillRect && HandleRect)
        layOut();
}

void customSlider::follow(const engine::PointerEvent& event)
{
    engine::RectTransform* area = rectTransform();
    if (!area)
        return;
    const auto local = area->screenPointToLocalPoint(event.position);
    const float width = area->rect().size.x;
    if (!local || width <= 0)
        return;
    const float fraction = local->x / width;
    // Smaller moves are ignored: on a 200 wide area, 0.2 units or less.
    if (std::fabs(fraction - value_) > 0.001f)
        setValue(fraction);
}

void customSlider::onPointerDown(engine::PointerEvent& event)
{
    if (!Interactable)
        return;
    // The default tint takes 0.22 off each colour channel, and onPointerUp adds the same amount
    // back.
    if (auto* img = handleImage.get())
        img->setColor(img->color() - (glm::vec4(1) - pressedColor));
    follow(event);
}

void customSlider::onPointerUp(engine::PointerEvent&)
{
    if (!Interactable)
        return;
    if (auto* img = handleImage.get())
        img->setColor(img->color() + (glm::vec4(1) - pressedColor));
}

void customSlider::onBeginDrag(engine::PointerEvent&)
{
    if (Interactable)
        dragInProgress = true;
}

void customSlider::onDrag(engine::PointerEvent& event)
{
    if (Interactable && dragInProgress)
        follow(event);
}

void customSlider::onEndDrag(engine::PointerEvent&)
{
    if (Interactable)
        dragInProgress = false;
}
