// The colour picker's view switch between its sliders and the presets.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"

class SwichPickerMode : public engine::Component {
public:
    engine::Handle<engine::SceneObject> rgbaPanel;
    engine::Handle<engine::SceneObject> presetColorPanel;

    // Shows each of the two views that was hidden and hides each that was shown.
    void PickerModeSelector();
};
