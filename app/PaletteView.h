// The palette of control templates inside the edit menu.
#pragma once

#include "engine/Scene.h"
#include "engine/SceneObject.h"

namespace app {

// Builds, under `menu` and below its top `top` layout units, the "Templates" and "Assignment"
// switches, a grid of category toggles and a scroll view whose content holds one category panel
// per toggle, and hands those panels to the project manager, which files the palette's entries
// into them. "Assignment" shows instead the project manager's AssignmentContentPanel, the test
// buttons of the last touched control's outputs. Only the
// chosen category's panel is active; the first, "Buttons", is chosen at the start. The
// entries themselves, hidden templates included, keep the active state the manager gives
// them. Runs inside a scene build.
void buildPaletteView(engine::Scene& scene, engine::SceneObject* menu, float top);

} // namespace app
