// The one-axis slider: relays its widget's value to the bridge, springs back, takes server values.
#pragma once

#include "actions/IUpdatable.h"
#include "controls/customSlider.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PointerEvent.h"
#include "engine/Signal.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"

// On the control's root; the slider is the first toolkit slider in the control's tree, else
// the first customSlider. The spring steps by the frame time for the toolkit slider and by
// the fixed tick length for the custom one. Presses
// on the slider widget reach pointerDown and pointerUp through sliderPointerRelay on the
// widget's object. The spring and the lost-release check run from update() every frame;
// a springing slider therefore needs frames until it rests.
//
// A server value that is not a number (an axis the PC never set) leaves the slider as it is
// and raises nothing.
class sliderExtendedFunctions : public engine::Component, public networkLayer::IUpdatable {
public:
    bool springToCenter { false };
    float springCenterX { 0.5f };
    float springForce { 20 };
    bool beeingDrag { false };
    bool atCenter { false };
    bool updating { false };
    bool disableOnValueChanged { false };
    int pointers { 0 };
    engine::Handle<engine::ui::Slider> baseSlider;
    engine::Handle<customSlider> customBaseSlider;
    // On the slider widget: lets touches through on a palette entry, which its drag handle
    // then takes instead of the slider.
    engine::Handle<engine::ui::CanvasGroup> canvasGroup;
    // The value relayed to the bridge.
    engine::Signal<float> OnValueChanged;

    void start() override;
    void update() override;
    void onDisable() override;

    void pointerDown();
    void pointerUp();
    void valueChangedOnSlider(float value);
    void BlockRayCast();

    // The value of the first slider widget in the control's tree (inactive ones included),
    // NaN when the control holds none.
    float originalValueOfSlider() const;

    void SilentUpdate(const networkLayer::UpdatableArgs& args) override { applyUpdate(args, true); }
    void NoisyUpdate(const networkLayer::UpdatableArgs& args) override { applyUpdate(args, false); }

private:
    // Finds the slider parts once; false when the control holds neither kind.
    bool findSliders();
    // A silent update holds the slider's value events back until the next touch.
    void applyUpdate(const networkLayer::UpdatableArgs& args, bool silent);
    float value() const;
    void setSliderValue(float v);
    void setSliderValueSilently(float v);
    bool bound { false };
};

// On the slider widget's object: hands its presses and releases to the control's
// sliderExtendedFunctions, which sits on an object the pointer routing does not reach.
class sliderPointerRelay : public engine::Component,
                           public engine::PointerDownHandler,
                           public engine::PointerUpHandler {
public:
    void onPointerDown(engine::PointerEvent&) override;
    void onPointerUp(engine::PointerEvent&) override;
};
