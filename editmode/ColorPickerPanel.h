// Builds the property window's colour picker with its preset view and view switch.
#pragma once

#include "shell/PrefabManager.h"

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

// The picker (see engine/ui/HSVPickerBuilder.h) under `parent`, and under its root, beside
// its "RGBA" slider view: the hidden preset view "PresetColorPanel" ("ColorGrid",
// "ApplyColorButton", "NewColorButton", "ReplaceColorButton", "DelColorButton") and the
// view switch "PickerModeButton". Returns the picker's root "HSVPicker".
engine::SceneObject* buildColorPickerPanel(engine::Scene& scene, engine::SceneObject* parent);

// One preset swatch "ColorPreset": an image, a button and the ColorPresetToggle it selects.
shell::ObjectTemplate colorPresetTemplate();
