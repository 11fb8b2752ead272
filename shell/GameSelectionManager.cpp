// Game window handlers, its naming operations and its list.
#include "shell/GameSelectionManager.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ToggleGroup.h"
#include "link/multiThreadManager.h"
#include "shell/IProjectManager.h"
#include "shell/IServerCommands.h"
#include "shell/MessageBoxScript.h"
#include "shell/SelectionWindowLayout.h"
#include "shell/ToggleSelectorScript.h"

#include <algorithm>

namespace shell {

namespace {

using Box = MessageBoxScript::MessageBoxButtons;
using Result = MessageBoxScript::MessageBoxResult;

// What the decode thread reaches: it only queues, and the queued step finds the window
// through a handle, so a window destroyed meanwhile is skipped.
class GameSelectionManagerSeam : public WindowSeam<IGameWindow, GameSelectionManager> {
public:
    using WindowSeam::WindowSeam;
    // Any thread: only queues; the window rebuilds its rows on the main thread.
    void AddGames(std::vector<std::string> names) override
    {
        // The names are moved into the queued step and out again when it runs, which is why the
        // lambda is mutable.
        onMainThread([w = window, names = std::move(names)]() mutable {
            if (auto* t = w.get())
                t->AddGames(std::move(names));
        });
    }
};

} // namespace

GameSelectionManager* GameSelectionManager::create(engine::Scene& scene)
{
    GameSelectionManager* manager = nullptr;
    scene.build([&] {
        engine::SceneObject* go = scene.createObject("GameSelectionManagerGO");
        manager = go->addComponent<GameSelectionManager>();
        SelectionWindowParts parts = buildSelectionWindow(scene, "GameSelectWindow", "Games",
            { "NewButton", "CopyButton", "RenameButton", "DeleteButton", "CancelButton", "SelectButton" });
        manager->gameSelectWindow = engine::Handle<engine::SceneObject>(parts.window);
        manager->gameSelectPanel = engine::Handle<engine::SceneObject>(parts.list);
        using M = GameSelectionManager;
        // The pairs stand in the same order as the button names passed to buildSelectionWindow
        // above; keep the two lists in step.
        wireSelectionWindow<M>(parts, *manager,
            { { &M::newBtn, &M::NewButtonPressed }, { &M::copyBtn, &M::CopyButtonPressed },
                { &M::renameBtn, &M::RenameButtonPressed }, { &M::deleteBtn, &M::DeleteButtonPressed },
                { &M::cancelBtn, &M::CancelButtonPressed }, { &M::selectBtn, &M::SelectButtonPressed } });
        // Index 5 counts on SelectButton being the sixth name in the list above, so reordering the
        // names means changing it.
        manager->selectButton
            = engine::Handle<engine::ui::Button>(parts.buttons[5]->getComponent<engine::ui::Button>());
        return 0;
    });
    return manager;
}

void GameSelectionManager::awake()
{
    GSMStatic = engine::Handle<GameSelectionManager>(this);
    // Kept as a member as well as installed, so that onDestroy can tell whether the installed seam
    // is still this window's own.
    seam = std::make_shared<GameSelectionManagerSeam>(engine::Handle<GameSelectionManager>(this));
    IGameWindow::instance.install(seam);
}

void GameSelectionManager::onDestroy()
{
    naming.cancel();
    // Another window may have installed its own seam since; only this window's own is taken out.
    if (IGameWindow::instance.load() == seam)
        IGameWindow::instance.install(nullptr);
    if (GSMStatic.get() == this)
        GSMStatic.reset();
}

void GameSelectionManager::onApplicationQuit()
{
    naming.cancel();
}

// The list panel is the only record of the games: names are read back from its rows, and no
// separate list is kept in step with them.
std::vector<ToggleSelectorScript*> GameSelectionManager::rows() const
{
    return listRows(gameSelectPanel.get());
}

void GameSelectionManager::activateWindow()
{
    if (gameSelectWindow)
        gameSelectWindow->setActive(true);
    // The old rows go before the request is sent; the window stays empty until the answer arrives
    // through AddGames.
    Clear();
    if (auto server = IServerCommands::instance.load())
        server->sendGetGames();
    if (gameSelectWindow)
        gameSelectWindow->setAsLastSibling();
    // Undoes the disabling done by SelectButtonPressed, so the button works again each time the
    // window opens.
    if (selectButton)
        selectButton->setInteractable(true);
    deactiveNaming();
}

void GameSelectionManager::deactiveWindow()
{
    if (gameSelectWindow) {
        gameSelectWindow->setActive(false);
        gameSelectWindow->setAsLastSibling();
    }
    // Drops a naming still waiting for its answer, since its panel is about to be hidden and could
    // no longer give one.
    naming.cancel();
    deactiveNaming();
}

bool GameSelectionManager::isOpen() const
{
    return gameSelectWindow && gameSelectWindow->activeSelf();
}

// Despite its name this replaces the rows: each call ends in rebuild, which clears the list first.
void GameSelectionManager::AddGames(std::vector<std::string> names)
{
    engine::Handle<GameSelectionManager> self(this);
    onMainThread([self, names = std::move(names)] {
        if (auto* w = self.get())
            w->rebuild(names);
    });
}

void GameSelectionManager::rebuild(const std::vector<std::string>& names)
{
    Clear();
    if (!gameSelectPanel)
        return;
    // "base" is left out of the rows, so "base", "A" and "B" give two rows, A and B.
    std::vector<std::string> shown;
    for (const std::string& name : names)
        if (name != "base")
            shown.push_back(name);
    appendRows(*gameSelectPanel, shown);
}

void GameSelectionManager::Clear()
{
    for (auto* row : rows())
        row->object()->destroy();
}

void GameSelectionManager::activeNaming()
{
    showNamingPanel(
        namingPanel.get(), { &newBtn, &copyBtn, &renameBtn, &deleteBtn, &cancelBtn, &selectBtn }, true);
}

void GameSelectionManager::deactiveNaming()
{
    showNamingPanel(
        namingPanel.get(), { &newBtn, &copyBtn, &renameBtn, &deleteBtn, &cancelBtn, &selectBtn }, false);
}

void GameSelectionManager::SelectButtonPressed()
{
    // Ignores further presses while a choice is under way.
    if (selectButton && !selectButton->interactable())
        return;
    ToggleSelectorScript* row = tickedRow(rows(), false);
    if (!row)
        return;
    // Disabled only once a ticked row is found, so a press with nothing ticked leaves the button
    // usable.
    if (selectButton)
        selectButton->setInteractable(false);
    const std::string game = row->text;
    if (auto server = IServerCommands::instance.load())
        server->setGame(game);
    else
        engine::logError("No connection component to choose the game.");
}

void GameSelectionManager::NewButtonPressed()
{
    // The known names are those shown at the moment of the press; rows that arrive while the user
    // types are not in this copy.
    std::vector<std::string> known = textsOf(rows());
    activeNaming();
    startNaming(Operation::New, std::move(known), {});
}

void GameSelectionManager::CopyButtonPressed()
{
    const auto all = rows();
    // The row is looked up before the naming panel opens, so without a ticked game no name is
    // asked for.
    ToggleSelectorScript* row = tickedRow(all, true);
    if (!row)
        return;
    activeNaming();
    startNaming(Operation::Copy, textsOf(all), row->text);
}

void GameSelectionManager::RenameButtonPressed()
{
    const auto all = rows();
    ToggleSelectorScript* row = tickedRow(all, true);
    if (!row)
        return;
    activeNaming();
    // The game's own name is among the known ones, so renaming it to the same name is refused as
    // already in use.
    startNaming(Operation::Rename, textsOf(all), row->text);
}

void GameSelectionManager::startNaming(
    Operation operation, std::vector<std::string> known, std::string source)
{
    // The callback runs once a name is given, when the rows may have been rebuilt or the window
    // destroyed. It therefore carries copies of the names and reaches the window through a handle,
    // on the main thread.
    engine::Handle<GameSelectionManager> self(this);
    naming.start(
        [self, operation, known = std::move(known), source = std::move(source)](const std::string& name) {
            auto server = IServerCommands::instance.load();
            // An exact comparison: "Arena" and "arena" count as two different names.
            if (std::find(known.begin(), known.end(), name) != known.end()) {
                onMainThread([self] {
                    if (auto* w = self.get())
                        MessageBoxScript::open(w->object()->scene(), nullptr,
                            "The game name is already in use. Please use an another one.", Box::OK);
                });
                return;
            }
            if (!server) {
                engine::logError("No connection component: the game command is dropped.");
                return;
            }
            switch (operation) {
            case Operation::New:
                server->sendNewGame(name);
                // Chooses the new game straight after asking for it, so no fresh list is
                // requested. If the window is gone by then, the game is still created but not
                // chosen.
                onMainThread([self, name] {
                    if (self)
                        if (auto s = IServerCommands::instance.load())
                            s->setGame(name);
                });
                break;
            case Operation::Copy:
                // The new name comes first and the source second, as in the rename below. The list
                // is requested after the command so that it can include the copy.
                server->sendCopyGame(name, source);
                server->sendGetGames();
                break;
            case Operation::Rename:
                // If the renamed game is the one the project has open, the project must take the
                // new name too, or it would go on using the old one. No window handle is needed,
                // as this concerns only the project.
                onMainThread([source, name] {
                    if (auto project = IProjectManager::instance.load())
                        if (project->getCurrentTemplateGameName() == source)
                            project->updateCurrentTemplateGameName(name);
                });
                server->sendRenameGame(name, source);
                server->sendGetGames();
                break;
            }
        });
}

void GameSelectionManager::namePanelOK()
{
    const std::string typed = nameInputField ? nameInputField->text() : std::string();
    // Returning here or on an empty name leaves the panel open and the naming waiting, so the user
    // can correct the text and press OK again.
    if (tickedRowNamed(rows(), typed))
        return;
    // An empty name would make a game that the game choice takes for none.
    if (typed.empty())
        return;
    deactiveNaming();
    naming.answer(typed);
}

void GameSelectionManager::namePanelCancel()
{
    deactiveNaming();
    // Answers with no name at all, which ends the naming without a command; an empty typed name is
    // stopped earlier, in namePanelOK.
    naming.answer(std::nullopt);
}

void GameSelectionManager::DeleteButtonPressed()
{
    // The game ticked now is the one the question is about.
    ToggleSelectorScript* row = tickedRow(rows(), true);
    // The name is copied because the row may be destroyed while the question is open. With no game
    // ticked the question still appears, but YES then does nothing.
    std::optional<std::string> game;
    if (row)
        game = row->text;
    engine::Handle<GameSelectionManager> self(this);
    MessageBoxScript::open(
        object()->scene(),
        [self, game](Result result) {
            auto* w = self.get();
            if (result != Result::YES || !game || !w)
                return;
            auto server = IServerCommands::instance.load();
            // When the command could not be sent this stops here, so the open project is not
            // cleared for a game that still exists.
            if (!server || !server->sendDeleteGame(*game)) {
                tellNotSent(w->object()->scene(), "the game was not deleted.");
                return;
            }
            server->sendGetGames();
            // The open project is cleared only if it belongs to the deleted game; a project of
            // another game stays open.
            if (auto project = IProjectManager::instance.load())
                if (project->getCurrentTemplateGameName() == *game)
                    project->clearCurrentTemplate();
        },
        "Are you sure to delete this game?", Box::YesNo);
}

void GameSelectionManager::CancelButtonPressed()
{
    // With a server the cancelling is left to it and the window is not closed here; without one
    // the window closes itself.
    if (auto server = IServerCommands::instance.load())
        server->cancelSetGame();
    else
        deactiveWindow();
}

} // namespace shell
