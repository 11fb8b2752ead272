// The drag handle of a control object, in live or template form.
#pragma once

#include "controls/ControlEditTarget.h"
#include "controls/DragSetAsNewParent.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PointerEvent.h"
#include "engine/RectTransform.h"
#include "engine/Signal.h"

#include <vector>

namespace engine::ui {
class Toggle;
}

// True on palette entries and on copies not yet placed, false on live controls; the
// project manager's template switch sets it. Dragging grows around it.
//
// Presses and releases on the handle go to the nearest bridge at or above it. The pointer
// routing already hands them to every handler on the object it hits, so a bridge beside the
// handle on the same object is not called a second time.
//
// Drags on the handle go to edit mode (IDragHandles), which moves getPanelRectTranform().
class DragPanel : public engine::Component,
                  public engine::PointerDownHandler,
                  public engine::PointerUpHandler,
                  public engine::BeginDragHandler,
                  public engine::DragHandler,
                  public engine::EndDragHandler {
public:
    // Set in the object template: the rectangle to move instead of the handle's own.
    engine::Handle<engine::RectTransform> tagetedRectTrans;
    engine::Handle<engine::RectTransform> panelRectTransform;
    // The control may change parent while dragged (off for windows).
    bool allowSetParent { true };
    // The drop markers inside the dragged rectangle that its drag switched off.
    std::vector<engine::Handle<DragSetAsNewParent>> DSAPList;
    // The control's own toggle, handed to the drag manager so a drop keeps its group right.
    engine::Handle<engine::ui::Toggle> toggle;
    bool redirectDrag { false };
    engine::Handle<DragPanel> redirectTo;
    bool initialized { false };
    // Set in the object template: the control's resize handle (edit mode's ResizePanel), whose
    // minimum-size check runs when a drag of this handle ends.
    engine::Handle<engine::Component> associatedResizePanel;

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
    void onBeginDrag(engine::PointerEvent& data) override;
    void onDrag(engine::PointerEvent& data) override;
    void onEndDrag(engine::PointerEvent& data) override;

    // tagetedRectTrans when set, else the handle's own rectangle; resolved once.
    engine::RectTransform* getPanelRectTranform();

    // The nearest bridge on the handle's object or above it; null when there is none.
    ControlEditTarget* parentEditScript();

private:
    void findEditScript();
    // Kept as the component it is, so a bridge destroyed meanwhile reads empty.
    engine::Handle<engine::Component> parentEdit;
    bool searched { false };
    // The drag belongs to a press that opened the context menu: it is not handed on.
    bool menuPress { false };
};
