// The one-axis slider's relay, spring, lost-release check and server updates.
#include "controls/sliderExtendedFunctions.h"

#include "controls/Edit.h"
#include "controls/PointerHold.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

// The widget itself stores the value: drags, the spring and server updates all change it there,
// and its change event comes back through the relay to OnValueChanged. Two flags steer this path,
// both written by applyUpdate and cleared by the first pointerDown: disableOnValueChanged cuts the
// relay, and updating halts the spring. The pointer count decides beeingDrag, which halts the
// spring as well.
bool sliderExtendedFunctions::findSliders()
{
    // A search that finds nothing leaves both handles empty, so the next call searches again.
    if (!baseSlider && !customBaseSlider) {
        baseSlider = getComponentInChildren<engine::ui::Slider>(true);
        if (!baseSlider)
            customBaseSlider = getComponentInChildren<customSlider>(true);
    }
    return baseSlider || customBaseSlider;
}

float sliderExtendedFunctions::value() const
{
    if (auto* s = baseSlider.get())
        return s->value();
    if (auto* s = customBaseSlider.get())
        return s->value();
    return std::numeric_limits<float>::quiet_NaN();
}

void sliderExtendedFunctions::setSliderValue(float v)
{
    if (auto* s = baseSlider.get())
        s->setValue(v);
    else if (auto* c = customBaseSlider.get())
        c->setValue(v);
}

void sliderExtendedFunctions::setSliderValueSilently(float v)
{
    if (auto* s = baseSlider.get())
        s->setValueWithoutNotify(v);
    else if (auto* c = customBaseSlider.get()) {
        c->setValue(v);
        c->updateValue = false;
    }
}

float sliderExtendedFunctions::originalValueOfSlider() const
{
    // A const method cannot keep what it finds, so until findSliders has run this searches the
    // tree on each call, in the same order.
    if (baseSlider || customBaseSlider)
        return value();
    if (auto* s = getComponentInChildren<engine::ui::Slider>(true))
        return s->value();
    if (auto* c = getComponentInChildren<customSlider>(true))
        return c->value();
    return std::numeric_limits<float>::quiet_NaN();
}

void sliderExtendedFunctions::start()
{
    if (!findSliders())
        return;
    // Set before the relay is bound, so an event raised inside this call does not reach
    // OnValueChanged.
    if (springToCenter)
        setSliderValue(springCenterX);
    BlockRayCast();
    if (bound)
        return;
    // A second start would otherwise add the relay twice and emit each change twice.
    bound = true;
    engine::Handle<sliderExtendedFunctions> self(this);
    auto relay = [self](float v) {
        if (auto* me = self.get())
            me->valueChangedOnSlider(v);
    };
    if (auto* s = baseSlider.get())
        s->onValueChanged.addListener(relay);
    else if (auto* c = customBaseSlider.get())
        c->onValueChanged.connect(this, relay);
}

void sliderExtendedFunctions::BlockRayCast()
{
    controls::blockRaysUnlessPaletteEntry(*this, canvasGroup.get());
}

void sliderExtendedFunctions::valueChangedOnSlider(float v)
{
    if (!disableOnValueChanged)
        OnValueChanged.emit(v);
}

void sliderExtendedFunctions::pointerDown()
{
    // Only the first finger resets the flags; a second one leaves a server update that arrived
    // during the drag in force.
    if (pointers == 0) {
        updating = false;
        disableOnValueChanged = false;
        beeingDrag = true;
    }
    ++pointers;
}

void sliderExtendedFunctions::pointerUp()
{
    // A release can arrive after update has already zeroed the count. Going to -1 would make the
    // next press miss the first-finger branch.
    if (pointers > 0)
        --pointers;
    if (pointers == 0)
        beeingDrag = false;
}

void sliderExtendedFunctions::update()
{
    engine::Engine* e = engine();
    if (!e)
        return;
    const engine::Input& in = e->input();
    const bool anyDown
        = in.touchCount() > 0 || in.getMouseButton(0) || in.getMouseButton(1) || in.getMouseButton(2);
    if (beeingDrag && !anyDown) {
        // The finger left the app without a release.
        pointers = 0;
        beeingDrag = false;
    }
    if (!springToCenter || !findSliders())
        return;
    if (!updating && !beeingDrag && !atCenter) {
        const double step = baseSlider ? e->time().deltaTime() : e->time().fixedDeltaTime();
        // With force 20 and a step of 0.016 s, t is 0.32, so a slider at 1.0 with centre 0.5 moves
        // to 0.84. From 0.05 s upwards t is clamped to 1 and the slider lands on the centre
        // instead of overshooting.
        const float t = std::clamp(springForce * static_cast<float>(step), 0.0f, 1.0f);
        const float v = value();
        setSliderValue(v + (springCenterX - v) * t);
    }
    // Also tested during a drag, which is how atCenter turns false and the spring can start after
    // the release.
    if (std::fabs(value() - springCenterX) <= 0.001f) {
        atCenter = true;
        setSliderValue(springCenterX);
    } else {
        atCenter = false;
        // Still springing back: the next frame moves it on.
        if (!beeingDrag && !updating)
            requestFrames();
    }
}

void sliderExtendedFunctions::onDisable()
{
    if (!springToCenter || !findSliders())
        return;
    // The signal is raised directly, not through the relay, so the centre goes out even while
    // disableOnValueChanged is set. In edit mode the slider moves but nothing is emitted.
    setSliderValueSilently(springCenterX);
    if (!Edit::editMode)
        OnValueChanged.emit(springCenterX);
}

void sliderExtendedFunctions::applyUpdate(const networkLayer::UpdatableArgs& args, bool silent)
{
    if (!std::isfinite(args.updateFloat1))
        return;
    // Either way the spring waits for the next touch.
    updating = true;
    // Must be set before the value, since the widget can raise its event inside that call.
    disableOnValueChanged = silent;
    findSliders();
    setSliderValue(args.updateFloat1);
}

void sliderPointerRelay::onPointerDown(engine::PointerEvent&)
{
    if (auto* ext = getComponentInParent<sliderExtendedFunctions>(true))
        ext->pointerDown();
}

void sliderPointerRelay::onPointerUp(engine::PointerEvent&)
{
    if (auto* ext = getComponentInParent<sliderExtendedFunctions>(true))
        ext->pointerUp();
}
