// The object templates of the macro editor's sub-windows and their rows.
#pragma once

#include "shell/PrefabManager.h"

namespace editors {

shell::ObjectTemplate settersWindowTemplate();
shell::ObjectTemplate setterRowTemplate();
shell::ObjectTemplate axisCurveWindowTemplate();
shell::ObjectTemplate curveRowTemplate();

} // namespace editors
