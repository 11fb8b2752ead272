// Tests of the work queues: passes, worker threads and the warning path.
#include "link/multiThreadManager.h"

#include "engine/Engine.h"
#include "engine/FakePlatform.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "tests/support/log/LogCapture.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Records what it shows and closes boxes when the test says so.
class TestBox : public IWarningBox {
public:
    // The callback is stored and not called, so for the manager the box stays open until
    // closeOldest runs.
    void show(const std::string& text, std::function<void()> onClosed) override
    {
        shown.push_back(text);
        open.push_back(std::move(onClosed));
    }
    // The callback is moved out and its slot erased before the call. It may lead to another
    // show(), which appends to open and could move the very function being run.
    void closeOldest()
    {
        ASSERT_FALSE(open.empty());
        auto onClosed = std::move(open.front());
        open.erase(open.begin());
        onClosed();
    }
    // The texts stay here after their boxes close, so the size counts every box ever shown, while
    // open holds just the callbacks still to be called.
    std::vector<std::string> shown;
    std::vector<std::function<void()>> open;
};

using testsupport::LogCapture;

// SetUp doesn't start the threads, because some tests check what happens before that. The thread
// running the test plays the main thread, so the passes happen only where a test calls them.
class WorkQueues : public ::testing::Test {
protected:
    void SetUp() override
    {
        box = std::make_shared<TestBox>();
        manager.setWarningBox(box);
    }

    // Runs main-thread passes until `done` holds; bounded so a fault fails instead of hanging.
    template <typename Pred> bool pumpUntil(Pred done)
    {
        auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            manager.runMainThreadPass();
            // The condition usually depends on a worker, so the loop gives up its time slice
            // between passes.
            std::this_thread::yield();
        }
        return true;
    }

    // Returns once every action queued on the sequential thread before it has run, and the
    // thread has gone through the warning check that follows them.
    void drainSequential()
    {
        // The first round proves only that the earlier actions ran. The warning check comes after
        // them, and the second round's action can't run until the thread has come through it.
        for (int round = 0; round < 2; ++round) {
            std::promise<void> ran;
            manager.enqueueActionOnSequentialThread([&ran] { ran.set_value(); });
            ASSERT_EQ(ran.get_future().wait_for(10s), std::future_status::ready);
        }
    }

    multiThreadManager manager;
    std::shared_ptr<TestBox> box;
};

TEST_F(WorkQueues, PublishesItselfAndClearsOnDestruction)
{
    EXPECT_EQ(multiThreadManager::MTMStatic.load(), &manager);
    {
        multiThreadManager other;
        // The newest manager takes over the static pointer. When it goes, the pointer becomes null
        // and doesn't fall back to the older one, which is still alive.
        EXPECT_EQ(multiThreadManager::MTMStatic.load(), &other);
    }
    EXPECT_EQ(multiThreadManager::MTMStatic.load(), nullptr);
}

TEST_F(WorkQueues, BeforeFirstFrameEvenMainThreadWorkWaitsForFirstPass)
{
    bool ran = false;
    manager.enqueueActionOnMainThread([&] { ran = true; });
    EXPECT_FALSE(ran);
    // Starting the threads ends the waiting period for new actions but doesn't run those already
    // queued; that takes a pass.
    manager.startThreads();
    EXPECT_FALSE(ran);
    manager.runMainThreadPass();
    EXPECT_TRUE(ran);
}

TEST_F(WorkQueues, OnMainThreadAfterFirstFrameRunsAtOnceElsewhereInNextPass)
{
    manager.startThreads();
    bool direct = false;
    manager.enqueueActionOnMainThread([&] { direct = true; });
    EXPECT_TRUE(direct);

    bool queued = false;
    // The join makes the check that follows exact: the action is certainly queued by then, and
    // only a pass can run it.
    std::thread([&] { manager.enqueueActionOnMainThread([&] { queued = true; }); }).join();
    EXPECT_FALSE(queued);
    manager.runMainThreadPass();
    EXPECT_TRUE(queued);

    // With frames to wait the action is queued also from the main thread.
    bool later = false;
    // A count of 1 is used up by the first pass, and the second pass runs the action.
    manager.enqueueActionOnMainThread([&] { later = true; }, 1);
    EXPECT_FALSE(later);
    manager.runMainThreadPass();
    EXPECT_FALSE(later);
    manager.runMainThreadPass();
    EXPECT_TRUE(later);
}

TEST_F(WorkQueues, EntriesRunInThePassAfterTheirCountdownInQueuingOrder)
{
    // {frames, name}: each is queued from a worker thread and runs in pass frames + 1; those
    // due in the same pass run in queuing order, and waiting entries between them keep theirs.
    struct Case {
        int32_t frames;
        char name;
    };
    const std::vector<Case> cases { { 0, 'a' }, { 2, 'b' }, { 0, 'c' }, { 1, 'd' }, { 0, 'e' }, { 5, 'f' },
        { 2, 'g' } };
    manager.startThreads();
    // Each action writes to the slot of the pass that runs it, as it reads pass through a
    // reference. With counts 0, 2, 0, 1, 0, 5, 2 the names a, c and e land in slot 0, d in 1, b
    // and g in 2, and f in 5.
    std::vector<std::string> passes(7);
    int pass = 0;
    // Queued from here, a count of 0 would run at once, so another thread does the queuing and is
    // joined before the first pass.
    std::thread([&] {
        for (const Case& c : cases)
            manager.enqueueActionOnMainThread([&, c] { passes[pass] += c.name; }, c.frames);
    }).join();
    for (pass = 0; pass < 7; ++pass)
        manager.runMainThreadPass();
    EXPECT_EQ(passes, (std::vector<std::string> { "ace", "d", "bg", "", "", "f", "" }));
}

TEST_F(WorkQueues, NegativeCountsFallDueInTheNextPassInsteadOfNever)
{
    manager.startThreads();
    std::string order;
    // Zero frames would run at once on this thread, whereas a negative count is queued and falls
    // due in the next pass. Code that waited for the count to equal zero would never run it.
    manager.enqueueActionOnMainThread([&] { order += 'm'; }, -1);
    manager.enqueueActionOnFixedUpdate([&] { order += 'f'; }, -3);
    EXPECT_EQ(order, "") << "never at once";
    manager.runMainThreadPass();
    manager.runFixedTickPass();
    EXPECT_EQ(order, "mf");
}

TEST_F(WorkQueues, EntryAppendedDuringPassIsVisitedInThatPass)
{
    manager.startThreads();
    std::string order;
    std::thread([&] {
        manager.enqueueActionOnMainThread([&] {
            order += '1';
            // Counted down in this pass, so it runs in the next one.
            manager.enqueueActionOnMainThread([&] { order += '3'; }, 1);
        });
        manager.enqueueActionOnMainThread([&] { order += '2'; });
    }).join();
    manager.runMainThreadPass();
    EXPECT_EQ(order, "12");
    manager.runMainThreadPass();
    EXPECT_EQ(order, "123");
    // One more pass shows that an entry that has run is gone from the queue.
    manager.runMainThreadPass();
    EXPECT_EQ(order, "123");
}

TEST_F(WorkQueues, ThrowingActionEndsPassWithoutLosingOrRepeatingEntries)
{
    std::string order;
    // The threads aren't started, so all five actions are queued although they come from the main
    // thread. The first pass counts w down, runs a and x, and ends at the throw.
    manager.enqueueActionOnMainThread([&] { order += 'w'; }, 1);
    manager.enqueueActionOnMainThread([&] { order += 'a'; });
    manager.enqueueActionOnMainThread([&] {
        order += 'x';
        throw std::runtime_error("boom");
    });
    manager.enqueueActionOnMainThread([&] { order += 'b'; });
    manager.enqueueActionOnMainThread([&] { order += 'v'; }, 1);
    // The exception reaches the caller of the pass. The action that threw counts as done and isn't
    // tried again.
    EXPECT_THROW(manager.runMainThreadPass(), std::runtime_error);
    EXPECT_EQ(order, "ax");
    // 'b' and 'v' were not visited: 'b' runs now, 'v' is counted down now; 'w' runs now.
    manager.runMainThreadPass();
    EXPECT_EQ(order, "axwb");
    manager.runMainThreadPass();
    EXPECT_EQ(order, "axwbv");
}

TEST_F(WorkQueues, FixedTickActionsNeverRunAtOnceAndCountTicks)
{
    manager.startThreads();
    std::string order;
    manager.enqueueActionOnFixedUpdate([&] { order += 'a'; }, 0);
    manager.enqueueActionOnFixedUpdate([&] { order += 'b'; }, 1);
    EXPECT_EQ(order, "");
    // The two queues are separate: a main-thread pass neither runs nor counts down fixed-tick
    // entries.
    manager.runMainThreadPass();
    EXPECT_EQ(order, "");
    manager.runFixedTickPass();
    EXPECT_EQ(order, "a");
    manager.runFixedTickPass();
    EXPECT_EQ(order, "ab");
}

TEST_F(WorkQueues, SequentialThreadRunsInOrderAndLogsThrowsWithStack)
{
    // The capture has to exist before the failing action runs, or its log line would be missed.
    LogCapture log;
    manager.startThreads();
    std::vector<int> ran;
    manager.enqueueActionOnSequentialThread([&] { ran.push_back(1); });
    manager.enqueueActionOnSequentialThread([] { throw std::runtime_error("action failed"); });
    manager.enqueueActionOnSequentialThread([&] { ran.push_back(2); });
    drainSequential();
    // Reading the plain vector here is sound because drainSequential waits on a promise set by the
    // same worker after the writes.
    EXPECT_EQ(ran, (std::vector<int> { 1, 2 }));
    auto lines = log.snapshot();
    ASSERT_EQ(lines.size(), 1u);
    // The stack text varies, so only the start of the line is compared: the exception's message
    // followed directly by "Stack: ". Calling rfind with position 0 makes it a starts-with test.
    EXPECT_EQ(lines[0].rfind("action failedStack: ", 0), 0u) << lines[0];
}

TEST_F(WorkQueues, SequentialActionQueuedFromManyThreadsRunsOnceEach)
{
    manager.startThreads();
    std::atomic<int> count { 0 };
    std::vector<std::thread> producers;
    for (int t = 0; t < 4; ++t)
        producers.emplace_back([&] {
            for (int i = 0; i < 500; ++i)
                manager.enqueueActionOnSequentialThread([&] { count.fetch_add(1); });
        });
    // After these joins all 2000 actions (4 threads with 500 each) are in the queue, so the one
    // drain covers them all.
    for (auto& producer : producers)
        producer.join();
    drainSequential();
    EXPECT_EQ(count.load(), 2000);
}

TEST_F(WorkQueues, SetterThreadRunsInOrderAndSurvivesThrows)
{
    LogCapture log;
    manager.startThreads();
    std::vector<int> ran;
    // drainSequential serves only the other worker, so here the last action signals for itself,
    // and it does so after its push_back so that the vector is complete when the wait ends.
    std::promise<void> done;
    manager.enqueueActionOnSequentialSetterThread([&] { ran.push_back(1); });
    manager.enqueueActionOnSequentialSetterThread([] { throw std::runtime_error("setter failed"); });
    manager.enqueueActionOnSequentialSetterThread([&] {
        ran.push_back(2);
        done.set_value();
    });
    ASSERT_EQ(done.get_future().wait_for(10s), std::future_status::ready);
    EXPECT_EQ(ran, (std::vector<int> { 1, 2 }));
    auto lines = log.snapshot();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("setter failedStack: ", 0), 0u) << lines[0];
}

TEST_F(WorkQueues, DuplicateWarningGivesOneBoxUntilItCloses)
{
    manager.startThreads();
    manager.enqueueWarningDisplay("Link lost");
    manager.enqueueWarningDisplay("Link lost"); // while the first copy waits
    ASSERT_TRUE(pumpUntil([&] { return box->shown.size() == 1; }));
    manager.enqueueWarningDisplay("Link lost"); // while its box is open
    // The drain lets the worker check for warnings, and the pass after it would show a second box
    // if one had been handed over.
    drainSequential();
    manager.runMainThreadPass();
    EXPECT_EQ(box->shown.size(), 1u);

    box->closeOldest();
    // Had a duplicate been kept in the queue, closing the box would release it, and this round
    // would bring it up.
    drainSequential();
    manager.runMainThreadPass();
    EXPECT_EQ(box->shown.size(), 1u) << "no copy was left behind";

    // The text is held back only while its own warning waits or is open; after that it counts as
    // new.
    manager.enqueueWarningDisplay("Link lost");
    ASSERT_TRUE(pumpUntil([&] { return box->shown.size() == 2; }));
    EXPECT_EQ(box->shown[1], "Link lost");
}

TEST_F(WorkQueues, SecondWarningWaitsForFirstBoxWhileSequentialWorkGoesOn)
{
    manager.startThreads();
    manager.enqueueWarningDisplay("first");
    manager.enqueueWarningDisplay("second");
    ASSERT_TRUE(pumpUntil([&] { return box->shown.size() == 1; }));

    // With a box open the sequential thread still runs actions at once.
    std::promise<void> ran;
    // This action would time out if the sequential thread blocked while it waited for the box to
    // close.
    manager.enqueueActionOnSequentialThread([&] { ran.set_value(); });
    ASSERT_EQ(ran.get_future().wait_for(10s), std::future_status::ready);
    drainSequential();
    manager.runMainThreadPass();
    EXPECT_EQ(box->shown, (std::vector<std::string> { "first" }));

    box->closeOldest();
    ASSERT_TRUE(pumpUntil([&] { return box->shown.size() == 2; }));
    EXPECT_EQ(box->shown[1], "second");
}

TEST_F(WorkQueues, WarningWithoutBoxIsLoggedAndTheNextFollows)
{
    LogCapture log;
    // With no box, each warning goes to the log. Nothing is left open, so the second follows
    // without any close callback.
    manager.setWarningBox(nullptr);
    manager.startThreads();
    manager.enqueueWarningDisplay("one");
    manager.enqueueWarningDisplay("two");
    ASSERT_TRUE(pumpUntil([&] { return log.snapshot().size() == 2; }));
    EXPECT_EQ(log.snapshot(), (std::vector<std::string> { "one", "two" }));
}

TEST_F(WorkQueues, StopEndsIdleAndBusyWorkers)
{
    manager.startThreads();
    std::promise<void> started;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // This action holds the sequential thread until release is set, so that the stop meets a busy
    // worker.
    manager.enqueueActionOnSequentialThread([&] {
        started.set_value();
        released.wait();
    });
    ASSERT_EQ(started.get_future().wait_for(10s), std::future_status::ready);
    // The setter thread is idle, the sequential thread busy; stopping waits for the action.
    std::thread releaser([&] { release.set_value(); });
    manager.stopThreads();
    releaser.join();
    // A second stop finds no workers left and has to return.
    manager.stopThreads();
}

TEST_F(WorkQueues, BoxClosingAfterManagerIsGoneIsHarmless)
{
    // The box lives outside the block and outlasts the manager, and it still holds the manager's
    // callback.
    auto lateBox = std::make_shared<TestBox>();
    {
        multiThreadManager shortLived;
        shortLived.setWarningBox(lateBox);
        shortLived.startThreads();
        shortLived.enqueueWarningDisplay("bye");
        auto deadline = std::chrono::steady_clock::now() + 10s;
        // pumpUntil drives the fixture's manager, so this one needs a loop of its own, with the
        // same 10 s limit.
        while (lateBox->shown.empty() && std::chrono::steady_clock::now() < deadline) {
            shortLived.runMainThreadPass();
            std::this_thread::yield();
        }
        ASSERT_EQ(lateBox->shown.size(), 1u);
    }
    // The callback now runs with its manager destroyed, so it must not reach into it.
    lateBox->closeOldest();
}

// The manager as a scene component: the engine's callbacks drive the passes and threads.
TEST(WorkQueuesInScene, FramesRunPassesAndQuitJoinsTheWorkers)
{
    engine::FakePlatform platform;
    engine::ManualClock clock;
    engine::Engine loop(platform, clock);
    multiThreadManager* manager = nullptr;
    loop.scene().build([&] {
        manager = loop.scene().createObject("MultiThreadManagerGO")->addComponent<multiThreadManager>();
    });
    // Building the scene is enough to publish the manager; no frame has run yet.
    ASSERT_EQ(multiThreadManager::MTMStatic.load(), manager);

    std::string order;
    manager->enqueueActionOnMainThread([&] { order += 'm'; }); // before the first frame: queued
    manager->enqueueActionOnFixedUpdate([&] { order += 'f'; }, 0);
    EXPECT_EQ(order, "");
    std::promise<std::thread::id> worker;
    manager->enqueueActionOnSequentialThread([&] { worker.set_value(std::this_thread::get_id()); });

    // A step of one fixed interval makes a fixed tick due in the first frame, so both queued
    // actions run in it, f before m.
    loop.step(loop.time().fixedDeltaTime()); // the first frame starts the threads
    EXPECT_EQ(order, "fm") << "fixed ticks run before the frame's update";
    auto ranOn = worker.get_future();
    ASSERT_EQ(ranOn.wait_for(10s), std::future_status::ready);
    EXPECT_NE(ranOn.get(), std::this_thread::get_id());

    manager->enqueueActionOnMainThread([&] { order += 'x'; });
    EXPECT_EQ(order, "fmx") << "after the first frame the main thread runs its actions at once";

    loop.shutdown(); // quit stops and joins both workers; the test ends only if they do
}

// The manager in a scene whose loop sleeps between frames, stepped as run() steps it.
struct SleepingLoop {
    engine::FakePlatform platform;
    engine::ManualClock clock;
    engine::Engine loop { platform, clock };
    multiThreadManager* manager = nullptr;
    int draws = 0;

    SleepingLoop()
    {
        loop.setRenderPass([this](engine::Engine&) { ++draws; });
        loop.scene().build([&] {
            manager = loop.scene().createObject("MultiThreadManagerGO")->addComponent<multiThreadManager>();
        });
        // These turns use up the frames and draws that follow a start, so each test begins with an
        // idle loop and a count of zero.
        for (int i = 0; i < 6; ++i)
            turn();
        draws = 0;
    }
    // Shutting down in the destructor body ends the workers while the loop and the manager still
    // exist.
    ~SleepingLoop() { loop.shutdown(); }
    // One round of the loop: it waits until a frame is due or work arrives, then runs that frame.
    // Tests that measure time or draws depend on this order.
    void turn()
    {
        loop.waitForNextFrame();
        loop.frame();
    }
    // Seconds until the next frame is due: 1/60 while something waits for frames, and idleWaitCap
    // when nothing does.
    double sleepAhead() const { return loop.nextFrameDue() - clock.now(); }
};

TEST(WorkQueuesInScene, FixedTickActionActsOnTimeAcrossTheLoopsSleeps)
{
    for (int32_t ticks : { 0, 1, 12, 40 }) {
        SCOPED_TRACE(ticks);
        SleepingLoop t;
        const double queued = t.clock.now();
        // A negative time means the action hasn't run yet, and the loop below stops on it.
        double acted = -1;
        t.manager->enqueueActionOnFixedUpdate([&] { acted = t.clock.now(); }, ticks);
        int frames = 0;
        while (acted < 0 && frames < 1000) {
            t.turn();
            ++frames;
        }
        // Counted down in `ticks` passes, it runs in the pass after them: ticks + 1 steps of
        // 0.02 s from the tick before it was queued, which lies at most one step back.
        const double due = (ticks + 1) * 0.02;
        // With 12 ticks, due is 13 * 0.02 = 0.26 s, so the action must come more than 0.24 s and
        // at most 0.26 s after the queuing. The 1e-9 absorbs rounding.
        EXPECT_GT(acted - queued, due - 0.02 - 1e-9);
        EXPECT_LE(acted - queued, due + 1e-9);
        // The bound allows about one frame for each full idle wait, plus two. Waking for each tick
        // would take far more frames at 40 ticks.
        EXPECT_LE(frames, static_cast<int>(due / engine::Engine::idleWaitCap) + 2) << "it slept in between";
    }
}

TEST(WorkQueuesInScene, FrameCountedEntryKeepsFramesComingThenDrawsAndStops)
{
    SleepingLoop t;
    bool ran = false;
    // Three passes count it down and the fourth runs it. Meanwhile the loop must keep its 1/60 s
    // pace, since each frame moves the count.
    t.manager->enqueueActionOnMainThread([&] { ran = true; }, 3);
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_NEAR(t.sleepAhead(), 1.0 / 60.0, 1e-9) << "pass " << pass;
        t.turn();
        EXPECT_FALSE(ran);
    }
    EXPECT_EQ(t.draws, 0) << "waiting frames draw nothing";
    t.turn();
    EXPECT_TRUE(ran);
    EXPECT_EQ(t.draws, 1) << "a frame that ran an action is drawn";
    for (int i = 0; i < 4; ++i)
        t.turn();
    EXPECT_EQ(t.draws, 1);
    // With the queue empty again, the loop returns to its longest wait.
    EXPECT_DOUBLE_EQ(t.sleepAhead(), engine::Engine::idleWaitCap);
}

TEST(WorkQueuesInScene, BatchesFasterThanTheDisplayAreHandledOnArrivalAndDrawnAtTheDisplayRate)
{
    // A server pushing 250 batches a second for 2 s, each queued from its reader thread.
    SleepingLoop t;
    int applied = -1, shown = -1;
    std::vector<double> drawnAt;
    // This replaces the counting render pass. Copying applied into shown records which batch each
    // drawn frame displays.
    t.loop.setRenderPass([&](engine::Engine& e) {
        shown = applied;
        drawnAt.push_back(e.clock().now());
    });
    constexpr int batches = 500;
    // Batches come every 4 ms and display frames about every 16.7 ms, so about four batches share
    // each drawn frame.
    constexpr double gap = 1.0 / 250;
    const double start = t.clock.now() + 1;
    std::vector<double> handledAt(batches, -1);
    for (int k = 0; k < batches; ++k) {
        const double arrives = start + k * gap;
        // The loop's own frames due before the batch arrives.
        while (t.loop.nextFrameDue() <= arrives)
            t.turn();
        // The clock is set by hand to the arrival time, so a batch handled without delay carries
        // exactly that time.
        t.clock.set(arrives);
        const size_t drawsBefore = drawnAt.size();
        std::thread([&, k] {
            t.manager->enqueueActionOnMainThread([&, k] {
                applied = k;
                handledAt[k] = t.clock.now();
            });
        }).join();
        // The queued action ends the wait, so this turn runs at the arrival time and not at the
        // next display frame.
        t.turn();
        EXPECT_DOUBLE_EQ(handledAt[k], arrives) << "batch " << k << " waits for nothing";
        // Not every batch leads to a draw, but a frame drawn in this turn must already show batch
        // k.
        if (drawnAt.size() > drawsBefore) {
            EXPECT_EQ(shown, k);
        }
    }
    for (int i = 0; i < 6; ++i)
        t.turn();
    EXPECT_EQ(shown, batches - 1) << "the last batch reaches the screen";

    // The one-second window slides in quarter seconds, so a burst across a whole-second border is
    // caught too. The limit is 60 frames plus one for the window's edges.
    for (double from = start; from < start + 2; from += 0.25) {
        const auto n = std::count_if(
            drawnAt.begin(), drawnAt.end(), [&](double d) { return d >= from && d < from + 1; });
        EXPECT_LE(n, 61) << "drawn frames in the second from " << from - start;
    }
    // Two seconds at 60 frames give about 120 draws; 110 leaves some slack.
    EXPECT_GE(drawnAt.size(), 110u) << "still the display rate, not fewer";
    // Each batch is on screen within one display interval of its arrival.
    for (int k = 0; k < batches; ++k) {
        // The binary search needs sorted times, which holds because the clock only moves forward.
        // It finds the first draw at or after the moment the batch was handled.
        auto next = std::lower_bound(drawnAt.begin(), drawnAt.end(), handledAt[k]);
        ASSERT_NE(next, drawnAt.end()) << "batch " << k;
        EXPECT_LE(*next - handledAt[k], 1.0 / 60 + 1e-6) << "batch " << k;
    }
}

TEST(WorkQueuesInScene, ActionThatThrowsLeavesTheRestOfThePassNoLaterThanTheNextFrame)
{
    LogCapture log;
    SleepingLoop t;
    bool ran = false;
    std::thread([&] {
        t.manager->enqueueActionOnMainThread([] { throw std::runtime_error("boom"); });
        // The throw ends the first pass before this entry is visited, so its count is still 1. The
        // second turn takes it to 0 and the third runs it.
        t.manager->enqueueActionOnMainThread([&] { ran = true; }, 1);
    }).join();
    t.turn(); // woken by the queuing; the throw ends this pass before the second entry
    EXPECT_FALSE(ran);
    EXPECT_NEAR(t.sleepAhead(), 1.0 / 60.0, 1e-9) << "what the pass left is looked at in the next frame";
    t.turn();
    t.turn();
    EXPECT_TRUE(ran);
}

TEST(WorkQueuesInScene, WorkFromAnotherThreadEndsTheLoopsWait)
{
    engine::FakePlatform platform;
    // No ManualClock is passed here, so the wait takes real time and can be measured with
    // steady_clock.
    engine::Engine loop(platform);
    multiThreadManager* manager = nullptr;
    loop.scene().build([&] {
        manager = loop.scene().createObject("MultiThreadManagerGO")->addComponent<multiThreadManager>();
    });
    for (int i = 0; i < 4; ++i)
        loop.frame();
    // The loop has to be idle first; if it still wanted frames, the short wait would prove nothing
    // about the wake-up.
    ASSERT_FALSE(loop.wantsFrames());
    bool ran = false;
    // The thread may queue its action before or during the wait, and in both cases the wait has to
    // end early.
    std::thread other([&] { manager->enqueueActionOnMainThread([&] { ran = true; }); });
    const auto start = std::chrono::steady_clock::now();
    loop.waitForNextFrame();
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    other.join();
    // A wait that ran its full length would reach idleWaitCap, so staying under 80 % of it shows
    // that the queuing cut it short.
    EXPECT_LT(waited, engine::Engine::idleWaitCap * 0.8);
    loop.frame();
    EXPECT_TRUE(ran);
    loop.shutdown();
}

} // namespace
