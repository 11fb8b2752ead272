// Builds the main view of the app's scene: six screens, the background, the top bar and the screen manager.
#pragma once

namespace engine {
class Scene;
}

class ScreenManager;

namespace controls {

// Under "Canvas": the background with its aspect-ratio fitter and particle effect, "allView"
// with "Screen1Panel" to "Screen6Panel", the top bar ("Screen 1" to "Screen 6", edit,
// game, projects and save buttons) and the show-top-bar button, the screen, edit and
// show-top-bar buttons each with its ScreenButtonParam; then the screen manager on
// "ScreenManagerGO", loaded with six default screen records on its first frame. Runs inside
// the caller's build scope. Returns the manager, or null without a "Canvas".
ScreenManager* buildMainView(engine::Scene& scene);

} // namespace controls
