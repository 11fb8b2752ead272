// The simple action panel's scene tree, built under the property window's action section.
#pragma once

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "shell/PrefabManager.h"

namespace editors {

class panelActionsScript;

// One entry of a row block's button grid: a toggle with a label, named by the grid.
shell::ObjectTemplate joystickButtonEntryTemplate();

// Builds the panel stretched over `parent`: the top buttons, four row blocks with every
// widget and picker list, the openers bound to their lists and the tag, key, modifier and
// top buttons to their operations. The picker lists start hidden. Returns the panel.
panelActionsScript* buildSimpleActionPanel(engine::Scene& scene, engine::SceneObject* parent);

} // namespace editors
