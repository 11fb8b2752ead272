// The enumerations that action blocks, their actions, setters and input commands share.
#pragma once

#include <cstdint>

// axis, mouseEventType, MouseButtons and Keys are the input commands' own enumerations.
#include "actions/model/inputTypes.h"

// Every enum keeps its wire value; values read from documents are kept as read, so a value
// that names no member survives a read and a write unchanged.
namespace networkLayer {

// What an action node reacts to.
enum class actionTrigger : std::int32_t {
    NONE = 0,
    PRESSED = 1,
    RELEASED = 2,
    VALUE_CHANGED = 3,
    VALUE_MORE_THAN = 4,
    VALUE_LESS_THAN = 5,
    VALUE_BETWEEN = 6,
    ALWAYS = 7,
    POV_CENTER_CLICK = 8,
    VALUE_EQUALS_INT = 9,
    MOUSE_SCROLL_CHANGED = 10,
};

// What an action does.
enum class actionType : std::int32_t {
    NONE = 0,
    SEND_PRESSED = 1,
    SEND_RELEASED = 2,
    SEND_VALUE = 3,
    SEND_LITERAL_VALUE = 4,
    SET_PRESSED = 5,
    SET_RELEASED = 6,
    SET_VALUE_LITERAL = 7,
    SET_VALUE_OF_CONTROL = 8,
    SET_TEXT_LITERAL = 9,
    SEND_MODIFIED_KEY_PRESSED = 10,
    SEND_MODIFIED_KEY_RELEASED = 11,
    SEND_TEXT_INPUT = 12,
};

// How the per-axis tests of a value gate combine.
enum class valueComparerGateType : std::int32_t { AND = 0, OR = 1 };

// Kind of virtual-joystick output; kept for the editors.
enum class joyCtrlType : std::int32_t { BUTTON = 0, AXIS = 1, POV = 2 };

// The kind of server feedback that a setter follows.
enum class setterType : std::int32_t {
    NEVER = 0,
    SET_VALUE_BUTTON = 1,
    SET_VALUE_AXIS = 2,
    SET_VALUE_POV = 3,
    TARVIC_SET_VALUE_BUTTON = 4,
    TARVIC_SET_VALUE_AXIS = 5,
    TARVIC_SET_VALUE_POV = 6,
    KEYBOARD_KEY = 7,
    KEYBOARD_TEXT = 8,
    KEYBOARD_MODIFIED_KEY = 9,
    INVENTORY_BLOCKS = 10,
};

} // namespace networkLayer
