/*
 * Checks when the engine resumes coroutines started from a component, what they can wait for, and
 * what ends them. The fixture's component writes its frame callbacks into a journal and several
 * routines write into the same one, so a single ordered list shows how the two interleave. Tests
 * advance time by passing a frame length to step, and the fixed tick of 0.02 s decides which
 * frames contain a fixed pass. Other tests count in locals that the routines reach by reference or
 * pointer, so those locals must outlive every routine that is still running.
 */
#include "engine/Engine.h"
#include "engine/FakePlatform.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

struct Host : Component {
    Journal* journal = nullptr;
    // The journal pointer is null until SetUp assigns it, so no frame may run between adding the
    // component and that assignment.
    void note(std::string s) { journal->push_back(std::move(s)); }
    void update() override { note("update"); }
    void fixedUpdate() override { note("fixed"); }
    void lateUpdate() override { note("late"); }
};

struct RoutineTest : ::testing::Test {
    Journal journal;
    // Platform and clock are declared before the engine because members are constructed in order
    // and the engine's constructor takes both.
    FakePlatform platform;
    ManualClock clock;
    Engine engine { platform, clock };
    Host* host = nullptr;

    void SetUp() override
    {
        host = engine.scene().createObject("host")->addComponent<Host>();
        host->journal = &journal;
        // This first frame gets start-up out of the way. Its 0.001 s stays in the fixed-tick
        // accumulator, far below the 0.02 s of one tick.
        engine.step(0.001);
        journal.clear();
    }
};

TEST_F(RoutineTest, RunsToTheFirstWaitAtOnceThenOncePerFrameBetweenUpdateAndLateUpdate)
{
    // The host comes in as a parameter, which is copied into the coroutine frame. Captures would
    // stay in the lambda object, which then has to outlive the routine.
    auto routine = [](Host* h) -> Routine {
        h->note("r0");
        co_await nextFrame();
        h->note("r1");
        co_await nextFrame();
        h->note("r2");
    };
    RoutineId id = host->startRoutine(routine(host));
    // The part before the first wait runs inside startRoutine itself, before any step.
    EXPECT_EQ(journal, (Journal { "r0" }));
    EXPECT_TRUE(engine.routines().isRunning(id));
    engine.step(0.001);
    engine.step(0.001);
    EXPECT_EQ(journal, (Journal { "r0", "update", "r1", "late", "update", "r2", "late" }));
    EXPECT_FALSE(engine.routines().isRunning(id));
    EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(RoutineTest, WaitSecondsCountsGameTime)
{
    int resumed = 0;
    // This one captures by reference, which works because both the lambda and the counter live
    // until the end of the test.
    auto routine = [&]() -> Routine {
        co_await waitSeconds(0.4);
        ++resumed;
    };
    engine.time().setTimeScale(0.5);
    host->startRoutine(routine());
    // Each frame is 0.125 s of game time: 0.375 s after three, 0.5 s after four.
    for (int i = 0; i < 3; ++i)
        engine.step(0.25);
    EXPECT_EQ(resumed, 0);
    engine.step(0.25);
    EXPECT_EQ(resumed, 1);
}

TEST_F(RoutineTest, FixedTickWaitResumesAfterEachFixedPass)
{
    auto routine = [](Host* h) -> Routine {
        for (int i = 0; i < 3; ++i) {
            co_await nextFixedTick();
            h->note("tick" + std::to_string(i));
        }
    };
    host->startRoutine(routine(host));
    // With the 0.001 s from SetUp this makes 0.041 s, which is two ticks. The third pass of the
    // loop therefore stays suspended and tick2 is not expected.
    engine.step(0.04);
    EXPECT_EQ(journal, (Journal { "fixed", "tick0", "fixed", "tick1", "update", "late" }));
}

TEST_F(RoutineTest, WaitsForAJobOnThePool)
{
    bool after = false;
    // The fake platform holds the work until runQueuedWork is called, so the first step below is
    // sure to find the job unfinished.
    Job job = Job::run(platform, [] {});
    auto routine = [&](Job j) -> Routine {
        co_await waitForJob(j);
        after = true;
    };
    host->startRoutine(routine(job));
    engine.step(0.01);
    EXPECT_FALSE(after);
    EXPECT_EQ(platform.runQueuedWork(), 1);
    EXPECT_TRUE(job.isDone());
    engine.step(0.01);
    EXPECT_TRUE(after);
}

TEST_F(RoutineTest, StoppedDestroyedOrDeactivatedRoutinesResumeNoMore)
{
    int ticks = 0;
    auto forever = [&]() -> Routine {
        while (true) {
            co_await nextFrame();
            ++ticks;
        }
    };
    RoutineId stopped = host->startRoutine(forever());
    engine.step(0.01);
    host->stopRoutine(stopped);
    engine.step(0.01);
    EXPECT_EQ(ticks, 1);

    ticks = 0;
    host->startRoutine(forever());
    host->setEnabled(false);
    engine.step(0.01);
    EXPECT_EQ(ticks, 1) << "disabling the component does not stop it";
    // Deactivating the object ends the routine for good: switching it back on does not revive it,
    // so ticks stays at 1.
    host->object()->setActive(false);
    host->object()->setActive(true);
    engine.step(0.01);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(engine.routines().count(), 0u);

    host->object()->setActive(false);
    EXPECT_EQ(host->startRoutine(forever()), 0u) << "no routine on an inactive object";
    host->object()->setActive(true);
    host->startRoutine(forever());
    // The destroy is deferred to the end of the frame, so the count is checked only after a step.
    host->object()->destroy();
    engine.step(0.01);
    EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(RoutineTest, NestedRoutineRunsInPlaceAndItsExceptionReachesTheCaller)
{
    auto inner = [](Host* h, bool fail) -> Routine {
        h->note("inner");
        co_await nextFrame();
        if (fail)
            throw std::runtime_error("inner failed");
        h->note("inner done");
    };
    // Start gives "inner"; frame 1 gives "inner done", "outer", "inner"; frame 2 throws into the
    // catch and enters the last call; frame 3 throws with no handler, which ends the routine and
    // logs one line. Frame 4 shows that nothing follows.
    auto outer = [&](Host* h) -> Routine {
        co_await inner(h, false);
        h->note("outer");
        try {
            co_await inner(h, true);
        } catch (const std::exception& e) {
            h->note(std::string("caught ") + e.what());
        }
        co_await inner(h, true);
        h->note("not reached");
    };
    std::vector<std::string> lines;
    auto previous = setLogSink([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
    RoutineId id = host->startRoutine(outer(host));
    for (int i = 0; i < 4; ++i)
        engine.step(0.001);
    // The sink refers to the local lines, so the old one goes back before an ASSERT can leave the
    // test.
    setLogSink(std::move(previous));
    // Fixed callbacks are not filtered out, but SetUp and four frames add up to 0.005 s, so no
    // fixed tick happens.
    Journal routineOnly;
    for (auto& e : journal)
        if (e != "update" && e != "late")
            routineOnly.push_back(e);
    EXPECT_EQ(
        routineOnly, (Journal { "inner", "inner done", "outer", "inner", "caught inner failed", "inner" }));
    EXPECT_FALSE(engine.routines().isRunning(id));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("inner failed"), std::string::npos);
}

TEST_F(RoutineTest, ConditionWaitChecksOncePerFrame)
{
    int checks = 0;
    bool open = false;
    bool through = false;
    auto routine = [&]() -> Routine {
        co_await waitUntil([&] {
            ++checks;
            return open;
        });
        through = true;
    };
    host->startRoutine(routine());
    engine.step(0.01);
    engine.step(0.01);
    open = true;
    engine.step(0.01);
    EXPECT_TRUE(through);
    // One check for each of the three frames. Starting the routine does not evaluate the
    // condition, or this would be 4.
    EXPECT_EQ(checks, 3);
}

// Counts the frames of a routine that are still alive: its destructor runs when the frame goes.
struct FrameGuard {
    int* alive;
    std::function<void()> onDestroy;
    explicit FrameGuard(int* a, std::function<void()> d = {})
        : alive(a)
        , onDestroy(std::move(d))
    {
        ++*alive;
    }
    // A copy would lower the count a second time for a single increment, so copying is ruled out.
    FrameGuard(const FrameGuard&) = delete;
    FrameGuard& operator=(const FrameGuard&) = delete;
    ~FrameGuard()
    {
        // The count drops before the callback runs, so whatever the callback stops or inspects
        // already sees this frame as gone.
        --*alive;
        if (onDestroy)
            onDestroy();
    }
};

// Many owners, each stopped in turn (enough to make the scheduler compact its list several
// times): each stop takes exactly that owner's routines, their frames at once, and leaves
// every other owner's running; a frame whose destruction stops another owner's takes those too.
TEST_F(RoutineTest, StoppingOneOwnerTakesItsRoutinesOnlyAndTheirFramesAtOnce)
{
    constexpr int kHosts = 60;
    std::vector<Host*> hosts;
    // Sized once and never grown, because the routines keep pointers to the elements.
    std::vector<int> alive(kHosts, 0);
    std::vector<int> ticks(kHosts, 0);
    auto forever = [](int* a, int* t, std::function<void()> onDestroy) -> Routine {
        FrameGuard guard(a, std::move(onDestroy));
        while (true) {
            co_await nextFrame();
            ++*t;
        }
    };
    for (int i = 0; i < kHosts; ++i) {
        hosts.push_back(engine.scene().createObject("h" + std::to_string(i))->addComponent<Host>());
        hosts.back()->journal = &journal;
    }
    for (int i = 0; i < kHosts; ++i) {
        // The last host's first frame, when it goes, stops host 0 as well.
        std::function<void()> chained;
        // This makes stopAllRoutines run again from inside a frame's destruction, while the
        // scheduler is still busy stopping the last host.
        if (i == kHosts - 1)
            chained = [h = hosts[0]] { h->stopAllRoutines(); };
        hosts[static_cast<std::size_t>(i)]->startRoutine(forever(&alive[i], &ticks[i], chained));
        hosts[static_cast<std::size_t>(i)]->startRoutine(forever(&alive[i], &ticks[i], {}));
    }
    ASSERT_EQ(engine.routines().count(), 2u * kHosts);

    std::vector<bool> stopped(kHosts, false);
    auto stop = [&](int i) {
        hosts[static_cast<std::size_t>(i)]->stopAllRoutines();
        stopped[static_cast<std::size_t>(i)] = true;
        if (i == kHosts - 1)
            stopped[0] = true;
    };
    // Stop every other host from the end (the chained one first), then step and check.
    std::size_t running = 2u * kHosts;
    // Visits 59, 57 and so on down to 1. The first stop also takes host 0, leaving 58 hosts with
    // 116 routines; each later stop takes two more, down to 58 routines.
    for (int i = kHosts - 1; i >= 0; i -= 2) {
        stop(i);
        running = 0;
        for (int k = 0; k < kHosts; ++k) {
            EXPECT_EQ(alive[static_cast<std::size_t>(k)], stopped[static_cast<std::size_t>(k)] ? 0 : 2)
                << "host " << k << " after stopping host " << i;
            running += stopped[static_cast<std::size_t>(k)] ? 0 : 2;
        }
        EXPECT_EQ(engine.routines().count(), running);
        // Both routines of a host add to the same counter, so a running host gains exactly 2 per
        // frame and a stopped one 0.
        const std::vector<int> before = ticks;
        engine.step(0.01);
        for (int k = 0; k < kHosts; ++k)
            EXPECT_EQ(ticks[static_cast<std::size_t>(k)] - before[static_cast<std::size_t>(k)],
                stopped[static_cast<std::size_t>(k)] ? 0 : 2)
                << "host " << k;
    }
    // Routines started after the compactions run and stop like the first ones.
    RoutineId late = hosts[2]->startRoutine(forever(&alive[2], &ticks[2], {}));
    EXPECT_TRUE(engine.routines().isRunning(late));
    hosts[2]->object()->destroy();
    engine.step(0.01);
    EXPECT_FALSE(engine.routines().isRunning(late));
    EXPECT_EQ(alive[2], 0);
    // Running is still 58, counted before the late routine started. Host 2 loses its two old
    // routines and the late one: 58 + 1 - 3 = 56.
    EXPECT_EQ(engine.routines().count(), running - 2);
    // The frames still running count into this test's locals: they go before the locals do.
    engine.routines().stopEverything();
    EXPECT_EQ(std::count(alive.begin(), alive.end(), 0), kHosts);
}

// A routine that stops its own owner's routines while it runs goes once it suspends.
TEST_F(RoutineTest, RoutineStoppingItsOwnerEndsAtItsNextWait)
{
    int alive = 0;
    int steps = 0;
    auto selfStop = [&](Host* h) -> Routine {
        FrameGuard guard(&alive);
        co_await nextFrame();
        ++steps;
        // A coroutine may be destroyed only while it is suspended, so the stop can only mark the
        // routine that is executing.
        h->stopAllRoutines();
        EXPECT_EQ(alive, 1) << "the running frame stays until it suspends";
        co_await nextFrame();
        ++steps;
    };
    RoutineId id = host->startRoutine(selfStop(host));
    engine.step(0.01);
    engine.step(0.01);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(engine.routines().isRunning(id));
    EXPECT_EQ(engine.routines().count(), 0u);
}

} // namespace
