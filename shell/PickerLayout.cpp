// The pickers' grid, content sizing and count check.
#include "shell/PickerLayout.h"

#include "engine/RectTransform.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <cmath>

namespace shell {

namespace {

// Arranges a picker's rows in a grid, sizes the scrolled content to its rows, and words the
// refusal of a wrong number of picks. The grid has to be in place before the content is fitted,
// because the height is read from the layout group.
constexpr float kGridSpacing = 5;
constexpr float kGridRowHeight = 30;

} // namespace

void layOutAsGrid(engine::SceneObject& content, int entries)
{
    if (!content.rectTransform())
        return;
    // Removed at once, so that two groups never arrange the same children.
    if (auto* list = content.getComponent<engine::ui::VerticalLayoutGroup>())
        content.removeComponentImmediate(list);
    auto* grid = content.getComponent<engine::ui::GridLayoutGroup>();
    if (!grid)
        grid = content.addComponent<engine::ui::GridLayoutGroup>();
    // Rounds up: 64 entries give 1 column, 65 give 2, and none still gives 1, which keeps the
    // division below valid.
    const int cols = std::max(1, (entries + pickerRowsPerColumn - 1) / pickerRowsPerColumn);
    const float width = content.rectTransform()->rect().size.x;
    // At width 500 with 2 columns each cell is (500 - 10) / 2 = 245 wide.
    grid->setCellSize({ std::max(0.0f, (width - kGridSpacing * cols) / cols), kGridRowHeight });
    grid->setSpacing({ kGridSpacing, kGridSpacing });
    grid->setConstraint(engine::ui::GridLayoutGroup::Constraint::FixedRowCount);
    grid->setConstraintCount(pickerRowsPerColumn);
    grid->setStartAxis(engine::ui::GridLayoutGroup::Axis::Horizontal);
}

void fitContentToRows(engine::SceneObject& content)
{
    engine::RectTransform* rt = content.rectTransform();
    if (!rt)
        return;
    // The preferred height is only current after this rebuild.
    engine::ui::LayoutRebuilder::forceRebuildLayoutImmediate(*rt);
    const float height = engine::ui::LayoutRebuilder::sizesOf(*rt, 1).preferred;
    if (std::isfinite(height) && height > 0)
        rt->setSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, height);
}

const char* countRefusal(std::size_t picked, bool noneAllowed, bool severalAllowed)
{
    if (picked > 1 && !severalAllowed)
        return "Only one element can be selected";
    if (picked == 0 && !noneAllowed)
        return "Select at least one element";
    return nullptr;
}

} // namespace shell
