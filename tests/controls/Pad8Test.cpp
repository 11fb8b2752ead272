// The eight-way pad through the real pointer routing: sectors, report order, auto-centre.
#include "controls/Pad8.h"

#include "actions/model/actionBlock.h"
#include "controls/Edit.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "shell/PrefabManager.h"
#include "tests/controls/LiveScene.h"

#include <cmath>
#include <limits>
#include <vector>

using namespace livetest;

namespace {

// Sets up a lone pad and records its codes: 1 to 4 press up, right, down and left, and the same
// number plus 10 lets that direction go. A diagonal holds two directions at once. The connection
// is declared after the list it fills, so it is dropped first.
class EightWay : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The template alone, placed by hand and given its record: no project, no block.
        root = s.prefabs().pad8Prefab.instantiate(s.scene());
        root->setParent(&s.canvas(), false);
        root->rectTransform()->setSizeDelta({ 240, 240 });
        root->getComponentInChildren<Edit>()->ctrlData = control(1, networkLayer::ctrlType::PAD8, -1);
        pad = root->getComponentInChildren<Pad8>();
        ASSERT_NE(pad, nullptr);
        codes = pad->OnPad8Change.connect([this](int code) { seen.push_back(code); });
        s.step();
    }
    // The screen point `distance` from the middle image's centre, `degrees` clockwise from up.
    glm::vec2 toward(double degrees, float distance = 50) const
    {
        // Measured from the middle image, which auto-centre moves, so the same arguments give
        // another screen point once the middle has shifted.
        const double t = degrees * 3.14159265358979 / 180.0;
        const glm::vec2 local = distance * glm::vec2(std::sin(t), std::cos(t));
        return glm::vec2(pad->middleRectrans->transform().transformPoint(glm::vec3(local, 0)));
    }
    glm::vec2 middleAt() const { return glm::vec2(pad->middleRectrans->transform().localPosition()); }

    LiveScene s;
    engine::SceneObject* root { nullptr };
    Pad8* pad { nullptr };
    std::vector<int> seen;
    engine::ScopedConnection codes;
};

TEST(Pad8Sectors, BoundariesBelongToTheSectorBelow)
{
    // Sectors are 45 degrees wide and centred on multiples of 45, with the upper edge included:
    // 22.5 is still sector 1, 22.6 is sector 2. Past 337.5 the count wraps round to 1. NaN gives
    // 0, which is no sector.
    const std::pair<float, int> cases[]
        = { { 0, 1 }, { 22.5f, 1 }, { 22.6f, 2 }, { 67.5f, 2 }, { 67.6f, 3 }, { 202.5f, 5 }, { 337.5f, 8 },
              { 337.6f, 1 }, { 360, 1 }, { std::numeric_limits<float>::quiet_NaN(), 0 } };
    for (auto [a, sector] : cases)
        EXPECT_EQ(Pad8::sectorOf(a), sector) << a;
}

TEST_F(EightWay, ACircleReportsReleasesBeforePresses)
{
    s.input().press(toward(0));
    s.step();
    // Only changes are reported. At 45 right joins up (2), at 90 up is let go (11), at 135 down
    // joins (3), and so on round to 360, where left is let go (14) and up alone remains.
    for (double a : { 45, 90, 135, 180, 225, 270, 315, 360 }) {
        s.input().move(toward(a));
        s.step();
    }
    // 10 degrees is in the same sector as 360, so this move adds no code.
    s.input().move(toward(10));
    s.step();
    s.input().release();
    s.step();
    EXPECT_EQ(seen, (std::vector<int> { 1, 2, 11, 3, 12, 4, 13, 1, 14, 11 }));
}

TEST_F(EightWay, ADiagonalReleaseLetsGoInTheSectorsOrder)
{
    // The releases come in the order of the presses: 45 holds up then right, 315 holds left then
    // up. They are not sorted by number, or 315 would end in 11, 14.
    for (auto [degrees, expected] : { std::pair { 45.0, std::vector<int> { 1, 2, 11, 12 } },
             std::pair { 315.0, std::vector<int> { 4, 1, 14, 11 } } }) {
        seen.clear();
        s.input().press(toward(degrees));
        s.step();
        s.input().release();
        s.step();
        EXPECT_EQ(seen, expected) << degrees;
    }
}

TEST_F(EightWay, ASecondFingerAndUpdatesChangeNothing)
{
    s.input().press(toward(90), 0);
    s.step();
    s.input().press(toward(270), 1);
    s.step();
    s.input().move(toward(180), 1);
    s.step();
    s.input().release(1);
    s.step();
    networkLayer::UpdatableArgs u;
    u.updateInt1 = 3;
    pad->NoisyUpdate(u);
    pad->SilentUpdate(u);
    // The single code is the first finger's press to the right; the second finger's press, move
    // and release and both updates leave no trace.
    EXPECT_EQ(seen, (std::vector<int> { 2 }));
    EXPECT_EQ(pad->held(), (std::vector<int> { 2 }));
}

TEST_F(EightWay, APadHeldWhenItsScreenGoesReleasesWhatItHolds)
{
    s.input().press(toward(135));
    s.step();
    root->setActive(false);
    // Both releases are there without a frame in between, so they are sent while the pad is being
    // deactivated.
    EXPECT_EQ(seen, (std::vector<int> { 2, 3, 12, 13 }));
    root->setActive(true);
    s.input().release();
    s.step(2);
    // The finger lets go after the pad is active again, but both directions were already released
    // and must not be released twice.
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(EightWay, AutoCentreFollowsTheFingerInsideTheMarginAndRestsInTheMiddle)
{
    pad->autocenter = true;
    // Not square: the middle rests halfway down, not a width's half down.
    root->rectTransform()->setSizeDelta({ 300, 240 });
    s.step();
    // Half the width to the right and half the height down: 300 / 2 and -240 / 2. Using the width
    // for both would give -150.
    const glm::vec2 rest { 150, -120 };
    EXPECT_EQ(pad->restingMiddle(), rest);
    // Read before the press, because the press itself moves the middle.
    const glm::vec2 before = middleAt();
    s.input().press(toward(90, 20));
    s.step();
    EXPECT_NEAR(middleAt().x, before.x + 20, 1e-3f) << "under the finger";
    EXPECT_EQ(seen, (std::vector<int> { 1 })) << "no offset from the new middle counts as up";
    s.input().release();
    s.step();
    EXPECT_EQ(middleAt(), rest);
    seen.clear();
    // Outside the margin the middle stays put and the finger's offset gives the direction.
    s.input().press(toward(180, 70));
    s.step();
    // 70 units is beyond the margin, unlike the 20 above, so the middle stays at rest and the
    // finger below it gives down.
    EXPECT_EQ(middleAt(), rest);
    EXPECT_EQ(seen, (std::vector<int> { 3 }));
}

// Built from its record with its default block: up, then letting go, presses and releases
// the joystick button the block was given, in that order.
TEST(EightWayRoad, UpAndLettingGoReachTheLinkAsItsBlocksButtonDownThenUp)
{
    LiveScene s;
    s.handOverEachRun();
    auto c = control(1, networkLayer::ctrlType::PAD8, 10);
    c->anchMin = { 0.2f, 0.2f };
    c->anchMax = { 0.5f, 0.6f };
    auto block = networkLayer::actionBlock::createBasic(
        networkLayer::ctrlType::PAD8, networkLayer::joyCtrlMode::VJOY, true, {});
    ASSERT_NE(block, nullptr);
    // Must match the block number in the control's record, which is how the pad finds its block.
    block->ID = 10;
    s.load(projectOf({ c }, { block }));
    auto* pad = s.control(1)->getComponentInChildren<Pad8>(true);
    ASSERT_NE(pad, nullptr);
    // 50 units above the middle image's centre, which is the up sector.
    const glm::vec2 up = glm::vec2(pad->middleRectrans->transform().transformPoint(glm::vec3(0, 50, 0)));
    s.input().press(up);
    s.step();
    // Waits for the press to arrive before letting go, so the two commands can't be mixed up.
    ASSERT_TRUE(s.link->waitFor(1));
    s.input().release();
    s.step();
    ASSERT_TRUE(s.link->waitFor(2));
    const auto sent = s.link->snapshot();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].command.CT, networkLayer::commands::commandType::VJOY_SET_BUTTON);
    EXPECT_TRUE(sent[0].command.status);
    EXPECT_FALSE(sent[1].command.status);
    // The button number is left open, as the default block picks it; what matters is that the same
    // positive one goes down and comes up.
    EXPECT_EQ(sent[0].command.jbutton, sent[1].command.jbutton);
    EXPECT_GT(sent[0].command.jbutton, 0);
    EXPECT_EQ(sent[0].command.sendingCtrlID, 1);
}

} // namespace
