// The three-axis slider through the real pointer routing: shares, texts, spring, updates.
#include "controls/MultiAxisSlider.h"

#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "engine/ui/Text.h"
#include "tests/controls/LiveScene.h"

#include <cmath>
#include <limits>
#include <vector>

using namespace livetest;
using networkLayer::ctrlType;

namespace {

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
using Shares = std::array<float, 3>;

// Call load() first in each test: until then axes is null and nothing is recorded. Every report is
// appended to seen, which the tests compare or count. events is declared last, so it is destroyed
// first and the callback is disconnected before the vector it writes to goes away.
class ThreeAxis : public ::testing::Test {
protected:
    void load(bool spring = false)
    {
        auto c = control(1, ctrlType::MULTI_AXIS_SLIDER, 10);
        c->anchMin = { 0.3f, 0.2f };
        c->anchMax = { 0.6f, 0.7f };
        c->springToCenter = spring;
        c->springForce = 10;
        s.load(projectOf({ c }, { axisBlock(10) }));
        axes = s.control(1)->getComponentInChildren<MultiAxisSlider>(true);
        ASSERT_NE(axes, nullptr);
        events = axes->OnValuechange.connect([this](float a, float b, float c) {
            seen.push_back({ a, b, c });
        });
    }
    glm::vec2 at(glm::vec2 local) const
    {
        // corner(), middle() and handlePosition() are in the slider's own space, while the pointer
        // needs the transformed point.
        return glm::vec2(axes->transform().transformPoint(glm::vec3(local, 0)));
    }
    std::string text(int i) const { return axes->percentageTexts[i]->text(); }
    void update(float a, float b, float c, bool noisy = true)
    {
        networkLayer::UpdatableArgs u;
        u.updateFloat1 = a;
        u.updateFloat2 = b;
        u.updateFloat3 = c;
        noisy ? axes->NoisyUpdate(u) : axes->SilentUpdate(u);
    }

    LiveScene s;
    MultiAxisSlider* axes { nullptr };
    std::vector<Shares> seen;
    engine::ScopedConnection events;
};

TEST_F(ThreeAxis, ACornerIsAllOfItsAxisInBarsAndTexts)
{
    load();
    s.input().press(at(axes->corner(0)));
    s.step();
    ASSERT_FALSE(seen.empty());
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(seen.back()[i], i == 0 ? 1 : 0, 1e-5f);
    EXPECT_EQ(text(0), "100%");
    EXPECT_EQ(text(1), "0%");
    EXPECT_EQ(text(2), "0%");
    EXPECT_NEAR(axes->fills[0]->size().x, axes->bars[0]->size().x, 1e-3f);
    EXPECT_NEAR(axes->fills[1]->size().x, 0, 1e-3f);
}

TEST_F(ThreeAxis, FarOutsideTheHandleStaysInTheTriangleAndTheSharesAddUp)
{
    load();
    s.input().press(at(axes->middle()));
    s.step();
    s.input().move(at(axes->middle() + glm::vec2(-900, -700)));
    s.step();
    const glm::vec2 h = axes->handlePosition();
    // In a triangle with equal sides no inner point is farther than one side from a corner, so a
    // handle that followed the finger out would break at least one of these bounds.
    for (int i = 0; i < 3; ++i)
        EXPECT_LE(glm::length(h - axes->corner(i)), axes->side() + 1e-3f);
    const Shares last = seen.back();
    EXPECT_NEAR(last[0] + last[1] + last[2], 1.0f, 1e-5f);
    // This local count hides the fixture's connection of the same name.
    const std::size_t events = seen.size();
    s.step(2);
    EXPECT_EQ(seen.size(), events) << "a still finger reports nothing more";
}

TEST_F(ThreeAxis, TheSpringEndsOnTheCentresSnappedShares)
{
    load(true);
    s.input().press(at(axes->corner(1)));
    s.step();
    s.input().release();
    // The cap of 200 frames ends the loop even if the handle never arrives; the assertion after it
    // then tells the two cases apart.
    for (int i = 0; i < 200 && !axes->atCentre(); ++i)
        s.step();
    ASSERT_TRUE(axes->atCentre());
    s.step();
    EXPECT_GT(seen.size(), 3u);
    // Compared exactly: the five-decimal shares must still add up to 1, so the first one carries
    // the extra 0.00001.
    EXPECT_EQ(seen.back(), (Shares { 0.33334f, 0.33333f, 0.33333f }));
    EXPECT_EQ(axes->handlePosition(), axes->middle());
}

TEST_F(ThreeAxis, UpdatesTakeTheSharesAsGivenAndHoldTheSpring)
{
    load(true);
    // Lets the slider come to rest after the load, so that the counts below start from an empty
    // list.
    s.step(60);
    seen.clear();
    update(1.0f / 3, 1.0f / 3, 1.0f / 3);
    EXPECT_NEAR(glm::length(axes->handlePosition() - axes->middle()), 0, 1e-3f)
        << "the first candidate matches";
    ASSERT_EQ(seen.size(), 1u);
    update(0.2f, 0.1f, 0.7f, false);
    EXPECT_EQ(seen.size(), 1u) << "silent";
    const glm::vec2 placed = axes->handlePosition();
    // The handle must be clearly off centre here, or the check that the spring holds still would
    // pass for nothing.
    EXPECT_GT(glm::length(placed - axes->middle()), 1.0f);
    s.step(10);
    EXPECT_EQ(axes->handlePosition(), placed) << "the spring waits for the next press";
    // Left-out axes (NaN, or -1 from a setter that matched none) keep the current share.
    update(nan, -1, 0.8f);
    // The 0.2 and 0.1 come from the silent update, so that one stored its shares too. The sum is
    // now 1.1: given shares are not scaled back to 1.
    EXPECT_EQ(seen.back(), (Shares { 0.2f, 0.1f, 0.8f }));
    EXPECT_EQ(text(2), "80%");
    // Values outside 0 to 1 are kept as well, and -0.5 counts as a value, unlike the -1 above. As
    // texts, 12.5 becomes 1,250% with a thousands separator.
    update(12.5f, -0.5f, 0);
    EXPECT_EQ(seen.back(), (Shares { 12.5f, -0.5f, 0 }));
    EXPECT_EQ(text(0), "1,250%");
    EXPECT_EQ(text(1), "-50%");
}

TEST_F(ThreeAxis, ATriangleWithoutASideReportsNothing)
{
    load();
    s.step();
    seen.clear();
    // With all three bars on one point the corners coincide and the side is zero, which leaves no
    // shares to work out from a press.
    for (auto& bar : axes->bars)
        bar->transform().setLocalPosition(glm::vec3(0));
    axes->sizeChange();
    s.input().press(at({ 10, 10 }));
    s.step(2);
    EXPECT_TRUE(seen.empty());
}

TEST_F(ThreeAxis, AResizeRecentresAndReportsTheCentre)
{
    load();
    s.input().press(at(axes->corner(2)));
    s.step();
    s.input().release();
    s.step();
    seen.clear();
    // No spring was loaded, so the handle still sits at corner 2 and only the resize can bring it
    // back to the middle.
    s.control(1)->rectTransform()->setSizeDelta(s.control(1)->rectTransform()->sizeDelta() + glm::vec2(40));
    s.step(2);
    EXPECT_EQ(axes->handlePosition(), axes->middle());
    ASSERT_FALSE(seen.empty());
    EXPECT_NEAR(seen.back()[0], 1.0f / 3, 1e-4f);
}

} // namespace
