// The record of one control event that an action block runs for.
#pragma once

#include "actions/model/actionEnums.h"
#include "documents/base/DocumentEnums.h"

#include <cstdint>
#include <memory>

namespace networkLayer {

// Built by one factory per kind of event; a new record per event. The block's curves replace
// the values in place (once, before any re-run shares the record); the original values are
// never modified.
class triggerArgs {
public:
    triggerArgs() = default;

    bool pressed() const { return _pressed; }
    float valueFloat1() const { return _valueFloat1; }
    float valueFloat2() const { return _valueFloat2; }
    float valueFloat3() const { return _valueFloat3; }
    float originalValueFloat1() const { return _originalValueFloat1; }
    float originalValueFloat2() const { return _originalValueFloat2; }
    float originalValueFloat3() const { return _originalValueFloat3; }
    // -1 when centred, else the hat's angle in degrees times 100.
    std::int32_t povValue() const { return _povValue; }
    ctrlType type() const { return _type; }
    bool slider2DThirdAxis() const { return _slider2DThirdAxis; }
    bool POVFast() const { return _POVFast; }
    mouseEventType mouseType() const { return _mouseType; }
    MouseButtons mouseButton() const { return _mouseButton; }
    float mouseX() const { return _mouseX; }
    float mouseY() const { return _mouseY; }
    std::int32_t scroll() const { return _scroll; }
    bool absolute() const { return _absolute; }
    std::int32_t ctrlID() const { return _ctrlID; }

    void changeSliderValue1(float value) { _valueFloat1 = value; }
    void changeSliderValue2(float value) { _valueFloat2 = value; }
    void changeSliderValue3(float value) { _valueFloat3 = value; }

    static std::shared_ptr<triggerArgs> getButtonArgs(bool pressedArg, std::int32_t ctrlIDArg);
    static std::shared_ptr<triggerArgs> getSliderArgs(float value, std::int32_t ctrlIDArg);
    static std::shared_ptr<triggerArgs> getSlider2DArgs(float valueX, float valueY, std::int32_t ctrlIDArg);
    // Also used by the three-axis slider.
    static std::shared_ptr<triggerArgs> getSlider2DArgs(
        float valueX, float valueY, float valueZ, std::int32_t ctrlIDArg);
    static std::shared_ptr<triggerArgs> getPOVArgs(
        std::int32_t povValueArg, bool fast, std::int32_t ctrlIDArg);
    static std::shared_ptr<triggerArgs> getPOVCenterArgs(std::int32_t ctrlIDArg);
    static std::shared_ptr<triggerArgs> getMultiAxisArgs(
        float valueX, float valueY, float valueZ, std::int32_t ctrlIDArg);
    static std::shared_ptr<triggerArgs> getAcceleroArgs(float xVal, float zVal, std::int32_t ctrlIDArg);
    static std::shared_ptr<triggerArgs> getPad8Args(std::int32_t value, std::int32_t ctrlIDArg);
    // The mouse records carry no control ID (0).
    static std::shared_ptr<triggerArgs> getMouseButtonArgs(mouseEventType type, MouseButtons MB);
    static std::shared_ptr<triggerArgs> getMouseMoveArgs(float X, float Y, bool absoluteArg);
    static std::shared_ptr<triggerArgs> getMouseScrollArgs(std::int32_t scrollValue);

private:
    bool _pressed = false;
    float _valueFloat1 = 0;
    float _valueFloat2 = 0;
    float _valueFloat3 = 0;
    float _originalValueFloat1 = 0;
    float _originalValueFloat2 = 0;
    float _originalValueFloat3 = 0;
    std::int32_t _povValue = 0;
    ctrlType _type = ctrlType::NULL_;
    bool _slider2DThirdAxis = false;
    bool _POVFast = false;
    mouseEventType _mouseType = mouseEventType::NONE;
    MouseButtons _mouseButton = MouseButtons::None;
    float _mouseX = 0;
    float _mouseY = 0;
    std::int32_t _scroll = 0;
    bool _absolute = false;
    std::int32_t _ctrlID = 0;

    void setAxes(float x, float y, float z)
    {
        _valueFloat1 = _originalValueFloat1 = x;
        _valueFloat2 = _originalValueFloat2 = y;
        _valueFloat3 = _originalValueFloat3 = z;
    }
};

} // namespace networkLayer
