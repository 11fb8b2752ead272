// A list toggle that flips its content panel.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"

class ToggleListButton : public engine::Component {
public:
    engine::Handle<engine::SceneObject> contentPanel;
    // Flips the content panel.
    void ActivateContentPanelToggle();
};
