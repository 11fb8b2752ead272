// Horizontal and vertical layout groups: children in a row or a column.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/RectTransform.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/LayoutSource.h"
#include "engine/ui/TextLayout.h"

#include <vector>

namespace engine::ui {

struct RectOffset {
    float left { 0 };
    float right { 0 };
    float top { 0 };
    float bottom { 0 };
};

// Lays out its active children that have a RectTransform and do not ignore layout, along
// its axis in sibling order (left to right, or top to bottom). Changing a setting, and a
// change in the number of active children, marks the group for the next layout pass.
class LayoutGroup : public engine::Component, public LayoutSource, public LayoutController {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    explicit LayoutGroup(Axis axis);

    Axis axis() const { return axis_; }
    RectOffset padding() const { return padding_; }
    void setPadding(RectOffset value);
    float spacing() const { return spacing_; }
    void setSpacing(float value);
    TextAnchor childAlignment() const { return childAlignment_; }
    void setChildAlignment(TextAnchor value);
    bool childControlWidth() const { return control_[0]; }
    void setChildControlWidth(bool value);
    bool childControlHeight() const { return control_[1]; }
    void setChildControlHeight(bool value);
    bool childForceExpandWidth() const { return expand_[0]; }
    void setChildForceExpandWidth(bool value);
    bool childForceExpandHeight() const { return expand_[1]; }
    void setChildForceExpandHeight(bool value);

    void markDirty();

    void calculateLayoutInputHorizontal() override;
    void calculateLayoutInputVertical() override;
    LayoutSizes layoutSizes(int axis) const override { return sizes_[axis]; }
    void setLayoutHorizontal() override;
    void setLayoutVertical() override;

    void onEnable() override;
    void onDisable() override;
    // After every component's update and the frame's routines, so children that queued
    // work added or removed in this frame are laid out before it is drawn.
    void lateUpdate() override;
    void onRectTransformDimensionsChange() override;

private:
    std::vector<engine::RectTransform*> layoutChildren() const;
    AxisSettings settingsFor(int axis) const;
    void calculate(int axis);
    void place(int axis);

    Axis axis_;
    RectOffset padding_;
    float spacing_ { 0 };
    TextAnchor childAlignment_ { TextAnchor::UpperLeft };
    bool control_[2] = { true, true };
    bool expand_[2] = { true, true };
    LayoutSizes sizes_[2];
    // Null at first, so the first update marks the group even with no children.
    std::vector<engine::Handle<engine::SceneObject>> lastChildren_ { engine::Handle<engine::SceneObject>() };
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    HorizontalLayoutGroup()
        : LayoutGroup(Axis::Horizontal)
    { }
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    VerticalLayoutGroup()
        : LayoutGroup(Axis::Vertical)
    { }
};

} // namespace engine::ui
