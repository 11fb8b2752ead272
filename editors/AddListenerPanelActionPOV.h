// The simple action panel's hat list: hats 1 to 4 of one joystick.
#pragma once

#include "editors/PanelActionList.h"

namespace editors {

// Hats some control drives are tinted, the others white.
class AddListenerPanelActionPOV : public PanelActionList {
public:
    AddListenerPanelActionPOV()
        : PanelActionList(4)
    { }
    void resetDisplay(int joyid, int POVID);

protected:
    void choose(engine::ui::Toggle& toggle) override;
};

} // namespace editors
