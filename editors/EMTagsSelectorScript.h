// The EM-tag picker: the project's tag categories, the tags of the chosen one, one tag handed back.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "project/templateGlobalManager.h"

#include <functional>
#include <string>
#include <vector>

namespace engine::ui {
class ToggleGroup;
}

namespace shell {
class ToggleSelectorScript;
}

namespace editors {

// Made from PrefabManager::EMTagsSelectorShadingPanel and loaded once. The window copies the
// loaded project's categorised tags when it opens and does not follow later loads. Switching
// a category row on replaces the tag rows by that category's tags, in the map's order.
// Select hands the switched-on tag to the callback once and closes; without one (or with an
// empty tag) it does nothing and the window stays. Cancel closes without calling back. Names
// are shown as given. Main thread only.
class EMTagsSelectorScript : public engine::Component {
public:
    using Callback = std::function<void(const std::string&)>;

    Callback selectedCallback;
    templateGlobalManager::EMCategories list;
    engine::Handle<engine::SceneObject> ContentPanelCategories;
    engine::Handle<engine::ui::ToggleGroup> TGCategories;
    engine::Handle<engine::SceneObject> ContentPanelEMTags;
    engine::Handle<engine::ui::ToggleGroup> TGEMTags;

    void LoadControl(Callback selectedCallbackArg);
    void categoryToggleChanged(bool on, const std::string& category);
    void resetEMTags(const std::string& category);
    void ClearEMTags();
    void SelectClick();
    void CancelClick();

    // The rows of each panel in sibling order, without those about to go.
    std::vector<shell::ToggleSelectorScript*> categoryRows() const;
    std::vector<shell::ToggleSelectorScript*> tagRows() const;

    void start() override;
    void update() override;

private:
    void close();
    bool closed_ { false };
    // The panels are sized to their rows on the next frame, once removed rows are gone.
    bool fitPending_ { false };
};

} // namespace editors
