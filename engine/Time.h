// The engine's clocks as components read them: frame, game, fixed-tick and real time.
#pragma once

#include <cmath>

namespace engine {

// Read-only for components; the engine advances it. All values are in seconds.
class Time {
public:
    // Game time of this frame's step, scaled and capped; inside fixedUpdate it is the fixed step.
    double deltaTime() const { return inFixedStep ? fixedDeltaTime_ : deltaTime_; }
    double unscaledDeltaTime() const { return unscaledDeltaTime_; }
    // A running average of deltaTime, for display and rate estimates.
    double smoothDeltaTime() const { return smoothDeltaTime_; }
    long long frameCount() const { return frameCount_; }
    // Game time at the start of this frame (at the current tick inside fixedUpdate).
    double time() const { return inFixedStep ? fixedTime_ : time_; }
    double unscaledTime() const { return unscaledTime_; }
    double timeScale() const { return timeScale_; }
    // Negative scales stop time; a scale that is not a finite number is ignored, since
    // one NaN or infinite frame would leave game time unusable for good.
    void setTimeScale(double scale)
    {
        if (std::isfinite(scale))
            timeScale_ = scale < 0.0 ? 0.0 : scale;
    }
    double fixedTime() const { return fixedTime_; }
    double fixedDeltaTime() const { return fixedDeltaTime_; }
    void setFixedDeltaTime(double step)
    {
        if (std::isfinite(step))
            fixedDeltaTime_ = step > 0.0001 ? step : 0.0001;
    }
    // The longest frame the engine accounts for; longer frames are cut to this, which
    // also caps how many fixed ticks one frame can run.
    double maximumDeltaTime() const { return maximumDeltaTime_; }
    void setMaximumDeltaTime(double cap)
    {
        if (std::isfinite(cap) && cap > 0.0)
            maximumDeltaTime_ = cap;
    }
    // Seconds of the engine's clock since the engine started.
    double realtimeSinceStartup() const { return realtime_; }
    bool inFixedTimeStep() const { return inFixedStep; }

private:
    friend class Engine;

    double deltaTime_ { 0.0 };
    double unscaledDeltaTime_ { 0.0 };
    double smoothDeltaTime_ { 0.0 };
    long long frameCount_ { 0 };
    double time_ { 0.0 };
    double unscaledTime_ { 0.0 };
    double timeScale_ { 1.0 };
    double fixedTime_ { 0.0 };
    double fixedDeltaTime_ { 0.02 };
    double maximumDeltaTime_ { 1.0 / 3.0 };
    double realtime_ { 0.0 };
    bool inFixedStep { false };
};

} // namespace engine
