// The hat list of a row block.
#include "editors/AddListenerPanelActionPOV.h"

#include "editors/panelActionsScript.h"
#include "project/templateGlobalManager.h"

namespace editors {

// Offers one joystick's hats for a row block: show gets the current hat and a per-entry test of
// use, and a pick goes to the panel with blockID.
void AddListenerPanelActionPOV::resetDisplay(int joyid, int POVID)
{
    templateGlobalManager* TGM = templateGlobalManager::TGMStatic.load();
    show(POVID, [&](int n) { return TGM && TGM->isCurrentPOVIsUsed(joyid, n).value_or(false); });
}

void AddListenerPanelActionPOV::choose(engine::ui::Toggle& toggle)
{
    if (panelActionsScript* panel = PAS.get())
        panel->setNewPOV(&toggle, blockID);
}

} // namespace editors
