// Pool-run jobs and their completion state.
#include "engine/Job.h"

#include "engine/Log.h"
#include "engine/Platform.h"

#include <exception>

namespace engine {

Job::Job()
    : state(std::make_shared<State>())
{ }

Job Job::run(Platform& platform, std::function<void()> work)
{
    Job job;
    platform.queueWorkItem([job, work = std::move(work)]() mutable {
        try {
            work();
            job.complete();
        } catch (const std::exception& e) {
            logError(std::string("Exception in a job: ") + e.what());
            job.fail(e.what());
        } catch (...) {
            logError("Exception in a job: unknown exception");
            job.fail("unknown exception");
        }
    });
    return job;
}

std::string Job::error() const
{
    std::lock_guard lock(state->mutex);
    return state->error;
}

void Job::complete()
{
    state->done.store(true, std::memory_order_release);
}

void Job::fail(std::string message)
{
    {
        std::lock_guard lock(state->mutex);
        state->error = std::move(message);
    }
    state->failed.store(true, std::memory_order_release);
    state->done.store(true, std::memory_order_release);
}

} // namespace engine
