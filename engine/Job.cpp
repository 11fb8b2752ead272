// Pool-run jobs and their completion state.
#include "engine/Job.h"

#include "engine/Platform.h"
#include "engine/ThreadExceptions.h"
#include "engine/ThreadPool.h"

#include <algorithm>
#include <exception>
#include <thread>

namespace engine {

Job::Job()
    : state(std::make_shared<State>())
{ }

namespace {

// Wraps work so that it completes or fails job, whichever pool runs it.
std::function<void()> completing(Job job, std::function<void()> work)
{
    return [job, work = std::move(work)]() mutable {
        try {
            work();
            job.complete();
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            logThreadException("Exception in a job: ", error);
            job.fail(describeException(error));
        }
    };
}

ThreadPool& jobWorkers()
{
    // Decode steps are short and one per player is in flight, so a few threads serve
    // every player. Two at least, so that a longer job (opening a video) never holds up
    // a step the main thread is about to wait for.
    static ThreadPool pool(std::clamp(std::thread::hardware_concurrency(), 3u, 5u) - 1);
    return pool;
}

} // namespace

Job Job::run(Platform& platform, std::function<void()> work)
{
    Job job;
    platform.queueWorkItem(completing(job, std::move(work)));
    return job;
}

Job Job::schedule(std::function<void()> work)
{
    Job job;
    jobWorkers().queue(completing(job, std::move(work)));
    return job;
}

void Job::wait() const
{
    std::unique_lock lock(state->mutex);
    state->finished.wait(lock, [&] { return state->done.load(std::memory_order_acquire); });
}

std::string Job::error() const
{
    std::lock_guard lock(state->mutex);
    return state->error;
}

void Job::complete()
{
    {
        // Under the lock, so a waiter between its check and its sleep cannot miss it.
        std::lock_guard lock(state->mutex);
        state->done.store(true, std::memory_order_release);
    }
    state->finished.notify_all();
}

void Job::fail(std::string message)
{
    {
        std::lock_guard lock(state->mutex);
        state->error = std::move(message);
        state->failed.store(true, std::memory_order_release);
        state->done.store(true, std::memory_order_release);
    }
    state->finished.notify_all();
}

} // namespace engine
