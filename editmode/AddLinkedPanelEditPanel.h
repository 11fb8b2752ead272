// The property window's action that adds a panel linked to the selected toggle or mesh holder.
#pragma once

#include "editmode/IPropertySections.h"
#include "engine/Component.h"
#include "engine/Handle.h"

// On the window's "AddLinkedPanelParam" section. Main thread.
class AddLinkedPanelEditPanel : public engine::Component, public editmode::ILinkedPanelSection {
public:
    // The control the new panel is linked to.
    engine::Handle<engine::SceneObject> linkedGO;

    void Init();
    void setLinkedGO(engine::Handle<engine::SceneObject> control) override { linkedGO = control; }
    // The project manager's new panel linked to linkedGO; null without a panel template, a
    // project manager or a linked control.
    engine::SceneObject* ADDLinkedPanel();
};
