// Routines: coroutines that components start and the engine resumes frame by frame.
#pragma once

#include "engine/Job.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

// What a suspended routine waits for; the scheduler reads it.
struct RoutineWait {
    enum class Kind { None, NextFrame, FixedTick, GameTime, Condition };
    Kind kind { Kind::None };
    double until { 0.0 };
    // The frame (or, for FixedTick, the fixed tick) in which it suspended; it resumes in a later one.
    long long after { 0 };
    std::function<bool()> condition;
};

// The scheduler's view of time, read by the awaitables as they suspend.
struct RoutineClocks {
    double gameTime { 0.0 };
    long long frame { 0 };
    long long fixedTick { 0 };
};

// Shared by a started routine and every routine it awaits in turn.
struct RoutineChain {
    RoutineWait wait;
    std::coroutine_handle<> leaf;
    bool finished { false };
    const RoutineClocks* clocks { nullptr };
};

// A function returning Routine becomes a coroutine that starts suspended; give it to
// Component::startRoutine (or RoutineScheduler::start), which runs it to its first
// co_await at once. Inside, co_await:
//   nextFrame()        resumed in the routines stage of the next frame
//   nextFixedTick()    resumed after the next fixed-tick pass
//   waitSeconds(s)     resumed in the first routines stage at least s seconds of game time later
//   waitUntil(f)       resumed in the first routines stage where f() is true
//   waitForJob(job)    resumed in the first routines stage after job finished
//   anotherRoutine()   runs it to its end in place; its exception comes out here
// An exception that leaves the outermost routine is logged and ends it.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept
        {
            auto& p = h.promise();
            if (p.continuation)
                return p.continuation;
            if (p.chain)
                p.chain->finished = true;
            return std::noop_coroutine();
        }
        void await_resume() noexcept { }
    };

    struct promise_type {
        std::shared_ptr<RoutineChain> chain;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() { }
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept
        : handle(std::exchange(other.handle, nullptr))
    { }
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other) {
            destroy();
            handle = std::exchange(other.handle, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { destroy(); }

    bool valid() const { return static_cast<bool>(handle); }
    bool done() const { return !handle || handle.done(); }

    // Awaiting a routine from another runs it in place.
    bool await_ready() const noexcept { return !handle || handle.done(); }
    template <class P> std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept
    {
        handle.promise().chain = parent.promise().chain;
        handle.promise().continuation = parent;
        return handle;
    }
    void await_resume()
    {
        if (handle && handle.promise().error)
            std::rethrow_exception(handle.promise().error);
    }

    // Scheduler side.
    Handle release() { return std::exchange(handle, nullptr); }

private:
    explicit Routine(Handle h)
        : handle(h)
    { }
    void destroy()
    {
        if (handle)
            handle.destroy();
        handle = nullptr;
    }

    Handle handle;
};

namespace detail {

struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h)
    {
        auto& chain = *h.promise().chain;
        chain.wait = std::move(wait);
        if (const RoutineClocks* clocks = chain.clocks) {
            if (chain.wait.kind == RoutineWait::Kind::GameTime)
                chain.wait.until += clocks->gameTime;
            chain.wait.after
                = chain.wait.kind == RoutineWait::Kind::FixedTick ? clocks->fixedTick : clocks->frame;
        }
        chain.leaf = h;
    }
    void await_resume() const noexcept { }
};

} // namespace detail

namespace detail {

inline WaitAwaiter makeWait(RoutineWait::Kind kind, double seconds = 0.0)
{
    RoutineWait w;
    w.kind = kind;
    w.until = seconds > 0.0 ? seconds : 0.0;
    return { std::move(w) };
}

} // namespace detail

inline detail::WaitAwaiter nextFrame()
{
    return detail::makeWait(RoutineWait::Kind::NextFrame);
}
inline detail::WaitAwaiter nextFixedTick()
{
    return detail::makeWait(RoutineWait::Kind::FixedTick);
}
inline detail::WaitAwaiter waitSeconds(double seconds)
{
    return detail::makeWait(RoutineWait::Kind::GameTime, seconds);
}
inline detail::WaitAwaiter waitUntil(std::function<bool()> condition)
{
    RoutineWait w;
    w.kind = RoutineWait::Kind::Condition;
    w.condition = std::move(condition);
    return { std::move(w) };
}
inline detail::WaitAwaiter waitForJob(Job job)
{
    return waitUntil([job = std::move(job)] { return job.isDone(); });
}

} // namespace engine
