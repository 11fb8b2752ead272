// The mouse pad's touch area: drags move the mouse, a tap clicks, a press soon after a tap
// holds the left button down until its release (tap-and-drag).
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PointerEvent.h"

#include <glm/glm.hpp>
#include <optional>

namespace engine {
class RectTransform;
}

class MousePad;

// Positions are normalised over the area, (0, 0) at its top-left corner (the rectangle's
// pivot) and (1, 1) at its bottom-right one. Absolute mode sends the position clamped to
// 0..1; relative mode the change since the previous drag event, clamped to -1..1. A tap's
// click is sent 0.2 s after its press, once no second press came. An area without width or
// height converts no position, so it sends no move. In edit mode a press goes to the control's
// bridge and nothing is sent; a tap-and-drag held when edit mode comes on still sends its
// release, and one held when the area is disabled is released then.
//
// Main thread only.
class MouseZone : public engine::Component,
                  public engine::PointerDownHandler,
                  public engine::PointerUpHandler,
                  public engine::BeginDragHandler,
                  public engine::DragHandler,
                  public engine::EndDragHandler {
public:
    static constexpr double tapSeconds = 0.2;

    engine::Handle<MousePad> parentMousePad;
    engine::Handle<engine::RectTransform> mouseZoneRT;
    float mouseX { 0 };
    float mouseY { 0 };
    float mouseXOffset { 0.5f };
    float mouseYOffset { 0.5f };
    // The time of the last press; long ago at first, so the first press is no second tap.
    double clickAndDrag { -1e9 };
    bool clickAndDragging { false };
    bool buttonClickReq { false };
    bool hasBeenDragged { false };
    bool dragging { false };
    bool requireEndDragging { false };
    int pointerID { -1 };
    bool pointerDown { false };

    void onPointerDown(engine::PointerEvent& event) override;
    void onPointerUp(engine::PointerEvent& event) override;
    void onBeginDrag(engine::PointerEvent& event) override;
    void onDrag(engine::PointerEvent& event) override;
    void onEndDrag(engine::PointerEvent& event) override;
    void update() override;
    void onDisable() override;

private:
    // The pointer's normalised place over the area; none when it does not convert.
    std::optional<glm::vec2> normalised(glm::vec2 screenPoint) const;
    double now() const;
};
