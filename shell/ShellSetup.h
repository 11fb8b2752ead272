// Puts the shell's scene-wide objects into the app's scene.
#pragma once

namespace engine {
class Scene;
}

namespace shell {

// Inside the app's scene build: the main UI canvas "Canvas" (unless the scene has one),
// the UI's event system, the template registry "PrefabManagerGO" and the holder of the
// built-in skin assets "SkinSpriteHolderGO". After the build:
// gives the work queues (when they exist) a warning box that opens real message boxes.
void buildShellObjects(engine::Scene& scene);
void connectWarningBox(engine::Scene& scene);

} // namespace shell
