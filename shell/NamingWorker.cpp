// The naming thread: wait for one answer, then run or drop the work.
#include "shell/NamingWorker.h"

#include "engine/ThreadExceptions.h"

#include <exception>

namespace shell {

NamingWorker::~NamingWorker()
{
    cancel();
}

void NamingWorker::start(Work work)
{
    cancel();
    auto state = std::make_shared<State>();
    state_ = state;
    thread_ = std::thread([state, work = std::move(work)] {
        std::optional<std::string> name;
        {
            std::unique_lock lock(state->lock);
            state->wake.wait(lock, [&] { return state->answered; });
            name = state->name;
        }
        if (!name)
            return;
        // Whatever the work throws would end the app from this thread.
        engine::runCatchingAll("Naming step failed: ", [&] { work(*name); });
    });
}

void NamingWorker::answer(std::optional<std::string> name)
{
    if (!state_)
        return;
    {
        std::lock_guard lock(state_->lock);
        if (state_->answered)
            return;
        state_->answered = true;
        state_->name = std::move(name);
    }
    state_->wake.notify_all();
    // The work only sends and queues; waiting for it keeps one operation per window.
    if (thread_.joinable())
        thread_.join();
    state_.reset();
}

void NamingWorker::cancel()
{
    if (state_) {
        {
            std::lock_guard lock(state_->lock);
            if (!state_->answered) {
                state_->answered = true;
                state_->name.reset();
            }
        }
        state_->wake.notify_all();
    }
    if (thread_.joinable())
        thread_.join();
    state_.reset();
}

bool NamingWorker::pending() const
{
    return state_ != nullptr;
}

} // namespace shell
