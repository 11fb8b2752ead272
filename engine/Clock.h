// Where the engine reads real time from; tests inject a manual one.
#pragma once

#include "engine/AutoResetEvent.h"

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary, fixed origin; never goes back.
    virtual double now() const = 0;
    // Waits until now() reaches time (the frame-rate limit of the run loop).
    virtual void sleepUntil(double time) = 0;
    // The loop's sleep between frames: waits until now() reaches time or until wake is
    // set, whichever comes first, and consumes the wake. This default never blocks: it
    // returns at once when woken and otherwise jumps as sleepUntil(time) does.
    virtual void sleepUntil(double time, AutoResetEvent& wake);
};

// The monotonic system clock.
class SystemClock final : public Clock {
public:
    double now() const override;
    void sleepUntil(double time) override;
    void sleepUntil(double time, AutoResetEvent& wake) override;
};

// Moves only when told; sleepUntil jumps straight to the time asked for (unless a wake is
// already set, which ends the loop's sleep before any time passes).
class ManualClock final : public Clock {
public:
    double now() const override { return current; }
    void sleepUntil(double time) override
    {
        if (time > current)
            current = time;
    }
    using Clock::sleepUntil;
    void advance(double seconds) { current += seconds; }
    void set(double time) { current = time; }

private:
    double current { 0.0 };
};

} // namespace engine
