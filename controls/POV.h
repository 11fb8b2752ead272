// The hat switch: a finger's direction from the middle in whole degrees clockwise from up,
// with the outer ring as "fast", a click on the centre, the spring and server updates.
#pragma once

#include "actions/IUpdatable.h"
#include "controls/PointerHold.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PointerEvent.h"
#include "engine/Signal.h"

#include <glm/glm.hpp>

namespace engine {
class RectTransform;
namespace ui {
class CanvasGroup;
}
} // namespace engine

// Sits below the control's object on a rectangle whose pivot is its top-left corner. The
// centre image's and the middle image's half heights are the radii of the inner zone and of
// the middle ring; beyond them is the outer ring. Every placement under the finger raises
// OnAnglechange at once (-1 for the centre); the last release reports the centre, after a
// centre click when the press never left the inner zone. A hat held when it is disabled (its
// screen switched away) reports the centre once, without a click, so the PC does not keep
// the direction. Directions from updates are not range checked: 36000 and more place the
// handle by sine and cosine like any other.
//
// Main thread only.
class POV : public engine::Component,
            public engine::PointerDownHandler,
            public engine::PointerUpHandler,
            public engine::DragHandler,
            public networkLayer::IUpdatable {
public:
    float springForce { 0 };
    bool springToCenter { false };
    // The last reported direction, 0..360, or -1 for the centre.
    int angle { -1 };
    // Set in the object template.
    engine::Handle<engine::RectTransform> handleRectTransform;
    engine::Handle<engine::RectTransform> centerRectrans;
    engine::Handle<engine::RectTransform> middleRectrans;
    engine::Handle<engine::ui::CanvasGroup> canvasGroup;

    // (direction, outer ring)
    engine::Signal<int, bool> OnAnglechange;
    engine::Signal<> OnPOVToCenter;

    // Places the handle for a direction: on the outer radius when fast, else halfway across
    // the middle ring; a negative direction puts it at the middle.
    void setHandleToAngle(int updateAngle, bool fast);
    // Reads the radii again and puts the handle at the middle, reporting nothing.
    void sizeChange();

    glm::vec2 middle() const { return center; }
    glm::vec2 handlePosition() const;
    bool held() const { return hold.held(); }
    bool atCentre() const { return atCenter; }

    void start() override;
    void update() override;
    void onDisable() override;
    void onParentChanged() override;
    void onRectTransformDimensionsChange() override;
    void onPointerDown(engine::PointerEvent& event) override;
    void onPointerUp(engine::PointerEvent& event) override;
    void onDrag(engine::PointerEvent& event) override;

    void SilentUpdate(const networkLayer::UpdatableArgs& args) override;
    void NoisyUpdate(const networkLayer::UpdatableArgs& args) override;

private:
    void PlaceCursor(const engine::PointerEvent& event);
    void Angle360();
    void letGo(bool clickAllowed);
    void placeHandle(glm::vec2 p);
    int applyUpdate(const networkLayer::UpdatableArgs& args);

    controls::PointerHold hold;
    controls::SizeWatch sizes;
    float halfHeight { 0 };
    float halfcenterHeight { 0 };
    float halfMiddleHeight { 0 };
    float halfHandleHeight { 0 };
    glm::vec2 center { 0.0f };
    glm::vec2 newpos { 0.0f };
    bool draged { false };
    bool atCenter { false };
    bool updating { false };
};
