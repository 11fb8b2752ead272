// Raw input as the platform delivers it to the frame loop (Engine::pushInput).
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <variant>

namespace engine {

// Pointer ids: touches are 0 and up; the mouse buttons are fixed negative ids.
constexpr int mouseLeftPointer = -1;
constexpr int mouseRightPointer = -2;
constexpr int mouseMiddlePointer = -3;
inline bool isMousePointer(int pointerId)
{
    return pointerId < 0;
}

enum class KeyCode : std::uint16_t {
    None = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Enter,
    Escape,
    Backspace,
    Tab,
    Space,
    Delete,
    Insert,
    Home,
    End,
    PageUp,
    PageDown,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    LeftMeta,
    RightMeta,
    Minus,
    Equals,
    LeftBracket,
    RightBracket,
    Backslash,
    Semicolon,
    Quote,
    Comma,
    Period,
    Slash,
    BackQuote,
    CapsLock,
    PrintScreen,
    ScrollLock,
    Pause,
    NumLock,
    Keypad0,
    Keypad1,
    Keypad2,
    Keypad3,
    Keypad4,
    Keypad5,
    Keypad6,
    Keypad7,
    Keypad8,
    Keypad9,
    KeypadPeriod,
    KeypadDivide,
    KeypadMultiply,
    KeypadMinus,
    KeypadPlus,
    KeypadEnter,
    KeypadEquals,
    Menu,
    // The Android back key arrives as Escape; this is its own code for platforms that tell them apart.
    Back,
    Count
};

// Modifier keys held when a key event happened, as bits.
enum KeyModifier : std::uint8_t {
    ModNone = 0,
    ModShift = 1,
    ModControl = 2,
    ModAlt = 4,
    ModMeta = 8,
};

// Positions are backbuffer pixels, origin at the bottom left, y up.

// A finger touches, or a mouse button goes down (pointerId -1, -2, -3).
struct PointerDown {
    int pointerId { 0 };
    glm::vec2 position { 0.0f };
};

// A finger moves; for the mouse, any mouse id moves the one mouse position, buttons held
// or not (hover).
struct PointerMove {
    int pointerId { 0 };
    glm::vec2 position { 0.0f };
};

struct PointerUp {
    int pointerId { 0 };
    glm::vec2 position { 0.0f };
};

// The system took the pointer away (a gesture, a dialog); it ends without a click.
struct PointerCancel {
    int pointerId { 0 };
};

// The mouse wheel or a trackpad scroll; positive y scrolls up.
struct Scroll {
    glm::vec2 delta { 0.0f };
};

struct KeyDown {
    KeyCode key { KeyCode::None };
    std::uint8_t modifiers { ModNone };
    bool repeat { false };
};

struct KeyUp {
    KeyCode key { KeyCode::None };
    std::uint8_t modifiers { ModNone };
};

// Typed text, UTF-8, after the keyboard layout and input method.
struct TextInput {
    std::string text;
};

// The window lost input focus: every held pointer is cancelled and every held key released.
struct FocusLost { };

using InputEvent = std::variant<PointerDown, PointerMove, PointerUp, PointerCancel, Scroll, KeyDown, KeyUp,
    TextInput, FocusLost>;

} // namespace engine
