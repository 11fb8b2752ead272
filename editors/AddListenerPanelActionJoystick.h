// The simple action panel's joystick list: virtual joysticks 1 to 4.
#pragma once

#include "editors/PanelActionList.h"

namespace editors {

// Sets no colours: every joystick may be chosen whatever its use.
class AddListenerPanelActionJoystick : public PanelActionList {
public:
    AddListenerPanelActionJoystick()
        : PanelActionList(4)
    { }
    void resetDisplay(int joyid);

protected:
    void choose(engine::ui::Toggle& toggle) override;
};

} // namespace editors
