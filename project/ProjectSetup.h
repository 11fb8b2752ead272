// Puts the project manager into the app's scene.
#pragma once

namespace engine {
class Scene;
}

namespace project {

// Inside the app's scene build, after the shell's objects: "templateGlobalManagerGO" with
// the manager, and the control templates on the shell's template registry.
void buildProjectObjects(engine::Scene& scene);

} // namespace project
