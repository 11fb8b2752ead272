// Layout group and fitter arithmetic.
#include "engine/ui/LayoutMath.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace engine::ui;

namespace {

// Checks the plain arithmetic behind layout groups, aspect fitting and anchor folding, with no
// scene involved. The tests hand sizes and settings to free functions and compare the returned
// numbers with ones worked out by hand. This helper gives each child a current size of 10, which
// shows in a result when the settings leave sizes uncontrolled.
std::vector<AxisPlacement> along(std::vector<LayoutSizes> c, float size, AxisSettings s)
{
    return layoutAlongAxis(c, std::vector<float>(c.size(), 10.0f), size, s);
}

} // namespace

TEST(LayoutMath, AlongAxisSharesSpaceByMinPreferredAndFlexible)
{
    struct Case {
        const char* what;
        std::vector<LayoutSizes> children;
        float size;
        AxisSettings settings;
        std::vector<AxisPlacement> expected;
    };
    AxisSettings expand { 5, 5, 10, 0, true, true };
    AxisSettings noExpand { 5, 5, 10, 0, true, false };
    AxisSettings centred = noExpand;
    centred.alignment = 0.5f;
    AxisSettings keep { 0, 0, 0, 1, false, false };
    // With 100 and two paddings of 5, a gap of 10 leaves 80 for children that prefer 60, so
    // expanding adds 10 to each, while a flexible weight of 3 against 0 takes all 20. Centring
    // moves the run of 70 by half of the spare 20, from 5 to 15. At size 50 the children share 30,
    // a quarter of the way from their mins (20) to their preferred sizes (60): 12.5 and 17.5. With
    // control off, the two 10s are pushed to the end.
    const Case cases[] = {
        { "force expand splits the extra evenly", { { 0, 20, 0 }, { 0, 40, 0 } }, 100, expand,
            { { 5, 30 }, { 45, 50 } } },
        { "flexible weights take the extra", { { 0, 20, 0 }, { 0, 40, 3 } }, 100, noExpand,
            { { 5, 20 }, { 35, 60 } } },
        { "no flexible child: the run is aligned", { { 0, 20, 0 }, { 0, 40, 0 } }, 100, centred,
            { { 15, 20 }, { 45, 40 } } },
        { "too small: between min and preferred", { { 10, 20, 0 }, { 10, 40, 0 } }, 50, noExpand,
            { { 5, 12.5f }, { 27.5f, 17.5f } } },
        { "below min: children keep their min", { { 10, 20, 0 }, { 10, 40, 0 } }, 0, noExpand,
            { { 5, 10 }, { 25, 10 } } },
        { "uncontrolled sizes are kept and aligned", { { 0, 50, 0 }, { 0, 50, 0 } }, 100, keep,
            { { 80, 10 }, { 90, 10 } } },
    };
    for (const Case& c : cases) {
        auto got = along(c.children, c.size, c.settings);
        ASSERT_EQ(got.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_FLOAT_EQ(got[i].position, c.expected[i].position) << c.what << " child " << i;
            EXPECT_FLOAT_EQ(got[i].size, c.expected[i].size) << c.what << " child " << i;
        }
    }
}

TEST(LayoutMath, AcrossAxisAndGroupSizes)
{
    AxisSettings s { 2, 8, 4, 1, true, false };
    std::vector<LayoutSizes> c { { 5, 20, 0 }, { 5, 200, 0 }, { 5, 20, 1 } };
    // The padding of 2 and 8 leaves 50 across. The first child stays at its preferred 20 and the
    // end alignment puts the spare 30 before it; the second is cut from 200 to 50; the third is
    // flexible and fills the 50.
    auto got = layoutAcrossAxis(c, std::vector<float>(3, 0), 60, s);
    EXPECT_FLOAT_EQ(got[0].size, 20);
    EXPECT_FLOAT_EQ(got[0].position, 2 + 30);
    EXPECT_FLOAT_EQ(got[1].size, 50);
    EXPECT_FLOAT_EQ(got[2].size, 50);

    auto alongSizes = groupSizesAlongAxis(c, s);
    // Padding 10, two gaps of 4, then the children's sums: 15 for min, 240 for preferred.
    EXPECT_FLOAT_EQ(alongSizes.min, 10 + 8 + 15);
    EXPECT_FLOAT_EQ(alongSizes.preferred, 10 + 8 + 240);
    auto acrossSizes = groupSizesAcrossAxis(c, s);
    // Across the axis the largest child counts, not the sum, and no spacing is added: 200 + 10.
    EXPECT_FLOAT_EQ(acrossSizes.preferred, 210);
}

TEST(LayoutMath, BadNumbersNeverReachAPlacement)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // One child holds values that are not finite, the other negative ones; each is laid out at
    // sizes that are themselves NaN, infinite, negative or zero.
    std::vector<LayoutSizes> c { { nan, inf, nan }, { -5, 10, -1 } };
    for (float size : { nan, inf, -10.0f, 0.0f, 100.0f })
        for (const auto& p : along(c, size, AxisSettings {}))
            EXPECT_TRUE(std::isfinite(p.position) && std::isfinite(p.size)) << size;
}

TEST(LayoutMath, AspectFitGuardsZeroAndInvalidSizes)
{
    struct Case {
        AspectMode mode;
        float ratio;
        glm::vec2 own, parent, expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The two modes where one side controls the other ignore the parent: 100 / 2 = 50 and 30 * 2 =
    // 60. In a 200 by 100 parent a square fits at 100 and envelops at 200. A parent with no width
    // fits to nothing, but a zero or NaN ratio, or a NaN parent, leaves the rect's own size.
    const Case cases[] = {
        { AspectMode::WidthControlsHeight, 2, { 100, 7 }, { 0, 0 }, { 100, 50 } },
        { AspectMode::HeightControlsWidth, 2, { 7, 30 }, { 0, 0 }, { 60, 30 } },
        { AspectMode::FitInParent, 1, { 1, 1 }, { 200, 100 }, { 100, 100 } },
        { AspectMode::EnvelopeParent, 1, { 1, 1 }, { 200, 100 }, { 200, 200 } },
        { AspectMode::FitInParent, 1, { 5, 5 }, { 0, 100 }, { 0, 0 } },
        { AspectMode::WidthControlsHeight, 0, { 100, 7 }, { 0, 0 }, { 100, 7 } },
        { AspectMode::WidthControlsHeight, nan, { 100, 7 }, { 0, 0 }, { 100, 7 } },
        { AspectMode::EnvelopeParent, 1, { 5, 5 }, { nan, 100 }, { 5, 5 } },
    };
    for (const Case& c : cases) {
        glm::vec2 got = aspectFittedSize(c.mode, c.ratio, c.own, c.parent);
        EXPECT_FLOAT_EQ(got.x, c.expected.x) << static_cast<int>(c.mode) << " " << c.ratio;
        EXPECT_FLOAT_EQ(got.y, c.expected.y) << static_cast<int>(c.mode) << " " << c.ratio;
    }
}

TEST(LayoutMath, FoldingOffsetsIntoAnchorsSkipsAZeroSizedAxis)
{
    // On x, 20 of 200 becomes 0.1 of the anchor range at each end and the offset drops to 0. On y
    // the parent has no height to divide by, so the anchor stays 0 and the offset stays 10.
    auto f = foldOffsetsIntoAnchors({ 0, 0 }, { 1, 1 }, { 20, 10 }, { -20, -10 }, { 200, 0 });
    EXPECT_FLOAT_EQ(f.anchorMin.x, 0.1f);
    EXPECT_FLOAT_EQ(f.anchorMax.x, 0.9f);
    EXPECT_FLOAT_EQ(f.offsetMin.x, 0);
    EXPECT_FLOAT_EQ(f.anchorMin.y, 0) << "no height: the y axis stays as it was";
    EXPECT_FLOAT_EQ(f.offsetMin.y, 10);
}
