// The 2D pad: a handle dragged by one finger reporting X and Y in 0..1, with its spring,
// auto-centre, sliding panel and server updates.
#pragma once

#include "actions/IUpdatable.h"
#include "controls/PointerHold.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PointerEvent.h"
#include "engine/SceneObject.h"
#include "engine/Signal.h"

#include <glm/glm.hpp>

namespace engine {
class RectTransform;
namespace ui {
class CanvasGroup;
class Image;
class LayoutElement;
} // namespace ui
} // namespace engine

// Sits on the pad, a direct child of the control's object; the pad's first child carries
// the handle. The pad's and its parent's pivots are their top-left corners, so positions on
// the pad run x 0..W and y -H..0; the handle's centre stays within [a, W-a] x [b-H, -b]
// (a and b half the handle's size). X is 0 at the left, Y 1 at the top.
//
// A drag moves the handle at once and raises OnValueChanged at most once per frame, with
// the last values; a releasing self-centring pad glides back, raising every frame until it
// rests, and asks for frames meanwhile. While a pad is no larger than its handle on an axis
// (nothing to travel), that axis reports nothing new: it keeps its last value.
//
// Main thread only.
class Slider2D : public engine::Component,
                 public engine::DragHandler,
                 public engine::PointerDownHandler,
                 public engine::PointerUpHandler,
                 public networkLayer::IUpdatable {
public:
    float springForce { 0 };
    bool autoCenterOnClickX { false };
    bool autoCenterOnClickY { false };
    bool slidingPanelOn { false };
    // The current values; positionZ is always 0, the third value of a copied pad.
    float positionX { 0.5f };
    float positionY { 0.5f };
    float positionZ { 0 };
    // Set in the object template.
    engine::Handle<engine::SceneObject> thirdAxisPanel;
    engine::Handle<engine::RectTransform> slidingPanelRT;
    engine::Handle<engine::ui::CanvasGroup> canvasGroup;
    // The control's preferred size inside layout groups: 0 x 50 on a placed control, the
    // panel's width both ways on a palette entry.
    engine::Handle<engine::ui::LayoutElement> layoutElement;
    // The third-axis panel's own image, switched off on the first frame: the panel only
    // carries the controls placed on the pad.
    engine::Handle<engine::ui::Image> editImage;

    // X and Y, raised from the frame after they changed.
    engine::Signal<float, float> OnValueChanged;

    // The screens show the sliding panel while a load lays the controls out, and hide it after.
    void forceDisplayOfSlidingPanel();
    void forceHidingOfSlidingPanel();

    bool springToCenter() const { return springToCenter_; }
    // Stores the flag; turning the spring on means the handle must travel to its rest point
    // again, and a running update starts over.
    void setSpringToCenter(bool value);
    // The rest point across and up, 0 to 1 (1 is the top). A change of more than 0.001
    // sends the handle back to the new point.
    float springCenterX() const { return springCenterX_; }
    void setSpringCenterX(float value);
    float springCenterY() const { return springCenterY_; }
    void setSpringCenterY(float value);

    // Reads the pad's and handle's sizes again (after a rest-point edit or a move in edit mode).
    void ActualiseSliderDim();
    // The next frame reads the sizes again.
    void actualizeSize(bool) { sizes.invalidate(); }

    // Where the handle's centre rests, relative to the pad's centre, y up.
    glm::vec2 restPosition() const { return handleCenter - center; }
    glm::vec2 handlePosition() const;
    bool atCentre() const { return atCenter; }
    bool held() const { return hold.held(); }
    int pointers() const { return hold.count(); }

    void start() override;
    void update() override;
    void onDisable() override;
    void onParentChanged() override;
    void onRectTransformDimensionsChange() override;
    void onPointerDown(engine::PointerEvent& event) override;
    void onDrag(engine::PointerEvent& event) override;
    void onPointerUp(engine::PointerEvent& event) override;

    void SilentUpdate(const networkLayer::UpdatableArgs& args) override;
    void NoisyUpdate(const networkLayer::UpdatableArgs& args) override;

private:
    void setSpringCenter(float& field, float value);
    void PlaceCursor(const engine::PointerEvent& event);
    void autoCentre(const engine::PointerEvent& event);
    void letGo();
    bool applyUpdate(const networkLayer::UpdatableArgs& args);
    void spring();
    void placeHandle(glm::vec2 p);
    void setPadPosition(glm::vec2 p);
    glm::vec2 padPosition() const;
    glm::vec2 panelSize() const;
    // The handle position of the values, and the values of a handle position; an axis
    // with no travel keeps `keep`.
    glm::vec2 toPosition(glm::vec2 values) const;
    glm::vec2 toValues(glm::vec2 position, glm::vec2 keep) const;
    engine::RectTransform* handleRect() const;

    controls::PointerHold hold;
    controls::SizeWatch sizes;
    bool springToCenter_ { false };
    float springCenterX_ { 0.5f };
    float springCenterY_ { 0.5f };
    bool atCenter { false };
    bool updating2DPanel { false };
    bool UpdatePos { false };
    // a, b (halves of the handle) and W, H.
    glm::vec2 half { 0.0f };
    glm::vec2 pad { 0.0f };
    glm::vec2 center { 0.0f };
    glm::vec2 handleCenter { 0.0f };
    glm::vec2 newpos { 0.0f };
    glm::vec2 slidingPanelCenter { 0.0f };
    glm::vec2 oldSlider2DLocalPos { 0.0f };
};

// On an object above the pad: with showOnClick, a press anywhere in its area brings the pad
// under the finger and starts the drag there.
class Slider2DPanel : public engine::Component, public engine::PointerDownHandler {
public:
    bool showOnClick { false };

    void start() override;
    void onPointerDown(engine::PointerEvent& event) override;

private:
    engine::Handle<Slider2D> slider2D;
    glm::vec2 halfPad { 0.0f };
};
