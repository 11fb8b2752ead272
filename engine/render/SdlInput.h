// Translation of SDL's events into the engine's raw input events.
#pragma once

#include "engine/InputEvents.h"

#include <SDL_events.h>
#include <array>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

namespace engine::render {

// Positions arrive in window coordinates (touch: normalised to the window) and leave in
// backbuffer pixels with y up: scaled by backbuffer/window size, then flipped once. Touch
// fingers get the lowest free pointer id while they are down; the mouse keeps the engine's
// fixed negative ids. Main thread only.
class SdlInput {
public:
    using Sink = std::function<void(InputEvent)>;

    // Turns off SDL's synthesis of mouse events from touches and of touches from the mouse,
    // so one press never arrives twice. Call before the window is made.
    static void configureHints();

    // The window's size in window coordinates and in backbuffer pixels, for the scaling.
    void setSizes(glm::ivec2 windowSize, glm::ivec2 backbufferSize);

    // Translates one event; most give at most one engine event, a paste gives its text.
    // Returns false for events that are no input (quit, resizes), which the caller handles.
    bool translate(const SDL_Event& event, const Sink& sink);

    // The clipboard text that Ctrl+V (Cmd+V) types; SDL's clipboard by default.
    std::function<std::string()> clipboard;

    // Most pointers tracked at once; further fingers are ignored until one lifts.
    static constexpr int maxFingers = 16;

    int heldFingers() const;

private:
    glm::vec2 fromWindow(float x, float y) const;
    glm::vec2 fromNormalised(float x, float y) const;
    int fingerSlot(SDL_FingerID finger) const;
    void cancelAll(const Sink& sink);

    glm::vec2 scale_ { 1.0f };
    glm::vec2 backbuffer_ { 1.0f };
    struct Finger {
        bool down = false;
        SDL_TouchID touch = 0;
        SDL_FingerID finger = 0;
    };
    std::array<Finger, maxFingers> fingers_ {};
    std::uint32_t mouseButtonsHeld_ = 0;
};

// SDL's key code as the engine's; KeyCode::None for keys the engine does not name.
KeyCode keyFromSdl(SDL_Keycode key);

// An accelerometer reading in m/s^2 (SDL's sensor axes) as the engine's acceleration in g.
// A device lying face up reads (0, 0, -1), held upright in portrait (0, -1, 0).
glm::vec3 accelerationFromSensor(const float metresPerSecondSquared[3]);

} // namespace engine::render
