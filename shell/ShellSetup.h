// Puts the shell's scene-wide objects into the app's scene.
#pragma once

namespace engine {
class Scene;
}

namespace shell {

// Inside the app's scene build: the main UI canvas "Canvas" (unless the scene has one),
// the UI's event system and the template registry "PrefabManagerGO". After the build:
// gives the work queues (when they exist) a warning box that opens real message boxes.
void buildShellObjects(engine::Scene& scene);
void connectWarningBox(engine::Scene& scene);

} // namespace shell
