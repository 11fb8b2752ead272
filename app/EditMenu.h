// The edit menu of the app's scene: the panel the Edit button shows, the way to the Param dialog.
#pragma once

namespace engine {
class Scene;
}

namespace app {

// After the main view and the Param dialog stand: "EditMenuArea" under "Canvas", below the
// top bar, holding the edit menu "templatePanel" (hidden: the app starts in play mode) with
// its "ParamButton", which opens the Param dialog. The top bar's Edit button gets the
// edit-mode switch over that panel and "allView"; the device settings lay the menu out for
// the orientation; the Param dialog gets its screens button. Missing parts are skipped.
void buildEditMenu(engine::Scene& scene);

} // namespace app
