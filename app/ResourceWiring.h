// Connects the project manager's resource registry to the media widgets of the app's scene.
#pragma once

namespace engine {
class Scene;
}

namespace app {

class SeamWiring;

// Gives the project manager the scene's built-in video clips (registered as VIDEO_CLIP
// resources) and the inventories' sprite pool, and gives the shell's windows the project
// manager. Call once the scene is built; `wiring` owns the adapters and takes them out at
// quit.
void wireResourceRegistry(engine::Scene& scene, SeamWiring& wiring);

} // namespace app
