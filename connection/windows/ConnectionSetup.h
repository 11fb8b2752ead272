// Puts the connection's window components into the app's scene.
#pragma once

namespace engine {
class Scene;
}

namespace networkLayer {

// Inside the app's scene build: "passwordManagerGO" with the password window's component and
// "PcSelectManagerGO" with the server-choice window's. Their windows are made on first use.
void buildConnectionWindows(engine::Scene& scene);

} // namespace networkLayer
