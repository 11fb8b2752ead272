// What edit mode does with a drag on a control's drag handle.
#pragma once

#include "engine/PointerEvent.h"

class DragPanel;

// Installed by edit mode's drag manager while it lives; without it, drags on handles do
// nothing. Main thread only.
class IDragHandles {
public:
    virtual ~IDragHandles() = default;
    virtual void OnBeginDrag(DragPanel& handle, engine::PointerEvent& data) = 0;
    virtual void OnDrag(DragPanel& handle, engine::PointerEvent& data) = 0;
    virtual void OnEndDrag(DragPanel& handle, engine::PointerEvent& data) = 0;
    static inline IDragHandles* instance = nullptr;
};
