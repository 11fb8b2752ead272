// The building blocks of window templates, shared by the shell's windows and the editors'.
#pragma once

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "shell/UISkin.h"
#include "shell/WindowOrder.h"

#include <cstdint>
#include <string>

namespace engine {
class Component;
}

namespace shell::templateParts {

// Gives the widget on `object` its look from the skin. The skin's sprites on buttons,
// fields and rows are 9-sliced, so their corners keep their size at any widget size.
void skinned(engine::SceneObject* object, UISkin::skinType type);
void skinned(engine::Component* widget, UISkin::skinType type);

// The root of a window: stretched over the canvas, with its own canvas and a shading
// image that takes every press outside the window itself. The canvas sorts on its own
// from the start: a window is raised under the main canvas, over the live controls.
engine::SceneObject* windowRoot(
    engine::Scene& scene, std::string name, int32_t sortingOrder = windowOrder::dialog);
// The skinned window in the middle of a root.
engine::SceneObject* windowPanel(engine::Scene& scene, engine::SceneObject* root);
// A window taller than the dialogs', for a list or several fields.
engine::SceneObject* tallWindowPanel(engine::Scene& scene, engine::SceneObject* root);
// A row of buttons along the bottom of a window.
engine::SceneObject* buttonRow(engine::Scene& scene, engine::SceneObject* window);
// Places `part` in a band of the window between two fractions of its height (1 at the top),
// so the window's content keeps its order on small screens too.
void placeBand(engine::SceneObject* part, float bottom, float top);
// The window's title along its top edge, "WindowTitle".
void windowTitle(engine::Scene& scene, engine::SceneObject* window);
// A clipped scroll view over the given rect of `parent` holding a content panel named
// `contentName`: anchored at the top, with a toggle group that lets a row be switched off.
// The picker sizes the content to its rows. Returns the content panel.
engine::SceneObject* scrolledContent(engine::Scene& scene, engine::SceneObject* parent, std::string viewName,
    std::string contentName, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 offsetMin,
    glm::vec2 offsetMax);

} // namespace shell::templateParts
