// The object templates of the shell's windows and rows.
#pragma once

#include "shell/PrefabManager.h"

namespace shell {

ObjectTemplate messageBoxTemplate();
ObjectTemplate inputWindowTemplate();
ObjectTemplate quantityWindowTemplate();
ObjectTemplate toggleSelectorTemplate();
// Widgets only; the connection's window components drive them.
ObjectTemplate passwordWindowTemplate();
ObjectTemplate pcSelectWindowTemplate();
// The picker window, normal or large (the picker of all keys).
ObjectTemplate selectorTemplate(bool large);

} // namespace shell
