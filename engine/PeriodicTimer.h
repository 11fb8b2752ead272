// A timer that runs a handler every period on a thread of its own, until stopped.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace engine {

// The handler runs off the main thread: it may only hand work over (the main-thread queue)
// and read what is safe to read there. stop() returns once a running handler has finished,
// except when called from the handler itself; the destructor stops.
class PeriodicTimer {
public:
    using Handler = std::function<void()>;
    using Factory
        = std::function<std::unique_ptr<PeriodicTimer>(std::chrono::milliseconds period, Handler handler)>;

    virtual ~PeriodicTimer() = default;
    // Restarts the period when already running.
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool running() const = 0;

    // The timer made by default: ThreadTimer.
    static std::unique_ptr<PeriodicTimer> create(std::chrono::milliseconds period, Handler handler);
};

class ThreadTimer final : public PeriodicTimer {
public:
    ThreadTimer(std::chrono::milliseconds period, Handler handler);
    ~ThreadTimer() override;

    void start() override;
    void stop() override;
    bool running() const override;

private:
    void run(std::uint64_t generation);

    const std::chrono::milliseconds period_;
    const Handler handler_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
    std::uint64_t generation_ { 0 };
    bool running_ { false };
};

} // namespace engine
