// Finger slots, mouse capture and coordinate flips between SDL's events and the engine's.
#include "engine/render/SdlInput.h"

#include <SDL.h>
#include <algorithm>

namespace engine::render {

namespace {

// A paste longer than this is cut, so a huge clipboard cannot flood an input field.
constexpr std::size_t maxPasteBytes = 64 * 1024;

// Maps a button to the engine's fixed pointer id. Those ids are negative and finger slots count up
// from 0, so the 0 returned for other buttons means "ignore" only to the mouse code in translate.
int mousePointer(Uint8 button)
{
    switch (button) {
    case SDL_BUTTON_LEFT:
        return mouseLeftPointer;
    case SDL_BUTTON_RIGHT:
        return mouseRightPointer;
    case SDL_BUTTON_MIDDLE:
        return mouseMiddlePointer;
    default:
        return 0; // side buttons route nothing
    }
}

// Each KMOD mask covers the left and right key together, so the engine sees one bit for either.
// Lock states such as Caps Lock and Num Lock are left out.
std::uint8_t modifiersOf(Uint16 mod)
{
    std::uint8_t bits = ModNone;
    if (mod & KMOD_SHIFT)
        bits |= ModShift;
    if (mod & KMOD_CTRL)
        bits |= ModControl;
    if (mod & KMOD_ALT)
        bits |= ModAlt;
    if (mod & KMOD_GUI)
        bits |= ModMeta;
    return bits;
}

// Cuts at a code-point boundary at or below the limit.
std::string cutUtf8(std::string text, std::size_t limit)
{
    if (text.size() <= limit)
        return text;
    // Because the text is longer than the limit, text[end] is a valid first byte to drop. If it is
    // a continuation byte (10xxxxxx), the cut moves back to the start of that character. With a
    // limit of 4, "abc" followed by a two-byte character is cut to "abc", not to "abc" and half a
    // character.
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0u) == 0x80u)
        --end;
    text.resize(end);
    return text;
}

} // namespace

// Both directions of synthesis are switched off, as translate handles mouse and finger events
// separately and would otherwise report one press under two pointer ids.
void SdlInput::configureHints()
{
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // A click that focuses the window is a click, as on a touch screen.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
}

// Must run before positions are translated, and again after a size change, since both conversions
// use the stored values. Sizes are raised to at least 1, so a window reporting 0 cannot cause a
// division by zero. A window 800 wide with a backbuffer 1600 wide gives a scale of 2, and window x
// 10 then becomes (10 + 0.5) * 2 = 21.
void SdlInput::setSizes(glm::ivec2 windowSize, glm::ivec2 backbufferSize)
{
    backbuffer_ = glm::vec2(std::max(1, backbufferSize.x), std::max(1, backbufferSize.y));
    scale_ = backbuffer_ / glm::vec2(std::max(1, windowSize.x), std::max(1, windowSize.y));
}

glm::vec2 SdlInput::fromWindow(float x, float y) const
{
    // Window coordinates name pixels from the top-left; the engine takes pixel centres
    // from the bottom-left.
    return { (x + 0.5f) * scale_.x, backbuffer_.y - (y + 0.5f) * scale_.y };
}

// Clamping keeps a finger that slides past the edge on the border. In an 800x600 backbuffer,
// (0.25, 0.25) from the top-left becomes (200, 450) from the bottom-left. No half pixel is added,
// because normalised values are not pixel indices.
glm::vec2 SdlInput::fromNormalised(float x, float y) const
{
    return { std::clamp(x, 0.0f, 1.0f) * backbuffer_.x, (1.0f - std::clamp(y, 0.0f, 1.0f)) * backbuffer_.y };
}

// Finds the pointer id of a finger still held. Released slots keep their old finger id, so the
// down flag has to be tested as well; -1 means the finger is not tracked.
int SdlInput::fingerSlot(SDL_FingerID finger) const
{
    for (int i = 0; i < maxFingers; ++i)
        if (fingers_[static_cast<std::size_t>(i)].down
            && fingers_[static_cast<std::size_t>(i)].finger == finger)
            return i;
    return -1;
}

int SdlInput::heldFingers() const
{
    return static_cast<int>(
        std::count_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.down; }));
}

// Forgets held fingers and buttons without sending a PointerUp for each; the single FocusLost
// stands for them all. Releases that SDL delivers later find no slot or button bit and are dropped
// by translate, so the engine gets no stray PointerUp.
void SdlInput::cancelAll(const Sink& sink)
{
    for (Finger& finger : fingers_)
        finger.down = false;
    if (mouseButtonsHeld_)
        SDL_CaptureMouse(SDL_FALSE);
    mouseButtonsHeld_ = 0;
    sink(FocusLost {});
}

// True means the event was dealt with, even when it was deliberately dropped and the sink never
// called. Held state is updated before the sink runs, so a sink that asks heldFingers() sees the
// count after this event.
bool SdlInput::translate(const SDL_Event& event, const Sink& sink)
{
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID)
            return true; // synthesised from a touch that arrives as a finger too
        const int pointer = mousePointer(event.button.button);
        if (pointer == 0)
            return true;
        const glm::vec2 position
            = fromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        // Negating the id gives each button its own bit: an id of -2 sets bit 2, value 4. The mask
        // lets capture begin with the first button pressed and end with the last one released, so
        // letting go of the right button while the left is held keeps the capture.
        const std::uint32_t bit = 1u << (-pointer);
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            // A held press keeps the mouse, so its release arrives even outside the window.
            if (!mouseButtonsHeld_)
                SDL_CaptureMouse(SDL_TRUE);
            mouseButtonsHeld_ |= bit;
            sink(PointerDown { pointer, position });
        } else {
            if (!(mouseButtonsHeld_ & bit))
                return true; // its press was cancelled, or came before the window had focus
            mouseButtonsHeld_ &= ~bit;
            if (!mouseButtonsHeld_)
                SDL_CaptureMouse(SDL_FALSE);
            sink(PointerUp { pointer, position });
        }
        return true;
    }
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID)
            return true;
        // Motion goes out under the left button's id whichever button is held, and also when none
        // is, so hovering is reported too.
        sink(PointerMove { mouseLeftPointer,
            fromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)) });
        return true;
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID)
            return true;
        glm::vec2 delta(event.wheel.preciseX, event.wheel.preciseY);
        // SDL negates the deltas when the system's scrolling direction is flipped; negating again
        // restores the unflipped sign.
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            delta = -delta;
        sink(Scroll { delta });
        return true;
    }
    case SDL_FINGERDOWN: {
        if (fingerSlot(event.tfinger.fingerId) >= 0)
            return true; // a repeated down for a finger already held
        // Takes the lowest free slot, so ids are reused: with fingers 0 and 1 down, lifting 0
        // gives the next finger id 0 again. When all slots are taken the finger is not recorded,
        // and its later motion and release are ignored too.
        auto freeSlot
            = std::find_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return !f.down; });
        if (freeSlot == fingers_.end())
            return true;
        *freeSlot = Finger { true, event.tfinger.touchId, event.tfinger.fingerId };
        sink(PointerDown { static_cast<int>(freeSlot - fingers_.begin()),
            fromNormalised(event.tfinger.x, event.tfinger.y) });
        return true;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const int slot = fingerSlot(event.tfinger.fingerId);
        if (slot < 0)
            return true; // a finger we never saw go down, or one cancelled by a focus loss
        const glm::vec2 position = fromNormalised(event.tfinger.x, event.tfinger.y);
        if (event.type == SDL_FINGERMOTION) {
            sink(PointerMove { slot, position });
        } else {
            fingers_[static_cast<std::size_t>(slot)].down = false;
            sink(PointerUp { slot, position });
        }
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const KeyCode key = keyFromSdl(event.key.keysym.sym);
        const std::uint8_t modifiers = modifiersOf(event.key.keysym.mod);
        if (event.type == SDL_KEYUP) {
            if (key != KeyCode::None)
                sink(KeyUp { key, modifiers });
            return true;
        }
        // The key press is sent before any pasted text, so a paste reaches the engine as KeyDown
        // for V followed by TextInput.
        if (key != KeyCode::None)
            sink(KeyDown { key, modifiers, event.key.repeat != 0 });
        // Paste types the clipboard into whatever field has focus.
        const bool command = (modifiers & ModControl) || (modifiers & ModMeta);
        // Alt rules a paste out because AltGr can be reported as Ctrl+Alt, and such a combination
        // may be typing a character.
        if (key == KeyCode::V && command && !(modifiers & ModAlt)) {
            std::string text;
            if (clipboard) {
                text = clipboard();
            } else if (char* sdlText = SDL_GetClipboardText()) {
                // SDL hands over ownership of this buffer, so it is copied and then released with
                // SDL_free. An empty clipboard sends no TextInput.
                text = sdlText;
                SDL_free(sdlText);
            }
            if (!text.empty())
                sink(TextInput { cutUtf8(std::move(text), maxPasteBytes) });
        }
        return true;
    }
    case SDL_TEXTINPUT:
        // Typed characters come from this event and not from KeyDown, so layout, shift and
        // composed input are already applied.
        sink(TextInput { std::string(event.text.text) });
        return true;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
            // The releases may go to another window from here on, so whatever is held is dropped
            // now instead of staying pressed.
            cancelAll(sink);
            return true;
        default:
            return false;
        }
    default:
        return false;
    }
}

// The ranges rely on consecutive values on both sides, so the engine's A to Z, Digit0 to 9, F1 to
// F12 and Keypad1 to 9 must stay in order: SDLK_c is SDLK_a + 2 and becomes KeyCode::A + 2. SDL
// key codes follow the keyboard layout, not the physical position of the key.
KeyCode keyFromSdl(SDL_Keycode key)
{
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    // SDL places keypad 0 after keypad 9, so it cannot join this range and has its own case below.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (key - SDLK_KP_1));
    switch (key) {
    case SDLK_RETURN:
        return KeyCode::Enter;
    case SDLK_ESCAPE:
        return KeyCode::Escape;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_DELETE:
        return KeyCode::Delete;
    case SDLK_INSERT:
        return KeyCode::Insert;
    case SDLK_HOME:
        return KeyCode::Home;
    case SDLK_END:
        return KeyCode::End;
    case SDLK_PAGEUP:
        return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
        return KeyCode::PageDown;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    case SDLK_LALT:
        return KeyCode::LeftAlt;
    case SDLK_RALT:
        return KeyCode::RightAlt;
    case SDLK_LGUI:
        return KeyCode::LeftMeta;
    case SDLK_RGUI:
        return KeyCode::RightMeta;
    case SDLK_MINUS:
        return KeyCode::Minus;
    case SDLK_EQUALS:
        return KeyCode::Equals;
    case SDLK_LEFTBRACKET:
        return KeyCode::LeftBracket;
    case SDLK_RIGHTBRACKET:
        return KeyCode::RightBracket;
    case SDLK_BACKSLASH:
        return KeyCode::Backslash;
    case SDLK_SEMICOLON:
        return KeyCode::Semicolon;
    case SDLK_QUOTE:
        return KeyCode::Quote;
    case SDLK_COMMA:
        return KeyCode::Comma;
    case SDLK_PERIOD:
        return KeyCode::Period;
    case SDLK_SLASH:
        return KeyCode::Slash;
    case SDLK_BACKQUOTE:
        return KeyCode::BackQuote;
    case SDLK_CAPSLOCK:
        return KeyCode::CapsLock;
    case SDLK_PRINTSCREEN:
        return KeyCode::PrintScreen;
    case SDLK_SCROLLLOCK:
        return KeyCode::ScrollLock;
    case SDLK_PAUSE:
        return KeyCode::Pause;
    case SDLK_NUMLOCKCLEAR:
        return KeyCode::NumLock;
    case SDLK_KP_0:
        return KeyCode::Keypad0;
    case SDLK_KP_PERIOD:
        return KeyCode::KeypadPeriod;
    case SDLK_KP_DIVIDE:
        return KeyCode::KeypadDivide;
    case SDLK_KP_MULTIPLY:
        return KeyCode::KeypadMultiply;
    case SDLK_KP_MINUS:
        return KeyCode::KeypadMinus;
    case SDLK_KP_PLUS:
        return KeyCode::KeypadPlus;
    case SDLK_KP_ENTER:
        return KeyCode::KeypadEnter;
    case SDLK_KP_EQUALS:
        return KeyCode::KeypadEquals;
    case SDLK_MENU:
        return KeyCode::Menu;
    case SDLK_AC_BACK:
        return KeyCode::Back;
    // Unnamed keys, F13 and above among them, give None, for which translate sends neither KeyDown
    // nor KeyUp.
    default:
        return KeyCode::None;
    }
}

glm::vec3 accelerationFromSensor(const float v[3])
{
    // SDL reports the reaction to gravity (face up: +9.8 on z); the engine reports gravity's
    // pull in g, as the panel's tilt control expects.
    return -glm::vec3(v[0], v[1], v[2]) / SDL_STANDARD_GRAVITY;
}

} // namespace engine::render
