// The game selection window: the server's games as rows; choose, create, copy, rename, delete.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "shell/IGameWindow.h"
#include "shell/NamingWorker.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::ui {
class Button;
class InputField;
} // namespace engine::ui

namespace shell {

class ToggleSelectorScript;

// Sends the game commands through IServerCommands and asks for a fresh list after each
// change. A typed name is checked against the rows on a naming thread (NamingWorker): one
// operation at a time; closing the window, a new operation or quitting ends a pending one
// unrun. The rows show names as the server gives them. Main thread, except AddGames.
class GameSelectionManager : public engine::Component {
public:
    static inline engine::Handle<GameSelectionManager> GSMStatic;

    engine::Handle<engine::SceneObject> gameSelectPanel;
    engine::Handle<engine::SceneObject> gameSelectWindow;
    engine::Handle<engine::SceneObject> namingPanel;
    engine::Handle<engine::ui::InputField> nameInputField;
    engine::Handle<engine::ui::Button> selectButton;
    engine::Handle<engine::SceneObject> newBtn, copyBtn, renameBtn, deleteBtn, cancelBtn, selectBtn;

    // Makes the manager object and its window (under "Canvas", closed) in `scene`, with
    // every field set and the buttons bound.
    static GameSelectionManager* create(engine::Scene& scene);

    void activateWindow();
    void deactiveWindow();
    bool isOpen() const;
    // Any thread: queues the rebuilding of the rows to the main thread.
    void AddGames(std::vector<std::string> names);
    void SelectButtonPressed();
    void NewButtonPressed();
    void CopyButtonPressed();
    void RenameButtonPressed();
    void DeleteButtonPressed();
    void CancelButtonPressed();
    void namePanelOK();
    void namePanelCancel();
    void activeNaming();
    void deactiveNaming();
    void Clear();

    // The rows in order, and the ticked one (first or last found), for the handlers.
    std::vector<ToggleSelectorScript*> rows() const;
    bool namingPending() const { return naming.pending(); }

    void awake() override;
    void onDestroy() override;
    void onApplicationQuit() override;

private:
    enum class Operation { New, Copy, Rename };
    void startNaming(Operation operation, std::vector<std::string> known, std::string source);
    void rebuild(const std::vector<std::string>& names);

    NamingWorker naming;
    std::shared_ptr<IGameWindow> seam;
};

} // namespace shell
