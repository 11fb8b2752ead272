// Synthetic input queued on the engine.
#include "engine/InputInjector.h"

#include "engine/Engine.h"

namespace engine {

// Turns each call into raw events pushed onto the engine's input queue. press, move, release,
// cancel and the key and text calls only queue, so nothing reaches the scene until a step. tap,
// drag and keyPress step the engine themselves and thus run whole frames. The one state kept is
// lastPosition, which lets a pointer be released where it was last put.
InputInjector::InputInjector(Engine& engine)
    : engine(engine)
{ }

void InputInjector::press(glm::vec2 position, int pointerId)
{
    lastPosition[pointerId] = position;
    engine.pushInput(PointerDown { pointerId, position });
}

void InputInjector::move(glm::vec2 position, int pointerId)
{
    lastPosition[pointerId] = position;
    engine.pushInput(PointerMove { pointerId, position });
}

void InputInjector::release(int pointerId)
{
    // Relies on an earlier press, move or positioned release of this id having recorded a
    // position; cancel leaves that record alone.
    release(lastPosition[pointerId], pointerId);
}

void InputInjector::release(glm::vec2 position, int pointerId)
{
    lastPosition[pointerId] = position;
    engine.pushInput(PointerUp { pointerId, position });
}

void InputInjector::cancel(int pointerId)
{
    engine.pushInput(PointerCancel { pointerId });
}

void InputInjector::scroll(glm::vec2 delta, glm::vec2 at)
{
    // A Scroll event carries no position, so the move has to be queued first to put the mouse over
    // the target.
    move(at, mouseLeftPointer);
    engine.pushInput(Scroll { delta });
}

void InputInjector::keyDown(KeyCode key, std::uint8_t modifiers)
{
    engine.pushInput(KeyDown { key, modifiers, false });
}

void InputInjector::keyUp(KeyCode key, std::uint8_t modifiers)
{
    engine.pushInput(KeyUp { key, modifiers });
}

void InputInjector::text(std::string utf8)
{
    engine.pushInput(TextInput { std::move(utf8) });
}

void InputInjector::focusLost()
{
    engine.pushInput(FocusLost {});
}

void InputInjector::tap(glm::vec2 position, int pointerId, double frameSeconds)
{
    press(position, pointerId);
    // Stepping between press and release puts them in separate frames, so each frame sees one
    // edge.
    engine.step(frameSeconds);
    release(position, pointerId);
    engine.step(frameSeconds);
}

void InputInjector::drag(glm::vec2 from, glm::vec2 to, int steps, int pointerId, double frameSeconds)
{
    press(from, pointerId);
    engine.step(frameSeconds);
    // At least one move is needed, because a drag begins on a move and not on the release.
    steps = steps < 1 ? 1 : steps;
    for (int i = 1; i <= steps; ++i) {
        // From (0, 0) to (100, 0) in 4 steps this gives x = 25, 50, 75 and 100, so the last move
        // already reaches the release point.
        move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)), pointerId);
        engine.step(frameSeconds);
    }
    release(to, pointerId);
    engine.step(frameSeconds);
}

void InputInjector::keyPress(KeyCode key, double frameSeconds)
{
    keyDown(key);
    engine.step(frameSeconds);
    keyUp(key);
    engine.step(frameSeconds);
}

} // namespace engine
