// The general picker window: a title, one toggle row per string, Select and Cancel.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "shell/PickerLayout.h"

#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine::ui {
class ToggleGroup;
}

namespace shell {

class ToggleSelectorScript;

// Made from PrefabManager::SelectorShadingPanel or SelectorLargeShadingPanel and loaded
// once. Select checks the number of switched-on rows against the mode, shows a message
// box when it does not fit (the window stays), else calls the callback with the rows'
// strings in row order and closes; Cancel closes without calling back. Closing destroys
// the window, or hides it when it is kept in the cache under its name, with its callback
// cleared. The first Select or Cancel that closes the window answers; further clicks
// until it is shown again do nothing, so one frame's double click cannot answer twice.
//
// Lists of more than 64 strings are laid out as a grid of columns of 64 rows, smaller
// ones as one column; the layout is chosen on the second frame after the window was made
// or resized, from the content panel's width then. Main thread only.
class SelectorScript : public engine::Component {
public:
    enum class selectionMode { SINGLE = 0, SINGLE_NULLABLE = 1, MULTIPLE = 2 };
    using Callback = std::function<void(std::vector<std::string>)>;
    using TextColorSetter = std::function<glm::vec4(const std::string&)>;

    // More entries than this are laid out as a grid.
    static constexpr int maxRowsPerColumn = pickerRowsPerColumn;

    engine::Handle<engine::SceneObject> ContentPanel;
    engine::Handle<engine::ui::ToggleGroup> TG;
    Callback callback;
    // A copy of the caller's list: the window outlives the caller's call.
    std::vector<std::string> selectionList;
    selectionMode SM { selectionMode::SINGLE };
    std::optional<std::string> nameInCache;
    bool initialized { false };
    int numberOfUpdate { 0 };

    void loadSelector(const std::string& title, const std::vector<std::string>& selectionListArg,
        const std::vector<std::string>& selectedArgs, Callback callbackArg, TextColorSetter textColorSetter,
        selectionMode SMArg);
    void loadSelector(const std::string& title, const std::vector<std::string>& selectionListArg,
        Callback callbackArg, TextColorSetter textColorSetter, selectionMode SMArg);
    void loadSelector(const std::string& title, const std::vector<std::string>& selectionListArg,
        const std::string& selectedArg, Callback callbackArg, TextColorSetter textColorSetter,
        selectionMode SMArg);

    // The cache holds handles: a window whose object was destroyed reads as absent.
    static bool isSelectorIsInCache(const std::string& name);
    static SelectorScript* getSelectorInCache(const std::string& name);
    bool keepSelectorInCache(const std::string& name, bool overwrite);

    void updateCallback(Callback callbackArg);
    // Switches every row off; afterwards the group does not let a press switch a row off.
    void resetSelection();
    // Switches on every row whose string is exactly `str`.
    void select(const std::string& str);
    // Shows the window in front of its siblings.
    void ActiveWindow();

    void SelectClick();
    void CancelClick();

    // The rows under the content panel, in sibling order.
    std::vector<ToggleSelectorScript*> rows() const;

    void start() override;
    void update() override;
    void onRectTransformDimensionsChange() override;

private:
    void close();
    void chooseLayout();
    bool closed_ { false };
};

// The name under which the picker of all keys is kept.
inline constexpr const char* keySelectorName = "keySelector";

// Shows the picker of all keys with `currentKey` switched on: the cached window when it is
// still there (new callback, selection reset), else a new large picker that is then kept
// in the cache. Null when the scene has no template for it.
SelectorScript* showKeySelector(engine::Scene& scene, const std::vector<std::string>& keyNames,
    const std::string& currentKey, SelectorScript::Callback callback);

} // namespace shell
