// A part's edit-mode drags, handed to its control's drag handle.
#include "controls/EditDragRelay.h"

#include "controls/DragPanel.h"
#include "controls/Edit.h"
#include "engine/SceneObject.h"

void EditDragRelay::onBeginDrag(engine::PointerEvent& data)
{
    // Emptied before the edit mode test, so the moves of a drag begun in play mode can't reach the
    // handle of an earlier drag.
    handle_ = {};
    if (!Edit::editMode)
        return;
    engine::SceneObject* above = object()->parent();
    DragPanel* handle = object()->getComponent<DragPanel>();
    if (!handle && above)
        handle = above->getComponentInParent<DragPanel>(true);
    if (!handle)
        return;
    handle_ = engine::Handle<DragPanel>(handle);
    handle->onBeginDrag(data);
}

void EditDragRelay::onDrag(engine::PointerEvent& data)
{
    if (DragPanel* handle = handle_.get())
        handle->onDrag(data);
}

void EditDragRelay::onEndDrag(engine::PointerEvent& data)
{
    // Edit mode isn't tested again, so a drag begun in it ends on its handle even if the mode has
    // changed.
    DragPanel* handle = handle_.get();
    handle_ = {};
    if (handle)
        handle->onEndDrag(data);
}
