// One input command for the PC as an action builds it, before the command queue sends it.
#pragma once

#include "actions/model/actionEnums.h"
#include "documents/base/DocumentEnums.h"

#include <cstdint>
#include <string>

namespace networkLayer {

// The command numbers of the input commands (their protocol values).
enum class InputCommandType : std::int32_t {
    VJOY_SET_BUTTON = 56,
    VJOY_SET_HAT = 57,
    VJOY_SET_AXIS = 58,
    TARVIC_PUSH_DATA = 62,
    VIRTUAL_KEYBOARD_SIMULATE_KEY = 80,
    VIRTUAL_KEYBOARD_SIMULATE_TEXT_INPUT = 88,
    VIRTUAL_KEYBOARD_SIMULATE_MODIFIED_KEY = 89,
    VIRTUAL_MOUSE_SIMULATE_EVENT = 99,
};

// The fields of every kind side by side; a command fills those of its kind (see the builders
// in InputCommandBuilders.h). The command queue turns these into protocol commands one to one.
struct InputCommand {
    InputCommandType CT = InputCommandType::VJOY_SET_BUTTON;
    std::int32_t sendingCtrlID = -1;
    std::int32_t joyid = 0;
    std::int32_t jbutton = 0;
    bool status = false;
    axis jaxis = axis::NULL_;
    float value = 0;
    float originalValue = 0;
    std::int32_t povid = 0;
    std::int32_t pov = 0;
    std::string EMTag;
    EMType EMtype = EMType::NONE;
    std::string EMValue;
    Keys key = Keys::None;
    Keys modifier1 = Keys::None;
    Keys modifier2 = Keys::None;
    Keys modifier3 = Keys::None;
    Keys modifier4 = Keys::None;
    std::string inputText;
    bool inputTextEOL = false;
    mouseEventType mouseType = mouseEventType::NONE;
    MouseButtons mouseBtn = MouseButtons::None;
    float mouseX = 0;
    float mouseY = 0;
    bool absolute = false;
    std::int32_t scroll = 0;

    bool operator==(const InputCommand&) const = default;
};

} // namespace networkLayer
