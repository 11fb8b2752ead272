// The 2D pad through the real pointer routing: drags, fingers, spring, auto-centre, updates.
#include "controls/Slider2D.h"

#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "tests/controls/LiveScene.h"

#include <cmath>
#include <limits>
#include <vector>

using namespace livetest;
using networkLayer::ctrlType;

namespace {

// Drives the 2D pad with one or more pointers and checks its two values, the handle's place and
// the events it raises. The fixture loads a project with a single pad, finds its component and
// collects each value event in seen. Tests then press, move and step frames, since the pad reports
// per frame and not per move. Points on the pad are measured from its top left corner with y
// pointing up, so they have negative y, while the values run from 0 at the left and bottom to 1 at
// the right and top. The final tests follow a drag as far as the commands on the link.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

class Pad2D : public ::testing::Test {
protected:
    // Without a record the plain one is used. Listening starts after the load, so seen holds
    // nothing the load itself raised.
    void load(std::shared_ptr<networkLayer::templateCtrl> c = nullptr)
    {
        if (!c)
            c = record();
        s.load(projectOf({ c }, { xyBlock(10) }));
        pad = s.control(1)->getComponentInChildren<Slider2D>(true);
        ASSERT_NE(pad, nullptr);
        events = pad->OnValueChanged.connect([this](float x, float y) { seen.push_back({ x, y }); });
    }
    static std::shared_ptr<networkLayer::templateCtrl> record()
    {
        auto c = control(1, ctrlType::SLIDER_2D, 10);
        c->anchMin = { 0.2f, 0.2f };
        c->anchMax = { 0.5f, 0.7f };
        return c;
    }
    // A block sending X and Y on joystick 1's X and Y axes.
    static std::shared_ptr<networkLayer::actionBlock> xyBlock(std::int32_t ID)
    {
        auto b = axisBlock(ID);
        // The block comes with one axis action; giving it a second axis lets that action carry the
        // pad's Y next to its X.
        b->children.front()->actions.front()->jaxis2 = networkLayer::axis::Y;
        return b;
    }
    // The screen point of a point on the pad (origin top left, y up).
    glm::vec2 at(glm::vec2 local) const
    {
        return glm::vec2(pad->transform().transformPoint(glm::vec3(local, 0)));
    }
    glm::vec2 size() const { return pad->rectTransform()->size(); }
    // The handle is the pad's first child. Its centre stays half its size away from each edge, so
    // this is the inset of the range it can travel.
    glm::vec2 halfHandle() const { return pad->object()->child(0)->rectTransform()->size() * 0.5f; }
    glm::vec2 middle() const { return at({ size().x / 2, -size().y / 2 }); }
    void dragTo(glm::vec2 screen, int pointer = 0)
    {
        s.input().move(screen, pointer);
        s.step();
    }

    LiveScene s;
    Slider2D* pad { nullptr };
    std::vector<glm::vec2> seen;
    // Declared last and so destroyed first, before seen and the scene that its callback depends
    // on.
    engine::ScopedConnection events;
};

TEST_F(Pad2D, BeyondThePadTheValuesStopAtTheEdgesWhileTheSlidingPanelFollows)
{
    load();
    s.input().press(middle());
    s.step();
    // 200 to the right of the pad and 150 above it, so both values are pushed past their upper
    // end.
    dragTo(at({ size().x + 200, 150 }));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), glm::vec2(1, 1));
    // The handle stops in the top right corner, half its own size in from both edges.
    EXPECT_EQ(pad->handlePosition(), glm::vec2(size().x - halfHandle().x, -halfHandle().y));
    const auto* sliding = pad->slidingPanelRT.get();
    const glm::vec3 centre = sliding->transform().transformPoint(glm::vec3(sliding->rect().center(), 0));
    // The sliding panel is not clamped: its centre sits right under the finger, outside the pad.
    EXPECT_NEAR(centre.x, at({ size().x + 200, 150 }).x, 0.01f);
    EXPECT_NEAR(centre.y, at({ size().x + 200, 150 }).y, 0.01f);
    dragTo(at({ -50, -size().y - 50 }));
    EXPECT_EQ(seen.back(), glm::vec2(0, 0));
}

TEST_F(Pad2D, OnlyTheFirstFingerMovesItAndTheLastLiftLetsGo)
{
    load();
    s.input().press(middle(), 0);
    s.step();
    s.input().press(at({ 20, -20 }), 1);
    s.step();
    // The second finger is counted although it moves nothing, and the count decides when the pad
    // is let go.
    EXPECT_EQ(pad->pointers(), 2);
    dragTo(at({ 10, -10 }), 1);
    EXPECT_FLOAT_EQ(seen.back().x, 0.5f) << "the second finger's drag is ignored";
    // One finger remains, so the pad stays held and still follows the first one.
    s.input().release(1);
    s.step();
    EXPECT_TRUE(pad->held());
    dragTo(at({ 0, 0 }), 0);
    // The top left corner is the lowest X and the highest Y.
    EXPECT_EQ(seen.back(), glm::vec2(0, 1));
    s.input().release(0);
    s.step();
    EXPECT_FALSE(pad->held());
    EXPECT_EQ(pad->pointers(), 0);
}

TEST_F(Pad2D, SeveralMovesInOneFrameRaiseOneEventWithTheLastValues)
{
    load();
    s.input().press(middle());
    s.step();
    seen.clear();
    // Turns a share into the point where the handle's centre gives that value. On a pad 300 wide
    // with a handle 50 wide, 0.9 lies at 25 + 0.9 * 250 = 250. No frame runs between the moves, so
    // they have to merge into one event.
    for (float x : { 0.1f, 0.2f, 0.3f, 0.9f })
        s.input().move(at({ halfHandle().x + x * (size().x - 2 * halfHandle().x), -size().y / 2 }));
    s.step();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0].x, 0.9f, 1e-4f);
    s.step(3);
    EXPECT_EQ(seen.size(), 1u) << "a still finger raises nothing";
}

TEST_F(Pad2D, TheSpringEndsExactlyOnTheRestPoint)
{
    for (glm::vec2 rest : { glm::vec2(0.5f), glm::vec2(0.2f, 0.8f) }) {
        SCOPED_TRACE(rest.x);
        seen.clear();
        auto c = record();
        c->springToCenter = true;
        c->springForce = 10;
        c->springCenterX = rest.x;
        c->springCenterY = rest.y;
        load(c);
        // Starts at the top right corner, away from both rest points, so the spring has some way
        // to go.
        s.input().press(at({ size().x, 0 }));
        s.step();
        s.input().release();
        std::size_t frames = 0;
        // The limit makes a spring that never arrives fail the test instead of hanging it.
        for (; frames < 200 && !pad->atCentre(); ++frames)
            s.step();
        ASSERT_TRUE(pad->atCentre());
        EXPECT_GT(seen.size(), 3u) << "an event every frame of the way";
        // Exact equality on purpose: the last event must carry the rest values themselves, not
        // something close to them.
        EXPECT_EQ(seen.back(), rest);
        const glm::vec2 a = halfHandle(), travel = size() - 2.0f * a;
        // Y is counted down from the top, hence 1 - rest.y: for a rest of 0.8 the handle sits 0.2
        // of the travel below its highest place.
        EXPECT_EQ(pad->handlePosition(), glm::vec2(a.x + rest.x * travel.x, -a.y - (1 - rest.y) * travel.y));
        const std::size_t resting = seen.size();
        s.step(5);
        // Once at rest the spring must fall silent.
        EXPECT_EQ(seen.size(), resting);
        events.disconnect();
    }
}

TEST_F(Pad2D, WithoutForceTheHandleStaysAndEveryFrameReports)
{
    auto c = record();
    c->springToCenter = true;
    // With no force the handle never reaches its centre, so the spring never finishes and goes on
    // reporting the same place in every frame.
    c->springForce = 0;
    load(c);
    s.input().press(at({ 0, 0 }));
    s.step();
    s.input().release();
    s.step();
    seen.clear();
    const glm::vec2 where = pad->handlePosition();
    s.step(4);
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(pad->handlePosition(), where);
}

TEST_F(Pad2D, UpdatesTakeOnlySharesAndWaitForTheFinger)
{
    load();
    struct Case {
        float x, y;
        glm::vec2 expected;
        bool raised;
    };
    // The rows build on each other, starting from 0.5 for both values. NaN leaves its axis alone,
    // so the first row changes only X. The last row lies outside 0 to 1 on both axes and must
    // neither change a value nor raise an event.
    const Case cases[] = {
        { 0.25f, nan, { 0.25f, 0.5f }, true },
        { nan, nan, { 0.25f, 0.5f }, false },
        { 1.0f, 0.0f, { 1, 0 }, true },
        { 1.0001f, -0.1f, { 1, 0 }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        seen.clear();
        networkLayer::UpdatableArgs u;
        u.updateFloat1 = c.x;
        u.updateFloat2 = c.y;
        pad->NoisyUpdate(u);
        EXPECT_EQ(glm::vec2(pad->positionX, pad->positionY), c.expected);
        EXPECT_EQ(seen.size(), c.raised ? 1u : 0u);
    }
    // The press in the middle sets X back to 0.5, and the update to 0.1 must not get through while
    // the finger is down.
    s.input().press(middle());
    s.step();
    networkLayer::UpdatableArgs u;
    u.updateFloat1 = 0.1f;
    pad->SilentUpdate(u);
    EXPECT_FLOAT_EQ(pad->positionX, 0.5f) << "the finger holds the pad";
}

TEST_F(Pad2D, APadNoLargerThanItsHandleReportsNoNumberlessValues)
{
    load();
    // The handle is now as tall as the pad and wider than it, so no travel is left, and dividing
    // by it could give NaN or infinity.
    pad->object()->child(0)->rectTransform()->setSizeDelta(size() + glm::vec2(10, 0));
    // Called after the resize so that the pad works with the handle's new size.
    pad->ActualiseSliderDim();
    s.input().press(at({ 5, -size().y / 4 }));
    s.step();
    ASSERT_FALSE(seen.empty());
    EXPECT_FLOAT_EQ(seen.back().x, 0.5f) << "no travel across: X keeps its value";
    EXPECT_TRUE(std::isfinite(seen.back().y));
}

TEST_F(Pad2D, AutoCentreMovesThePadOnlyWhereItStaysInsideItsPanel)
{
    auto c = record();
    c->autoCenterOnClickX = true;
    c->autoCenterOnClickY = true;
    load(c);
    s.step();
    const glm::vec3 before = pad->transform().localPosition();
    // Near the panel's left edge (on the pad's margin), halfway down: the pad would stick
    // out on the left only.
    engine::RectTransform* panel = pad->rectTransform()->parentRect();
    const engine::Rect r = panel->rect();
    // 15 in from the left edge and 3 above the middle. Centring the pad there would carry it over
    // the left edge, so X stays put, while Y is judged on its own and moves by 3.
    const glm::vec2 press(panel->transform().transformPoint(glm::vec3(r.min.x + 15, r.center().y + 3, 0)));
    s.input().press(press);
    s.step();
    const glm::vec3 during = pad->transform().localPosition();
    EXPECT_EQ(during.x, before.x);
    EXPECT_NEAR(during.y, before.y + 3, 1e-3f);
    s.input().release();
    s.step();
    EXPECT_EQ(pad->transform().localPosition(), before) << "back to the middle of the panel";
}

TEST_F(Pad2D, ALostReleaseLetsGoAndALateReleaseLeavesNoDebt)
{
    load();
    // A press whose release never comes: no pointer is down on the next frame.
    engine::PointerEvent e;
    // Called on the pad directly, so the input itself knows of no pointer that is down, and the
    // next frame has to drop the hold.
    pad->onPointerDown(e);
    s.step();
    EXPECT_FALSE(pad->held());
    // The count is already 0 and must not go to -1, or the next press would only bring it back to
    // 0 and the pad would not be held.
    pad->onPointerUp(e);
    EXPECT_EQ(pad->pointers(), 0);
    s.input().press(middle(), 3);
    s.step();
    EXPECT_TRUE(pad->held()) << "a new finger takes the pad again";
}

TEST_F(Pad2D, ADragReachesTheLinkAsOneXAndOneYPerFrame)
{
    s.handOverEachRun();
    load();
    s.input().press(middle());
    s.step();
    s.input().move(at({ 0, 0 }));
    // Both moves fall in one frame, and only the second, at the bottom right corner, may be sent:
    // X 1 and Y 0.
    s.input().move(at({ size().x, -size().y }));
    s.step();
    // Two commands from the press and two from the drag frame, X before Y each time, so the last
    // two are the final X and Y.
    ASSERT_TRUE(s.link->waitFor(4));
    const auto sent = s.link->snapshot();
    const auto& last = sent[sent.size() - 2];
    EXPECT_EQ(last.command.value, 1.0f);
    EXPECT_EQ(sent.back().command.value, 0.0f);
}

// What reaches the PC names the pad: every command carries its ID. A block handed over run by
// run is keyed 0 for merging, which is never written; batched blocks are keyed by the control.
TEST(Pad2DSender, EveryCommandOfADragNamesThePad)
{
    for (bool eachRun : { false, true }) {
        SCOPED_TRACE(eachRun ? "handed over run by run" : "batched");
        LiveScene s;
        if (eachRun)
            s.handOverEachRun();
        // The pad's ID 5 differs from the block's 10 and from the merge key 0, so a mix-up between
        // them would show.
        auto c = control(5, ctrlType::SLIDER_2D, 10);
        c->anchMin = { 0.2f, 0.2f };
        c->anchMax = { 0.5f, 0.7f };
        auto block = axisBlock(10);
        block->children.front()->actions.front()->jaxis2 = networkLayer::axis::Y;
        s.load(projectOf({ c }, { block }));
        const glm::vec2 middle = uitest::UiScene::centreOf(*s.control(5));
        s.input().press(middle);
        s.step();
        s.input().move(middle + glm::vec2(30, 20));
        s.step();
        ASSERT_TRUE(s.link->waitFor(2));
        for (const auto& sent : s.link->snapshot()) {
            EXPECT_EQ(sent.command.sendingCtrlID, 5);
            EXPECT_EQ(sent.sendingCtrlID, eachRun ? 0 : 5);
        }
        s.input().release();
        s.step();
    }
}

} // namespace
