// The monotonic system clock.
#include "engine/Clock.h"

#include <chrono>
#include <thread>

namespace engine {

double SystemClock::now() const
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void SystemClock::sleepUntil(double time)
{
    double wait = time - now();
    if (wait > 0.0)
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

} // namespace engine
