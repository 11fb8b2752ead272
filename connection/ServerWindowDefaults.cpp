// Stand-ins for the game and project windows that send the server what opening them asks.
#include "connection/ServerWindowDefaults.h"

#include "connection/networkLayer.h"
#include "engine/Log.h"
#include "shell/IGameWindow.h"
#include "shell/IProjectWindow.h"

#include <memory>

namespace networkLayer {

namespace {

std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

class requestingGameWindow : public shell::IGameWindow {
public:
    void AddGames(std::vector<std::string> names) override
    {
        engine::logInfo("No game window: games received: " + joined(names));
    }
    void activateWindow() override
    {
        if (Component* nl = NLStatic.load())
            nl->sendGetGames();
    }
    void deactiveWindow() override { }
    bool isOpen() override { return false; }
};

class requestingProjectWindow : public shell::IProjectWindow {
public:
    void AddProjectName(std::vector<std::string> names) override
    {
        engine::logInfo("No project window: projects received: " + joined(names));
    }
    void activateWindow() override
    {
        Component* nl = NLStatic.load();
        if (!nl)
            return;
        const std::optional<std::string> game = selectedGameName();
        nl->sendGetCtrlTemplates(game);
        nl->sendGetProjects(game);
    }
    void deactiveWindow() override { }
    bool isOpen() override { return false; }
};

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
        gameStandIn() = std::make_shared<requestingGameWindow>();
        shell::IGameWindow::instance.install(gameStandIn());
    }
    if (!shell::IProjectWindow::instance.load()) {
        projectStandIn() = std::make_shared<requestingProjectWindow>();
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
