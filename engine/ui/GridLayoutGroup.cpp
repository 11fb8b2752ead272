// Cell placement of the grid layout group.
#include "engine/ui/GridLayoutGroup.h"

#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

// Works out the columns and rows for the group's children, reports the size they need and sets
// each child's inset and size. Both the calculating and the placing steps go through gridSize and
// placedCellSize, so the reported size and the placement agree as long as children, settings and
// width stay the same. Setters only store a value and mark the object for the layout rebuilder.
float usable(float v)
{
    return std::isfinite(v) && v > 0 ? v : 0;
}
glm::vec2 usable(glm::vec2 v)
{
    return { usable(v.x), usable(v.y) };
}

} // namespace

void GridLayoutGroup::markDirty()
{
    LayoutRebuilder::markObject(object());
}

void GridLayoutGroup::setCellSize(glm::vec2 value)
{
    cellSize_ = usable(value);
    markDirty();
}
void GridLayoutGroup::setSpacing(glm::vec2 value)
{
    spacing_ = usable(value);
    markDirty();
}
void GridLayoutGroup::setPadding(RectOffset value)
{
    padding_ = value;
    markDirty();
}
void GridLayoutGroup::setStartAxis(Axis value)
{
    startAxis_ = value;
    markDirty();
}
void GridLayoutGroup::setConstraint(Constraint value)
{
    constraint_ = value;
    markDirty();
}
void GridLayoutGroup::setConstraintCount(int32_t value)
{
    // gridSize divides by this count, so it must not reach 0.
    constraintCount_ = std::max<int32_t>(1, value);
    markDirty();
}

void GridLayoutGroup::setShrinkCellsToWidth(bool value)
{
    shrinkToWidth_ = value;
    markDirty();
}

glm::vec2 GridLayoutGroup::placedCellSize(int n) const
{
    glm::vec2 cell = cellSize_;
    if (!shrinkToWidth_ || n <= 0 || !object() || !object()->rectTransform())
        return cell;
    const int cols = gridSize(n).x;
    if (cols <= 0)
        return cell;
    const float width = usable(object()->rectTransform()->rect().size.x);
    // With width 300, no padding, 4 columns and spacing 10, room is 270 and a 100 wide cell
    // shrinks to 67.5. When padding and gaps exceed the width, room is negative and the cell
    // becomes 0 wide. The height is left alone.
    const float room = width - padding_.left - padding_.right - (cols - 1) * spacing_.x;
    cell.x = std::min(cell.x, usable(room / static_cast<float>(cols)));
    return cell;
}

std::vector<engine::RectTransform*> GridLayoutGroup::layoutChildren() const
{
    return LayoutRebuilder::layoutChildren(*object());
}

glm::ivec2 GridLayoutGroup::gridSize(int n) const
{
    if (n <= 0)
        return { 0, 0 };
    // Rounds up, so a partly filled line counts: 7 children by 3 gives (7 + 2) / 3 = 3.
    const auto ceilDiv = [](int a, int b) { return (a + b - 1) / b; };
    switch (constraint_) {
    case Constraint::FixedColumnCount: {
        // Fewer children than the fixed count take only as many columns as there are children, so
        // the reported width holds no empty ones.
        const int cols = std::min(n, static_cast<int>(constraintCount_));
        return { cols, ceilDiv(n, constraintCount_) };
    }
    case Constraint::FixedRowCount: {
        const int rows = std::min(n, static_cast<int>(constraintCount_));
        return { ceilDiv(n, constraintCount_), rows };
    }
    case Constraint::Flexible:
        break;
    }
    // As many columns as fit the current width, at least one.
    float width = 0;
    if (object())
        if (auto* rt = object()->rectTransform())
            width = usable(rt->rect().size.x);
    // Columns have one gap fewer than their number, so one spacing is added before dividing by
    // cell plus gap. Width 320 with cells of 100 and spacing 10 gives 330 / 110 = 3 columns.
    const float inner = width - padding_.left - padding_.right + spacing_.x;
    const float step = cellSize_.x + spacing_.x;
    // The 0.001 keeps rounding errors from losing a column that fits exactly. A step of 0 would
    // divide by zero, so all children then go in one row.
    int cols = step > 0 ? static_cast<int>(std::floor(inner / step + 0.001f)) : n;
    cols = std::clamp(cols, 1, n);
    return { cols, ceilDiv(n, cols) };
}

glm::vec2 GridLayoutGroup::cellOffset(int i, int n) const
{
    const glm::ivec2 grid = gridSize(n);
    int col = 0;
    int row = 0;
    if (grid.x > 0 && grid.y > 0) {
        // With 5 children in 3 columns and 2 rows, child 4 stands in column 1, row 1 when filling
        // by rows, but in column 2, row 0 when filling by columns.
        if (startAxis_ == Axis::Horizontal) {
            col = i % grid.x;
            row = i / grid.x;
        } else {
            row = i % grid.y;
            col = i / grid.y;
        }
    }
    const glm::vec2 cell = placedCellSize(n);
    return { padding_.left + col * (cell.x + spacing_.x), padding_.top + row * (cell.y + spacing_.y) };
}

void GridLayoutGroup::calculate(int axis)
{
    const int n = static_cast<int>(layoutChildren().size());
    const glm::ivec2 grid = gridSize(n);
    const int count = axis == 0 ? grid.x : grid.y;
    const float pad = axis == 0 ? padding_.left + padding_.right : padding_.top + padding_.bottom;
    // Three columns of 100 with spacing 10 and 5 of padding on each side need 10 + 300 + 20 = 330.
    // An empty group needs its padding alone.
    const float size = count > 0 ? pad + count * placedCellSize(n)[axis] + (count - 1) * spacing_[axis] : pad;
    sizes_[axis] = { size, size, -1 };
}

void GridLayoutGroup::place(int axis)
{
    const auto children = layoutChildren();
    const int n = static_cast<int>(children.size());
    const auto edge = axis == 0 ? engine::RectTransform::Edge::Left : engine::RectTransform::Edge::Top;
    const float cell = placedCellSize(n)[axis];
    for (int i = 0; i < n; ++i)
        children[i]->setInsetAndSizeFromParentEdge(edge, cellOffset(i, n)[axis], cell);
}

void GridLayoutGroup::calculateLayoutInputHorizontal()
{
    calculate(0);
}
void GridLayoutGroup::calculateLayoutInputVertical()
{
    // Under the flexible constraint the row count follows from the rect's current width, so the
    // width must be settled before this height is worked out.
    calculate(1);
}
void GridLayoutGroup::setLayoutHorizontal()
{
    place(0);
}
void GridLayoutGroup::setLayoutVertical()
{
    place(1);
}

void GridLayoutGroup::onEnable()
{
    markDirty();
}

void GridLayoutGroup::onDisable()
{
    // The parent chain may have laid this group out; it must look again.
    LayoutRebuilder::markParent(*object());
}

void GridLayoutGroup::lateUpdate()
{
    LayoutRebuilder::markWhenChildrenChange(*object(), lastChildren_);
}

void GridLayoutGroup::onRectTransformDimensionsChange()
{
    // A new width can change both the flexible column count and the shrunken cell width.
    markDirty();
}

} // namespace engine::ui
