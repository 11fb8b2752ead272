// A grid layout group: children in cells of one size, filled row by row or column by column.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/RectTransform.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutSource.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

namespace engine::ui {

// Places its active layout children (those with a RectTransform that do not ignore
// layout) in sibling order into cells of `cellSize`, `spacing` apart, from the upper-left
// corner inside the padding. The constraint fixes the number of columns or rows; with a
// fixed row count and the horizontal start axis, entry i stands in column i mod cols and
// row i div cols, where cols = ceil(n / rows). Sizes that are not finite or below 0 count
// as 0, so no NaN reaches a child. Settings changes mark the group for the layout pass.
class GridLayoutGroup : public engine::Component, public LayoutSource, public LayoutController {
public:
    enum class Corner : int32_t { UpperLeft = 0 };
    enum class Axis : int32_t { Horizontal = 0, Vertical = 1 };
    enum class Constraint : int32_t { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    glm::vec2 cellSize() const { return cellSize_; }
    void setCellSize(glm::vec2 value);
    glm::vec2 spacing() const { return spacing_; }
    void setSpacing(glm::vec2 value);
    RectOffset padding() const { return padding_; }
    void setPadding(RectOffset value);
    Axis startAxis() const { return startAxis_; }
    void setStartAxis(Axis value);
    Constraint constraint() const { return constraint_; }
    void setConstraint(Constraint value);
    int32_t constraintCount() const { return constraintCount_; }
    // At least 1.
    void setConstraintCount(int32_t value);
    // With it on, cells narrower than `cellSize` are used when the columns would not fit the
    // group's width otherwise, so that no cell lies past the group's right edge.
    bool shrinkCellsToWidth() const { return shrinkToWidth_; }
    void setShrinkCellsToWidth(bool value);
    // The cell size used for `n` children: `cellSize`, narrowed as said above.
    glm::vec2 placedCellSize(int n) const;

    // Columns and rows the grid takes for `n` children under the current settings and
    // the group's current width or height.
    glm::ivec2 gridSize(int n) const;
    // Upper-left offset of cell `i` from the group's upper-left corner, y downwards.
    glm::vec2 cellOffset(int i, int n) const;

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
    void calculate(int axis);
    void place(int axis);

    glm::vec2 cellSize_ { 100, 100 };
    glm::vec2 spacing_ { 0, 0 };
    RectOffset padding_;
    Axis startAxis_ { Axis::Horizontal };
    Constraint constraint_ { Constraint::Flexible };
    int32_t constraintCount_ { 2 };
    bool shrinkToWidth_ { false };
    LayoutSizes sizes_[2];
    // Null at first, so the first update marks the group even with no children.
    std::vector<engine::Handle<engine::SceneObject>> lastChildren_ { engine::Handle<engine::SceneObject>() };
};

} // namespace engine::ui
