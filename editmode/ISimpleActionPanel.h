// The action section's panel as the property window sees it; the action editors implement it,
// so this folder never depends on theirs.
#pragma once

#include <memory>

namespace networkLayer {
class templateCtrl;
}

namespace editmode {

// A component placed under the property window's action section when the app is put together.
// Main thread.
class ISimpleActionPanel {
public:
    virtual ~ISimpleActionPanel() = default;
    // Binds the panel to the control's record and redraws it.
    virtual void resetDisplay(std::shared_ptr<networkLayer::templateCtrl> ctrl) = 0;
};

} // namespace editmode
