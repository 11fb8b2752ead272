// The factories of the event record.
#include "actions/triggerArgs.h"

namespace networkLayer {

namespace {
// Turns each kind of control event into a fresh triggerArgs record. A factory takes a default
// record from make(), sets the control type, fills the fields that its kind of event carries and
// hands over shared ownership. Fields it leaves alone keep the header's defaults, so a reader must
// look at type() before trusting a value. The three mouse kinds share MOUSE_PAD and are told apart
// by mouseType().
std::shared_ptr<triggerArgs> make()
{
    return std::make_shared<triggerArgs>();
}
} // namespace

std::shared_ptr<triggerArgs> triggerArgs::getButtonArgs(bool pressedArg, std::int32_t ctrlIDArg)
{
    auto a = make();
    a->_type = ctrlType::BUTTON;
    a->_pressed = pressedArg;
    a->_ctrlID = ctrlIDArg;
    return a;
}

std::shared_ptr<triggerArgs> triggerArgs::getSliderArgs(float value, std::int32_t ctrlIDArg)
{
    auto a = make();
    a->_type = ctrlType::SLIDER_1D;
    // Both fields start equal. If changeSliderValue1 later turns 0.5 into 0.25,
    // originalValueFloat1() still gives 0.5.
    a->_valueFloat1 = a->_originalValueFloat1 = value;
    a->_ctrlID = ctrlIDArg;
    return a;
}

std::shared_ptr<triggerArgs> triggerArgs::getSlider2DArgs(float valueX, float valueY, std::int32_t ctrlIDArg)
{
    auto a = make();
    a->_type = ctrlType::SLIDER_2D;
    a->setAxes(valueX, valueY, 0);
    // This flag, not the value 0, says that there is no third axis; the four-argument overload may
    // carry a real z of 0.
    a->_slider2DThirdAxis = false;
    a->_ctrlID = ctrlIDArg;
    return a;
}

std::shared_ptr<triggerArgs> triggerArgs::getSlider2DArgs(
    float valueX, float valueY, float valueZ, std::int32_t ctrlIDArg)
{
    auto a = make();
    a->_type = ctrlType::SLIDER_2D;
    a->setAxes(valueX, valueY, valueZ);
    a->_slider2DThirdAxis = true;
    a->_ctrlID = ctrlIDArg;
    return a;
}

std::shared_ptr<triggerArgs> triggerArgs::getPOVArgs(
    std::int32_t povValueArg, bool fast, std::int32_t ctrlIDArg)
{
    auto a = make();
    a->_type = ctrlType::POV;
    a->_povValue = povValueArg;
    a->_POVFast = fast;
    a->_ctrlID = ctrlIDArg;
    return a;
}

std::shared_ptr<triggerArgs> triggerArgs::getPOVCenterArgs(std::int32_t ctrlIDArg)
{
    auto a = make();
    a->_type = ctrlType::POV;
    a->_ctrlID = ctrlIDArg;
    return a;
}

std::shared_ptr<triggerArgs> triggerArgs::getMultiAxisArgs(
    float valueX, float valueY, float valueZ, std::int32_t ctrlIDArg)
{
    auto a = make();
    a->_type = ctrlType::MULTI_AXIS_SLIDER;
    a->setAxes(valueX, valueY, valueZ);
    a->_ctrlID = ctrlIDArg;
    return a;
}

std::shared_ptr<triggerArgs> triggerArgs::getAcceleroArgs(float xVal, float zVal, std::int32_t ctrlIDArg)
{
    auto a = make();
    a->_type = ctrlType::ACCELERO;
    // The z reading goes into the second slot: (0.2, -0.4) is read back as valueFloat1 0.2 and
    // valueFloat2 -0.4, with valueFloat3 at 0.
    a->setAxes(xVal, zVal, 0);
    a->_ctrlID = ctrlIDArg;
    return a;
}

std::shared_ptr<triggerArgs> triggerArgs::getPad8Args(std::int32_t value, std::int32_t ctrlIDArg)
{
    auto a = make();
    a->_type = ctrlType::PAD8;
    // The whole number travels in the float slot, so 3 is read back as 3.0 from valueFloat1().
    a->_valueFloat1 = a->_originalValueFloat1 = static_cast<float>(value);
    a->_ctrlID = ctrlIDArg;
    return a;
}

std::shared_ptr<triggerArgs> triggerArgs::getMouseButtonArgs(mouseEventType type, MouseButtons MB)
{
    auto a = make();
    a->_type = ctrlType::MOUSE_PAD;
    // _pressed stays false whatever type is given; the mouse type alone tells what the button did.
    a->_mouseType = type;
    a->_mouseButton = MB;
    return a;
}

std::shared_ptr<triggerArgs> triggerArgs::getMouseMoveArgs(float X, float Y, bool absoluteArg)
{
    auto a = make();
    a->_type = ctrlType::MOUSE_PAD;
    a->_mouseX = X;
    a->_mouseY = Y;
    a->_mouseType = mouseEventType::MOVE;
    a->_absolute = absoluteArg;
    return a;
}

std::shared_ptr<triggerArgs> triggerArgs::getMouseScrollArgs(std::int32_t scrollValue)
{
    auto a = make();
    a->_type = ctrlType::MOUSE_PAD;
    a->_mouseType = mouseEventType::WHEEL;
    a->_scroll = scrollValue;
    return a;
}

} // namespace networkLayer
