// What the server commands need of the edit-mode switch, until the menu button is built.
#pragma once

#include "link/installedInstance.h"

#include <memory>

namespace shell {

// The menu button implements it and installs itself; tests install a double. Until then
// current() gives a stand-in that logs each call.
class IEditModeSwitch {
public:
    virtual ~IEditModeSwitch() = default;

    // Any thread: switches edit mode on or off from the main thread without telling the
    // server.
    virtual void forceEditModeOn() = 0;
    virtual void forceEditModeOff() = 0;

    static inline installedInstance<IEditModeSwitch> instance;
    static std::shared_ptr<IEditModeSwitch> current();
};

} // namespace shell
