// The top bar's window buttons and the download progress bar of the app's scene.
#pragma once

namespace engine {
class Scene;
}

namespace app {

// Game opens the game window, Projects the project window, Save uploads the loaded project;
// the connection component gets the three buttons (their pressable state follows the
// connection) and the download progress bar "ResourceBare" with its title under the top
// bar, hidden.
void wireTopBar(engine::Scene& scene);

} // namespace app
