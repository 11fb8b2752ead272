// The simple action panel's axis list: axes 1 (X) to 8 (SL1) of one joystick.
#pragma once

#include "actions/model/inputTypes.h"
#include "editors/PanelActionList.h"

namespace editors {

// Axes some control drives are tinted, the others white.
class AddListenerPanelActionAxis : public PanelActionList {
public:
    AddListenerPanelActionAxis()
        : PanelActionList(8)
    { }
    void resetDisplay(int joyid, networkLayer::axis jaxis);

protected:
    void choose(engine::ui::Toggle& toggle) override;
};

} // namespace editors
