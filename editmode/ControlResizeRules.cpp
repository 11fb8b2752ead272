// Forwarding the context menu's resize calls to the resize handle.
#include "editmode/ControlResizeRules.h"

#include "controls/DragPanel.h"
#include "editmode/ResizePanel.h"

namespace editmode {

void ControlResizeRules::checkSizeOfChildren(engine::RectTransform& rect, PanelExtendedFunc* panel,
    glm::vec2 sizeDelta, std::shared_ptr<networkLayer::templateCtrl> ctrl)
{
    ResizePanel::checkSizeOfChildren(rect, panel, sizeDelta, ctrl);
}

void ControlResizeRules::checkMinSize(DragPanel& handle)
{
    if (auto* resize = dynamic_cast<ResizePanel*>(handle.associatedResizePanel.get()))
        resize->checkMinSize();
}

} // namespace editmode
