// The object templates of the action editors' picker windows.
#pragma once

#include "shell/PrefabManager.h"

#include <string>

namespace editors {

shell::ObjectTemplate listSelectorTemplate();
shell::ObjectTemplate emTagsSelectorTemplate();
shell::ObjectTemplate selectorActivatorTemplate();
// The macro editor's window (made hidden), its node rows and its action rows.
shell::ObjectTemplate macroEditorTemplate();
shell::ObjectTemplate panelActionNodeTemplate();
shell::ObjectTemplate panelActionTemplate();
// One data panel of an action row, made under its "PanelActionEdit" when first shown; null
// for another name.
engine::SceneObject* buildActionDataPanel(engine::SceneObject& edit, const std::string& name);

// Sets the editors' fields of the registry.
void installEditorTemplates(shell::PrefabManager& prefabs);

} // namespace editors
