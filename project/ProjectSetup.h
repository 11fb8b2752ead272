// Puts the project manager into the app's scene.
#pragma once

namespace engine {
class Scene;
}

namespace project {

// Inside the app's scene build, after the shell's objects: "templateGlobalManagerGO" with
// the manager, the control templates on the shell's template registry, and
// "ResourcesManagerGO" with the resource pickers.
void buildProjectObjects(engine::Scene& scene);

} // namespace project
