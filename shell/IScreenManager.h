// What the device settings need of the six screens; the live controls' screen manager implements it.
#pragma once

#include "link/installedInstance.h"

#include <string>

namespace shell {

// Installed by the screen manager; tests install a double. Main thread.
class IScreenManager {
public:
    virtual ~IScreenManager() = default;
    // One background for all six screens ("default": their built-in one) and one particle
    // setting.
    virtual void loadDefaults(const std::string& backgroundSpriteName, bool enableParticles) = 0;

    static inline installedInstance<IScreenManager> instance;
};

} // namespace shell
