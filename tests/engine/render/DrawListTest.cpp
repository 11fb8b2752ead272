// Clip nesting and canvas ordering of the draw list.
#include "engine/render/DrawList.h"

#include <gtest/gtest.h>

using namespace engine::render;

TEST(DrawList, NestedClipsIntersectAndPopBackToTheOuterClip)
{
    DrawList list;
    list.pushClip({ { 0, 0 }, { 100, 100 } });
    list.pushClip({ { 50, -20 }, { 300, 60 } });
    list.fillRect({ { 0, 0 }, { 10, 10 } }, Color(1));
    list.popClip();
    list.fillRect({ { 0, 0 }, { 10, 10 } }, Color(1));
    list.popClip();
    list.fillRect({ { 0, 0 }, { 10, 10 } }, Color(1));
    list.pushClip({ { 0, 0 }, { 10, 10 } });
    list.pushClip({ { 20, 20 }, { 30, 30 } }); // disjoint: nothing inside may show
    list.fillRect({ { 0, 0 }, { 10, 10 } }, Color(1));

    const auto& cmds = list.commands();
    ASSERT_EQ(cmds.size(), 4u);
    // A command holds an index into clips(), not a rectangle, and -1 stands for no clip. The inner
    // clip is the overlap of both: x from 50 to 100, y from 0 to 60.
    const Rect inner = list.clips()[static_cast<std::size_t>(cmds[0].clip)];
    EXPECT_EQ(inner.min, glm::vec2(50, 0));
    EXPECT_EQ(inner.max, glm::vec2(100, 60));
    EXPECT_EQ(list.clips()[static_cast<std::size_t>(cmds[1].clip)].max, glm::vec2(100, 100));
    EXPECT_EQ(cmds[2].clip, -1);
    // The clips do not meet, yet the command must still refer to an empty one; -1 would draw it
    // unclipped.
    EXPECT_TRUE(list.clips()[static_cast<std::size_t>(cmds[3].clip)].empty());
}

TEST(DrawList, CanvasesDrawBySortingOrderThenEmissionOrder)
{
    DrawList list;
    list.beginCanvas(5);
    list.fillRect({ { 0, 0 }, { 1, 1 } }, Color(1)); // 0
    list.beginCanvas(-1); // nested override canvas
    list.fillRect({ { 0, 0 }, { 1, 1 } }, Color(1)); // 1
    list.endCanvas();
    list.fillRect({ { 0, 0 }, { 1, 1 } }, Color(1)); // 2, back in the order-5 canvas
    list.endCanvas();
    list.fillRect({ { 0, 0 }, { 1, 1 } }, Color(1)); // 3, default order 0
    list.beginCanvas(5);
    list.fillRect({ { 0, 0 }, { 1, 1 } }, Color(1)); // 4
    list.endCanvas();

    std::vector<std::uint32_t> order;
    for (const auto& cmd : list.sortedCommands())
        order.push_back(cmd.sequence);
    // By sequence number the orders are 5, -1, 5, 0, 5. Sorting gives 1, then 3, then 0, 2 and 4,
    // which share order 5 and so keep the order they were emitted in.
    EXPECT_EQ(order, (std::vector<std::uint32_t> { 1, 3, 0, 2, 4 }));
}
