// Connects the project manager's and the connection's seams to the shell's components in the app's scene.
#pragma once

namespace engine {
class Scene;
}

namespace app {

// Once the scene, the edit menu and the device settings stand: the project manager reaches
// the edit-mode switch, the grid and display settings and the project window's Load button;
// the connection's start-up and settings file reach the device settings; a screen change
// restarts the device settings' frame counter; the top bar's Game,
// Projects and Save buttons open their windows and save, and the connection component gets
// them and the download progress bar. The adapters live as long as the process.
void wireShellSeams(engine::Scene& scene);

} // namespace app
