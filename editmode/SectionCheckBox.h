// The check box of the property window's sections.
#pragma once

#include <string>

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace engine::ui {
class Toggle;
}

namespace editmode {

// Sizes of the box, its mark's inset and the label beside it.
struct CheckBoxLook {
    float box = 28;
    float inset = 5;
    int labelSize = 18;
    float labelOffset = 36;
};

// A clear object named `name` under `parent` that takes the taps, with a box at its left edge, the
// box's mark as the toggle's graphic and `label` beside it. The caller places the object.
engine::ui::Toggle* sectionCheckBox(engine::Scene& scene, engine::SceneObject* parent,
    const std::string& name, const std::string& label, CheckBoxLook look = {});

} // namespace editmode
