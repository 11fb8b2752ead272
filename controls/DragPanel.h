// The drag handle of a control object, in live or template form.
#pragma once

#include "controls/ControlEditTarget.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PointerEvent.h"
#include "engine/Signal.h"

// True on palette entries and on copies not yet placed, false on live controls; the
// project manager's template switch sets it. Dragging grows around it.
//
// Presses and releases on the handle go to the nearest bridge at or above it. The pointer
// routing already hands them to every handler on the object it hits, so a bridge beside the
// handle on the same object is not called a second time.
class DragPanel : public engine::Component,
                  public engine::PointerDownHandler,
                  public engine::PointerUpHandler {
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

    void start() override { findEditScript(); }
    void onPointerDown(engine::PointerEvent& eventData) override;
    void onPointerUp(engine::PointerEvent& eventData) override;
    void OnPointerDown(engine::PointerEvent& eventData) { onPointerDown(eventData); }
    void OnPointerUp(engine::PointerEvent& eventData) { onPointerUp(eventData); }

    // The nearest bridge on the handle's object or above it; null when there is none.
    ControlEditTarget* parentEditScript();

private:
    void findEditScript();
    // Kept as the component it is, so a bridge destroyed meanwhile reads empty.
    engine::Handle<engine::Component> parentEdit;
    bool searched { false };
};
