// Connects the project manager's resource registry to the media widgets of the app's scene.
#pragma once

namespace engine {
class Scene;
}

namespace app {

// Gives the project manager the scene's built-in video clips (registered as VIDEO_CLIP
// resources), the inventories' sprite pool and the project window's select button; gives
// the shell's windows the project manager, and the registry the connection component's
// progress bar, which it builds on the canvas. Call once the scene is built; the adapters
// live as long as the process.
void wireResourceRegistry(engine::Scene& scene);

} // namespace app
