// The drag handle of a control object, in live or template form.
#pragma once

#include "engine/Component.h"
#include "engine/Signal.h"

// True on palette entries and on copies not yet placed, false on live controls; the
// project manager's template switch sets it. Dragging grows around it.
class DragPanel : public engine::Component {
public:
    bool isTemplate { false };
    // True while edit mode moves or resizes the control; its parts then leave their
    // geometry alone until the move ends.
    bool isActive { false };
    // Raised with true by OnNotTamplateAnymore: parts that finish a dropped copy listen.
    engine::Signal<bool> notTemplateAnymore;
    // Run by edit mode once a dropped copy has become a live control.
    void OnNotTamplateAnymore()
    {
        isTemplate = false;
        notTemplateAnymore.emit(true);
    }
};
