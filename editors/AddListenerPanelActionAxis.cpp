// The axis list of a row block.
#include "editors/AddListenerPanelActionAxis.h"

#include "editors/panelActionsScript.h"
#include "project/templateGlobalManager.h"

namespace editors {

// Offers one joystick's axes for a row block: show gets the current axis and a per-entry test of
// use, and a pick goes to the panel with blockID. Without a template manager no axis counts as
// used.
void AddListenerPanelActionAxis::resetDisplay(int joyid, networkLayer::axis jaxis)
{
    templateGlobalManager* TGM = templateGlobalManager::TGMStatic.load();
    show(static_cast<int>(jaxis), [&](int n) {
        return TGM && TGM->isCurrentAxisIsUsed(joyid, static_cast<networkLayer::axis>(n)).value_or(false);
    });
}

void AddListenerPanelActionAxis::choose(engine::ui::Toggle& toggle)
{
    if (panelActionsScript* panel = PAS.get())
        panel->setNewAxis(&toggle, blockID);
}

} // namespace editors
