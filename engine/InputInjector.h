// Drives the engine with synthetic input, as a finger or a mouse would, for tests.
#pragma once

#include "engine/InputEvents.h"

#include <glm/glm.hpp>
#include <map>
#include <string>

namespace engine {

class Engine;

// Each call queues raw events that the engine's next step() delivers, in call order.
// Pointer ids as in InputEvents.h: touches 0 and up, mouse buttons -1, -2, -3.
class InputInjector {
public:
    explicit InputInjector(Engine& engine);

    void press(glm::vec2 position, int pointerId = 0);
    void move(glm::vec2 position, int pointerId = 0);
    // At the pointer's last position.
    void release(int pointerId = 0);
    void release(glm::vec2 position, int pointerId = 0);
    void cancel(int pointerId = 0);
    // Scrolls at the mouse, moving it there first.
    void scroll(glm::vec2 delta, glm::vec2 at);
    void keyDown(KeyCode key, std::uint8_t modifiers = ModNone);
    void keyUp(KeyCode key, std::uint8_t modifiers = ModNone);
    void text(std::string utf8);
    void focusLost();

    // Conveniences that also step the engine, one frame per stage.
    void tap(glm::vec2 position, int pointerId = 0, double frameSeconds = 1.0 / 60.0);
    // Press at from, move in equal steps to to (one frame each), release there.
    void drag(
        glm::vec2 from, glm::vec2 to, int steps = 4, int pointerId = 0, double frameSeconds = 1.0 / 60.0);
    void keyPress(KeyCode key, double frameSeconds = 1.0 / 60.0);

private:
    Engine& engine;
    std::map<int, glm::vec2> lastPosition;
};

} // namespace engine
