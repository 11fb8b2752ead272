// The 2D pad's rest point.
#include "controls/Slider2D.h"

#include "engine/RectTransform.h"

#include <cmath>

void Slider2D::setSpringToCenter(bool value)
{
    springToCenter_ = value;
    if (value)
        atCentre_ = false;
    updating_ = false;
}

void Slider2D::setSpringCenterX(float value) { setSpringCenter(springCenterX_, value); }

void Slider2D::setSpringCenterY(float value) { setSpringCenter(springCenterY_, value); }

void Slider2D::setSpringCenter(float& field, float value)
{
    const bool moved = !(std::fabs(value - field) <= 0.001f);
    field = value;
    recomputeRestPosition();
    if (moved)
        atCentre_ = false;
    updating_ = false;
}

void Slider2D::recomputeRestPosition()
{
    engine::RectTransform* pad = object()->rectTransform();
    engine::SceneObject* handleObject = object()->childCount() > 0 ? object()->child(0) : nullptr;
    engine::RectTransform* handle = handleObject ? handleObject->rectTransform() : nullptr;
    if (!pad || !handle)
        return;
    // The handle's centre travels over the pad less the handle's own size.
    const glm::vec2 travel = glm::max(pad->size() - handle->size(), glm::vec2(0.0f));
    const glm::vec2 point(springCenterX_, springCenterY_);
    if (std::isfinite(point.x) && std::isfinite(point.y))
        restPosition_ = (point - glm::vec2(0.5f)) * travel;
}
