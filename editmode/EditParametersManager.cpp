// The rotation section's first frame: the property window is set up from here.
#include "editmode/EditParametersManager.h"

#include "editmode/EditTextPanel.h"
#include "engine/Log.h"

void EditParametersManager::start()
{
    engine::SceneObject* window = paramEditorMenu.get();
    EditTextPanel* panel = window ? window->getComponent<EditTextPanel>() : nullptr;
    if (!panel) {
        engine::logError("No property window: the label and colour editors stay unset.");
        return;
    }
    panel->InitialiseEditMenu();
}
