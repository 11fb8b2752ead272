// The object templates of the action editors' picker windows.
#pragma once

#include "shell/PrefabManager.h"

#include <string>
#include <vector>

namespace editors {

shell::ObjectTemplate listSelectorTemplate();
shell::ObjectTemplate emTagsSelectorTemplate();
shell::ObjectTemplate selectorActivatorTemplate();
// The macro editor's window (made hidden), its node rows and its action rows.
shell::ObjectTemplate macroEditorTemplate();
shell::ObjectTemplate panelActionNodeTemplate();
shell::ObjectTemplate panelActionTemplate();
// One data panel of an action row, made empty under its "PanelActionEdit" when first shown,
// and one of its parts, made hidden in its place when first shown; null for a name the
// panel does not hold.
engine::SceneObject* buildActionDataPanel(engine::SceneObject& edit, const std::string& name);
engine::SceneObject* buildActionDataPart(engine::SceneObject& panel, const std::string& name);
// The parts of a data panel in their order; none for another name.
std::vector<std::string> actionDataPartNames(const std::string& panel);

// Sets the editors' fields of the registry.
void installEditorTemplates(shell::PrefabManager& prefabs);

} // namespace editors
