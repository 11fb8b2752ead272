// The joystick list of a row block.
#include "editors/AddListenerPanelActionJoystick.h"

#include "editors/panelActionsScript.h"

namespace editors {

void AddListenerPanelActionJoystick::resetDisplay(int joyid)
{
    show(joyid);
}

void AddListenerPanelActionJoystick::choose(engine::ui::Toggle& toggle)
{
    if (panelActionsScript* panel = PAS.get())
        panel->setNewJoystick(&toggle, blockID);
}

} // namespace editors
