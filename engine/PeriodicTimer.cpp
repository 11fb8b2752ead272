// The thread behind a periodic timer.
#include "engine/PeriodicTimer.h"

#include "engine/ThreadExceptions.h"

#include <exception>

namespace engine {

// Runs the handler on a thread that sleeps on a condition variable between calls. Each start gives
// its thread a new generation number, and stop raises the number and wakes the thread, which
// leaves once its own number is out of date. The mutex guards the thread, the number and the
// running flag.
std::unique_ptr<PeriodicTimer> PeriodicTimer::create(std::chrono::milliseconds period, Handler handler)
{
    return std::make_unique<ThreadTimer>(period, std::move(handler));
}

ThreadTimer::ThreadTimer(std::chrono::milliseconds period, Handler handler)
    : period_(period.count() > 0 ? period : std::chrono::milliseconds(1))
    , handler_(std::move(handler))
{ }

ThreadTimer::~ThreadTimer()
{
    stop();
}

void ThreadTimer::start()
{
    stop();
    std::lock_guard lock(mutex_);
    running_ = true;
    thread_ = std::thread([this, generation = ++generation_] { run(generation); });
}

void ThreadTimer::stop()
{
    std::thread finished;
    {
        std::lock_guard lock(mutex_);
        running_ = false;
        ++generation_;
        // Taken out under the lock but joined after it is released, because run needs the mutex to
        // get out of its loop.
        finished = std::move(thread_);
    }
    wake_.notify_all();
    if (!finished.joinable())
        return;
    if (finished.get_id() == std::this_thread::get_id())
        finished.detach(); // the handler stopped its own timer; the thread ends when it returns
    else
        finished.join();
}

bool ThreadTimer::running() const
{
    std::lock_guard lock(mutex_);
    return running_;
}

void ThreadTimer::run(std::uint64_t generation)
{
    std::unique_lock lock(mutex_);
    while (true) {
        // Compares generations rather than running_, which a restart sets to true again while an
        // old, detached thread may still be finishing.
        const bool stopped = wake_.wait_for(lock, period_, [&] { return generation_ != generation; });
        if (stopped)
            return;
        // Unlocked so that the handler can call stop, start or running. The next period counts
        // from the handler's return, so a 5 ms handler with a 20 ms period runs about every 25 ms.
        lock.unlock();
        // Anything the handler throws would end the app from this thread.
        if (handler_)
            runCatchingAll("periodic timer handler failed: ", handler_);
        lock.lock();
        if (generation_ != generation)
            return;
    }
}

} // namespace engine
