// The 2D pad's drag, spring, auto-centre, sizes and server updates.
#include "controls/Slider2D.h"

#include "controls/Edit.h"
#include "engine/Engine.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"

#include <algorithm>
#include <cmath>

namespace {

// std::clamp with the bounds in either order: a handle wider than its pad has lo > hi,
// and the handle then sits halfway.
float clampBetween(float v, float lo, float hi)
{
    // std::clamp is undefined when lo exceeds hi, so that case is answered first. A pad 40 wide
    // with a handle of half width 30 gives lo 30 and hi 10, and the handle goes to 20, the pad's
    // middle.
    if (lo > hi)
        return (lo + hi) * 0.5f;
    return std::clamp(v, lo, hi);
}

// Tells whether an update carries a usable value for an axis; applyUpdate leaves an axis alone
// when its number is NaN or outside 0 to 1.
bool isShare(float v)
{
    return !std::isnan(v) && v >= 0.0f && v <= 1.0f;
}

// The top-left corner of a rectangle in its own space, where positions on it are counted from.
glm::vec2 topLeft(const engine::RectTransform& r)
{
    const engine::Rect rect = r.rect();
    return { rect.min.x, rect.min.y + rect.size.y };
}

} // namespace

void Slider2D::forceDisplayOfSlidingPanel()
{
    if (auto* p = thirdAxisPanel.get())
        p->setActive(true);
}

void Slider2D::forceHidingOfSlidingPanel()
{
    if (auto* p = thirdAxisPanel.get())
        p->setActive(false);
}

void Slider2D::setSpringToCenter(bool value)
{
    springToCenter_ = value;
    if (value)
        atCenter = false;
    updating2DPanel = false;
}

void Slider2D::setSpringCenterX(float value)
{
    setSpringCenter(springCenterX_, value);
}

void Slider2D::setSpringCenterY(float value)
{
    setSpringCenter(springCenterY_, value);
}

void Slider2D::setSpringCenter(float& field, float value)
{
    // Written as a negated <= so that a NaN difference counts as a move too.
    const bool moved = !(std::fabs(value - field) <= 0.001f);
    // The field is one of the two members read on the next line, so it has to be stored before the
    // rest point is worked out.
    field = value;
    handleCenter = toPosition({ springCenterX_, springCenterY_ });
    if (moved)
        atCenter = false;
    updating2DPanel = false;
}

engine::RectTransform* Slider2D::handleRect() const
{
    engine::SceneObject* o = object()->childCount() > 0 ? object()->child(0) : nullptr;
    return o ? o->rectTransform() : nullptr;
}

glm::vec2 Slider2D::handlePosition() const
{
    return controls::partPosition(handleRect());
}

// The handle's centre travels over the pad's size less one whole handle. With a 200 x 100 pad and
// a 40 x 20 handle the travel is 160 x 80, so the values (0.25, 0.75) give x = 20 + 40 = 60 and y
// = -10 - 20 = -30. An axis without travel gets the pad's middle.
glm::vec2 Slider2D::toPosition(glm::vec2 values) const
{
    const glm::vec2 travel = pad - 2.0f * half;
    return { travel.x > 0 ? half.x + values.x * travel.x : pad.x * 0.5f,
        travel.y > 0 ? -half.y - (1.0f - values.y) * travel.y : -pad.y * 0.5f };
}

// The inverse of toPosition: on the same pad (60, -30) gives back (0.25, 0.75). The result is not
// clamped here; PlaceCursor does that itself.
glm::vec2 Slider2D::toValues(glm::vec2 p, glm::vec2 keep) const
{
    const glm::vec2 travel = pad - 2.0f * half;
    return { travel.x > 0 ? (p.x - half.x) / travel.x : keep.x,
        travel.y > 0 ? 1.0f - (-p.y - half.y) / travel.y : keep.y };
}

void Slider2D::placeHandle(glm::vec2 p)
{
    controls::placePart(handleRect(), p);
}

// Counted from the parent's top-left corner, y negative downwards. setPadPosition adds the same
// corner back, so the two have to change together.
glm::vec2 Slider2D::padPosition() const
{
    engine::RectTransform* parent = rectTransform()->parentRect();
    const glm::vec2 local(transform().localPosition());
    return parent ? local - topLeft(*parent) : local;
}

void Slider2D::setPadPosition(glm::vec2 p)
{
    engine::RectTransform* parent = rectTransform()->parentRect();
    transform().setLocalPosition(glm::vec3(parent ? p + topLeft(*parent) : p, transform().localPosition().z));
}

glm::vec2 Slider2D::panelSize() const
{
    engine::RectTransform* parent = rectTransform()->parentRect();
    return parent ? parent->size() : glm::vec2(0.0f);
}

void Slider2D::ActualiseSliderDim()
{
    engine::RectTransform* h = handleRect();
    // The half size and the pad size must both be current before toPosition is called below, as it
    // works from these members. The handle itself is not moved here.
    half = h ? h->size() * 0.5f : glm::vec2(0.0f);
    pad = rectTransform()->size();
    center = { pad.x * 0.5f, -pad.y * 0.5f };
    handleCenter = toPosition({ springCenterX_, springCenterY_ });
    if (controls::isPaletteEntry(*this))
        controls::setPreferredSize(layoutElement.get(), glm::vec2(panelSize().x));
    else
        controls::setPreferredSize(layoutElement.get(), { 0.0f, 50.0f });
}

void Slider2D::start()
{
    // Only the panel's image goes: whether the panel shows is the press's and the screens'
    // business, and they may have shown it already.
    if (auto* panel = thirdAxisPanel.get())
        editImage = panel->getComponent<engine::ui::Image>();
    if (auto* image = editImage.get())
        image->setEnabled(false);
    if (auto* sliding = slidingPanelRT.get())
        slidingPanelCenter = sliding->rect().center();
    controls::blockRaysUnlessPaletteEntry(*this, canvasGroup.get());
}

void Slider2D::onRectTransformDimensionsChange()
{
    if (sizes.sizeChanged(controls::dragPanelActive(*this)))
        ActualiseSliderDim();
}

void Slider2D::onParentChanged()
{
    if (sizes.parentChanged())
        ActualiseSliderDim();
}

void Slider2D::PlaceCursor(const engine::PointerEvent& event)
{
    const auto local = rectTransform()->screenPointToLocalPoint(event.position);
    if (!local)
        return;
    const glm::vec2 p = *local;
    // While the finger is within the handle's range, p equals newpos and the sliding panel stays
    // at minus its own centre. Beyond the range the panel shifts by the overshoot: on a pad 200
    // wide with a half handle of 20, a finger at x 230 leaves the handle at 180 and moves the
    // panel 50 to the right.
    const glm::vec2 slidePanelPos = p - slidingPanelCenter;
    newpos = { clampBetween(p.x, half.x, pad.x - half.x), clampBetween(p.y, half.y - pad.y, -half.y) };
    if (auto* sliding = slidingPanelRT.get())
        sliding->transform().setLocalPosition(glm::vec3(slidePanelPos - newpos, 0));
    placeHandle(newpos);
    const glm::vec2 v
        = glm::clamp(toValues(newpos, { positionX, positionY }), glm::vec2(0.0f), glm::vec2(1.0f));
    positionX = v.x;
    positionY = v.y;
    atCenter = false;
    // Only marks the change; update() raises the signal, so several drags within one frame are
    // reported once.
    UpdatePos = true;
}

void Slider2D::autoCentre(const engine::PointerEvent& event)
{
    engine::RectTransform* parent = rectTransform()->parentRect();
    if (!parent)
        return;
    const auto local = parent->screenPointToLocalPoint(event.position);
    if (!local)
        return;
    oldSlider2DLocalPos = padPosition();
    const glm::vec2 q = *local - topLeft(*parent);
    // The share of the pad's size to leave left of and above the finger. Y counts from the bottom,
    // hence the turn: with springCenterY 0.75, a pad 100 high and the finger at -60, the pad's top
    // goes to -60 + 25 = -35.
    const glm::vec2 rest
        = springToCenter_ ? glm::vec2(springCenterX_, 1.0f - springCenterY_) : glm::vec2(0.5f);
    glm::vec2 p = oldSlider2DLocalPos;
    if (autoCenterOnClickX)
        p.x = q.x - pad.x * rest.x;
    if (autoCenterOnClickY)
        p.y = q.y + pad.y * rest.y;
    const glm::vec2 panel = panelSize();
    // An axis on which the pad would stick out of its parent goes back to its old position instead
    // of being clamped. A top at -35 with a pad 100 high needs a panel of at least 135.
    if (p.x < 0 || p.x + pad.x > panel.x)
        p.x = oldSlider2DLocalPos.x;
    if (p.y > 0 || pad.y - p.y > panel.y)
        p.y = oldSlider2DLocalPos.y;
    setPadPosition(p);
}

void Slider2D::onPointerDown(engine::PointerEvent& event)
{
    if (Edit::editMode) {
        if (Edit* edit = getComponentInParent<Edit>(true))
            edit->OnPointerDown(event);
        return;
    }
    if (hold.press(event.pointerId)) {
        updating2DPanel = false;
        // Moving the pad comes first: PlaceCursor measures the finger in the pad's own space,
        // which shifts with it.
        if (autoCenterOnClickX || autoCenterOnClickY)
            autoCentre(event);
        PlaceCursor(event);
        if (slidingPanelOn)
            forceDisplayOfSlidingPanel();
    }
}

void Slider2D::onDrag(engine::PointerEvent& event)
{
    if (!Edit::editMode && hold.follows(event.pointerId))
        PlaceCursor(event);
}

void Slider2D::onPointerUp(engine::PointerEvent&)
{
    if (Edit::editMode)
        return;
    if (hold.release())
        letGo();
}

void Slider2D::letGo()
{
    // Auto-centring moved the pad under the finger, so it returns to the middle of its parent: a
    // 100 x 100 pad in a 300 x 200 panel goes to (100, -50). The handle's own return is left to
    // spring(), run from update().
    if (autoCenterOnClickX || autoCenterOnClickY) {
        const glm::vec2 panel = panelSize();
        setPadPosition({ panel.x * 0.5f - center.x, -panel.y * 0.5f - center.y });
    }
    forceHidingOfSlidingPanel();
}

void Slider2D::spring()
{
    const float t = controls::springStep(springForce, controls::frameSeconds(*this));
    glm::vec2 lerp = glm::mix(handlePosition(), handleCenter, t);
    atCenter = true;
    glm::vec2 v = toValues(lerp, { positionX, positionY });
    // A step below 1 only creeps closer, so an axis within 0.1 of its rest value snaps onto it:
    // with a rest of 0.5, a value of 0.58 becomes exactly 0.5. atCenter survives only when both
    // axes have snapped in the same call.
    if (std::fabs(springCenterX_ - v.x) <= 0.1f) {
        v.x = springCenterX_;
        lerp.x = handleCenter.x;
    } else {
        atCenter = false;
    }
    if (std::fabs(springCenterY_ - v.y) <= 0.1f) {
        v.y = springCenterY_;
        lerp.y = handleCenter.y;
    } else {
        atCenter = false;
    }
    positionX = v.x;
    positionY = v.y;
    placeHandle(lerp);
    UpdatePos = true;
}

void Slider2D::update()
{
    if (sizes.due())
        ActualiseSliderDim();
    if (engine::Engine* e = engine(); e && hold.lostRelease(e->input()))
        letGo();
    // Runs before the signal below, so each spring step is reported in the frame that made it.
    if (springToCenter_ && !hold.held() && !atCenter && !updating2DPanel)
        spring();
    if (UpdatePos) {
        // Cleared before the emit, so that a change made by a listener stays marked for the next
        // frame.
        UpdatePos = false;
        OnValueChanged.emit(positionX, positionY);
    }
    if (hold.held() || (springToCenter_ && !atCenter))
        requestFrames();
}

void Slider2D::onDisable()
{
    if (!springToCenter_)
        return;
    // A self-centring pad jumps to its rest values in one step, with no glide. The signal is
    // raised directly, since UpdatePos would have to wait for another update().
    positionX = springCenterX_;
    positionY = springCenterY_;
    const glm::vec2 panel = panelSize();
    setPadPosition({ panel.x * 0.5f - pad.x * 0.5f, -(panel.y * 0.5f - pad.y * 0.5f) });
    placeHandle(handleCenter);
    hold.reset();
    if (!Edit::editMode)
        OnValueChanged.emit(positionX, positionY);
}

bool Slider2D::applyUpdate(const networkLayer::UpdatableArgs& args)
{
    // The finger on the pad wins: an update arriving meanwhile is dropped, not kept for later.
    if (hold.held())
        return false;
    // Starts from the present position, so an axis without a usable value stays where it is.
    glm::vec2 p = handlePosition();
    bool taken = false;
    if (isShare(args.updateFloat1)) {
        updating2DPanel = taken = true;
        p.x = clampBetween(toPosition({ args.updateFloat1, 0 }).x, half.x, pad.x - half.x);
        positionX = args.updateFloat1;
    }
    if (isShare(args.updateFloat2)) {
        updating2DPanel = taken = true;
        p.y = clampBetween(toPosition({ 0, args.updateFloat2 }).y, half.y - pad.y, -half.y);
        positionY = args.updateFloat2;
    }
    if (!taken)
        return false;
    placeHandle(p);
    newpos = p;
    return true;
}

void Slider2D::SilentUpdate(const networkLayer::UpdatableArgs& args)
{
    applyUpdate(args);
    updating2DPanel = false;
}

// Unlike a drag, this raises the signal within the call itself, and only when at least one axis
// was taken.
void Slider2D::NoisyUpdate(const networkLayer::UpdatableArgs& args)
{
    if (applyUpdate(args) && !Edit::editMode)
        OnValueChanged.emit(positionX, positionY);
    updating2DPanel = false;
}

void Slider2DPanel::start()
{
    Slider2D* s = getComponentInChildren<Slider2D>(true);
    if (!s)
        return;
    slider2D = s;
    halfPad = s->rectTransform()->size() * 0.5f;
    if (showOnClick)
        s->transform().setPosition({ -100, 100, 0 });
}

void Slider2DPanel::onPointerDown(engine::PointerEvent& event)
{
    Slider2D* s = slider2D.get();
    if (!showOnClick || !s)
        return;
    const auto local = rectTransform()->screenPointToLocalPoint(event.position);
    if (!local)
        return;
    const glm::vec2 origin = topLeft(*rectTransform());
    const glm::vec2 p = *local - origin;
    // The pad's top-left corner that puts its middle under the finger: a press at (150, -120) with
    // a 100 x 100 pad gives (100, -70). A press at x 30 would give -20, past the left edge, and is
    // ignored.
    const glm::vec2 at { p.x - halfPad.x, p.y + halfPad.y };
    if (at.y > 0 || at.x < 0)
        return;
    // The corner was counted from this panel's top left, while transformPoint expects the panel's
    // own space, so the origin is added back.
    s->transform().setPosition(transform().transformPoint(glm::vec3(at + origin, 0)));
    s->onDrag(event);
}
