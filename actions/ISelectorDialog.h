// A picker window listing entries to choose from: the action editors' selector dialog implements it.
#pragma once

#include "link/installedInstance.h"

#include <functional>
#include <string>
#include <vector>

namespace networkLayer {

// Installed by the selector dialog (made from PrefabManager's SelectorShadingPanel); tests
// install doubles. Main thread.
class ISelectorDialog {
public:
    enum class selectionMode { SINGLE = 0 };

    virtual ~ISelectorDialog() = default;
    // Shows the entries with nothing chosen; when the user confirms, calls back with the
    // chosen entries (in SINGLE mode only with exactly one). Cancelling never calls back.
    virtual void loadSelector(const std::string& title, const std::vector<std::string>& entries,
        std::function<void(const std::vector<std::string>&)> callback, selectionMode mode)
        = 0;

    static inline installedInstance<ISelectorDialog> instance;
};

} // namespace networkLayer
