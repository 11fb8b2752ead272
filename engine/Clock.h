// Where the engine reads real time from; tests inject a manual one.
#pragma once

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary, fixed origin; never goes back.
    virtual double now() const = 0;
    // Waits until now() reaches time (the frame-rate limit of the run loop).
    virtual void sleepUntil(double time) = 0;
};

// The monotonic system clock.
class SystemClock final : public Clock {
public:
    double now() const override;
    void sleepUntil(double time) override;
};

// Moves only when told; sleepUntil jumps straight to the time asked for.
class ManualClock final : public Clock {
public:
    double now() const override { return current; }
    void sleepUntil(double time) override
    {
        if (time > current)
            current = time;
    }
    void advance(double seconds) { current += seconds; }
    void set(double time) { current = time; }

private:
    double current { 0.0 };
};

} // namespace engine
