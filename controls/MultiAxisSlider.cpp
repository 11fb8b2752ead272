// The three-axis slider's shares, bars, search for a handle position, spring and updates.
#include "controls/MultiAxisSlider.h"

#include "controls/Edit.h"
#include "engine/Engine.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace {

// Splits a whole into three shares by the place of a handle in a triangle whose corners are the
// three bars' positions. A touch moves the handle, Percentage() derives the shares from its
// distances to the corners, and update() reports them once per frame. Pushed values go the other
// way: guessHandlePos() searches for a place that fits them, while the shares keep the pushed
// numbers. The optional spring pulls a free handle back to the centre. The geometry comes from
// sizeChange(), which has to run before positions or shares mean anything.
glm::vec2 within(glm::vec2 from, glm::vec2 p, float reach)
{
    const glm::vec2 d = p - from;
    const float length = glm::length(d);
    return length > reach && length > 0 ? from + d * (reach / length) : p;
}

// The marks of an axis an update leaves out.
bool leftOut(float v)
{
    return std::isnan(v) || v == -1.0f;
}

} // namespace

std::string MultiAxisSlider::percentText(float value)
{
    const double v = static_cast<double>(value) * 100.0;
    if (std::isnan(v))
        return "NaN%";
    if (std::isinf(v))
        return v > 0 ? "Infinity%" : "-Infinity%";
    // Half away from zero, as the number format does.
    const long long whole = std::llround(v);
    std::string digits = std::to_string(whole < 0 ? -whole : whole);
    // Puts a comma before each group of three digits, counted from the right: 12.5 gives 1250 and
    // so "1,250%". Such values can occur because pushed shares are not clamped.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), ",");
    // The sign comes from the rounded number, so -0.004 shows as "0%" and not "-0%".
    return (whole < 0 ? "-" : "") + digits + "%";
}

glm::vec2 MultiAxisSlider::handlePosition() const
{
    return controls::partPosition(handleRectTransform.get());
}

void MultiAxisSlider::placeHandle(glm::vec2 p)
{
    controls::placePart(handleRectTransform.get(), p);
}

void MultiAxisSlider::start()
{
    controls::blockRaysUnlessPaletteEntry(*this, canvasGroup.get());
}

void MultiAxisSlider::sizeChange()
{
    // A missing bar counts as a corner at (0, 0).
    for (int i = 0; i < 3; ++i)
        corners[i] = bars[i] ? glm::vec2(bars[i]->transform().localPosition()) : glm::vec2(0.0f);
    barLenght = corners[1].x - corners[2].x;
    barBackgroundLenght = bars[0] ? bars[0]->size().x : 0.0f;
    // The centre lies one bar length below the first corner, so the layout must make the bars
    // reach from the corners to the middle.
    center = { corners[0].x, corners[0].y - barBackgroundLenght };
    newpos = center;
    placeHandle(center);
    Percentage();
}

void MultiAxisSlider::onRectTransformDimensionsChange()
{
    if (sizes.sizeChanged(controls::dragPanelActive(*this)))
        sizeChange();
}

void MultiAxisSlider::onParentChanged()
{
    if (sizes.parentChanged())
        sizeChange();
}

// Pulls the point into the overlap of three circles, one around each corner with the side as
// radius, so no distance exceeds the side and no closeness falls below 0. With equal sides one
// pass is enough: a pull towards one corner cannot leave another corner's circle.
glm::vec2 MultiAxisSlider::keepInside(glm::vec2 p) const
{
    for (const glm::vec2& c : corners)
        p = within(c, p, barLenght);
    return p;
}

MultiAxisSlider::threePercent MultiAxisSlider::getPointPercent(glm::vec2 point) const
{
    threePercent t;
    t.point = keepInside(point);
    std::array<float, 3> r {};
    // Closeness is 1 at the corner and 0 a full side away. Halfway between the second and third
    // corners it is about 0.134, 0.5 and 0.5, which gives shares of about 0.118, 0.441 and 0.441.
    for (int i = 0; i < 3; ++i)
        r[i] = 1.0f - glm::length(t.point - corners[i]) / barLenght;
    const float sum = r[0] + r[1] + r[2];
    t.percent1 = std::clamp(r[0] / sum, 0.0f, 1.0f);
    t.percent2 = std::clamp(r[1] / sum, 0.0f, 1.0f);
    t.percent3 = std::clamp(r[2] / sum, 0.0f, 1.0f);
    return t;
}

MultiAxisSlider::errorResult MultiAxisSlider::getError(
    const threePercent& p, float axis1, float axis2, float axis3, float minErr, bool& underMinErr) const
{
    errorResult e { std::fabs(p.percent1 - axis1), std::fabs(p.percent2 - axis2),
        std::fabs(p.percent3 - axis3) };
    // All three axes must be below the limit; a NaN error fails the test.
    underMinErr = e.axis1Error < minErr && e.axis2Error < minErr && e.axis3Error < minErr;
    return e;
}

// Searches from the centre in at most ten passes, trying the present point and three around it. It
// stops early when each share is within 0.02 of its target; otherwise it returns the best point
// reached, also for values no place can give.
glm::vec2 MultiAxisSlider::guessHandlePos(float axis1, float axis2, float axis3) const
{
    glm::vec2 p = center;
    float f = 0.25f;
    const float s = barLenght;
    for (int pass = 0; pass < 10; ++pass) {
        // Up, down left and down right, towards the three corners. With a side of 100 the first
        // pass tries 25 up, and 25 to either side with 12.5 down.
        const glm::vec2 candidates[] = { p, p + glm::vec2(0, f * s), p + glm::vec2(-f * s, -f * s / 2),
            p + glm::vec2(f * s, -f * s / 2) };
        float best = 0;
        bool found = false;
        glm::vec2 winner = p;
        for (const glm::vec2& c : candidates) {
            const threePercent t = getPointPercent(c);
            bool under = false;
            const float err = getError(t, axis1, axis2, axis3, 0.02f, under).getMaxError();
            if (under)
                return t.point;
            // A NaN error compares with nothing and never wins.
            if (!std::isnan(err) && (!found || err < best)) {
                best = err;
                winner = t.point;
                found = true;
            }
        }
        if (found) {
            p = winner;
            // The remaining error sets the next step as a part of the side, so steps shrink as the
            // search closes in.
            f = best;
        }
    }
    return p;
}

void MultiAxisSlider::FillBar(engine::RectTransform* fill, float value)
{
    if (!fill || !std::isfinite(value))
        return;
    const float L = barBackgroundLenght;
    // The bar fills from its right end: a value of 0.25 on a length of 80 leaves 60 free at the
    // left and fills 20.
    fill->setInsetAndSizeFromParentEdge(engine::RectTransform::Edge::Left, (1.0f - value) * L, value * L);
}

void MultiAxisSlider::showShares()
{
    for (int i = 0; i < 3; ++i) {
        FillBar(fills[i].get(), share[i]);
        if (auto* t = percentageTexts[i].get())
            t->setText(percentText(share[i]));
    }
}

void MultiAxisSlider::Percentage()
{
    // A triangle without a side has no shares to give.
    if (!(barLenght > 0))
        return;
    for (int i = 0; i < 3; ++i)
        closeness[i] = 1.0f - glm::length(newpos - corners[i]) / barLenght;
    const float sum = closeness[0] + closeness[1] + closeness[2];
    for (int i = 0; i < 3; ++i)
        share[i] = std::clamp(closeness[i] / sum, 0.0f, 1.0f);
    // Only marks the change; several pointer events within one frame then raise a single
    // OnValuechange from update().
    if (!Edit::editMode)
        activeOnValueChanged = true;
    showShares();
}

void MultiAxisSlider::PlaceCursor(const engine::PointerEvent& event)
{
    const auto local = rectTransform()->screenPointToLocalPoint(event.position);
    if (!local)
        return;
    newpos = keepInside(*local);
    placeHandle(newpos);
    Percentage();
}

void MultiAxisSlider::onPointerDown(engine::PointerEvent& event)
{
    if (Edit::editMode)
        return;
    if (hold.press(event.pointerId)) {
        // The user takes over from a pushed value, which also lets the spring work again after the
        // release.
        updating = false;
        PlaceCursor(event);
    }
}

void MultiAxisSlider::onDrag(engine::PointerEvent& event)
{
    if (!Edit::editMode && hold.follows(event.pointerId))
        PlaceCursor(event);
}

void MultiAxisSlider::onPointerUp(engine::PointerEvent&)
{
    if (!Edit::editMode)
        hold.release();
}

void MultiAxisSlider::update()
{
    // Comes first, so that the spring below works with the current corners and centre.
    if (sizes.due())
        sizeChange();
    if (engine::Engine* e = engine())
        hold.lostRelease(e->input());
    if (springToCenter) {
        // A pushed value stays where it was put: while updating is set, the spring does not pull
        // the handle away.
        if (!updating && !hold.held() && !atCenter) {
            newpos = glm::mix(
                handlePosition(), center, controls::springStep(springForce, controls::frameSeconds(*this)));
            Percentage();
        }
        if (glm::length(center - newpos) > 0.1f) {
            atCenter = false;
        } else if (!atCenter) {
            // Snaps the last 0.1 units, since a step that covers a fraction of the rest may never
            // arrive. The shares set here add up to 1 and replace the computed ones before the
            // event below is raised.
            newpos = center;
            closeness = { 0.425f, 0.425f, 0.425f };
            share = { 0.33334f, 0.33333f, 0.33333f };
            atCenter = true;
        }
        placeHandle(newpos);
    }
    if (activeOnValueChanged && !Edit::editMode) {
        // Cleared before the event, so a change made by a listener is kept for the next frame.
        activeOnValueChanged = false;
        OnValuechange.emit(share[0], share[1], share[2]);
    }
    if (hold.held() || (springToCenter && !atCenter && !updating))
        requestFrames();
}

// update() no longer runs for a disabled slider, so a springing one reports its rest shares here
// at once, wherever the handle was.
void MultiAxisSlider::onDisable()
{
    if (springToCenter && !Edit::editMode)
        OnValuechange.emit(0.33334f, 0.33334f, 0.33334f);
}

std::array<float, 3> MultiAxisSlider::applyUpdate(const networkLayer::UpdatableArgs& args)
{
    updating = true;
    std::array<float, 3> a { args.updateFloat1, args.updateFloat2, args.updateFloat3 };
    // An axis marked as left out keeps its share: (0.5, 0.3, 0.2) updated with (-1, 0.4, NaN)
    // becomes (0.5, 0.4, 0.2). The sum is not brought back to 1.
    for (int i = 0; i < 3; ++i)
        if (leftOut(a[i]))
            a[i] = share[i];
    newpos = guessHandlePos(a[0], a[1], a[2]);
    placeHandle(newpos);
    // Stores the values as given, not those of the handle's place, which matches them only
    // roughly.
    share = a;
    return a;
}

// Redraws the handle, bars and texts without raising OnValuechange itself.
void MultiAxisSlider::SilentUpdate(const networkLayer::UpdatableArgs& args)
{
    applyUpdate(args);
    showShares();
}

void MultiAxisSlider::NoisyUpdate(const networkLayer::UpdatableArgs& args)
{
    const auto a = applyUpdate(args);
    // Raised directly, not through activeOnValueChanged, so it goes out at once and in edit mode
    // too.
    OnValuechange.emit(a[0], a[1], a[2]);
    showShares();
}
