// What the connection's start-up needs of the device settings: the resolution level and the orientation
// toggles.
#pragma once

#include "documents/base/DocumentEnums.h"
#include "link/installedInstance.h"

#include <functional>
#include <memory>

namespace shell {

// The app installs the device settings' adapter; tests install a double. With none
// installed, the start-up skips the levels and orientations and saves the full level with no
// orientation chosen. Main thread only.
class IHardwareManager {
public:
    using resolutionSetting = networkLayer::resolutionSetting;
    virtual ~IHardwareManager() = default;

    // The level in force.
    virtual resolutionSetting resSetting() = 0;
    // Stores the level and applies it; a value outside the four levels applies nothing.
    virtual void setProjectResolution(resolutionSetting level) = 0;
    // Measures the frame rate and calls `done` with the level reached; off Android `done`
    // runs at once with HIGH.
    virtual void RunBenchmark(std::function<void(resolutionSetting)> done) = 0;
    // Apply a stored flag without saving: true ticks the toggle and allows those rotations.
    virtual void SetFreeOrientation(bool on) = 0;
    virtual void SetPortraitOrientation(bool on) = 0;
    virtual void SetLandscapeOrientation(bool on) = 0;
    virtual bool GetFreeOrientation() = 0;
    virtual bool GetPortraitOrientation() = 0;
    virtual bool GetLandscapeOrientation() = 0;

    static inline installedInstance<IHardwareManager> instance;
};

} // namespace shell
