// The eight-way pad: the finger's direction from the middle picks one of eight sectors, and
// each change of the held directions reports the released ones, then the pressed ones.
#pragma once

#include "actions/IUpdatable.h"
#include "controls/PointerHold.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PointerEvent.h"
#include "engine/Signal.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {
class RectTransform;
namespace ui {
class CanvasGroup;
class LayoutElement;
} // namespace ui
} // namespace engine

// Sits below the control's object on a rectangle whose pivot is its top-left corner; the
// middle image (pivot at its centre) is its child and carries the handle. Direction codes:
// up 1, right 2, down 3, left 4 pressed, the same plus 10 released. There is no dead zone:
// any offset from the middle picks a sector, and a zero one counts as up. deadZone and
// autocenter live on the component only. A pad held when it is disabled (its screen switched
// away) releases what it holds, as the last release does. Server updates are ignored.
//
// Main thread only.
class Pad8 : public engine::Component,
             public engine::PointerDownHandler,
             public engine::PointerUpHandler,
             public engine::DragHandler,
             public networkLayer::IUpdatable {
public:
    float springForce { 0 };
    bool springToCenter { false };
    bool autocenter { false };
    float deadZone { 0 };
    // The last direction angle, clockwise from up; -1 after a release.
    float angle { -1 };
    // Set in the object template.
    engine::Handle<engine::RectTransform> middleRectrans;
    engine::Handle<engine::RectTransform> handleRectTransform;
    engine::Handle<engine::ui::CanvasGroup> canvasGroup;
    // The control's own, on the grandparent object; taken on the first frame.
    engine::Handle<engine::ui::LayoutElement> layoutElement;

    engine::Signal<int> OnPad8Change;

    // The sector of a direction angle (1 up, then clockwise to 8 up-left); 0 for none (NaN).
    static int sectorOf(float angle);
    // Reports the change to a sector: releases, then presses.
    void KeyManagerPad8(int Activecase);
    // Reads the geometry again: the handle back to the middle, the middle (unless held) to
    // the control's centre, and the layout element's sizes: 0 x 50 on a placed control, the
    // control's own size on a palette entry.
    void sizeChange();

    const std::vector<int>& held() const { return buttonDownList; }
    glm::vec2 handlePosition() const;
    // Where the middle image rests: the middle of the control.
    glm::vec2 restingMiddle() const;
    bool atCentre() const { return atCenter; }

    void start() override;
    void update() override;
    void onDisable() override;
    void onParentChanged() override;
    void onRectTransformDimensionsChange() override;
    void onPointerDown(engine::PointerEvent& event) override;
    void onPointerUp(engine::PointerEvent& event) override;
    void onDrag(engine::PointerEvent& event) override;

    void SilentUpdate(const networkLayer::UpdatableArgs&) override { }
    void NoisyUpdate(const networkLayer::UpdatableArgs&) override { }

private:
    void PlaceCursor(const engine::PointerEvent& event);
    void letGo();
    void placeHandle(glm::vec2 p);
    void placeMiddle(glm::vec2 p);

    controls::PointerHold hold;
    controls::SizeWatch sizes;
    std::vector<int> buttonDownList;
    std::vector<int> reqButtonDownList;
    int OldActiveCase { 0 };
    glm::vec2 newpos { 0.0f };
    float halfHeight { 0 };
    float halfHandleHeight { 0 };
    bool atCenter { false };
    bool updating { false };
};
