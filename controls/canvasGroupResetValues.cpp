// A canvas group put back after a drag.
#include "controls/canvasGroupResetValues.h"

#include "engine/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

// Copies back the three stored values when they sit beside the group; otherwise it changes only
// blocksRaycasts and leaves interactable and ignoreParentGroups as they are.
void canvasGroupResetValues::restore(engine::ui::CanvasGroup& group)
{
    if (const auto* values = group.object()->getComponent<canvasGroupResetValues>()) {
        group.interactable = values->InterractableValue;
        group.blocksRaycasts = values->BlockRaycastValue;
        group.ignoreParentGroups = values->IgnoreParentGroupsValue;
        return;
    }
    group.blocksRaycasts = true;
}
