// Game and project windows that only send the server what opening them asks, for scenes without the real
// windows.
#pragma once

#include "connection/networkLayer.h"
#include "shell/IGameWindow.h"
#include "shell/IProjectWindow.h"

#include <string>
#include <vector>

namespace testsupport {

// Opening asks the scene's connection component for the game list; lists are dropped.
class RequestingGameWindow : public shell::IGameWindow {
public:
    void AddGames(std::vector<std::string>) override { }
    void activateWindow() override
    {
        if (networkLayer::Component* nl = networkLayer::NLStatic.load())
            nl->sendGetGames();
    }
    void deactiveWindow() override { }
    bool isOpen() override { return false; }
};

// Opening asks for the chosen game's control templates, then its project list.
class RequestingProjectWindow : public shell::IProjectWindow {
public:
    void AddProjectName(std::vector<std::string>) override { }
    void activateWindow() override
    {
        networkLayer::Component* nl = networkLayer::NLStatic.load();
        if (!nl)
            return;
        const std::optional<std::string> game = networkLayer::selectedGameName();
        nl->sendGetCtrlTemplates(game);
        nl->sendGetProjects(game);
    }
    void deactiveWindow() override { }
    bool isOpen() override { return false; }
};

} // namespace testsupport
