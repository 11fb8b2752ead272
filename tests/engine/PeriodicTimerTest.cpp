// The thread timer: it fires each period until stopped, and stop waits for a running handler.
#include "engine/PeriodicTimer.h"

#include "tests/support/log/LogCapture.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

using namespace std::chrono_literals;

namespace {

TEST(PeriodicTimer, FiresEachPeriodUntilStoppedAndStopWaitsForTheHandler)
{
    std::mutex mutex;
    std::condition_variable changed;
    int fired = 0;
    // True for as long as the handler runs, so reading it right after stop shows whether stop
    // returned too early.
    std::atomic<bool> inHandler { false };
    std::atomic<bool> overlapped { false };
    auto timer = engine::PeriodicTimer::create(5ms, [&] {
        inHandler = true;
        std::this_thread::sleep_for(2ms);
        {
            std::lock_guard lock(mutex);
            ++fired;
        }
        changed.notify_all();
        inHandler = false;
    });
    EXPECT_FALSE(timer->running());
    timer->start();
    {
        std::unique_lock lock(mutex);
        // The limit of ten seconds turns a timer that never fires into a failure instead of a
        // hang.
        ASSERT_TRUE(changed.wait_for(lock, 10s, [&] { return fired >= 3; }));
    }
    // Called with the mutex released: stop waits for a running handler, and the handler needs the
    // mutex to finish.
    timer->stop();
    overlapped = inHandler.load();
    EXPECT_FALSE(overlapped);
    EXPECT_FALSE(timer->running());
    int after = 0;
    {
        std::lock_guard lock(mutex);
        after = fired;
    }
    // Six periods of 5 ms, long enough for a timer that was still running to fire again.
    std::this_thread::sleep_for(30ms);
    std::lock_guard lock(mutex);
    EXPECT_EQ(fired, after);
}

TEST(PeriodicTimer, AHandlerMayStopItsOwnTimer)
{
    std::mutex mutex;
    std::condition_variable changed;
    int fired = 0;
    // Declared before it is assigned, so that the handler can capture it by reference and reach
    // its own timer.
    std::unique_ptr<engine::PeriodicTimer> timer;
    timer = engine::PeriodicTimer::create(1ms, [&] {
        // Stop normally waits for the running handler, so here it must recognise its own thread or
        // it would wait for itself.
        timer->stop();
        std::lock_guard lock(mutex);
        ++fired;
        changed.notify_all();
    });
    timer->start();
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, 10s, [&] { return fired >= 1; }));
    // Released during the sleep, since a second firing would need the mutex to raise the count and
    // be noticed.
    lock.unlock();
    std::this_thread::sleep_for(20ms);
    lock.lock();
    EXPECT_EQ(fired, 1);
}

TEST(PeriodicTimer, AHandlerThatThrowsIsLoggedWithItsStackAndFiresAgain)
{
    testsupport::LogCapture log;
    std::mutex mutex;
    std::condition_variable changed;
    int fired = 0;
    auto timer = engine::PeriodicTimer::create(1ms, [&] {
        {
            std::lock_guard lock(mutex);
            ++fired;
        }
        changed.notify_all();
        throw 7; // not a std::exception
    });
    timer->start();
    {
        std::unique_lock lock(mutex);
        // A second firing shows that the exception did not end the timer's thread.
        ASSERT_TRUE(changed.wait_for(lock, 10s, [&] { return fired >= 2; }));
    }
    timer->stop();
    // A thrown int carries no message, so the log line names its type instead.
    EXPECT_TRUE(log.contains("periodic timer handler failed: intStack: "));
}

} // namespace
