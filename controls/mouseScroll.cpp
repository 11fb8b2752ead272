// The wheel strip's steps.
#include "controls/mouseScroll.h"

#include "controls/Edit.h"
#include "controls/MousePad.h"
#include "engine/RectTransform.h"
#include "engine/Rounding.h"

std::optional<std::int32_t> mouseScroll::tenths(glm::vec2 screenPoint) const
{
    const engine::RectTransform* strip = scrollRT.get();
    if (!strip)
        return std::nullopt;
    const float height = strip->size().y;
    if (!(height > 0))
        return std::nullopt;
    const auto local = strip->screenPointToLocalPoint(screenPoint);
    if (!local)
        return std::nullopt;
    return engine::roundHalfEvenToInt(static_cast<double>(local->y) / height * -10.0);
}

void mouseScroll::onBeginDrag(engine::PointerEvent& event)
{
    if (dragging)
        return;
    pointerID = event.pointerId;
    requireEndDragging = false;
    // Steps count from where the finger went down, not where it crossed the drag threshold.
    if (const auto t = tenths(event.pressPosition)) {
        scrollOffset = *t;
        scroll = 0;
        lastScroll = 0;
    }
    dragging = true;
    requestFrames();
}

void mouseScroll::onDrag(engine::PointerEvent& event)
{
    if (event.pointerId != pointerID || !dragging)
        return;
    if (const auto t = tenths(event.position))
        scroll = *t - scrollOffset;
}

void mouseScroll::onEndDrag(engine::PointerEvent& event)
{
    if (event.pointerId == pointerID)
        requireEndDragging = true;
}

void mouseScroll::update()
{
    if (!dragging)
        return;
    if (!Edit::editMode && scroll != lastScroll) {
        if (MousePad* pad = parentMousePad.get())
            pad->sendScroll(scroll - lastScroll);
        lastScroll = scroll;
    }
    // A drag that ended in edit mode ends all the same, so the next one can begin.
    if (requireEndDragging) {
        dragging = false;
        requireEndDragging = false;
    }
    requestFrames();
}

void mouseScroll::onDisable()
{
    dragging = false;
    requireEndDragging = false;
    scroll = lastScroll = 0;
}
