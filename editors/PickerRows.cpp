// Row creation for the editors' pickers.
#include "editors/PickerRows.h"

#include "engine/Log.h"
#include "shell/PrefabManager.h"
#include "shell/ToggleSelectorScript.h"

namespace editors {

// Makes one picker row from the shared template and puts it at the end of a panel.
shell::ToggleSelectorScript* appendRow(engine::SceneObject& panel)
{
    shell::PrefabManager* prefabs = shell::PrefabManager::PMStatic.get();
    engine::SceneObject* rowObject = prefabs ? prefabs->ToggleSelector.instantiate(panel.scene()) : nullptr;
    auto* row = rowObject ? rowObject->getComponent<shell::ToggleSelectorScript>() : nullptr;
    // Covers a missing manager, a failed instance and an instance without the script; the last is
    // destroyed so that no stray object stays in the scene.
    if (!row) {
        if (rowObject)
            rowObject->destroy();
        engine::logError("No row template: a picker row is left out.");
        return nullptr;
    }
    rowObject->setParent(&panel, false);
    rowObject->setAsLastSibling();
    rowObject->setActive(true);
    return row;
}

} // namespace editors
