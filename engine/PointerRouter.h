// Routes pointer input to the handler components of the objects under the pointers.
#pragma once

#include "engine/Handle.h"
#include "engine/InputEvents.h"
#include "engine/PointerEvent.h"

#include <map>
#include <vector>

namespace engine {

class Engine;
class SceneObject;

// One state machine per pointer id (touches 0 and up, mouse buttons -1, -2, -3; the
// mouse buttons share one position and the left button's state tracks hovering).
// - A press goes to the nearest object, from the hit object upward, with an active and
//   enabled PointerDownHandler, to every such component on it; with none, the nearest
//   PointerClickHandler object takes the press silently. The nearest DragHandler object
//   becomes the drag target and gets onInitializePotentialDrag.
// - The release goes to the object that took the press, wherever the pointer is: up,
//   then click (when released over that same object and no drag took the press over),
//   then drop (on the object under the pointer) and end-drag.
// - A drag begins once the pointer is dragThreshold pixels from the press and stays with
//   the object that began it. A drag target other than the press object takes the
//   press over: the press object gets up at once and no click.
// - Enter and exit follow the object under each pointer (and its ancestors), during drags
//   too; a touch exits everything when it lifts.
// - A cancel (or focus loss, for every pointer) delivers up and end-drag with
//   PointerEvent::cancelled set, and no click or drop.
// - A press selects the nearest object upward with a SelectHandler (none: clears the
//   selection); the one selected before gets onDeselect first.
// - Scroll goes to the nearest ScrollHandler object under the mouse.
class PointerRouter {
public:
    explicit PointerRouter(Engine& engine);

    float dragThreshold() const { return threshold; }
    void setDragThreshold(float pixels) { threshold = pixels > 0.0f ? pixels : 0.0f; }
    // Two presses on one object within this many seconds count as a double click.
    static constexpr double multiClickSeconds = 0.3;

    SceneObject* selected() const { return selected_.get(); }
    void setSelected(SceneObject* object);

    // The last known state of a pointer; null for one never seen.
    const PointerEvent* pointer(int pointerId) const;
    bool isPressed(int pointerId) const;
    // Whether any pointer is held down (a finger on the screen, a mouse button).
    bool anyPressed() const;
    // True when the pointer is over an object that the hit tester reports.
    bool isPointerOverObject(int pointerId = mouseLeftPointer) const;

    // Engine side: one raw event, in arrival order.
    void handle(const InputEvent& event);

private:
    struct State {
        PointerEvent data;
        bool pressed { false };
        bool eligibleForClick { false };
        std::vector<Handle<SceneObject>> hovered;
        Handle<SceneObject> lastPress;
    };

    State& stateFor(int pointerId);
    SceneObject* hitAt(glm::vec2 position);
    void down(int pointerId, glm::vec2 position);
    void move(State& state, glm::vec2 position);
    void up(State& state, glm::vec2 position);
    void cancel(State& state);
    void scroll(glm::vec2 delta);
    void updateHover(State& state, SceneObject* hit);
    void exitAll(State& state);
    void endPress(State& state);

    Engine& engine;
    float threshold { 10.0f };
    std::map<int, State> pointers;
    Handle<SceneObject> selected_;
};

} // namespace engine
