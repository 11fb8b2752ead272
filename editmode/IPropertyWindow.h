// The property window as the context menu opens it.
#pragma once

#include "link/installedInstance.h"

namespace editmode {

// Installed by app/ over the window. Unset, the menu's edit entry only closes the menu.
// Main thread.
class IPropertyWindow {
public:
    virtual ~IPropertyWindow() = default;
    // Opens the window for the control the context menu belongs to.
    virtual void ImportOldText() = 0;

    static inline installedInstance<IPropertyWindow> instance;
};

} // namespace editmode
