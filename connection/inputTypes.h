// The enumerations that input commands carry: joystick axes, mouse events and buttons, keys.
#pragma once

#include <cstdint>

namespace networkLayer {

// The virtual joystick's axes; SL0 and SL1 are shown as "Slider" and "Dial".
enum class axis : int32_t { NULL_ = 0, X = 1, Y = 2, Z = 3, RX = 4, RY = 5, RZ = 6, SL0 = 7, SL1 = 8 };

enum class mouseEventType : int32_t {
    NONE = 0,
    MOVE = 1,
    BUTTON_CLICK = 2,
    BUTTON_DOWN = 3,
    BUTTON_UP = 4,
    WHEEL = 5
};

// Flag values, sent as integers.
enum class MouseButtons : int32_t {
    None = 0,
    Left = 1048576,
    Right = 2097152,
    Middle = 4194304,
    XButton1 = 8388608,
    XButton2 = 16777216,
};

// Key codes are the Windows virtual-key codes, sent as integers; any code is carried as
// given. Only the modifier flags are named here.
enum class Keys : int32_t { None = 0, Shift = 65536, Control = 131072, Alt = 262144 };

} // namespace networkLayer
