// The load-order tree: where each control is built and in which order.
#include "project/loadOrder.h"

#include "tests/support/ProjectScene.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using networkLayer::ctrlType;
using uitest::record;

// The IDs in building order.
std::vector<std::int32_t> order(project::loadOrderPerScreen& tree)
{
    std::vector<std::int32_t> ids;
    // The walk hands out nodes in the order the controls are built, so collecting IDs here gives a
    // list that can be compared as a whole.
    project::walkLoadOrder(tree, [&](project::loadOrderBlock& node) { ids.push_back(node.ctrl->ID); });
    return ids;
}

// One project and what is expected of it: the IDs in building order, and the three parts of the
// report for records that were left out, doubled or moved from a screen that does not exist.
struct loadCase {
    const char* name;
    std::vector<std::shared_ptr<networkLayer::templateCtrl>> controls;
    std::vector<std::int32_t> built;
    std::size_t unplaced;
    std::vector<std::int32_t> duplicates;
    std::vector<std::int32_t> offScreen;
};

TEST(LoadOrder, BuildsBreadthFirstByScreenThenContainerInChildPosOrder)
{
    const std::int32_t none = -1;
    // The first case traced: screen 1 gives 3 and 2 (childPos 4 before 9), screen 2 gives panel
    // 10, screen 6 gives button 1. The next level is pad 20 in the panel, the last is button 30 on
    // the pad. In the case with two records of ID 5, the button comes first in the document but
    // must wait for panel 9, so the text on screen 1 is placed first and the button counts as the
    // duplicate.
    const loadCase cases[] = {
        { "screens, then panel, 2D pad, button",
            { record(30, ctrlType::BUTTON, -1, 0, none, 20), record(20, ctrlType::SLIDER_2D, -1, 0, 10),
                record(10, ctrlType::PANEL, 2, 5), record(1, ctrlType::BUTTON, 6, 0),
                record(2, ctrlType::TEXT, 1, 9), record(3, ctrlType::IMAGE, 1, 4) },
            { 3, 2, 10, 1, 20, 30 }, 0, {}, {} },
        { "a child listed before its panel waits for a later pass",
            { record(2, ctrlType::BUTTON, -1, 0, 1), record(1, ctrlType::PANEL, 1, 0) }, { 1, 2 }, 0, {},
            {} },
        { "a control on a missing panel is left out, the rest built",
            { record(1, ctrlType::BUTTON, 1, 0), record(2, ctrlType::BUTTON, -1, 0, 99),
                record(3, ctrlType::BUTTON, 1, 1) },
            { 1, 3 }, 1, {}, {} },
        { "a cycle and what hangs below it are left out",
            { record(1, ctrlType::PANEL, -1, 0, 2), record(2, ctrlType::PANEL, -1, 0, 1),
                record(3, ctrlType::BUTTON, -1, 0, 1), record(4, ctrlType::BUTTON, 1, 0) },
            { 4 }, 3, {}, {} },
        { "a panel link wins over a 2D-pad link",
            { record(1, ctrlType::PANEL, 1, 0), record(2, ctrlType::SLIDER_2D, 1, 1),
                record(3, ctrlType::BUTTON, -1, 0, 1, 2) },
            { 1, 2, 3 }, 0, {}, {} },
        { "of two records with one ID the first placed is built",
            { record(5, ctrlType::BUTTON, -1, 0, 9), record(5, ctrlType::TEXT, 1, 0),
                record(9, ctrlType::PANEL, 1, 1) },
            { 5, 9 }, 0, { 5 }, {} },
        { "siblings with one childPos are both kept, in document order",
            { record(1, ctrlType::BUTTON, 1, 3), record(2, ctrlType::BUTTON, 1, 3),
                record(3, ctrlType::BUTTON, 1, 2) },
            { 3, 1, 2 }, 0, {}, {} },
        { "screens 0 and 7 become screen 1",
            { record(1, ctrlType::BUTTON, 0, 1), record(2, ctrlType::BUTTON, 7, 0),
                record(3, ctrlType::BUTTON, 2, 0) },
            { 2, 1, 3 }, 0, {}, { 1, 2 } },
    };
    for (const loadCase& c : cases) {
        auto projectRecord = uitest::projectOf(c.controls);
        project::loadOrderReport report;
        // The report is filled through the reference, so each case needs a fresh one or the counts
        // of earlier cases would carry over.
        auto tree = project::getLoadOrder(*projectRecord, report);
        ASSERT_NE(tree, nullptr) << c.name;
        EXPECT_EQ(order(*tree), c.built) << c.name;
        EXPECT_EQ(report.unplaced, c.unplaced) << c.name;
        EXPECT_EQ(report.duplicateIDs, c.duplicates) << c.name;
        EXPECT_EQ(report.offScreenIDs, c.offScreen) << c.name;
    }
}

// A childPos of -1 means unset. Free keys are given from the smallest 32-bit value upwards, so
// unset controls sort before a record with an explicit position, even one as low as the minimum
// plus 5.
TEST(LoadOrder, UnsetChildPosTakesTheLowestFreeKeysAndIsWrittenBack)
{
    auto a = record(1, ctrlType::BUTTON, 1, -1);
    auto b = record(2, ctrlType::BUTTON, 1, -1);
    auto explicitFirst = record(3, ctrlType::BUTTON, 1, std::numeric_limits<std::int32_t>::min() + 5);
    // The explicit record stands first in the document but comes out last: a gets the minimum, b
    // the minimum plus 1, and the explicit one is 5 above the minimum.
    auto p = uitest::projectOf({ explicitFirst, a, b });
    project::loadOrderReport report;
    auto tree = project::getLoadOrder(*p, report);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(a->childPos, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(b->childPos, std::numeric_limits<std::int32_t>::min() + 1);
    EXPECT_EQ(order(*tree), (std::vector<std::int32_t> { 1, 2, 3 }));
    // Finding the node by ID gives back the caller's own record object, which is why the new
    // childPos values can be read from a and b.
    EXPECT_EQ(project::getLoadBlockWithID(2, *tree)->ctrl, b);
    EXPECT_EQ(project::getLoadBlockWithID(42, *tree), nullptr);
}

// An empty project gives a null tree and not an empty one, so callers must test the pointer before
// walking it.
TEST(LoadOrder, AProjectWithoutControlsHasNoTree)
{
    project::loadOrderReport report;
    EXPECT_EQ(project::getLoadOrder(*uitest::projectOf({}), report), nullptr);
}

// Panels nest up to the limit; a deeper panel, everything linked into it, and a second record
// with a left-out ID are left out and counted; a button in the deepest allowed panel is built.
TEST(LoadOrder, PanelsDeeperThanTheLimitAreLeftOutWithWhatTheyHold)
{
    // Panel n sits at depth n in this chain, so three panels lie beyond the limit. The IDs 100 to
    // 102 used below stay distinct only while the chain is shorter than 100.
    constexpr std::int32_t kChain = project::kMaxPanelDepth + 3;
    std::vector<std::shared_ptr<networkLayer::templateCtrl>> controls;
    // Only panel 1 sits on a screen; each later one names its predecessor as its panel.
    for (std::int32_t id = 1; id <= kChain; ++id)
        controls.push_back(record(id, ctrlType::PANEL, id == 1 ? 1 : -1, 0, id == 1 ? -1 : id - 1));
    // The limit concerns panels, so a button inside the deepest allowed one is still built, as the
    // last node of the tree.
    controls.push_back(record(100, ctrlType::BUTTON, -1, 0, project::kMaxPanelDepth));
    controls.push_back(record(101, ctrlType::SLIDER_2D, -1, 1, kChain));
    controls.push_back(record(102, ctrlType::BUTTON, -1, 0, -1, 101));
    // This record could be placed on screen 2 by itself. It is left out because its ID belongs to
    // a panel that was too deep, and it counts there and not as a duplicate.
    controls.push_back(record(kChain, ctrlType::BUTTON, 2, 0));
    auto p = uitest::projectOf(controls);
    project::loadOrderReport report;
    auto tree = project::getLoadOrder(*p, report);
    ASSERT_NE(tree, nullptr);
    std::vector<std::int32_t> built;
    for (std::int32_t id = 1; id <= project::kMaxPanelDepth; ++id)
        built.push_back(id);
    built.push_back(100);
    // Each panel is alone on its level, so breadth-first order is simply the panel IDs upwards,
    // then button 100.
    EXPECT_EQ(order(*tree), built);
    EXPECT_EQ(report.tooDeep, 6u) << "three panels, the pad and the button on it, and the second record";
    EXPECT_EQ(report.unplaced, 0u);
    EXPECT_TRUE(report.duplicateIDs.empty());
}

} // namespace
