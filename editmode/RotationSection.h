// Builds the rotation section's widgets into the property window.
#pragma once

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

class EditParametersManager;

namespace editmode {

// Into `section` ("RotationParam", whose title takes the top 28 units): the frame row with
// the toggles "Local" and "World" (one always on, "Local" first), then a row per axis X, Y,
// Z with its angle field "RotationX"... and its slider "RotationSliderX"... over [0, 360].
// The widgets go to `manager`'s fields; the fields' end of edit runs its SetRotation. The
// manager subscribes the sliders and the toggle itself on its first frame.
void buildRotationSection(engine::Scene& scene, engine::SceneObject& section, EditParametersManager& manager);

} // namespace editmode
