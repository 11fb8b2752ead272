// The touch area's moves, taps, tap-and-drag and delayed click.
#include "controls/MouseZone.h"

#include "controls/Edit.h"
#include "controls/MousePad.h"
#include "engine/Engine.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"

#include <algorithm>

namespace {
using networkLayer::MouseButtons;
using networkLayer::mouseEventType;
} // namespace

// Turns touches on the area into mouse moves and left button events, sent through the parent pad.
// A press records its time and pointer, drag events send moves, and the release decides whether a
// click is due; update() sends that click later, once the wait for a second press is over.
// clickAndDrag, the time of the last press, drives both the tap test and the tap-and-drag test.
// requestFrames() keeps update() coming while something is pending.
double MouseZone::now() const
{
    const engine::Engine* e = engine();
    return e ? e->time().time() : 0.0;
}

std::optional<glm::vec2> MouseZone::normalised(glm::vec2 screenPoint) const
{
    const engine::RectTransform* area = mouseZoneRT.get();
    if (!area)
        return std::nullopt;
    const glm::vec2 size = area->size();
    // Written as a negated comparison so that a NaN size is refused along with zero and negative
    // ones.
    if (!(size.x > 0) || !(size.y > 0))
        return std::nullopt;
    const auto local = area->screenPointToLocalPoint(screenPoint);
    if (!local)
        return std::nullopt;
    // Local y grows upwards from the top-left pivot, hence the minus sign: in a 400 x 200 area the
    // local point (100, -50) becomes (0.25, 0.25).
    return glm::vec2(local->x / size.x, -local->y / size.y);
}

void MouseZone::onPointerDown(engine::PointerEvent& event)
{
    hasBeenDragged = false;
    MousePad* pad = parentMousePad.get();
    if (Edit::editMode) {
        if (pad)
            if (Edit* edit = pad->object()->getComponent<Edit>())
                edit->OnPointerDown(event);
    } else {
        pointerID = event.pointerId;
        pointerDown = true;
        // Measured from press to press. After a press at 10.00 s, one at 10.15 s starts a
        // tap-and-drag, because 10.20 > 10.15; it also cancels the first tap's waiting click.
        if (clickAndDrag + tapSeconds > now()) {
            clickAndDragging = true;
            buttonClickReq = false;
            if (pad)
                pad->sendButton(mouseEventType::BUTTON_DOWN, MouseButtons::Left);
        }
    }
    // Must come after the test above, which needs the time of the previous press.
    clickAndDrag = now();
    requestFrames();
}

void MouseZone::onBeginDrag(engine::PointerEvent& event)
{
    if (event.pointerId != pointerID || dragging)
        return;
    MousePad* pad = parentMousePad.get();
    if (pad && !pad->absolute)
        // The drag starts where the finger went down, not where it crossed the drag threshold.
        if (const auto p = normalised(event.pressPosition)) {
            // Relative moves are measured from this point, so the first one includes the way
            // covered before the drag was recognised.
            mouseXOffset = p->x;
            mouseYOffset = p->y;
        }
    requireEndDragging = false;
    // Keeps the release of this press from counting as a tap, however short the press was.
    hasBeenDragged = true;
    dragging = true;
}

void MouseZone::onDrag(engine::PointerEvent& event)
{
    MousePad* pad = parentMousePad.get();
    const auto p = normalised(event.position);
    if (!pad || !p)
        return;
    if (pad->absolute) {
        mouseX = std::clamp(p->x, 0.0f, 1.0f);
        mouseY = std::clamp(p->y, 0.0f, 1.0f);
        pad->sendMove(mouseX, mouseY, true);
        return;
    }
    mouseX = std::clamp(p->x - mouseXOffset, -1.0f, 1.0f);
    mouseY = std::clamp(p->y - mouseYOffset, -1.0f, 1.0f);
    // The current place becomes the base of the next change: going from 0.25 to 0.30 sends 0.05,
    // and resting there afterwards sends 0.
    mouseXOffset = p->x;
    mouseYOffset = p->y;
    pad->sendMove(mouseX, mouseY, false);
    mouseX = 0;
    mouseY = 0;
}

void MouseZone::onPointerUp(engine::PointerEvent& event)
{
    if (event.pointerId != pointerID)
        return;
    MousePad* pad = parentMousePad.get();
    if (Edit::editMode) {
        // The left button held by a tap-and-drag is let go even so; nothing else happens.
        if (clickAndDragging) {
            clickAndDragging = false;
            if (pad)
                pad->releaseIfHeld(MouseButtons::Left);
        }
        return;
    }
    if (!hasBeenDragged) {
        pointerDown = false;
        // Only notes the click; update() sends it. A quick second tap therefore gives BUTTON_DOWN,
        // BUTTON_UP and, 0.2 s after its own press, BUTTON_CLICK.
        if (now() < clickAndDrag + tapSeconds)
            buttonClickReq = true;
    }
    if (clickAndDragging) {
        clickAndDragging = false;
        if (pad)
            pad->sendButton(mouseEventType::BUTTON_UP, MouseButtons::Left);
    }
    requestFrames();
}

void MouseZone::onEndDrag(engine::PointerEvent& event)
{
    // dragging itself stays true until the next update() clears it.
    if (event.pointerId == pointerID)
        requireEndDragging = true;
}

void MouseZone::update()
{
    if (requireEndDragging) {
        dragging = false;
        requireEndDragging = false;
    }
    if (!Edit::editMode && buttonClickReq && now() > clickAndDrag + tapSeconds) {
        buttonClickReq = false;
        if (MousePad* pad = parentMousePad.get())
            pad->sendButton(mouseEventType::BUTTON_CLICK, MouseButtons::Left);
    }
    // A waiting click needs further frames, since no input may arrive to trigger the update that
    // sends it.
    if (buttonClickReq || dragging)
        requestFrames();
}

void MouseZone::onDisable()
{
    // releaseIfHeld() sends nothing if the pad has already released the button in its own
    // onDisable(), so the order in which the two are disabled does not matter.
    if (clickAndDragging)
        if (MousePad* pad = parentMousePad.get())
            pad->releaseIfHeld(MouseButtons::Left);
    clickAndDragging = false;
    // Drops a click still waiting, so it is not sent when the area is enabled again.
    buttonClickReq = false;
    dragging = false;
    requireEndDragging = false;
    pointerDown = false;
    hasBeenDragged = false;
}
