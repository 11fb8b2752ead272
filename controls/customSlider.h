// The app's own one-axis slider: a fill bar and a handle over an area, value 0..1.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PointerEvent.h"
#include "engine/RectTransform.h"
#include "engine/Signal.h"
#include "engine/ui/Image.h"

#include <glm/glm.hpp>

// The area's pivot sits at its left edge horizontally and at its top edge vertically: the
// fraction is measured from the pivot and the handle sits at -height / 2. A set marks a
// value event, raised from update() once per frame at most (several sets in a frame give
// one event with the last value), and held back while edit mode is on.
class customSlider : public engine::Component,
                     public engine::PointerDownHandler,
                     public engine::PointerUpHandler,
                     public engine::BeginDragHandler,
                     public engine::DragHandler,
                     public engine::EndDragHandler {
public:
    bool Interactable { true };
    // The handle's tint while pressed (the colour block's pressed colour).
    glm::vec4 pressedColor { 0.78f, 0.78f, 0.78f, 1 };
    engine::Handle<engine::RectTransform> FillRect;
    engine::Handle<engine::RectTransform> HandleRect;
    engine::Signal<float> onValueChanged;
    // A drag is in progress (onDrag in the toolkit's naming is the drag handler).
    bool dragInProgress { false };
    bool updateValue { false };

    float value() const { return value_; }
    // Clamps to 0..1 (NaN counts as 0), lays the parts out and marks a value event.
    void setValue(float v);

    void start() override;
    void update() override;
    void onRectTransformDimensionsChange() override;
    void onPointerDown(engine::PointerEvent& event) override;
    void onPointerUp(engine::PointerEvent& event) override;
    void onBeginDrag(engine::PointerEvent& event) override;
    void onDrag(engine::PointerEvent& event) override;
    void onEndDrag(engine::PointerEvent& event) override;

private:
    void layOut();
    void follow(const engine::PointerEvent& event);
    float value_ { 0 };
    engine::Handle<engine::ui::Image> handleImage;
};
