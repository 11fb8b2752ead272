// A piece of work run off the main thread that the main thread can wait for.
#pragma once

#include <atomic>
#include <condition_variable>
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
    // Runs work on the engine's own job workers, a small pool shared by the whole process
    // that needs no platform (decode steps of media players); done and failed as above.
    static Job schedule(std::function<void()> work);

    bool isDone() const { return state->done.load(std::memory_order_acquire); }
    bool failed() const { return state->failed.load(std::memory_order_acquire); }
    std::string error() const;
    // Blocks the calling thread until the job is done. Only for jobs that some other
    // thread completes: waiting on a pending job nobody runs never returns.
    void wait() const;

    void complete();
    void fail(std::string message);

private:
    struct State {
        std::atomic<bool> done { false };
        std::atomic<bool> failed { false };
        mutable std::mutex mutex;
        mutable std::condition_variable finished;
        std::string error;
    };
    std::shared_ptr<State> state;
};

} // namespace engine
