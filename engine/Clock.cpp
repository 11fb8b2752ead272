// The monotonic system clock.
#include "engine/Clock.h"

#include <chrono>
#include <thread>

namespace engine {

// Reads the steady clock in seconds and turns absolute wake times into remaining waits, so a time
// already past does not block.
double SystemClock::now() const
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void Clock::sleepUntil(double time, AutoResetEvent& wake)
{
    // A zero wait consumes a wake already set, and the clock then stays put.
    if (!wake.waitFor(std::chrono::seconds(0)))
        sleepUntil(time);
}

void SystemClock::sleepUntil(double time, AutoResetEvent& wake)
{
    double wait = time - now();
    if (wait > 0.0)
        wake.waitFor(std::chrono::duration<double>(wait));
    else
        wake.waitFor(std::chrono::seconds(0));
}

void SystemClock::sleepUntil(double time)
{
    double wait = time - now();
    if (wait > 0.0)
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

} // namespace engine
