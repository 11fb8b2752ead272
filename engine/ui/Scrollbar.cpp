// Scroll bar value rules, handle placement and dragging.
#include "engine/ui/Scrollbar.h"

#include <cmath>

namespace engine::ui {

namespace {

// Holds a value and a size, both limited to 0 to 1, and shows them through the anchors of the
// handle. Dragging works the other way: onBeginDrag notes where the handle was taken, and onDrag
// inverts the placement formula to get a value, which goes through setValue so that listeners hear
// of it.
float clamp01(float v)
{
    return v < 0 ? 0 : v > 1 ? 1 : v;
}

} // namespace

void Scrollbar::set(float v, bool notify)
{
    // NaN would pass through clamp01, whose comparisons are both false for it.
    if (std::isnan(v))
        return;
    const float c = clamp01(v);
    if (c == value_)
        return;
    value_ = c;
    updateVisuals();
    if (notify)
        onValueChanged.invoke(value_);
}

void Scrollbar::setSize(float v)
{
    if (std::isnan(v))
        return;
    const float c = clamp01(v);
    if (c == size_)
        return;
    size_ = c;
    updateVisuals();
}

void Scrollbar::setDirection(Direction d)
{
    direction_ = d;
    updateVisuals();
}

void Scrollbar::setHandleRect(engine::RectTransform* rect)
{
    handle_ = engine::Handle<engine::RectTransform>(rect);
    updateVisuals();
}

void Scrollbar::onEnable()
{
    Selectable::onEnable();
    updateVisuals();
}

void Scrollbar::updateVisuals()
{
    auto* handle = handle_.get();
    if (!handle)
        return;
    const int a = axis();
    glm::vec2 lo(0), hi(1);
    // The value spreads over the part of the track the handle leaves free: value 0.5 with size 0.2
    // spans 0.4 to 0.6. Across the axis the handle fills the track.
    lo[a] = value_ * (1 - size_);
    hi[a] = lo[a] + size_;
    if (handle->anchorMin() != lo || handle->anchorMax() != hi)
        handle->setAnchors(lo, hi);
}

void Scrollbar::onInitializePotentialDrag(engine::PointerEvent&)
{ }

void Scrollbar::onBeginDrag(engine::PointerEvent& event)
{
    // Cleared first, so a start refused below cannot carry on an earlier drag.
    dragging_ = false;
    auto* handle = handle_.get();
    engine::RectTransform* track = handle ? handle->parentRect() : nullptr;
    if (!track || !isInteractable() || event.button != engine::PointerButton::Left)
        return;
    const auto local = track->screenPointToLocalPoint(event.position);
    if (!local)
        return;
    const engine::Rect r = track->rect();
    const int a = axis();
    const float handleLow = r.min[a] + r.size[a] * value_ * (1 - size_);
    const float handleLength = r.size[a] * size_;
    const float along = (*local)[a] - handleLow;
    // A drag that starts beside the handle takes it by its middle.
    grab_ = along >= 0 && along <= handleLength ? along : handleLength / 2;
    dragging_ = true;
    // Applied at once, so a handle taken from beside it jumps under the pointer without waiting
    // for the next move.
    onDrag(event);
}

void Scrollbar::onDrag(engine::PointerEvent& event)
{
    auto* handle = handle_.get();
    engine::RectTransform* track = handle ? handle->parentRect() : nullptr;
    if (!dragging_ || !track)
        return;
    const auto local = track->screenPointToLocalPoint(event.position);
    if (!local)
        return;
    const engine::Rect r = track->rect();
    const int a = axis();
    const float travel = r.size[a] * (1 - size_);
    // A handle that fills the track has no travel to divide by.
    if (!(travel > 0))
        return;
    // On a track from 0 to 200 with size 0.2 the travel is 160; pointer 100 and grab 20 give 0.5.
    setValue(((*local)[a] - grab_ - r.min[a]) / travel);
}

} // namespace engine::ui
