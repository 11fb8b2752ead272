// An event that releases one waiter per set() and then resets itself.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace engine {

// set() with no waiter leaves the event signalled until the next wait, which returns at
// once; several set() calls before a wait count as one.
class AutoResetEvent {
public:
    explicit AutoResetEvent(bool initiallySet = false)
        : signalled(initiallySet)
    { }

    void set()
    {
        {
            std::lock_guard lock(mutex);
            signalled = true;
        }
        changed.notify_one();
    }
    void reset()
    {
        std::lock_guard lock(mutex);
        signalled = false;
    }
    void wait()
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return signalled; });
        signalled = false;
    }
    // False when the time ran out first.
    template <class Rep, class Period> bool waitFor(std::chrono::duration<Rep, Period> timeout)
    {
        std::unique_lock lock(mutex);
        if (!changed.wait_for(lock, timeout, [&] { return signalled; }))
            return false;
        signalled = false;
        return true;
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool signalled;
};

} // namespace engine
