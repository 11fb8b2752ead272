// Scroll view movement and clamping.
#include "engine/ui/ScrollRect.h"

#include "engine/ui/RectMask2D.h"

#include <cmath>

namespace engine::ui {

engine::RectTransform* ScrollRect::viewport() const
{
    if (auto* v = viewport_.get())
        return v;
    return object() ? object()->rectTransform() : nullptr;
}

void ScrollRect::setViewport(engine::RectTransform* rect)
{
    viewport_ = engine::Handle<engine::RectTransform>(rect);
    if (rect && !rect->object()->getComponent<RectMask2D>())
        rect->object()->addComponent<RectMask2D>();
}

glm::vec2 ScrollRect::clampOffset() const
{
    auto* c = content_.get();
    auto* v = viewport();
    if (!c || !v)
        return glm::vec2(0);
    // Content corners in the view's space.
    const glm::mat4 toView = v->object()->transform().worldToLocal();
    const auto corners = c->worldCorners();
    glm::vec2 lo(toView * glm::vec4(corners[0], 1)), hi = lo;
    for (const auto& w : corners) {
        const glm::vec2 p(toView * glm::vec4(w, 1));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const engine::Rect view = v->rect();
    glm::vec2 offset(0);
    for (int a = 0; a < 2; ++a) {
        const float viewLo = view.min[a];
        const float viewHi = view.max()[a];
        if (hi[a] - lo[a] <= viewHi - viewLo) {
            // Smaller than the view: left edge to the left, top edge to the top.
            offset[a] = a == 0 ? viewLo - lo[a] : viewHi - hi[a];
        } else if (lo[a] > viewLo) {
            offset[a] = viewLo - lo[a];
        } else if (hi[a] < viewHi) {
            offset[a] = viewHi - hi[a];
        }
    }
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y))
        return glm::vec2(0);
    return offset;
}

void ScrollRect::clampContent()
{
    auto* c = content_.get();
    if (!c)
        return;
    glm::vec2 offset = clampOffset();
    if (!horizontal)
        offset.x = 0;
    if (!vertical)
        offset.y = 0;
    if (offset != glm::vec2(0))
        c->setAnchoredPosition(c->anchoredPosition() + offset);
}

void ScrollRect::setContentAnchoredPosition(glm::vec2 position)
{
    auto* c = content_.get();
    if (!c || !std::isfinite(position.x) || !std::isfinite(position.y))
        return;
    const glm::vec2 before = c->anchoredPosition();
    glm::vec2 p = position;
    if (!horizontal)
        p.x = before.x;
    if (!vertical)
        p.y = before.y;
    c->setAnchoredPosition(p);
    clampContent();
    if (c->anchoredPosition() != before)
        onValueChanged.invoke(c->anchoredPosition());
}

void ScrollRect::onInitializePotentialDrag(engine::PointerEvent&) { }

void ScrollRect::onBeginDrag(engine::PointerEvent& event)
{
    auto* v = viewport();
    auto* c = content_.get();
    if (!v || !c || event.button != engine::PointerButton::Left)
        return;
    const auto local = v->screenPointToLocalPoint(event.position);
    if (!local)
        return;
    dragging_ = true;
    dragStartPointer_ = *local;
    dragStartContent_ = c->anchoredPosition();
}

void ScrollRect::onDrag(engine::PointerEvent& event)
{
    auto* v = viewport();
    if (!dragging_ || !v)
        return;
    const auto local = v->screenPointToLocalPoint(event.position);
    if (!local)
        return;
    setContentAnchoredPosition(dragStartContent_ + (*local - dragStartPointer_));
}

void ScrollRect::onEndDrag(engine::PointerEvent&) { dragging_ = false; }

void ScrollRect::onScroll(engine::PointerEvent& event)
{
    auto* c = content_.get();
    if (!c)
        return;
    glm::vec2 delta = event.scrollDelta;
    // A vertical-only view takes a horizontal wheel as vertical, and the other way round.
    if (vertical && !horizontal && std::abs(delta.x) > std::abs(delta.y))
        delta.y = delta.x;
    if (horizontal && !vertical && std::abs(delta.y) > std::abs(delta.x))
        delta.x = delta.y;
    // Wheel up shows what lies above: the content moves down.
    setContentAnchoredPosition(c->anchoredPosition() + glm::vec2(delta.x, -delta.y) * scrollSensitivity);
}

void ScrollRect::lateUpdate()
{
    if (!dragging_)
        clampContent();
}

} // namespace engine::ui
