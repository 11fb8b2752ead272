// The drag-handle questions the pointer-driven controls ask of their control, and their layout sizes.
#include "controls/PointerHold.h"

#include "controls/DragPanel.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutElement.h"

namespace controls {

// Stateless helpers for pointer-driven controls: they read and move a part, ask the DragPanel
// above it what state the control is in, and write layout sizes. The panel is looked up on each
// call, so a control moved to another parent needs no cached pointer refreshed.
glm::vec2 partPosition(const engine::RectTransform* part)
{
    return part ? glm::vec2(part->transform().localPosition()) : glm::vec2(0.0f);
}

void placePart(engine::RectTransform* part, glm::vec2 position)
{
    if (part)
        part->transform().setLocalPosition(glm::vec3(position, part->transform().localPosition().z));
}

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
    // Unlike isPaletteEntry(), this must tell a missing panel from a placed control, since without
    // a panel the group keeps its setting.
    const DragPanel* d = part.getComponentInParent<DragPanel>(true);
    if (d && group)
        group->blocksRaycasts = !d->isTemplate;
}

void setPreferredSize(engine::ui::LayoutElement* element, glm::vec2 size)
{
    if (!element)
        return;
    // Each axis is compared separately, so going from 0 x 50 to 0 x 80 sets the height alone.
    if (element->preferredWidth() != size.x)
        element->setPreferredWidth(size.x);
    if (element->preferredHeight() != size.y)
        element->setPreferredHeight(size.y);
}

} // namespace controls
