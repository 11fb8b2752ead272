// The hat switch through the real pointer routing: zones, directions, centre click, updates.
#include "controls/POV.h"

#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "tests/controls/LiveScene.h"

#include <cmath>
#include <vector>

using namespace livetest;
using networkLayer::ctrlType;

namespace {

// A centre click in the recorded sequence.
constexpr int kClick = -100;

// The defaulted comparison lets a test check a whole recorded sequence at once, order and speed
// flag included.
struct Reported {
    int angle;
    bool fast;
    friend bool operator==(const Reported&, const Reported&) = default;
};

// Loads one hat for each test and records both of its events in one list, so that the order of
// directions and centre clicks can be checked as well. An angle of -1 is the centre. The
// connections are declared after the list, so they are dropped before it is destroyed.
class Hat : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto c = control(1, ctrlType::POV, 10);
        c->anchMin = { 0.3f, 0.2f };
        c->anchMax = { 0.6f, 0.7f };
        s.load(projectOf({ c }, { povBlock(10) }));
        hat = s.control(1)->getComponentInChildren<POV>(true);
        ASSERT_NE(hat, nullptr);
        angles = hat->OnAnglechange.connect([this](int a, bool fast) { seen.push_back({ a, fast }); });
        // A click has no angle, so it gets a marker that differs from -1 and from every direction
        // the tests expect.
        clicks = hat->OnPOVToCenter.connect([this] { seen.push_back({ kClick, false }); });
    }
    // A block sending the hat's value on joystick 1's first hat.
    static std::shared_ptr<networkLayer::actionBlock> povBlock(std::int32_t ID)
    {
        // Starts from an axis block and turns its first action into a hat action; the axis is
        // cleared so that only the hat is addressed.
        auto b = axisBlock(ID);
        auto& a = *b->children.front()->actions.front();
        a.jaxis1 = networkLayer::axis::NULL_;
        a.jctrlType = networkLayer::joyCtrlType::POV;
        a.povid = 1;
        return b;
    }
    // The screen point `distance` from the middle in the direction `degrees` clockwise from up.
    glm::vec2 toward(double degrees, float distance) const
    {
        // Sine goes to x and cosine to y because the angle starts at up and runs clockwise: 90
        // gives (1, 0), right, and 180 gives (0, -1), down.
        const double t = degrees * 3.14159265358979 / 180.0;
        const glm::vec2 local = hat->middle() + distance * glm::vec2(std::sin(t), std::cos(t));
        return glm::vec2(hat->transform().transformPoint(glm::vec3(local, 0)));
    }
    float radius() const { return hat->rectTransform()->size().y / 2; }
    float handleHalf() const { return hat->handleRectTransform->size().y / 2; }
    // Halfway across the middle ring, whatever the template's images.
    float middleRing() const { return (hat->centerRectrans->size().y + hat->middleRectrans->size().y) / 4; }

    LiveScene s;
    POV* hat { nullptr };
    std::vector<Reported> seen;
    engine::ScopedConnection angles, clicks;
};

TEST_F(Hat, AnInnerPressAndReleaseIsACentreClickBetweenTwoCentres)
{
    s.input().press(toward(0, 0));
    s.step();
    s.input().release();
    s.step();
    EXPECT_EQ(seen, (std::vector<Reported> { { -1, false }, { kClick, false }, { -1, false } }));
}

TEST_F(Hat, LeavingTheInnerZoneOnceMeansNoCentreClick)
{
    s.input().press(toward(0, 0));
    s.step();
    // One frame in the middle ring is enough to lose the click, although the finger returns to the
    // centre before it lets go.
    s.input().move(toward(90, middleRing()));
    s.step();
    s.input().move(toward(0, 0));
    s.step();
    s.input().release();
    s.step();
    EXPECT_EQ(seen, (std::vector<Reported> { { -1, false }, { 90, false }, { -1, false }, { -1, false } }));
}

TEST_F(Hat, TheOuterRingIsFastAndStopsTheHandleShortOfTheRim)
{
    s.input().press(toward(90, middleRing()));
    s.step();
    s.input().move(toward(90, radius() * 3));
    s.step();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (Reported { 90, false }));
    EXPECT_EQ(seen[1], (Reported { 90, true }));
    // The handle's centre stops half a handle short of the rim, so its edge meets the rim however
    // far the finger goes.
    EXPECT_NEAR(glm::length(hat->handlePosition() - hat->middle()), radius() - handleHalf(), 1e-3f);
}

TEST_F(Hat, DirectionsCountClockwiseFromUpAndJustLeftOfUpIs360)
{
    // Up has two values: 359.5 gives 360 and 0.5 gives 0. Whoever reads the angle must accept
    // both, as 360 is not folded back to 0.
    const std::pair<double, int> cases[]
        = { { 180, 180 }, { 270, 270 }, { 359.5, 360 }, { 0.5, 0 }, { 45, 45 } };
    for (auto [degrees, expected] : cases) {
        SCOPED_TRACE(degrees);
        seen.clear();
        s.input().press(toward(degrees, middleRing()));
        s.step();
        ASSERT_FALSE(seen.empty());
        // Only the first report counts here, because the release adds a centre report after it.
        EXPECT_EQ(seen.front().angle, expected);
        s.input().release();
        s.step();
    }
}

TEST_F(Hat, ASecondFingerNeitherMovesItNorTakesItOver)
{
    s.input().press(toward(90, middleRing()), 0);
    s.step();
    s.input().press(toward(180, middleRing()), 1);
    s.step();
    s.input().move(toward(270, middleRing()), 1);
    s.step();
    EXPECT_EQ(seen, (std::vector<Reported> { { 90, false } }));
    s.input().release(1);
    s.step();
    // Letting go with the second finger must not end the hold of the first.
    EXPECT_TRUE(hat->held());
}

TEST_F(Hat, UpdatesPlaceTheHandleAndOnlyNoisyOnesReport)
{
    networkLayer::UpdatableArgs u;
    // Updates carry hundredths of a degree, so 4500 is reported as 45. The flag means fast and
    // puts the handle at its outermost place; at 45 degrees its x and y offsets are equal.
    u.updateInt1 = 4500;
    u.updateBool1 = true;
    hat->NoisyUpdate(u);
    EXPECT_EQ(seen, (std::vector<Reported> { { 45, true } }));
    const glm::vec2 offset = hat->handlePosition() - hat->middle();
    EXPECT_NEAR(glm::length(offset), radius() - handleHalf(), 1e-3f);
    EXPECT_NEAR(offset.x, offset.y, 1e-3f);
    // -1 is the centre and is not divided like an angle.
    u.updateInt1 = -1;
    hat->NoisyUpdate(u);
    EXPECT_EQ(seen.back().angle, -1);
    EXPECT_EQ(hat->handlePosition(), hat->middle());
    seen.clear();
    // 18099 becomes 180, not 181: the fraction is cut off. Without the fast flag the handle goes
    // halfway across the middle ring, straight down, hence the negative y.
    u.updateInt1 = 18099;
    u.updateBool1 = false;
    hat->SilentUpdate(u);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(hat->angle, 180);
    EXPECT_NEAR(hat->handlePosition().y - hat->middle().y, -middleRing(), 1e-3f);
}

TEST_F(Hat, ASpringingHandleReturnsToTheMiddleWithoutReporting)
{
    hat->springToCenter = true;
    hat->springForce = 10;
    s.input().press(toward(90, radius()));
    s.step();
    s.input().release();
    s.step();
    // Drops the reports of the press and the release, so that anything found later could only come
    // from the spring's own movement.
    seen.clear();
    for (int i = 0; i < 200 && !hat->atCentre(); ++i)
        s.step();
    EXPECT_TRUE(hat->atCentre());
    EXPECT_EQ(hat->handlePosition(), hat->middle());
    EXPECT_TRUE(seen.empty());
}

TEST_F(Hat, AHatHeldWhenItsScreenGoesReportsTheCentreOnceWithoutAClick)
{
    s.input().press(toward(90, middleRing()));
    s.step();
    // No frame is stepped before the check: the centre must be reported during the deactivation
    // itself.
    hat->object()->setActive(false);
    EXPECT_EQ(seen, (std::vector<Reported> { { 90, false }, { -1, false } }));
    EXPECT_FALSE(hat->held());
    hat->object()->setActive(true);
    s.input().release();
    s.step(2);
    EXPECT_EQ(seen.size(), 2u) << "the late release owes nothing";
}

TEST_F(Hat, DirectionsAndTheCentreReachTheLinkInHundredths)
{
    s.handOverEachRun();
    networkLayer::UpdatableArgs u;
    u.updateInt1 = 9000;
    hat->NoisyUpdate(u);
    u.updateInt1 = -1;
    hat->NoisyUpdate(u);
    // Each event sends the fast button and the hat.
    ASSERT_TRUE(s.link->waitFor(4));
    std::vector<std::int32_t> hats;
    // The fast button's commands are skipped by their hat number. The angle is turned back into
    // hundredths on the way out: 9000 is reported as 90 and sent as 9000, while -1 is sent
    // unchanged.
    for (const auto& c : s.link->snapshot())
        if (c.command.povid == 1)
            hats.push_back(c.command.pov);
    EXPECT_EQ(hats, (std::vector<std::int32_t> { 9000, -1 }));
}

} // namespace
