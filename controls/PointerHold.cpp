// The drag-handle questions the pointer-driven controls ask of their control.
#include "controls/PointerHold.h"

#include "editmode/DragPanel.h"
#include "engine/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace controls {

bool dragPanelActive(const engine::Component& part)
{
    const DragPanel* d = part.getComponentInParent<DragPanel>(true);
    return d && d->isActive;
}

bool isPaletteEntry(const engine::Component& part)
{
    const DragPanel* d = part.getComponentInParent<DragPanel>(true);
    return d && d->isTemplate;
}

void blockRaysUnlessPaletteEntry(const engine::Component& part, engine::ui::CanvasGroup* group)
{
    const DragPanel* d = part.getComponentInParent<DragPanel>(true);
    if (d && group)
        group->blocksRaycasts = !d->isTemplate;
}

} // namespace controls
