// The grid layout group: grid sizes per constraint, cell order and placement in a scene.
#include "engine/ui/GridLayoutGroup.h"

#include "tests/support/UiScene.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using engine::ui::GridLayoutGroup;

namespace {

// Checks the grid arithmetic on bare layout groups first, then the same rules on real children in
// a stepped scene. A constraint and the number of children give the grid as columns and rows; the
// start axis, cell size, spacing and padding then place each cell. The scene tests set properties,
// step so that the layout pass runs, and read the children's rects afterwards.
struct GridCase {
    GridLayoutGroup::Constraint constraint;
    int count;
    int children;
    glm::ivec2 grid;
};

} // namespace

TEST(GridLayoutGroup, GridSizeFollowsTheConstraint)
{
    using C = GridLayoutGroup::Constraint;
    // With 64 fixed rows, 65 children need a second column and 129 a third, while 10 children use
    // only 10 rows. With 3 fixed columns, 7 children round up to 3 rows.
    const GridCase cases[] = {
        { C::FixedRowCount, 64, 65, { 2, 64 } },
        { C::FixedRowCount, 64, 128, { 2, 64 } },
        { C::FixedRowCount, 64, 129, { 3, 64 } },
        { C::FixedRowCount, 64, 10, { 1, 10 } },
        { C::FixedColumnCount, 3, 7, { 3, 3 } },
        { C::FixedColumnCount, 3, 0, { 0, 0 } },
    };
    for (const GridCase& c : cases) {
        // A new group for each case keeps one case's settings out of the next; no scene is needed
        // for the size alone.
        GridLayoutGroup g;
        g.setConstraint(c.constraint);
        g.setConstraintCount(c.count);
        EXPECT_EQ(g.gridSize(c.children), c.grid) << c.children << " children";
    }
}

TEST(GridLayoutGroup, HorizontalStartFillsRowByRowAndVerticalColumnByColumn)
{
    GridLayoutGroup g;
    g.setConstraint(GridLayoutGroup::Constraint::FixedRowCount);
    g.setConstraintCount(64);
    g.setCellSize({ 100, 30 });
    g.setSpacing({ 5, 5 });
    // 65 entries take 2 columns: entry 1 is in column 1 of row 0, entry 64 in row 32.
    EXPECT_EQ(g.cellOffset(1, 65), glm::vec2(105, 0));
    // Two columns put entry 64 in row 64 / 2 = 32, and a row is 30 + 5 = 35 units apart from the
    // next.
    EXPECT_EQ(g.cellOffset(64, 65), glm::vec2(0, 32 * 35));
    // Now a column of 64 fills first, so entry 1 moves down one row and entry 64 starts the second
    // column at x 100 + 5.
    g.setStartAxis(GridLayoutGroup::Axis::Vertical);
    EXPECT_EQ(g.cellOffset(1, 65), glm::vec2(0, 35));
    EXPECT_EQ(g.cellOffset(64, 65), glm::vec2(105, 0));
}

TEST(GridLayoutGroup, RefusesSizesThatAreNotFiniteOrNegative)
{
    GridLayoutGroup g;
    // Each component is judged by itself: the NaN, the -3 and the infinity become 0 while the
    // valid spacing of 2 is kept. A constraint count of 0 is raised to 1.
    g.setCellSize({ std::numeric_limits<float>::quiet_NaN(), -3 });
    g.setSpacing({ std::numeric_limits<float>::infinity(), 2 });
    g.setConstraintCount(0);
    EXPECT_EQ(g.cellSize(), glm::vec2(0, 0));
    EXPECT_EQ(g.spacing(), glm::vec2(0, 2));
    EXPECT_EQ(g.constraintCount(), 1);
}

TEST(GridLayoutGroup, LaysOutItsChildrenInTheLayoutPass)
{
    uitest::UiScene s;
    engine::SceneObject* content = nullptr;
    GridLayoutGroup* grid = nullptr;
    s.scene().build([&] {
        content = s.scene().createUiObject("Content", &s.canvas());
        content->rectTransform()->setAnchors({ 0, 1 }, { 0, 1 });
        content->rectTransform()->setPivot({ 0, 1 });
        content->rectTransform()->setSizeDelta({ 400, 600 });
        grid = content->addComponent<GridLayoutGroup>();
        grid->setConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
        grid->setConstraintCount(2);
        grid->setCellSize({ 150, 30 });
        grid->setSpacing({ 10, 5 });
        // The order is left, right, top, bottom, so cells start 4 from the left and 6 from the
        // top.
        grid->setPadding({ 4, 0, 6, 0 });
        for (int i = 0; i < 3; ++i)
            s.scene().createUiObject("Cell" + std::to_string(i), content);
        return 0;
    });
    s.step();
    auto* third = content->child(2)->rectTransform();
    EXPECT_EQ(third->size(), glm::vec2(150, 30));
    // Third cell: column 0, row 1; its top edge 6 + 35 below the group's top.
    EXPECT_FLOAT_EQ(third->offsetMin().x, 4);
    // Offsets are measured from the group's top edge with y upwards, so moving down a row makes
    // them more negative.
    EXPECT_FLOAT_EQ(third->offsetMax().y, -(6 + 35));
    auto* second = content->child(1)->rectTransform();
    EXPECT_FLOAT_EQ(second->offsetMin().x, 4 + 160);
    // A child made inactive leaves its cell to the next.
    content->child(1)->setActive(false);
    // Positions change only in a layout pass. After this one the third child is the second active
    // one and takes column 1 of row 0.
    s.step();
    EXPECT_FLOAT_EQ(third->offsetMin().x, 4 + 160);
    EXPECT_FLOAT_EQ(third->offsetMax().y, -6);
    // The preferred width is the left padding, two columns and the gap between them: 314, whatever
    // the group's own width is.
    EXPECT_FLOAT_EQ(grid->layoutSizes(0).preferred, 4 + 150 + 10 + 150);
}

TEST(GridLayoutGroup, ShrinkingCellsKeepsEveryColumnInsideANarrowGroupAndNeverWidensThem)
{
    uitest::UiScene s;
    GridLayoutGroup* grid = nullptr;
    engine::SceneObject* group = nullptr;
    s.scene().build([&] {
        group = s.scene().createUiObject("Grid", &s.canvas());
        group->rectTransform()->setSizeDelta({ 150, 200 });
        grid = group->addComponent<GridLayoutGroup>();
        grid->setConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
        grid->setConstraintCount(2);
        // Two columns need 3 + 106 + 4 + 106 + 3 = 222 units, more than the group's 150.
        grid->setCellSize({ 106, 30 });
        grid->setSpacing({ 4, 4 });
        grid->setPadding({ 3, 3, 0, 0 });
        for (int i = 0; i < 3; ++i)
            s.scene().createUiObject("Cell", group);
        return 0;
    });
    s.step();
    auto widthOf = [&](int i) { return group->child(i)->rectTransform()->rect().size.x; };
    EXPECT_FLOAT_EQ(widthOf(0), 106) << "off: the set size, past the edge";

    grid->setShrinkCellsToWidth(true);
    s.step();
    // (150 - 3 - 3 - 4) / 2 = 70, the second column ending at the inner right edge.
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(widthOf(i), 70) << i;
    // cellOffset uses the shrunken width and includes the padding: 3 + 70 + 4 = 77. Heights are
    // not shrunk, so the next row is still 30 + 4 = 34 down.
    EXPECT_EQ(grid->cellOffset(1, 3), glm::vec2(77, 0));
    EXPECT_EQ(grid->cellOffset(2, 3), glm::vec2(3, 34));

    // A size set by a script reaches the group after that frame's pass.
    group->rectTransform()->setSizeDelta({ 400, 200 });
    s.step(2);
    // An even split would give (400 - 3 - 3 - 4) / 2 = 195, but the set cell size is the upper
    // limit.
    EXPECT_FLOAT_EQ(widthOf(1), 106) << "a wide group keeps the set size";
}
