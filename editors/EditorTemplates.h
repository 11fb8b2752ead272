// The object templates of the action editors' picker windows.
#pragma once

#include "shell/PrefabManager.h"

namespace editors {

shell::ObjectTemplate listSelectorTemplate();
shell::ObjectTemplate emTagsSelectorTemplate();
shell::ObjectTemplate selectorActivatorTemplate();
// The macro editor's window (made hidden), its node rows and its action rows.
shell::ObjectTemplate macroEditorTemplate();
shell::ObjectTemplate panelActionNodeTemplate();
shell::ObjectTemplate panelActionTemplate();

// Sets the editors' fields of the registry.
void installEditorTemplates(shell::PrefabManager& prefabs);

} // namespace editors
