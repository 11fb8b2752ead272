// Placing the top bar's look editor and pointing the top-bar buttons at it.
#pragma once

namespace engine {
class Scene;
}

namespace app {

// The editor's window under "Canvas"; every top-bar button's editParamWindow names it.
void buildScreenButtonEditor(engine::Scene& scene);

} // namespace app
