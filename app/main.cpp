// The panel's executable. Until the engine loop exists it only waits for a quit signal.
#include "engine/Log.h"

#include <csignal>
#include <unistd.h>

namespace {
volatile std::sig_atomic_t quitRequested = 0;
void onSignal(int) { quitRequested = 1; }
} // namespace

int main()
{
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    engine::logInfo("tarvic-panel started");
    while (!quitRequested)
        pause();
    engine::logInfo("tarvic-panel quit");
    return 0;
}
