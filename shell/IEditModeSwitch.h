// What the server commands need of the edit-mode switch, which the menu button implements.
#pragma once

#include "link/installedInstance.h"

#include <memory>

namespace shell {

// The menu button implements it and installs itself; tests install a double. With none
// installed, the caller skips the step.
class IEditModeSwitch {
public:
    virtual ~IEditModeSwitch() = default;

    // Any thread: switches edit mode on or off from the main thread without telling the
    // server.
    virtual void forceEditModeOn() = 0;
    virtual void forceEditModeOff() = 0;

    static inline installedInstance<IEditModeSwitch> instance;
};

} // namespace shell
