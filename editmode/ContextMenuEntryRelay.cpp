// The entries' press hand-over to the context menu.
#include "editmode/ContextMenuEntryRelay.h"

#include "editmode/ContextualMenuManager.h"

// A press or release is passed on only while the menu's handle resolves; lockRatio picks the call
// that can also start the long press.
void ContextMenuEntryRelay::onPointerDown(engine::PointerEvent&)
{
    if (ContextualMenuManager* m = menu.get()) {
        if (lockRatio)
            m->onChildPointerDownLockRatio();
        else
            m->onChildPointerDown();
    }
}

void ContextMenuEntryRelay::onPointerUp(engine::PointerEvent&)
{
    if (ContextualMenuManager* m = menu.get())
        m->onChildPointerUp();
}
