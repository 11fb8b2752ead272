// The project selection window: the selected game's projects; load, create, copy, rename, save, delete.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "shell/IProjectWindow.h"
#include "shell/NamingWorker.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::ui {
class Button;
class InputField;
} // namespace engine::ui

namespace shell {

class SelectorScript;
class ToggleSelectorScript;

// Sends the project commands for the selected game through IServerCommands and asks for a
// fresh list after each change. Typed names are checked on a naming thread, one operation
// at a time; closing the window, a new operation or quitting ends a pending one unrun and
// closes the type picker it opened. A new project's input modes are chosen in a picker;
// the project is sent and loaded at once. Main thread, except AddProjectName.
class templateSelectManager : public engine::Component {
public:
    static inline engine::Handle<templateSelectManager> templateSelectManagerStatic;

    engine::Handle<engine::SceneObject> templateSelectPanel;
    engine::Handle<engine::SceneObject> templateSelectWindow;
    engine::Handle<engine::SceneObject> namingPanel;
    engine::Handle<engine::ui::InputField> nameInputField;
    engine::Handle<engine::ui::Button> buttonSelect;
    engine::Handle<engine::SceneObject> newBtn, copyBtn, renameBtn, saveBtn, deleteBtn, cancelBtn, loadBtn;
    // The project type picker while it is open.
    engine::Handle<SelectorScript> typePicker;

    static templateSelectManager* create(engine::Scene& scene);

    void activateWindow();
    void deactiveWindow();
    bool isOpen() const;
    void AddProjectName(std::vector<std::string> names);
    void returnSelectedTemplate();
    void cancelSelectTemplate();
    void newTemplate();
    void copyTemplate();
    void renameTemplate();
    void saveTemplate();
    void deleteTemplate();
    void namePanelOK();
    void namePanelCancel();
    void InteractableDuringDownLoadindAndPostProcess(bool interactable);
    void activeNaming();
    void deactiveNaming();
    void Clear();

    std::vector<ToggleSelectorScript*> rows() const;
    bool namingPending() const { return naming.pending(); }

    void awake() override;
    void onDestroy() override;
    void onApplicationQuit() override;

private:
    enum class Operation { New, Copy, Rename };
    void startNaming(Operation operation, std::vector<std::string> known, std::string source);
    void rebuild(const std::vector<std::string>& names);
    void chooseProjectType(const std::string& name);
    void closeTypePicker();

    NamingWorker naming;
    std::shared_ptr<IProjectWindow> seam;
};

} // namespace shell
