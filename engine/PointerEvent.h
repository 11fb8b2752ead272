// The value every pointer handler receives, and the handler interfaces routing looks for.
#pragma once

#include "engine/Handle.h"
#include "engine/InputEvents.h"

#include <glm/glm.hpp>

namespace engine {

class SceneObject;

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

// A copy of one pointer's state at the moment of the event; keeping it is safe (the
// objects in it are handles).
struct PointerEvent {
    int pointerId { 0 };
    // Touches report Left.
    PointerButton button { PointerButton::Left };
    // Screen positions: backbuffer pixels, origin bottom left.
    glm::vec2 position { 0.0f };
    glm::vec2 pressPosition { 0.0f };
    // Movement since the previous event of this pointer.
    glm::vec2 delta { 0.0f };
    glm::vec2 scrollDelta { 0.0f };
    // 1 for a single click, 2 for a double click, and so on.
    int clickCount { 0 };
    double clickTime { 0.0 };
    bool dragging { false };
    // The press was taken away (focus loss, a system gesture); no click follows.
    bool cancelled { false };
    // The object under the pointer now, the one that took the press, the one being dragged,
    // and the one first hit at the press.
    Handle<SceneObject> current;
    Handle<SceneObject> pointerPress;
    Handle<SceneObject> pointerDrag;
    Handle<SceneObject> rawPointerPress;
    // Set by a handler to tell later handlers it took care of the event.
    bool used { false };
};

// A component receives an event by also deriving from the matching interface. Routing
// gives a press to every handler component on the nearest object, from the hit object
// upward, that has one.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(PointerEvent& event) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(PointerEvent& event) = 0;
};

class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(PointerEvent& event) = 0;
};

class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void onPointerEnter(PointerEvent& event) = 0;
};

class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void onPointerExit(PointerEvent& event) = 0;
};

// Told at the press that a drag may follow (a scroll view stops its inertia here).
class InitializePotentialDragHandler {
public:
    virtual ~InitializePotentialDragHandler() = default;
    virtual void onInitializePotentialDrag(PointerEvent& event) = 0;
};

class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void onBeginDrag(PointerEvent& event) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void onDrag(PointerEvent& event) = 0;
};

class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void onEndDrag(PointerEvent& event) = 0;
};

// The object under the pointer when a drag ends there.
class DropHandler {
public:
    virtual ~DropHandler() = default;
    virtual void onDrop(PointerEvent& event) = 0;
};

class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    virtual void onScroll(PointerEvent& event) = 0;
};

// A selectable object: a press selects the nearest one upward from the hit.
class SelectHandler {
public:
    virtual ~SelectHandler() = default;
    virtual void onSelect() = 0;
};

class DeselectHandler {
public:
    virtual ~DeselectHandler() = default;
    virtual void onDeselect() = 0;
};

} // namespace engine
