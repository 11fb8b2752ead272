// The hat switch's zones, direction, spring and updates.
#include "controls/POV.h"

#include "controls/Edit.h"
#include "engine/Engine.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// The π of the stored directions' placement.
constexpr float kPi = 3.1415927f;
} // namespace

glm::vec2 POV::handlePosition() const
{
    return controls::partPosition(handleRectTransform.get());
}

void POV::placeHandle(glm::vec2 p)
{
    controls::placePart(handleRectTransform.get(), p);
}

void POV::start()
{
    controls::blockRaysUnlessPaletteEntry(*this, canvasGroup.get());
}

void POV::sizeChange()
{
    const glm::vec2 size = rectTransform()->size();
    halfHeight = size.y * 0.5f;
    halfcenterHeight = centerRectrans ? centerRectrans->size().y * 0.5f : 0.0f;
    halfMiddleHeight = middleRectrans ? middleRectrans->size().y * 0.5f : 0.0f;
    // The pivot is the top-left corner and y points up, so the middle has a negative y: a 200 by
    // 200 rectangle gives (100, -100).
    center = { size.x * 0.5f, -halfHeight };
    newpos = center;
    placeHandle(center);
    halfHandleHeight = handleRectTransform ? handleRectTransform->size().y * 0.5f : 0.0f;
}

void POV::onRectTransformDimensionsChange()
{
    if (sizes.sizeChanged(controls::dragPanelActive(*this)))
        sizeChange();
}

void POV::onParentChanged()
{
    if (sizes.parentChanged())
        sizeChange();
}

void POV::Angle360()
{
    const glm::dvec2 v = glm::dvec2(newpos - center);
    // The clamp keeps rounding from pushing the cosine past 1, where acos would give NaN.
    const double length = glm::length(v);
    // A direction needs a length; the inner zone never gets here with a zero one.
    const double cosine = length > 0 ? std::clamp(v.y / length, -1.0, 1.0) : 1.0;
    angle = static_cast<int>(std::acos(cosine) / std::numbers::pi * 180.0);
    // acos covers only 0 to 180, so the left half is mirrored: straight right gives 90, straight
    // left 360 - 90 = 270. Fractions are cut off first, so a direction just left of up gives 360,
    // not 0.
    if (v.x < 0)
        angle = 360 - angle;
}

void POV::PlaceCursor(const engine::PointerEvent& event)
{
    atCenter = false;
    const auto local = rectTransform()->screenPointToLocalPoint(event.position);
    if (!local)
        return;
    const glm::vec2 p = *local;
    newpos = p;
    const float d = glm::length(p - center);
    if (d <= halfcenterHeight) {
        angle = -1;
        newpos = center;
        OnAnglechange.emit(-1, false);
    } else {
        bool fast = false;
        if (d > halfMiddleHeight) {
            const float reach = std::max(halfHeight - halfHandleHeight, 0.0f);
            // Pulls the handle back along the finger's direction so that it stays inside the
            // rectangle. With half heights of 100 and 20 the reach is 80, and a finger 160 away is
            // scaled by 0.5. Angle360 reads newpos, so this has to come before it.
            newpos = center + (p - center) * (std::min(d, reach) / d);
            fast = true;
        }
        Angle360();
        OnAnglechange.emit(angle, fast);
        draged = true;
    }
    placeHandle(newpos);
}

void POV::onPointerDown(engine::PointerEvent& event)
{
    if (Edit::editMode)
        return;
    if (hold.press(event.pointerId)) {
        // An update keeps the spring off through this flag; a press gives the handle back to the
        // spring for the time after the release.
        updating = false;
        draged = false;
        PlaceCursor(event);
    }
}

void POV::onDrag(engine::PointerEvent& event)
{
    if (!Edit::editMode && hold.follows(event.pointerId))
        PlaceCursor(event);
}

void POV::onPointerUp(engine::PointerEvent&)
{
    if (Edit::editMode)
        return;
    if (hold.release())
        letGo(true);
}

void POV::letGo(bool clickAllowed)
{
    // The click goes out before the centre report. The handle itself is not moved here; that is
    // left to the spring in update.
    if (clickAllowed && !draged)
        OnPOVToCenter.emit();
    angle = -1;
    OnAnglechange.emit(-1, false);
}

void POV::onDisable()
{
    if (!hold.held())
        return;
    hold.reset();
    letGo(false);
}

void POV::update()
{
    if (sizes.due())
        sizeChange();
    // Ends a hold whose release never reached onPointerUp; otherwise the direction would stay
    // reported.
    if (engine::Engine* e = engine(); e && hold.lostRelease(e->input()))
        letGo(true);
    if (springToCenter && !updating && !hold.held() && !atCenter) {
        const float t = controls::springStep(springForce, controls::frameSeconds(*this));
        const glm::vec2 p = glm::mix(handlePosition(), center, t);
        // Each step covers only a part t of the remaining way: from 40 away, t = 0.25 leaves 30.
        // The handle would keep creeping, so within 0.1 it is set on the centre and the glide
        // ends.
        if (glm::length(center - p) <= 0.1f) {
            placeHandle(center);
            atCenter = true;
        } else {
            placeHandle(p);
        }
    }
    // Frames are also needed while held, since the check for a lost release runs only here.
    if (hold.held() || (springToCenter && !updating && !atCenter))
        requestFrames();
}

void POV::setHandleToAngle(int updateAngle, bool fast)
{
    if (updateAngle < 0) {
        placeHandle(center);
        return;
    }
    // With half heights of 60 for the middle and 20 for the centre, a slow direction is placed at
    // radius 40.
    const float radius = fast ? halfHeight - halfHandleHeight : (halfMiddleHeight + halfcenterHeight) * 0.5f;
    const float theta = static_cast<float>(updateAngle) * kPi / 180.0f;
    // The angle is measured clockwise from up, so sine gives x and cosine gives y: 90 lies to the
    // right of the centre.
    newpos = center + radius * glm::vec2(std::sin(theta), std::cos(theta));
    placeHandle(newpos);
}

int POV::applyUpdate(const networkLayer::UpdatableArgs& args)
{
    updating = true;
    // Updates carry hundredths of a degree: 9000 becomes 90 and 4550 becomes 45. Negative values
    // are caught first, because -50 / 100 would be 0, which means up.
    const int a = args.updateInt1 < 0 ? -1 : args.updateInt1 / 100;
    setHandleToAngle(a, args.updateBool1);
    angle = a;
    return a;
}

void POV::SilentUpdate(const networkLayer::UpdatableArgs& args)
{
    applyUpdate(args);
}

void POV::NoisyUpdate(const networkLayer::UpdatableArgs& args)
{
    const int a = applyUpdate(args);
    OnAnglechange.emit(a, args.updateBool1);
}
