// The object templates of the action editors' picker windows.
#pragma once

#include "shell/PrefabManager.h"

namespace editors {

shell::ObjectTemplate listSelectorTemplate();
shell::ObjectTemplate emTagsSelectorTemplate();
shell::ObjectTemplate selectorActivatorTemplate();

// Sets the editors' fields of the registry.
void installEditorTemplates(shell::PrefabManager& prefabs);

} // namespace editors
