// Slider value rules, visuals and dragging.
#include "engine/ui/Slider.h"

#include "engine/Rounding.h"

#include <cmath>

namespace engine::ui {

// Keeps a value within a range and shows it as anchors of a fill and a handle. Changes to the
// value or the range meet in set(), which clamps, drops values that change nothing, redraws and
// then notifies if asked. Pointer input takes the opposite path: updateDrag turns a place on the
// track into a share from 0 to 1, and setNormalizedValue maps that to the range.
float Slider::clampValue(float v) const
{
    // std::clamp is undefined when max < min; the maximum wins then.
    float c = v;
    if (max_ < min_)
        c = max_;
    else if (c < min_)
        c = min_;
    else if (c > max_)
        c = max_;
    // Ties go to the even neighbour: in a range from 0 to 10, 2.5 becomes 2 and 3.5 becomes 4.
    if (whole_)
        c = engine::roundHalfEven(c);
    return c;
}

void Slider::set(float v, bool notify)
{
    if (std::isnan(v))
        return;
    const float c = clampValue(v);
    if (c == value_)
        return;
    value_ = c;
    updateVisuals();
    if (notify)
        onValueChanged.invoke(value_);
}

void Slider::setMinValue(float v)
{
    if (!std::isfinite(v) || v == min_)
        return;
    min_ = v;
    set(value_, true);
    updateVisuals();
}

void Slider::setMaxValue(float v)
{
    if (!std::isfinite(v) || v == max_)
        return;
    max_ = v;
    set(value_, true);
    // Needed even when the value stays, since set() then returns early: 5 sits at 0.5 in 0 to 10,
    // but at 0.25 once the maximum is 20.
    updateVisuals();
}

void Slider::setWholeNumbers(bool v)
{
    if (v == whole_)
        return;
    whole_ = v;
    set(value_, true);
    updateVisuals();
}

void Slider::setDirection(Direction d)
{
    direction_ = d;
    updateVisuals();
}

float Slider::normalizedValue() const
{
    const float range = max_ - min_;
    // Covers an empty or inverted range, and finite bounds so far apart that their difference
    // overflows.
    if (!(range > 0) || !std::isfinite(range))
        return 0;
    const float n = (value_ - min_) / range;
    return n < 0 ? 0 : n > 1 ? 1 : n;
}

void Slider::setNormalizedValue(float v)
{
    if (std::isnan(v))
        return;
    const float n = v < 0 ? 0 : v > 1 ? 1 : v;
    // Whole numbers still apply: 0.5 in a range from 0 to 3 asks for 1.5 and is stored as 2.
    setValue(min_ + (max_ - min_) * n);
}

void Slider::setFillRect(engine::RectTransform* rect)
{
    fill_ = engine::Handle<engine::RectTransform>(rect);
    updateVisuals();
}

void Slider::setHandleRect(engine::RectTransform* rect)
{
    handle_ = engine::Handle<engine::RectTransform>(rect);
    updateVisuals();
}

int Slider::axis() const
{
    return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
}

bool Slider::reversed() const
{
    return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
}

void Slider::updateVisuals()
{
    const float n = normalizedValue();
    const int a = axis();
    if (auto* fill = fill_.get()) {
        glm::vec2 lo(0), hi(1);
        // A reversed fill grows from the high end: a share of 0.3 spans 0.7 to 1 instead of 0 to
        // 0.3.
        if (reversed())
            lo[a] = 1 - n;
        else
            hi[a] = n;
        fill->setAnchors(lo, hi);
    }
    if (auto* handle = handle_.get()) {
        glm::vec2 lo(0), hi(1);
        // Both anchors meet at one point along the axis, while across it they span the track.
        lo[a] = hi[a] = reversed() ? 1 - n : n;
        handle->setAnchors(lo, hi);
    }
}

void Slider::updateDrag(const engine::PointerEvent& event)
{
    // The track is the rect the handle (or else the fill) moves in.
    engine::RectTransform* track = nullptr;
    if (auto* h = handle_.get())
        track = h->parentRect();
    if (!track)
        if (auto* f = fill_.get())
            track = f->parentRect();
    if (!track)
        return;
    const auto local = track->screenPointToLocalPoint(event.position);
    if (!local)
        return;
    const engine::Rect r = track->rect();
    const int a = axis();
    // A collapsed track has no length to divide by.
    if (!(r.size[a] > 0))
        return;
    float n = ((*local)[a] - r.min[a]) / r.size[a];
    n = n < 0 ? 0 : n > 1 ? 1 : n;
    // On a track from 0 to 200, a pointer at 50 gives 0.25, or 0.75 when reversed.
    setNormalizedValue(reversed() ? 1 - n : n);
}

void Slider::onPointerDown(engine::PointerEvent& event)
{
    Selectable::onPointerDown(event);
    // A press alone moves the value to the pointer, before any drag.
    if (event.button == engine::PointerButton::Left && isInteractable())
        updateDrag(event);
}

void Slider::onDrag(engine::PointerEvent& event)
{
    // Tested on each move, so a slider that stops being interactable during a drag stops
    // following.
    if (event.button == engine::PointerButton::Left && isInteractable())
        updateDrag(event);
}

void Slider::onInitializePotentialDrag(engine::PointerEvent&)
{ }

void Slider::onEnable()
{
    Selectable::onEnable();
    // The base refreshes only the tint; this places the fill and handle for a value that has not
    // changed yet.
    updateVisuals();
}

} // namespace engine::ui
