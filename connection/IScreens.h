// What the server commands need of the six screens; the screen manager of the live controls implements it.
#pragma once

#include "link/installedInstance.h"

#include <cstdint>
#include <string>

namespace networkLayer {

// Installed by the screen manager; tests install a double. Main thread only.
class IScreens {
public:
    virtual ~IScreens() = default;

    // 1 to 6 for the first active screen, 0 when none is.
    virtual std::int32_t getActiveScreenIndex() = 0;
    // The screen (1 to 6) shown after the next activation of a project's controls.
    virtual void loadOnScreenNextLoad(std::int32_t screen) = 0;
    // Gives all six screens one background ("default": the built-in one) and the particle
    // flag, writes both into the loaded project's screen records and shows the active screen
    // again. Until the screen manager overrides it, the screens keep what they show.
    virtual void loadDefaults(const std::string& /*background*/, bool /*particles*/) { }

    static inline installedInstance<IScreens> instance;
};

} // namespace networkLayer
