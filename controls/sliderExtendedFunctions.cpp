// The one-axis slider's relay, spring, lost-release check and server updates.
#include "controls/sliderExtendedFunctions.h"

#include "controls/Edit.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

engine::ui::Slider* sliderExtendedFunctions::slider()
{
    if (!baseSlider)
        baseSlider = getComponentInChildren<engine::ui::Slider>(true);
    return baseSlider.get();
}

float sliderExtendedFunctions::originalValueOfSlider() const
{
    if (auto* s = baseSlider.get())
        return s->value();
    if (auto* s = getComponentInChildren<engine::ui::Slider>(true))
        return s->value();
    return std::numeric_limits<float>::quiet_NaN();
}

void sliderExtendedFunctions::start()
{
    engine::ui::Slider* s = slider();
    if (!s)
        return;
    if (springToCenter)
        s->setValue(springCenterX);
    if (!bound) {
        bound = true;
        engine::Handle<sliderExtendedFunctions> self(this);
        s->onValueChanged.addListener([self](float v) {
            if (auto* me = self.get())
                me->valueChangedOnSlider(v);
        });
    }
}

void sliderExtendedFunctions::valueChangedOnSlider(float value)
{
    if (!disableOnValueChanged)
        OnValueChanged.emit(value);
}

void sliderExtendedFunctions::pointerDown()
{
    if (pointers == 0) {
        updating = false;
        disableOnValueChanged = false;
        beeingDrag = true;
    }
    ++pointers;
}

void sliderExtendedFunctions::pointerUp()
{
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
    const bool anyDown = in.touchCount() > 0 || in.getMouseButton(0) || in.getMouseButton(1) || in.getMouseButton(2);
    if (beeingDrag && !anyDown) {
        // The finger left the app without a release.
        pointers = 0;
        beeingDrag = false;
    }
    if (!springToCenter)
        return;
    engine::ui::Slider* s = slider();
    if (!s)
        return;
    if (!updating && !beeingDrag && !atCenter) {
        const float t = std::clamp(springForce * static_cast<float>(e->time().deltaTime()), 0.0f, 1.0f);
        s->setValue(s->value() + (springCenterX - s->value()) * t);
    }
    if (std::fabs(s->value() - springCenterX) <= 0.001f) {
        atCenter = true;
        s->setValue(springCenterX);
    } else {
        atCenter = false;
    }
}

void sliderExtendedFunctions::onDisable()
{
    if (!springToCenter)
        return;
    if (engine::ui::Slider* s = slider())
        s->setValueWithoutNotify(springCenterX);
    if (!Edit::editMode)
        OnValueChanged.emit(springCenterX);
}

void sliderExtendedFunctions::SilentUpdate(const networkLayer::UpdatableArgs& args)
{
    if (!std::isfinite(args.updateFloat1))
        return;
    updating = true;
    disableOnValueChanged = true;
    if (engine::ui::Slider* s = slider())
        s->setValue(args.updateFloat1);
}

void sliderExtendedFunctions::NoisyUpdate(const networkLayer::UpdatableArgs& args)
{
    if (!std::isfinite(args.updateFloat1))
        return;
    disableOnValueChanged = false;
    updating = true;
    if (engine::ui::Slider* s = slider())
        s->setValue(args.updateFloat1);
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
