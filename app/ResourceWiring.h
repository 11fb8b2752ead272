// Connects the project manager's resource registry to the media widgets of the app's scene.
#pragma once

namespace engine {
class Scene;
}

namespace app {

// Gives the project manager the scene's built-in video clips, so they are registered as
// VIDEO_CLIP resources. Call once the scene is built; the adapter lives as long as the process.
void wireResourceRegistry(engine::Scene& scene);

} // namespace app
