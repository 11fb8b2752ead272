// Stand-ins for the game and project windows that send the server what opening them asks.
#include "connection/ServerWindowDefaults.h"

#include "connection/networkLayer.h"
#include "shell/IGameWindow.h"
#include "shell/IProjectWindow.h"

#include <memory>

namespace networkLayer {

namespace {

// Each leaves the rest to shell's logging stand-in.
class requestingGameWindow : public shell::IGameWindow {
public:
    // In the initializer the parameter hides the member of the same name, so the move empties the
    // argument and fills the member.
    explicit requestingGameWindow(std::shared_ptr<shell::IGameWindow> logging)
        : logging(std::move(logging))
    { }
    void AddGames(std::vector<std::string> names) override { logging->AddGames(std::move(names)); }
    void activateWindow() override
    {
        // Opening is not passed on to `logging`; without a component the request is dropped, not
        // kept for later.
        if (Component* nl = NLStatic.load())
            nl->sendGetGames();
    }
    void deactiveWindow() override { logging->deactiveWindow(); }
    bool isOpen() override { return logging->isOpen(); }

private:
    std::shared_ptr<shell::IGameWindow> logging;
};

class requestingProjectWindow : public shell::IProjectWindow {
public:
    explicit requestingProjectWindow(std::shared_ptr<shell::IProjectWindow> logging)
        : logging(std::move(logging))
    { }
    void AddProjectName(std::vector<std::string> names) override
    {
        logging->AddProjectName(std::move(names));
    }
    void activateWindow() override
    {
        Component* nl = NLStatic.load();
        if (!nl)
            return;
        // Read once so both requests name the same game; an empty optional is passed on as it is.
        // The templates are asked for before the projects.
        const std::optional<std::string> game = selectedGameName();
        nl->sendGetCtrlTemplates(game);
        nl->sendGetProjects(game);
    }
    void deactiveWindow() override { logging->deactiveWindow(); }
    bool isOpen() override { return logging->isOpen(); }

private:
    std::shared_ptr<shell::IProjectWindow> logging;
};

// Returns the slot by reference, so install fills and remove empties the same pointer. The local
// static is built on first use, independent of the order in which other statics are set up.
std::shared_ptr<shell::IGameWindow>& gameStandIn()
{
    static std::shared_ptr<shell::IGameWindow> standIn;
    return standIn;
}

std::shared_ptr<shell::IProjectWindow>& projectStandIn()
{
    static std::shared_ptr<shell::IProjectWindow> standIn;
    return standIn;
}

} // namespace

void installServerWindowDefaults()
{
    if (!shell::IGameWindow::instance.load()) {
        gameStandIn() = std::make_shared<requestingGameWindow>(shell::IGameWindow::current());
        shell::IGameWindow::instance.install(gameStandIn());
    }
    if (!shell::IProjectWindow::instance.load()) {
        projectStandIn() = std::make_shared<requestingProjectWindow>(shell::IProjectWindow::current());
        shell::IProjectWindow::instance.install(projectStandIn());
    }
}

void removeServerWindowDefaults()
{
    if (gameStandIn() && shell::IGameWindow::instance.load() == gameStandIn())
        shell::IGameWindow::instance.install(nullptr);
    if (projectStandIn() && shell::IProjectWindow::instance.load() == projectStandIn())
        shell::IProjectWindow::instance.install(nullptr);
    gameStandIn().reset();
    projectStandIn().reset();
}

} // namespace networkLayer
