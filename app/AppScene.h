// Builds the app's whole scene: the managers, the main view, the shell's windows and the seams between them.
#pragma once

namespace engine {
class Scene;
}

namespace shell {
class HardwareManager;
}

namespace app {

// The scene the executable runs, windowless or not: every scene-wide manager, the main view
// with its top bar, the edit menu, the Param dialog, the game and project windows, and the
// adapters that connect the libraries' seams. Returns the device settings component (for
// the window's screen capture). Call once, before the engine's first frame.
shell::HardwareManager* buildAppScene(engine::Scene& scene);

} // namespace app
