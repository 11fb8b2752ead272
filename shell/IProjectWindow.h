// What the server commands need of the project selection window, which implements it.
#pragma once

#include "link/installedInstance.h"

#include <memory>
#include <string>
#include <vector>

namespace shell {

// The project window implements it and installs itself; tests install a double. With none
// installed, the caller skips the step.
class IProjectWindow {
public:
    virtual ~IProjectWindow() = default;

    // Any thread: queues the rebuilding of the list on the main thread, one row per name.
    virtual void AddProjectName(std::vector<std::string> names) = 0;
    // Main thread: shows the window and asks the server for the selected game's control
    // templates and projects.
    virtual void activateWindow() = 0;
    // Main thread.
    virtual void deactiveWindow() = 0;
    // Main thread: whether the window's object is active.
    virtual bool isOpen() = 0;
    // Main thread: makes the select button pressable or not while a download and its
    // decoding run. Nothing until the window overrides it.
    virtual void InteractableDuringDownLoadindAndPostProcess(bool /*interactable*/) { }

    static inline installedInstance<IProjectWindow> instance;
};

} // namespace shell
