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

} // namespace shell
