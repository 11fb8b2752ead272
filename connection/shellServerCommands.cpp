// The shell's view of the connection component: builders, game choice.
#include "connection/shellServerCommands.h"

#include "connection/IControlPalette.h"
#include "connection/ILoadedProject.h"
#include "connection/networkLayer.h"
#include "engine/Log.h"
#include "shell/IGameWindow.h"
#include "shell/IProjectWindow.h"

namespace networkLayer {

namespace {

template <class F> bool withComponent(F&& f)
{
    if (Component* nl = NLStatic.load())
        return f(*nl);
    return false;
}

void notYet(const std::string& what)
{
    engine::logWarning("No settings file yet: " + what + " is not stored.");
}

} // namespace

bool shellServerCommands::sendGetGames()
{
    return withComponent([](Component& nl) { return nl.sendGetGames(); });
}
bool shellServerCommands::sendNewGame(const Text& g)
{
    return withComponent([&](Component& nl) { return nl.sendNewGame(g); });
}
bool shellServerCommands::sendCopyGame(const Text& n, const Text& g)
{
    return withComponent([&](Component& nl) { return nl.sendCopyGame(n, g); });
}
bool shellServerCommands::sendRenameGame(const Text& n, const Text& g)
{
    return withComponent([&](Component& nl) { return nl.sendRenameGame(n, g); });
}
bool shellServerCommands::sendDeleteGame(const Text& g)
{
    return withComponent([&](Component& nl) { return nl.sendDeleteGame(g); });
}
bool shellServerCommands::sendGetProjects(const Text& g)
{
    return withComponent([&](Component& nl) { return nl.sendGetProjects(g); });
}
bool shellServerCommands::sendGetProject(const Text& n, const Text& g)
{
    return withComponent([&](Component& nl) { return nl.sendGetProject(n, g); });
}
bool shellServerCommands::sendSaveProject(const template_& temp)
{
    return withComponent([&](Component& nl) { return nl.sendSaveProject(temp); });
}
bool shellServerCommands::sendDeleteProject(const Text& n, const Text& g)
{
    return withComponent([&](Component& nl) { return nl.sendDeleteProject(n, g); });
}
bool shellServerCommands::sendCopyProject(const Text& nn, const Text& n, const Text& g)
{
    return withComponent([&](Component& nl) { return nl.sendCopyProject(nn, n, g); });
}
bool shellServerCommands::sendRenameProject(const Text& nn, const Text& n, const Text& g)
{
    return withComponent([&](Component& nl) { return nl.sendRenameProject(nn, n, g); });
}
bool shellServerCommands::sendGetCtrlTemplates(const Text& g)
{
    return withComponent([&](Component& nl) { return nl.sendGetCtrlTemplates(g); });
}
bool shellServerCommands::sendEnterEditMode()
{
    return withComponent([](Component& nl) { return nl.sendEnterEditMode(); });
}
bool shellServerCommands::sendExitEditMode()
{
    return withComponent([](Component& nl) { return nl.sendExitEditMode(); });
}

shell::IServerCommands::Text shellServerCommands::selectedGameName()
{
    return networkLayer::selectedGameName();
}

void shellServerCommands::setGame(const std::string& gameName)
{
    const Text previous = networkLayer::selectedGameName();
    if (previous != gameName || downloadingResources) {
        downloadingResources = true;
        if (auto project = ILoadedProject::instance.load())
            project->clearCurrentTemplate();
        if (auto palette = IControlPalette::instance.load())
            palette->clearControlTemplates();
        if (Component* nl = NLStatic.load())
            nl->sendGetResources(gameName);
    }
    setSelectedGameName(gameName);
    shell::IGameWindow::current()->deactiveWindow();
    shell::IProjectWindow::current()->activateWindow();
}

void shellServerCommands::cancelSetGame()
{
    const Text selected = networkLayer::selectedGameName();
    if (!selected || selected->empty()) {
        if (auto project = ILoadedProject::instance.load())
            project->clearCurrentTemplate();
        if (auto palette = IControlPalette::instance.load())
            palette->clearControlTemplates();
        setSelectedGameName(std::string());
    }
    shell::IGameWindow::current()->deactiveWindow();
}

void shellServerCommands::setClientPort(std::int32_t port)
{
    notYet("client port " + std::to_string(port));
}
void shellServerCommands::setServerPort(std::int32_t port)
{
    notYet("server port " + std::to_string(port));
}
void shellServerCommands::setDefaultClientPort()
{
    notYet("the default client port");
}
void shellServerCommands::setDefaultServerPort()
{
    notYet("the default server port");
}
void shellServerCommands::saveConfig(bool)
{
    notYet("the settings");
}
void shellServerCommands::setApplicationExiting()
{ }

} // namespace networkLayer
