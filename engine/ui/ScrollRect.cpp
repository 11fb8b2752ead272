// Scroll view movement and clamping.
#include "engine/ui/ScrollRect.h"

#include "engine/ui/RectMask2D.h"
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

// Moves a content rect within a view rect and keeps it in bounds. Drags, the wheel and a tied bar
// all end in setContentAnchoredPosition, which writes the position, clamps it through clampContent
// and notifies if the content ended up elsewhere. Clamping also runs from lateUpdate outside
// drags, so a resized content or view is corrected without an event. Bounds are measured in the
// view's local space, and the shift found there is added to the anchored position. The bar is
// refreshed after each clamp through its silent setter, which keeps the two from calling each
// other in a loop.
engine::RectTransform* ScrollRect::viewport() const
{
    if (auto* v = viewport_.get())
        return v;
    return object() ? object()->rectTransform() : nullptr;
}

void ScrollRect::setViewport(engine::RectTransform* rect)
{
    viewport_ = engine::Handle<engine::RectTransform>(rect);
    // Added only when missing, so setting the same viewport again does not stack masks. A null
    // rect leaves the handle empty, and viewport() then falls back to the own rect.
    if (rect && !rect->object()->getComponent<RectMask2D>())
        rect->object()->addComponent<RectMask2D>();
}

// Only computes the shift that would bring the content in bounds. It covers both axes, whatever
// horizontal and vertical say; clampContent drops the locked ones.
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
    // Every corner is taken in, because under rotation or a negative scale any of them may be the
    // lowest or highest.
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
            // In a view from 0 to 100, content from 10 to 210 gets -10, and content from -120 to
            // 80 gets 20 below. Content longer than the view cannot leave a gap at both ends, so
            // one branch is enough.
            offset[a] = viewLo - lo[a];
        } else if (hi[a] < viewHi) {
            offset[a] = viewHi - hi[a];
        }
    }
    // A transform that cannot be inverted, such as one with zero scale, can yield infinities or
    // NaN here; the content then stays where it is.
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y))
        return glm::vec2(0);
    return offset;
}

void ScrollRect::clampContent()
{
    auto* c = content_.get();
    if (!c)
        return;
    // The destructor runs on leaving the function, after any move below, so the bar reads the
    // final position even when nothing had to move.
    struct SyncAtEnd {
        ScrollRect& self;
        ~SyncAtEnd() { self.syncScrollbar(); }
    } sync { *this };
    glm::vec2 offset = clampOffset();
    if (!horizontal)
        offset.x = 0;
    if (!vertical)
        offset.y = 0;
    // The corners come through the view's world transform, so content already at its edge
    // can read a rounding error off it; moving by that would move it back the next frame,
    // and draw every frame, without anything visible changing.
    constexpr float atRest = 0.01f;
    for (int a = 0; a < 2; ++a)
        if (std::fabs(offset[a]) < atRest)
            offset[a] = 0;
    if (offset != glm::vec2(0))
        c->setAnchoredPosition(c->anchoredPosition() + offset);
}

void ScrollRect::setContentAnchoredPosition(glm::vec2 position)
{
    auto* c = content_.get();
    if (!c || !std::isfinite(position.x) || !std::isfinite(position.y))
        return;
    // Kept for the locked axes and for the change test at the end.
    const glm::vec2 before = c->anchoredPosition();
    glm::vec2 p = position;
    if (!horizontal)
        p.x = before.x;
    if (!vertical)
        p.y = before.y;
    // Written before clamping, because clampContent measures the content where it actually stands.
    c->setAnchoredPosition(p);
    clampContent();
    // Compared after the clamp, so a request that is pulled back to the starting position raises
    // no event.
    if (c->anchoredPosition() != before)
        onValueChanged.invoke(c->anchoredPosition());
}

void ScrollRect::onInitializePotentialDrag(engine::PointerEvent&)
{ }

void ScrollRect::onBeginDrag(engine::PointerEvent& event)
{
    auto* v = viewport();
    auto* c = content_.get();
    if (!v || !c || event.button != engine::PointerButton::Left)
        return;
    const auto local = v->screenPointToLocalPoint(event.position);
    if (!local)
        return;
    // Set only once the pointer could be mapped into the view; until then onDrag ignores the
    // moves.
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
    // Uses the whole travel since the start, not steps between events: from pointer 10 and content
    // 0, a pointer at 40 asks for 30. Movement lost to clamping therefore does not add up, and the
    // content meets the pointer again on the way back.
    setContentAnchoredPosition(dragStartContent_ + (*local - dragStartPointer_));
}

void ScrollRect::onEndDrag(engine::PointerEvent&)
{
    dragging_ = false;
}

void ScrollRect::onScroll(engine::PointerEvent& event)
{
    auto* c = content_.get();
    if (!c)
        return;
    glm::vec2 delta = event.scrollDelta;
    // A vertical-only view takes a horizontal wheel as vertical, and the other way round.
    if (vertical && !horizontal && std::abs(delta.x) > std::abs(delta.y))
        delta.y = delta.x;
    // The two swaps exclude each other, as each needs the other axis locked. The component left on
    // the locked axis is dropped by setContentAnchoredPosition.
    if (horizontal && !vertical && std::abs(delta.y) > std::abs(delta.x))
        delta.x = delta.y;
    // Wheel up shows what lies above: the content moves down.
    setContentAnchoredPosition(c->anchoredPosition() + glm::vec2(delta.x, -delta.y) * scrollSensitivity);
}

// The outputs may hold unusable numbers when this returns false, so callers test the result before
// reading them.
bool ScrollRect::verticalExtents(float& contentLow, float& contentHigh, float& viewLow, float& viewHigh) const
{
    auto* c = content_.get();
    auto* v = viewport();
    if (!c || !v)
        return false;
    const glm::mat4 toView = v->object()->transform().worldToLocal();
    const auto corners = c->worldCorners();
    contentLow = contentHigh = glm::vec2(toView * glm::vec4(corners[0], 1)).y;
    for (const auto& w : corners) {
        const float y = glm::vec2(toView * glm::vec4(w, 1)).y;
        contentLow = std::min(contentLow, y);
        contentHigh = std::max(contentHigh, y);
    }
    const engine::Rect view = v->rect();
    viewLow = view.min.y;
    viewHigh = view.max().y;
    return std::isfinite(contentLow) && std::isfinite(contentHigh);
}

float ScrollRect::verticalNormalizedPosition() const
{
    float lo = 0, hi = 0, viewLo = 0, viewHi = 0;
    if (!verticalExtents(lo, hi, viewLo, viewHi))
        return 1;
    const float hidden = (hi - lo) - (viewHi - viewLo);
    // Written as a negation so that NaN also counts as nothing hidden.
    if (!(hidden > 0))
        return 1;
    // With a view from 0 to 100 and content 300 long, 200 is hidden: a low edge at -200 gives 1,
    // at -50 gives 0.25 and at 0 gives 0.
    const float n = (viewLo - lo) / hidden;
    return n < 0 ? 0 : n > 1 ? 1 : n;
}

void ScrollRect::setVerticalNormalizedPosition(float value)
{
    auto* c = content_.get();
    float lo = 0, hi = 0, viewLo = 0, viewHi = 0;
    // NaN is refused here because it would slip through the comparisons that clamp the value.
    if (!c || std::isnan(value) || !verticalExtents(lo, hi, viewLo, viewHi))
        return;
    const float hidden = (hi - lo) - (viewHi - viewLo);
    if (!(hidden > 0))
        return;
    const float n = value < 0 ? 0 : value > 1 ? 1 : value;
    // Solves the getter's formula for the low edge: 0.25 with 200 hidden wants it at -50, so
    // content now at -200 shifts by 150.
    const float shift = (viewLo - n * hidden) - lo;
    setContentAnchoredPosition(c->anchoredPosition() + glm::vec2(0, shift));
}

Scrollbar* ScrollRect::verticalScrollbar() const
{
    return verticalBar_.get();
}

void ScrollRect::setVerticalScrollbar(Scrollbar* bar)
{
    // Without this the old bar would go on scrolling the view, and setting the same bar again
    // would leave two listeners on it.
    if (auto* old = verticalBar_.get())
        old->onValueChanged.removeListener(verticalBarListener_);
    verticalBar_ = engine::Handle<Scrollbar>(bar);
    verticalBarListener_ = 0;
    if (!bar)
        return;
    // The listener holds a handle rather than this, since the bar may outlive the view; a call
    // after that finds null and does nothing.
    engine::Handle<ScrollRect> self(this);
    verticalBarListener_ = bar->onValueChanged.addListener([self](float value) {
        if (auto* view = self.get())
            view->setVerticalNormalizedPosition(value);
    });
    syncScrollbar();
}

void ScrollRect::syncScrollbar()
{
    auto* bar = verticalBar_.get();
    if (!bar)
        return;
    float lo = 0, hi = 0, viewLo = 0, viewHi = 0;
    // A view of 100 over content of 400 gives 0.25. Content shorter than the view gives more than
    // 1, which setSize clamps; zero height is kept out of the division.
    if (verticalExtents(lo, hi, viewLo, viewHi) && hi - lo > 0)
        bar->setSize((viewHi - viewLo) / (hi - lo));
    else
        bar->setSize(1);
    // Silent, because a notification would come back through the listener and move the content
    // again.
    bar->setValueWithoutNotify(verticalNormalizedPosition());
}

void ScrollRect::lateUpdate()
{
    // onDrag already clamps with each move it applies, so the pass per frame waits until the drag
    // ends.
    if (!dragging_)
        clampContent();
}

} // namespace engine::ui
