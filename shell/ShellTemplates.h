// The object templates of the shell's windows and rows.
#pragma once

#include "shell/PrefabManager.h"

namespace shell {

ObjectTemplate messageBoxTemplate();
ObjectTemplate inputWindowTemplate();
ObjectTemplate quantityWindowTemplate();
ObjectTemplate toggleSelectorTemplate();

} // namespace shell
