// The resize handle's rules behind the seam the context menu's lock-ratio press uses.
#pragma once

#include "editmode/IControlResize.h"

namespace editmode {

// Forwards to ResizePanel's static rules and to the handle's own resize handle. Installed by
// app/. Main thread.
class ControlResizeRules : public IControlResize {
public:
    void checkSizeOfChildren(engine::RectTransform& rect, PanelExtendedFunc* panel, glm::vec2 sizeDelta,
        std::shared_ptr<networkLayer::templateCtrl> ctrl) override;
    void checkMinSize(DragPanel& handle) override;
};

} // namespace editmode
