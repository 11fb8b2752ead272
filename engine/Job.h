// A piece of work run off the main thread that the main thread can wait for.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace engine {

class Platform;

// Copies share one state. A default-made job is pending until complete() or fail();
// Job::run makes one that a pool work item completes.
class Job {
public:
    Job();

    // Runs work on the platform's pool; the job is done when work returns (failed when it throws).
    static Job run(Platform& platform, std::function<void()> work);

    bool isDone() const { return state->done.load(std::memory_order_acquire); }
    bool failed() const { return state->failed.load(std::memory_order_acquire); }
    std::string error() const;

    void complete();
    void fail(std::string message);

private:
    struct State {
        std::atomic<bool> done { false };
        std::atomic<bool> failed { false };
        mutable std::mutex mutex;
        std::string error;
    };
    std::shared_ptr<State> state;
};

} // namespace engine
