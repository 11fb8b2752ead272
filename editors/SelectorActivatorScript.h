// The ordered multi-choice picker: entries moved between an inactive and an ordered active list.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "shell/selectorDataTypes.h"

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine::ui {
class InputField;
class ToggleGroup;
} // namespace engine::ui

namespace shell {
class ToggleSelectorScript;
}

namespace editors {

// Made from PrefabManager::SelectorActivatorShadingPanel and loaded once. The window shares
// the caller's active list and edits it as the user activates, deactivates and reorders
// entries; Cancel keeps those edits. Records are compared by identity: a record activated
// twice stands in two rows that share it, and its comment. Select checks the number of
// picked active rows against the mode (a message box when it does not fit; the window
// stays), then hands over the active list and the picked records in row order and closes;
// OK hands over the active list. The first closing click answers; later ones in the frame
// do nothing, and rows removed earlier in the frame are never seen again. Main thread only.
class SelectorActivatorScript : public engine::Component {
public:
    enum class selectionMode { SINGLE = 0, MULTIPLE = 1, SINGLE_NULLABLE = 2, MULTIPLE_NULLABLE = 3 };
    using Record = std::shared_ptr<selectorDataTypes::selectorDataBlock>;
    using Records = std::vector<Record>;
    using SelectedCallbackFn = std::function<void(const Records& active, const Records& picked)>;
    using OKCallbackFn = std::function<void(const Records& active)>;
    using TextColorSetter = std::function<glm::vec4(const Record&)>;

    // The row picked for a move: its place among the active rows and its object.
    struct dataToMove {
        dataToMove(int posArg, engine::SceneObject* GOArg)
            : pos(posArg)
            , GO(GOArg)
        { }
        int pos;
        engine::Handle<engine::SceneObject> GO;
    };

    engine::Handle<engine::SceneObject> ContentPanelInactive;
    engine::Handle<engine::ui::ToggleGroup> TGInactive;
    engine::Handle<engine::SceneObject> ContentPanelActive;
    engine::Handle<engine::ui::ToggleGroup> TGActive;
    engine::Handle<engine::ui::InputField> InputFieldComments;
    bool updateComments { false };
    std::shared_ptr<Records> all;
    std::shared_ptr<Records> currentlyActivated;
    SelectedCallbackFn selectedCallback;
    OKCallbackFn OKCallback;
    TextColorSetter textColorSetter;
    selectionMode SM { selectionMode::SINGLE };
    bool canActivateMoreThanOnce { false };

    // With a selected-callback the window closes through Select, else with an OK callback
    // through OK, else only through Cancel.
    void LoadSelector(const std::string& title, std::shared_ptr<Records> allArg,
        std::shared_ptr<Records> currentlyActivatedArg, SelectedCallbackFn selectedCallbackArg,
        OKCallbackFn OKCallbackArg, TextColorSetter textColorSetterArg, selectionMode SMArg,
        bool canActivateMoreThanOnceArg);

    void ButtonActiveClick();
    void ButtonInactiveClick();
    void ButtonMoveUpClick();
    void ButtonMoveDownClick();
    void SelectClick();
    void OKClick();
    void cancelClick();
    void inputFieldValueChanged(const std::string& value);
    void TSSChanged(bool value, const Record& SDB);

    // The rows of each panel in sibling order, without those about to go.
    std::vector<shell::ToggleSelectorScript*> inactiveRows() const;
    std::vector<shell::ToggleSelectorScript*> activeRows() const;

    void start() override;
    void update() override;

private:
    void addRow(engine::SceneObject* panel, engine::ui::ToggleGroup* group, const Record& record);
    void moveRow(
        shell::ToggleSelectorScript& row, engine::SceneObject* panel, engine::ui::ToggleGroup* group);
    void move(int step);
    void rebuildActiveList();
    void tell(const char* message);
    void close();
    bool closed_ { false };
    // The panels are sized to their rows on the next frame, so the scroll views reach the last.
    bool layoutPending_ { false };
};

} // namespace editors
