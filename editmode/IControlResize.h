// The resize handle's rules as the context menu's lock-ratio press uses them.
#pragma once

#include "documents/templateCtrl.h"
#include "link/installedInstance.h"

#include <glm/glm.hpp>
#include <memory>

class DragPanel;
class PanelExtendedFunc;

namespace engine {
class RectTransform;
}

namespace editmode {

// Installed by app/ over the resize handle's rules. Unset, the lock-ratio press sets the
// size delta alone: a panel's children then keep their anchors, and no minimum is applied.
// Main thread.
class IControlResize {
public:
    virtual ~IControlResize() = default;
    // Gives the control the new size delta, its children following by the panel rules;
    // `panel` is the control's own panel part, or null.
    virtual void checkSizeOfChildren(engine::RectTransform& rect, PanelExtendedFunc* panel,
        glm::vec2 sizeDelta, std::shared_ptr<networkLayer::templateCtrl> ctrl)
        = 0;
    // Grows the rectangle the handle moves to the minimum of the handle's resize handle;
    // nothing when it has none.
    virtual void checkMinSize(DragPanel& handle) = 0;

    static inline installedInstance<IControlResize> instance;
};

} // namespace editmode
