// Builds the colour picker's scene tree.
#pragma once

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace engine::ui {

class HSVPicker;

// A picker under `parent`: the root "HSVPicker" (440 x 400 layout units, its top left at the
// parent's top left) holding "SVSquare" (with "Saturation", "Value" and "Cursor"),
// "HueStrip" (with "Pointer"), "Color" and the slider view "RGBA" with the rows "R", "G",
// "B" and "A" (each a "Name", a "Slider" and a "Value" label). Runs in its own build scope;
// the picker is set up at its first assignment or frame.
HSVPicker* buildHSVPicker(engine::Scene& scene, engine::SceneObject* parent);

} // namespace engine::ui
