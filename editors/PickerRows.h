// Making the toggle rows of the editors' pickers.
#pragma once

#include "engine/SceneObject.h"

namespace shell {
class ToggleSelectorScript;
}

namespace editors {

// A fresh row from the ToggleSelector template, the last child of `panel`, shown; the caller
// loads it. Null (and a log line) when the scene has no row template.
shell::ToggleSelectorScript* appendRow(engine::SceneObject& panel);

} // namespace editors
