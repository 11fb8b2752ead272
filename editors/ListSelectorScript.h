// The editable list window: rows of strings, added through the caller, removed, handed back on OK.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine::ui {
class ToggleGroup;
}

namespace shell {
class ToggleSelectorScript;
}

namespace editors {

// Made from PrefabManager::ListSelectorShadingPanel and loaded once. The window shares the
// caller's list and edits it as entries are added and removed; Cancel keeps those edits.
// OK calls the callback with the rows' texts in row order and closes; Cancel closes without
// calling back. The first closing click answers; later ones in the frame do nothing. Rows
// removed earlier in the frame are never seen again. Lists of more than 64 entries are laid
// out as a grid of columns of 64 rows, on the frame after the count changed; the layout
// never goes back to one column. Main thread only.
class ListSelectorScript : public engine::Component {
public:
    using Callback = std::function<void(std::vector<std::string>)>;
    using BeginAdd = std::function<void(ListSelectorScript&)>;
    // Adds one entry to the window; does nothing once the window is gone.
    using EndAdd = std::function<void(const std::string&)>;
    using TextColorSetter = std::function<glm::vec4(const std::string&)>;

    std::shared_ptr<std::vector<std::string>> selectionList;
    Callback callback;
    BeginAdd beginAdd;
    TextColorSetter textColorSetter;
    bool onlyOnceAdd { false };
    engine::Handle<engine::SceneObject> ContentPanel;
    engine::Handle<engine::ui::ToggleGroup> TG;
    bool initialized { false };

    // `endAdd` receives the function the caller calls with each new entry.
    void loadSelector(const std::string& title, std::shared_ptr<std::vector<std::string>> selectionListArg,
        Callback callbackArg, TextColorSetter textColorSetterArg, BeginAdd beginAddArg, EndAdd& endAdd,
        bool onlyOnceAddArg);
    void endAddFunc(const std::string& text);

    void AddClick();
    void RemoveClick();
    void OKClick();
    void CancelClick();

    // The rows under the content panel in sibling order, without those about to go.
    std::vector<shell::ToggleSelectorScript*> rows() const;

    void start() override;
    void update() override;

private:
    void addRow(const std::string& text);
    void close();
    bool closed_ { false };
};

} // namespace editors
