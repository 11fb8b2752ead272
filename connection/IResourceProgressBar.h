// The resource progress bar of the connection component, as the resource registry drives it.
#pragma once

#include "link/installedInstance.h"

#include <memory>
#include <string>

namespace networkLayer {

// The connection component's start-up implements it and installs it; tests install a
// double. With none installed the registry's reload runs without a bar.
class IResourceProgressBar {
public:
    virtual ~IResourceProgressBar() = default;

    // Shows or hides the bar with that title. With bareValueRecivedBytes the bar follows the
    // bytes a connection is receiving; without it, the caller sets the value.
    virtual void SetActiveResourcesBare(bool showBare, bool bareValueRecivedBytes, std::string title) = 0;
    // The value of sliderResourceBare, 0 to 1. Main thread.
    virtual void setResourceBareValue(float value) = 0;

    static inline installedInstance<IResourceProgressBar> instance;
};

} // namespace networkLayer
