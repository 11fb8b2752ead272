// What the server commands need of the game selection window, which implements it.
#pragma once

#include "link/installedInstance.h"

#include <memory>
#include <string>
#include <vector>

namespace shell {

// The game window implements it and installs itself; tests install a double. With none
// installed, the caller skips the step.
class IGameWindow {
public:
    virtual ~IGameWindow() = default;

    // Any thread: queues the rebuilding of the list on the main thread, one row per name in
    // order, except "base".
    virtual void AddGames(std::vector<std::string> names) = 0;
    // Main thread: shows the window and asks the server for its games.
    virtual void activateWindow() = 0;
    // Main thread.
    virtual void deactiveWindow() = 0;
    // Main thread: whether the window's object is active.
    virtual bool isOpen() = 0;

    static inline installedInstance<IGameWindow> instance;
};

} // namespace shell
