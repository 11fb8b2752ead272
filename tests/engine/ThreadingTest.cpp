/*
 * Checks the waiting and background-work types: an event that resets itself, a thread pool, jobs,
 * and the fake platform that queues work until told to run it. Tests where work throws swap in a
 * silent log sink and put the previous one back afterwards.
 */
#include "engine/AutoResetEvent.h"
#include "engine/FakePlatform.h"
#include "engine/Job.h"
#include "engine/Log.h"
#include "engine/ThreadPool.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

using namespace engine;
using namespace std::chrono_literals;

namespace {

TEST(AutoResetEvent, OneSetReleasesOneWaitAndThenResets)
{
    AutoResetEvent event;
    event.set();
    event.set();
    EXPECT_TRUE(event.waitFor(0ms)) << "a set before the wait is kept";
    EXPECT_FALSE(event.waitFor(10ms)) << "two sets count as one";

    std::atomic<bool> woke { false };
    std::thread waiter([&] {
        event.wait();
        woke = true;
    });
    // This may run before the thread reaches its wait; the event keeps the set, so the join cannot
    // hang.
    event.set();
    waiter.join();
    EXPECT_TRUE(woke);
}

TEST(ThreadPool, RunsItemsOnWorkersAndSurvivesAThrowingOne)
{
    std::atomic<int> ran { 0 };
    AutoResetEvent done;
    auto previous = setLogSink([](LogLevel, std::string_view) {});
    {
        ThreadPool pool(2);
        pool.queue([] { throw std::runtime_error("bad item"); });
        for (int i = 0; i < 10; ++i)
            pool.queue([&] {
                // The atomic increment gives each item a different result, so exactly one sees 10
                // and sets the event, whichever worker runs it.
                if (++ran == 10)
                    done.set();
            });
        EXPECT_TRUE(done.waitFor(10s));
    }
    setLogSink(std::move(previous));
    EXPECT_EQ(ran.load(), 10);
}

TEST(Job, ReportsDoneAndFailureFromAPoolThread)
{
    FakePlatform platform;
    Job ok = Job::run(platform, [] {});
    auto previous = setLogSink([](LogLevel, std::string_view) {});
    Job bad = Job::run(platform, [] { throw std::runtime_error("decode failed"); });
    // The fake platform holds the work until runQueuedWork, so this check does not depend on
    // timing.
    EXPECT_FALSE(ok.isDone());
    std::thread worker([&] { platform.runQueuedWork(); });
    worker.join();
    setLogSink(std::move(previous));
    EXPECT_TRUE(ok.isDone());
    EXPECT_FALSE(ok.failed());
    EXPECT_TRUE(bad.isDone());
    EXPECT_TRUE(bad.failed());
    EXPECT_EQ(bad.error(), "decode failed");
}

TEST(Job, WaitBlocksUntilAScheduledJobEndsAndSeesItsWrites)
{
    for (int round = 0; round < 50; ++round) {
        int written = 0;
        std::atomic<bool> release { false };
        // The job spins until released, which makes the isDone check below certain. It captures
        // locals by reference, so it has to end before the round does; written is a plain int,
        // readable only because wait orders the two threads.
        Job job = Job::schedule([&] {
            while (!release.load())
                std::this_thread::yield();
            written = round + 1;
        });
        EXPECT_FALSE(job.isDone());
        release = true;
        job.wait();
        EXPECT_TRUE(job.isDone());
        EXPECT_EQ(written, round + 1) << "the job's writes are visible after wait";
    }
    auto previous = setLogSink([](LogLevel, std::string_view) {});
    Job bad = Job::schedule([] { throw std::runtime_error("broken frame"); });
    bad.wait();
    setLogSink(std::move(previous));
    EXPECT_TRUE(bad.failed());
}

TEST(FakePlatform, EachFakeHasItsOwnDataFolderGoneWithIt)
{
    std::filesystem::path folder;
    {
        FakePlatform a;
        FakePlatform b;
        // Copied out of the scope so the path can still be tested after both fakes are destroyed.
        folder = a.dataFolder();
        EXPECT_NE(folder, b.dataFolder());
        EXPECT_TRUE(std::filesystem::is_directory(folder));
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
}

} // namespace
