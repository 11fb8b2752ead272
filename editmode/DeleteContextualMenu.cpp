// The delete entry's removal of the selected control.
#include "editmode/DeleteContextualMenu.h"

#include "controls/Edit.h"
#include "engine/Log.h"
#include "project/templateGlobalManager.h"

void DeleteContextualMenu::start()
{
    // Taken once: Delete uses this handle and does not look the manager up again.
    TGM = templateGlobalManager::TGMStatic.load();
}

void DeleteContextualMenu::Delete()
{
    templateGlobalManager* manager = TGM.get();
    engine::SceneObject* selected = Edit::contextualMenuParent.get();
    // Both are resolved at the press, so a selection that has gone leaves only a log line.
    if (!manager || !selected) {
        engine::logWarning("Context menu: nothing to delete.");
        return;
    }
    manager->removeControl(selected);
}
