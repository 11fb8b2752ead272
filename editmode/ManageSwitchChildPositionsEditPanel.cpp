// Moving a switch position and its row together, wrapping at both ends.
#include "editmode/ManageSwitchChildPositionsEditPanel.h"

#include "controls/MultiSwitchRenderer.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"

// Moves a switch position and its row to the same place among their siblings, so that the two
// orders stay equal. The button handlers work out the neighbouring index from the position, and
// moveTo applies it to both objects before telling the switch that its order changed.
void ManageSwitchChildPositionsEditPanel::moveTo(int index, bool wrapped, bool toEnd)
{
    engine::SceneObject* position = MSPosGO.get();
    engine::SceneObject* list = position ? position->parent() : nullptr;
    if (!position || position->isDestroyPending() || !list) {
        engine::logWarning("The row's switch position is gone; nothing moves.");
        return;
    }
    const auto place = [&](engine::SceneObject& o) {
        if (!wrapped)
            o.setSiblingIndex(index);
        else if (toEnd)
            o.setAsLastSibling();
        else
            o.setAsFirstSibling();
    };
    place(*position);
    place(*object());
    if (MultiSwitchRenderer* sw = list->getComponentInParent<MultiSwitchRenderer>(true))
        sw->followShownPosition();
}

void ManageSwitchChildPositionsEditPanel::OnMoveUPButton()
{
    engine::SceneObject* position = MSPosGO.get();
    const int i = position ? position->siblingIndex() : 0;
    // At index 0 this asks for -1, which counts as wrapped, so both objects become last.
    moveTo(i - 1, i - 1 < 0, true);
}

void ManageSwitchChildPositionsEditPanel::OnMoveDownButton()
{
    engine::SceneObject* position = MSPosGO.get();
    engine::SceneObject* list = position ? position->parent() : nullptr;
    const int i = position ? position->siblingIndex() : 0;
    const int n = list ? list->childCount() : 0;
    // With three positions, index 2 asks for 3 > 2 and wraps to the front.
    moveTo(i + 1, i + 1 > n - 1, false);
}
