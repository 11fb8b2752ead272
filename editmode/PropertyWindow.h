// Builds the property window ("TextEditPanel") and its label editors into a scene.
#pragma once

namespace engine {
class Scene;
}

class EditTextPanel;

namespace editmode {

// Under "Canvas", hidden, on a canvas of its own above the live controls and the edit menu,
// with every section object of EditTextPanel (the per-type sections empty, for their editors
// to fill) and the rotation section's object "EditParametersManager" at the root, active,
// which sets the window up on its first frame. The title bar drags the window (never into
// another parent); its close button and the window's colour picker panel are children of it.
// Null when the scene has no "Canvas".
EditTextPanel* buildPropertyWindow(engine::Scene& scene);

} // namespace editmode
