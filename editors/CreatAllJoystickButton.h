// The simple action panel's button grid: buttons 1 to count of one joystick.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/ui/Selectable.h"
#include "shell/PrefabManager.h"

#include <algorithm>
#include <vector>

namespace editors {

class panelActionsScript;

// One entry per button, made from joystickButtonPrefab and named by its number. Buttons some
// control drives are tinted; free ones keep the template's colours. Switching an entry on hands
// it to the panel; any change closes the grid. Re-setting the grid switches its entries
// without notifying, so only a user's choice reaches the panel; the entries of the last rebuild
// are kept while count is unchanged. Main thread only.
class CreatAllJoystickButton : public engine::Component {
public:
    int count { 128 };
    shell::ObjectTemplate joystickButtonPrefab;
    engine::Handle<panelActionsScript> PAS;
    int blockID { 0 };
    std::vector<engine::Handle<engine::SceneObject>> oldToggles;

    void resetDisplay(int joyid, int buttonid);
    void update() override { }

private:
    bool reusable() const;
    void rebuild();
    engine::ui::ColorBlock templateColors_;
};

} // namespace editors
