// A scroll bar: a handle whose length shows the visible share and whose place shows the position.
#pragma once

#include "engine/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

// The value runs from 0 to 1 (bottom to top, or left to right) and the size, the handle's
// share of the track, from 0 to 1; both are clamped and values that are not numbers are
// refused. The handle is a child of the track rect and is placed by its anchors. Dragging
// the handle moves the value; setting the value notifies only on a change, and the silent
// form never does. A scroll view tied to the bar (ScrollRect::setVerticalScrollbar) keeps
// both in step.
class Scrollbar : public Selectable,
                  public engine::InitializePotentialDragHandler,
                  public engine::BeginDragHandler,
                  public engine::DragHandler {
public:
    enum class Direction { LeftToRight = 0, BottomToTop = 2 };

    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    void setValue(float v) { set(v, true); }
    void setValueWithoutNotify(float v) { set(v, false); }
    float size() const { return size_; }
    void setSize(float v);
    Direction direction() const { return direction_; }
    void setDirection(Direction d);

    engine::RectTransform* handleRect() const { return handle_.get(); }
    void setHandleRect(engine::RectTransform* rect);

    void onInitializePotentialDrag(engine::PointerEvent& event) override;
    void onBeginDrag(engine::PointerEvent& event) override;
    void onDrag(engine::PointerEvent& event) override;
    void onEnable() override;

private:
    void set(float v, bool notify);
    void updateVisuals();
    int axis() const { return direction_ == Direction::LeftToRight ? 0 : 1; }

    float value_ { 0 };
    float size_ { 0.2f };
    Direction direction_ { Direction::BottomToTop };
    engine::Handle<engine::RectTransform> handle_;
    bool dragging_ { false };
    // Where in the handle the drag took it, in the track's space, from the handle's low edge.
    float grab_ { 0 };
};

} // namespace engine::ui
