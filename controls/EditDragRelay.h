// Hands a part's drags in edit mode to the drag handle that moves its control.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PointerEvent.h"

class DragPanel;

// On a part of a control that takes drags of its own (a slider's bar, a hat, a pad's area):
// the pointer routing gives a drag to the nearest object with a drag handler, so without
// this the part keeps the drags of edit mode and the control cannot be moved by it. A drag
// that begins in edit mode goes, with its moves and end, to the nearest drag handle above the
// part; the part's own handlers still get it and do what they do in edit mode. Outside edit
// mode nothing is handed on. Main thread.
class EditDragRelay : public engine::Component,
                      public engine::BeginDragHandler,
                      public engine::DragHandler,
                      public engine::EndDragHandler {
public:
    void onBeginDrag(engine::PointerEvent& data) override;
    void onDrag(engine::PointerEvent& data) override;
    void onEndDrag(engine::PointerEvent& data) override;

private:
    // The handle of the drag in progress; empty when the drag began outside edit mode.
    engine::Handle<DragPanel> handle_;
};
