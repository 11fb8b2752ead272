// The tilt control: the device's tilt along its X and Z axes, smoothed and mapped into two
// values 0..1 that two bars show and OnValueChanged reports on every frame.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Signal.h"

#include <glm/glm.hpp>

namespace engine::ui {
class Image;
class Slider;
} // namespace engine::ui

// On the control's object, with the bars "SliderX" and "SliderZ" below it. The shell's
// hardware manager reads the accelerometer while at least one tilt control is enabled; this
// component counts itself in and out. Outside edit mode and on a handheld device each frame
// raises OnValueChanged; a disable raises the rest position (0.5, 0.5) once, in edit mode
// too. There is no touch handling and no server update.
//
// A band of width 0 (range 0) maps like a step: 0 below its centre, 1 at or above it, so no
// frame divides by zero.
//
// Main thread only.
class AcceleroAngle : public engine::Component {
public:
    engine::Handle<engine::ui::Slider> sliderX;
    engine::Handle<engine::ui::Slider> sliderZ;
    float smoothX { 0 };
    float smoothZ { 0 };
    float rangeX { 0 };
    float rangeZ { 0 };
    float centerX { 0 };
    float centerZ { 0 };
    bool InvertX { false };
    bool InvertZ { false };
    engine::Handle<engine::ui::Image> XAxisFillImage;
    engine::Handle<engine::ui::Image> XAxisBackgroundImage;
    engine::Handle<engine::ui::Image> ZAxisFillImage;
    engine::Handle<engine::ui::Image> ZAxisBackgroundImage;

    engine::Signal<float, float> OnValueChanged;

    float accelX { 0 };
    float accelZ { 0 };
    float newXVal { 0 };
    float newZVal { 0 };
    bool IsHandheld { false };
    glm::vec3 inputAcceleration { 0 };

    // One axis: the smoothed share `accel` mapped through the band around `center`.
    static float mapped(float accel, float center, float range, bool invert);

    void start() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;

private:
    void showOnBars(float x, float z);
    bool counted { false };
};
