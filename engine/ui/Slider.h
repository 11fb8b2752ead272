// A value between a minimum and a maximum, shown by a fill and a handle and set by dragging.
#pragma once

#include "engine/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

// The value is always clamped (to the maximum when the maximum lies below the minimum)
// and, with wholeNumbers, rounded half to even. Setting the value notifies only on a
// change; setting the minimum or maximum re-clamps the value and notifies when that moves
// it. Values that are not numbers are refused.
class Slider : public Selectable, public engine::DragHandler, public engine::InitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    void setValue(float v) { set(v, true); }
    void setValueWithoutNotify(float v) { set(v, false); }
    float minValue() const { return min_; }
    void setMinValue(float v);
    float maxValue() const { return max_; }
    void setMaxValue(float v);
    bool wholeNumbers() const { return whole_; }
    void setWholeNumbers(bool v);
    Direction direction() const { return direction_; }
    void setDirection(Direction d);

    // 0 at the minimum, 1 at the maximum; 0 when the range is empty.
    float normalizedValue() const;
    void setNormalizedValue(float v);

    engine::RectTransform* fillRect() const { return fill_.get(); }
    void setFillRect(engine::RectTransform* rect);
    engine::RectTransform* handleRect() const { return handle_.get(); }
    void setHandleRect(engine::RectTransform* rect);

    float clampValue(float v) const;

    void onPointerDown(engine::PointerEvent& event) override;
    void onDrag(engine::PointerEvent& event) override;
    void onInitializePotentialDrag(engine::PointerEvent& event) override;
    void onEnable() override;

private:
    void set(float v, bool notify);
    void updateVisuals();
    void updateDrag(const engine::PointerEvent& event);
    int axis() const;
    bool reversed() const;

    float min_ { 0 };
    float max_ { 1 };
    bool whole_ { false };
    float value_ { 0 };
    Direction direction_ { Direction::LeftToRight };
    engine::Handle<engine::RectTransform> fill_;
    engine::Handle<engine::RectTransform> handle_;
};

} // namespace engine::ui
