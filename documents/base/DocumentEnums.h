// Enumerations shared by the documents, the action records and the command protocol.
#pragma once

#include <cstdint>

// Every enumeration keeps the server's numbers; values read from a document are taken as they
// stand, so a variable may hold a number that names no member.
namespace networkLayer {

// Kind of a control.
enum class ctrlType : std::int32_t {
    NULL_ = 0,
    BUTTON = 1,
    TOGGLE_BUTTON = 2,
    SLIDER_1D = 3,
    SLIDER_2D = 4,
    PANEL = 5,
    IMAGE = 6,
    POV = 7,
    MULTI_AXIS_SLIDER = 8,
    TEXT = 9,
    ACCELERO = 10,
    GAUGE = 11,
    PAD8 = 12,
    SAFETY_BUTTON = 13,
    INVENTORY_BLOCKS = 14,
    MOUSE_PAD = 15,
    MESH_RENDERER = 16,
    MESH_HOLDER = 17,
    MULTI_SWITCH_RENDERER = 18,
    MULTI_SWITCH_POSITION = 19,
};

// Bit set of the input modes a project enables; combine with | and test with &.
enum class templateType : std::int32_t {
    VIRTUAL_JOYSTICK = 1,
    TARVIC = 2,
    KEYBOARD = 4,
};

constexpr templateType operator|(templateType a, templateType b)
{
    return static_cast<templateType>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

constexpr templateType operator&(templateType a, templateType b)
{
    return static_cast<templateType>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}

// True when `set` holds every bit of `mode`.
constexpr bool hasMode(templateType set, templateType mode)
{
    return (set & mode) == mode;
}

// Output mode of an action.
enum class joyCtrlMode : std::int32_t {
    NULL_ = 0,
    VJOY = 1,
    TARVIC = 2,
    KEYBOARD = 3,
    MOUSE = 4,
};

// Kind of value an EM tag carries.
enum class EMType : std::int32_t {
    NONE = 0,
    BUTTON = 1,
    AXIS = 2,
    POV = 3,
    TEXT = 4,
    INVENTORY = 5,
    MOUSE_BUTTON = 6,
    MOUSE_COORDINATES = 7,
    MOUSE_SCROLL = 8,
};

// Part of a control that a texture slot dresses.
enum class texturetype : std::int32_t {
    BACKGROUND = 0,
    MIDDLEGROUND = 1,
    FOREGROUND = 2,
    HANDLE_1 = 3,
    HANDLE_2 = 4,
    AXIS_FULL_1 = 5,
    AXIS_FULL_2 = 6,
    AXIS_FULL_3 = 7,
    AXIS_EMPTY_1 = 8,
    AXIS_EMPTY_2 = 9,
    AXIS_EMPTY_3 = 10,
    AXIS_ZERO_1 = 11,
    AXIS_ZERO_2 = 12,
    AXIS_ZERO_3 = 13,
    INVENTORY_BACKGROUND = 14,
    INVENTORY_TAB = 15,
    INVENTORY_EMPTY = 16,
    INVENTORY_SCROLL = 17,
    INVENTORY_SCROLL_ZONE = 18,
    INVENTORY_CONTENT_PANEL = 19,
    MOUSE_BUTTON_LEFT = 20,
    MOUSE_BUTTON_MIDDLE = 21,
    MOUSE_BUTTON_RIGHT = 22,
    MOUSE_BUTTON_X1 = 23,
    MOUSE_BUTTON_X2 = 24,
    TEXTURE_MESH = 25,
};

// Layout of an inventory control.
enum class InventoryType : std::int32_t {
    BLOCKS = 0,
    LINES = 1,
};

// Particle effect of a screen.
enum class particleType : std::int32_t {
    NONE = 0,
    DUST = 1,
};

} // namespace networkLayer

// The control kind, the project's input modes and the output mode are also spelled without the
// namespace.
using networkLayer::ctrlType;
using networkLayer::joyCtrlMode;
using networkLayer::templateType;

namespace networkLayer {

// Style of a label's font.
enum class FontStyle : std::int32_t {
    Normal = 0,
    Bold = 1,
    Italic = 2,
    BoldAndItalic = 3,
};

// Resolution level of the device settings, recorded in each project document.
enum class resolutionSetting : std::int32_t {
    HIGH = 0,
    MEDIUM = 1,
    LOW = 2,
    VERY_LOW = 3,
};

} // namespace networkLayer
