// Tests of the loop's pacing: which frames draw, how long it sleeps, and what wakes it.
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/FakePlatform.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using namespace engine;

namespace {

// Has no callbacks of its own, so it never causes a frame. The tests use it to start routines,
// request frames and be switched off.
struct Plain : Component { };

// An engine on a fake clock with a canvas, two panels and a counting render pass.
struct Rig {
    FakePlatform platform;
    ManualClock clock;
    Engine engine { platform, clock };
    int draws = 0;
    SceneObject* canvas = nullptr;
    SceneObject* panel = nullptr;
    SceneObject* other = nullptr;

    Rig()
    {
        platform.setScreenSize({ 800, 600 });
        // Counting calls of the render pass is how the tests tell a frame that drew from one that
        // only updated.
        engine.setRenderPass([this](Engine&) { ++draws; });
        engine.scene().build([&] {
            canvas = engine.scene().createUiObject("Canvas");
            canvas->addComponent<Canvas>();
            panel = engine.scene().createUiObject("Panel", canvas);
            panel->addComponent<Plain>();
            other = engine.scene().createUiObject("Other", canvas);
            return 0;
        });
    }

    // One turn of run(): the sleep it would take, then a frame.
    void turn()
    {
        // With the manual clock this wait moves the clock forward, which is what lets the timing
        // tests below run through seconds at once.
        engine.waitForNextFrame();
        engine.frame();
    }
    // Turns until nothing is left to settle, then counts draws from zero.
    void settle()
    {
        for (int i = 0; i < 6; ++i)
            turn();
        draws = 0;
    }
    // Seconds until the next frame is due. It can be read without running a frame, so a test can
    // see at once how a change affects the wait.
    double sleepAhead() const { return engine.nextFrameDue() - clock.now(); }
};

// Inheriting from Rig gives each test its members directly. The table test builds its own Rig per
// case instead.
struct FramePacing : ::testing::Test, Rig { };

TEST_F(FramePacing, FirstFrameDrawsThenIdleFramesDrawNothingAndSleepToTheCap)
{
    engine.frame();
    EXPECT_EQ(draws, 1);
    settle();
    for (int i = 0; i < 5; ++i)
        turn();
    EXPECT_EQ(draws, 0);
    EXPECT_DOUBLE_EQ(sleepAhead(), Engine::idleWaitCap);
}

TEST(FramePacingTable, EachChangeDrawsExactlyTheNextFrame)
{
    struct Case {
        const char* name;
        std::function<void(Rig&)> change;
        // Draws expected in the turn after the change, and still the total after four more turns.
        int draws;
    };
    const std::vector<Case> cases = {
        { "deactivate", [](Rig& t) { t.panel->setActive(false); }, 1 },
        { "disable component", [](Rig& t) { t.panel->getComponent<Plain>()->setEnabled(false); }, 1 },
        { "add component", [](Rig& t) { t.other->addComponent<Plain>(); }, 1 },
        { "new object", [](Rig& t) { t.engine.scene().createUiObject("New", t.canvas); }, 1 },
        { "destroy object", [](Rig& t) { t.other->destroy(); }, 1 },
        { "reparent", [](Rig& t) { t.other->setParent(t.panel); }, 1 },
        { "sibling order", [](Rig& t) { t.other->setAsFirstSibling(); }, 1 },
        { "anchored position",
            [](Rig& t) {
                t.panel->rectTransform()->setAnchoredPosition({ 5, 5 });
            },
            1 },
        { "size delta",
            [](Rig& t) {
                t.panel->rectTransform()->setSizeDelta({ 50, 20 });
            },
            1 },
        { "anchors",
            [](Rig& t) {
                t.panel->rectTransform()->setAnchors({ 0, 0 }, { 1, 1 });
            },
            1 },
        { "offsets",
            [](Rig& t) {
                t.panel->rectTransform()->setOffsetMax({ 10, 10 });
            },
            1 },
        { "inset from edge",
            [](Rig& t) {
                t.panel->rectTransform()->setInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 3, 40);
            },
            1 },
        { "scale",
            [](Rig& t) {
                t.panel->transform().setLocalScale({ 2, 2, 1 });
            },
            1 },
        { "rotation",
            [](Rig& t) {
                t.panel->transform().setLocalEulerAngles({ 0, 0, 30 });
            },
            1 },
        { "sorting order", [](Rig& t) { t.canvas->getComponent<Canvas>()->setSortingOrder(3); }, 1 },
        { "scale factor", [](Rig& t) { t.canvas->getComponent<Canvas>()->setScaleFactor(2); }, 1 },
        { "screen resize",
            [](Rig& t) {
                // Only the platform is told about the new size; the engine has to notice it by
                // itself.
                t.platform.setScreenSize({ 1024, 768 });
            },
            1 },
        { "input event",
            [](Rig& t) {
                // An input event draws a frame even though no component here handles it.
                t.engine.pushInput(PointerMove { -1, { 3, 3 } });
            },
            1 },
        { "explicit mark", [](Rig& t) { t.engine.markForRedraw(); }, 1 },
        // The layout stage writes the same values every frame; they must not draw.
        { "same position again",
            [](Rig& t) {
                // Writes back the values just read, so the setters must compare before they mark
                // anything as changed.
                auto* rt = t.panel->rectTransform();
                rt->setAnchoredPosition(rt->anchoredPosition());
                rt->setSizeDelta(rt->sizeDelta());
                t.panel->transform().setLocalScale(t.panel->transform().localScale());
            },
            0 },
        { "rename", [](Rig& t) { t.panel->setName("Renamed"); }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A separate engine per case, so nothing pending from one change can draw in the next.
        Rig fresh;
        fresh.engine.frame();
        fresh.settle();
        c.change(fresh);
        // The change alone draws nothing; it takes effect in the next turn.
        fresh.turn();
        EXPECT_EQ(fresh.draws, c.draws);
        for (int i = 0; i < 4; ++i)
            fresh.turn();
        EXPECT_EQ(fresh.draws, c.draws) << "drew again without a change";
    }
}

TEST_F(FramePacing, ChangeBetweenFramesWakesForTheNextDisplayFrame)
{
    engine.frame();
    settle();
    EXPECT_DOUBLE_EQ(sleepAhead(), Engine::idleWaitCap);
    // The wait was already set to the idle cap, so the change has to bring the due time forward to
    // one display interval, 1/60 s.
    panel->setActive(false);
    EXPECT_NEAR(sleepAhead(), 1.0 / 60.0, 1e-9);
}

// A coroutine copies its parameters, here a pointer, into its own frame, so the counter must
// outlive the routine. The same holds for the two routines below.
Routine everyFrameFor(int frames, int* resumed)
{
    for (int i = 0; i < frames; ++i) {
        co_await nextFrame();
        ++*resumed;
    }
}

// Notes the clock's time on resuming. The caller starts with -1 to mean that it has not resumed
// yet.
Routine oneWait(double seconds, double* resumedAt, const Clock* clock)
{
    co_await waitSeconds(seconds);
    *resumedAt = clock->now();
}

Routine fixedTicks(int ticks, int* resumed)
{
    for (int i = 0; i < ticks; ++i) {
        co_await nextFixedTick();
        ++*resumed;
    }
}

TEST_F(FramePacing, WaitingRoutineAndHeldPointerKeepFramesRunningWithoutDrawing)
{
    engine.frame();
    settle();
    int resumed = 0;
    // A routine waiting for the next frame needs frames but changes nothing visible. Five turns
    // therefore resume it five times without a draw, and once it ends the idle cap applies again.
    panel->getComponent<Plain>()->startRoutine(everyFrameFor(5, &resumed));
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(sleepAhead(), 1.0 / 60.0, 1e-9);
        turn();
    }
    EXPECT_EQ(resumed, 5);
    EXPECT_EQ(draws, 0);
    EXPECT_DOUBLE_EQ(sleepAhead(), Engine::idleWaitCap);

    // The press itself draws a frame, but settle resets the count afterwards, so the checks below
    // see only the effect of holding still.
    engine.pushInput(PointerDown { 0, { 10, 10 } });
    settle();
    EXPECT_NEAR(sleepAhead(), 1.0 / 60.0, 1e-9) << "a held pointer keeps frames coming";
    EXPECT_EQ(draws, 0) << "holding still draws nothing";
    engine.pushInput(PointerUp { 0, { 10, 10 } });
    settle();
    EXPECT_DOUBLE_EQ(sleepAhead(), Engine::idleWaitCap);
}

TEST_F(FramePacing, RequestFramesDrawsEachFrameWhileAsked)
{
    engine.frame();
    settle();
    for (int i = 0; i < 4; ++i) {
        // A request covers one frame and has to be repeated before each turn. Four requests give
        // four draws, and drawing ends when the requests do.
        panel->getComponent<Plain>()->requestFrames();
        EXPECT_NEAR(sleepAhead(), 1.0 / 60.0, 1e-9);
        turn();
    }
    EXPECT_EQ(draws, 4);
    settle();
    EXPECT_EQ(draws, 0);
    EXPECT_DOUBLE_EQ(sleepAhead(), Engine::idleWaitCap);
}

TEST_F(FramePacing, AnAnimationDrawsAtTheDisplayRateWhateverTheDrawingTakes)
{
    // Each drawn frame takes 6 ms of the 16.7 ms interval.
    engine.setRenderPass([this](Engine&) {
        // Advancing the clock inside the pass stands for the time that drawing takes.
        ++draws;
        clock.advance(0.006);
    });
    engine.frame();
    settle();
    const double from = clock.now();
    // One second at 60 Hz should give about 60 draws. If the sleep were added after the drawing
    // instead of including it, a frame would take 16.7 + 6 = 22.7 ms and only about 44 would fit.
    while (clock.now() < from + 1) {
        panel->getComponent<Plain>()->requestFrames();
        turn();
    }
    EXPECT_GE(draws, 59);
    EXPECT_LE(draws, 61);
}

TEST_F(FramePacing, SleepsEndWhenGameTimeDelaysAndFixedTicksFallDue)
{
    engine.frame();
    settle();
    double resumedAt = -1;
    const double started = clock.now();
    panel->getComponent<Plain>()->startRoutine(oneWait(0.7, &resumedAt, &clock));
    // The limit of two seconds ends the loop if the routine is never resumed.
    while (resumedAt < 0 && clock.now() < started + 2)
        turn();
    EXPECT_NEAR(resumedAt - started, 0.7, 1e-6) << "woke exactly for the delay, not at a later cap";

    int ticks = 0;
    const long long framesBefore = engine.time().frameCount();
    panel->getComponent<Plain>()->startRoutine(fixedTicks(3, &ticks));
    const double fixedStart = engine.time().fixedTime();
    while (ticks < 3)
        turn();
    // Three ticks move the fixed time by 0.06 s, which is 0.02 s per tick.
    EXPECT_NEAR(engine.time().fixedTime() - fixedStart, 0.06, 1e-9);
    EXPECT_LE(engine.time().frameCount() - framesBefore, 4)
        << "one frame per tick, not one per display frame";
}

TEST_F(FramePacing, FrameCapHoldsForFramesThatDraw)
{
    // The platform's target rate of 30 replaces the display interval, so the wait doubles from
    // 1/60 to 1/30 s.
    platform.setTargetFrameRate(30);
    engine.frame();
    panel->getComponent<Plain>()->requestFrames();
    EXPECT_NEAR(sleepAhead(), 1.0 / 30.0, 1e-9);
    // Without a cap of our own, a frame that drew was paced by the swap; one that did not
    // still waits for the display rather than spinning.
    platform.setTargetFrameRate(0);
    EXPECT_NEAR(sleepAhead(), 0.0, 1e-9);
    turn();
    settle();
    // Asks for a frame without a draw. Since the last frame did not draw either, no swap paced it
    // and the display interval applies.
    engine.requestNextFrame();
    EXPECT_NEAR(sleepAhead(), 1.0 / 60.0, 1e-9);
}

TEST(FramePacingWake, InputFromAnotherThreadEndsTheWaitAtOnce)
{
    FakePlatform platform;
    // No clock is passed, so unlike the tests above this one runs on real time and the wait really
    // blocks.
    Engine engine(platform);
    engine.frame();
    for (int i = 0; i < 4; ++i)
        engine.frame();
    // Nothing is due: without the wake this sleeps the whole cap.
    ASSERT_NEAR(engine.nextFrameDue() - engine.clock().now(), Engine::idleWaitCap, 0.05);
    // The event may arrive before the wait begins or during it; either way the wait must end
    // early.
    std::thread other([&] { engine.pushInput(KeyDown { KeyCode::A }); });
    const auto start = std::chrono::steady_clock::now();
    engine.waitForNextFrame();
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    other.join();
    // The margin of a fifth leaves room for thread start-up while still telling an early wake from
    // a full sleep.
    EXPECT_LT(waited, Engine::idleWaitCap * 0.8);

    std::thread waker([&] { engine.wake(); });
    const auto again = std::chrono::steady_clock::now();
    // Joined before the wait begins, so the wake has certainly happened by then. It must be
    // remembered and not lost because nobody was waiting yet.
    waker.join();
    engine.waitForNextFrame();
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - again).count(),
        Engine::idleWaitCap * 0.8);
}

} // namespace
