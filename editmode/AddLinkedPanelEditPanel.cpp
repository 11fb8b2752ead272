// The add-linked-panel action.
#include "editmode/AddLinkedPanelEditPanel.h"

#include "editmode/SectionTools.h"
#include "engine/SceneObject.h"
#include "project/templateGlobalManager.h"

// Init stores the control selected at that moment, or an empty handle when there is none, and
// ADDLinkedPanel later works from that handle, so changing the selection alone does not redirect
// the new panel.
void AddLinkedPanelEditPanel::Init()
{
    engine::SceneObject* control = editmode::sections::selectedControl();
    linkedGO = control ? control->handle() : engine::Handle<engine::SceneObject>();
}

engine::SceneObject* AddLinkedPanelEditPanel::ADDLinkedPanel()
{
    templateGlobalManager* manager = templateGlobalManager::TGMStatic.load();
    engine::SceneObject* linked = linkedGO.get();
    if (!manager || !linked)
        return nullptr;
    return manager->addPanel(linked);
}
