// The enumerations that action blocks, their actions, setters and input commands share.
#pragma once

#include <cstdint>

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

// The virtual joystick's axes; SL0 and SL1 are shown as "Slider" and "Dial".
enum class axis : std::int32_t {
    NULL_ = 0,
    X = 1,
    Y = 2,
    Z = 3,
    RX = 4,
    RY = 5,
    RZ = 6,
    SL0 = 7,
    SL1 = 8,
};

enum class mouseEventType : std::int32_t {
    NONE = 0,
    MOVE = 1,
    BUTTON_CLICK = 2,
    BUTTON_DOWN = 3,
    BUTTON_UP = 4,
    WHEEL = 5,
};

// Flag values, sent as integers.
enum class MouseButtons : std::int32_t {
    None = 0,
    Left = 1048576,
    Right = 2097152,
    Middle = 4194304,
    XButton1 = 8388608,
    XButton2 = 16777216,
};

// Key codes carry the Windows virtual-key values; only the modifier flags are named here,
// the key-name table names the rest.
enum class Keys : std::int32_t {
    None = 0,
    Shift = 65536,
    Control = 131072,
    Alt = 262144,
};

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
