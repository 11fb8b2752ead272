// A combo toggle: on shows its panel instead of the background.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

// On shows the combo panel instead of the background; enabling re-syncs the toggle with the panel.
class ComboToggle : public engine::Component {
public:
    engine::Handle<engine::ui::Toggle> comboToggle;
    engine::Handle<engine::SceneObject> comboPanel;
    engine::Handle<engine::ui::Image> background;

    void ToggleActivate();
    void onEnable() override;
};
