// Small helpers that template builders use to make widget objects.
#pragma once

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <glm/glm.hpp>
#include <string>

namespace engine {
class Canvas;
}

namespace shell::widgets {

// A UI object under `parent` placed by anchors and offsets.
engine::SceneObject* panel(engine::Scene& scene, std::string name, engine::SceneObject* parent,
    glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 offsetMin = glm::vec2(0),
    glm::vec2 offsetMax = glm::vec2(0));
// Stretched over its parent, with an image of that colour.
engine::SceneObject* shading(
    engine::Scene& scene, std::string name, engine::SceneObject* parent, glm::vec4 color);
engine::ui::Text* text(engine::Scene& scene, std::string name, engine::SceneObject* parent, std::string value,
    int32_t size, engine::ui::TextAnchor alignment);
// A button with an image and a centred label child "Text".
engine::ui::Button* button(
    engine::Scene& scene, std::string name, engine::SceneObject* parent, std::string label);
// A one-line field with its text child "Text" and placeholder "Placeholder".
engine::ui::InputField* inputField(engine::Scene& scene, std::string name, engine::SceneObject* parent);
// A horizontal slider with "Background", "Fill Area/Fill" and "Handle Slide Area/Handle".
engine::ui::Slider* slider(engine::Scene& scene, std::string name, engine::SceneObject* parent);
// Gives `root` a canvas that sorts at `sortingOrder` whatever the canvas it lies on, from
// the frame it is made, so that it draws over everything of a lower order (the live
// controls included). With `takesTouches` its graphics are hit there too, and nothing
// under them is; without it touches pass through to what lies below.
engine::Canvas* windowLayer(engine::SceneObject& root, int32_t sortingOrder, bool takesTouches = true);

} // namespace shell::widgets
