// The shell's view of the connection component: builders, game choice, ports and the settings file.
#include "connection/shellServerCommands.h"

#include "connection/IControlPalette.h"
#include "connection/ILoadedProject.h"
#include "connection/networkLayer.h"
#include "engine/Log.h"
#include "shell/IGameWindow.h"
#include "shell/IProjectWindow.h"

namespace networkLayer {

namespace {

// Shell requests are passed on to the scene's connection component, which is looked up in the
// shared NLStatic pointer when a call comes in and is not kept between calls. The builders go
// through withComponent and return the component's own answer, or false when there is none; port
// changes, saving and quitting go through onComponent, which logs a warning instead. Choosing or
// cancelling a game also works with no component: the selected name, downloadingResources and the
// project, palette and window seams are then changed directly.
template <class F> bool withComponent(F&& f)
{
    // Loaded once into a local, so the test and the call use the same pointer even if NLStatic
    // changes in between.
    if (Component* nl = NLStatic.load())
        return f(*nl);
    return false;
}

// The settings live on the connection component; a scene without one changes nothing.
template <class F> void onComponent(const std::string& what, F&& f)
{
    if (Component* nl = NLStatic.load())
        f(*nl);
    else
        engine::logWarning("No connection component: " + what + " is not applied.");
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
// The new name comes first here and in the copy and rename calls below. The arguments share one
// type, so a swapped pair would still compile.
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

// Reads the selection shared by the whole module, so it needs no component. The qualifier matters:
// without it the name would find this member and the call would recurse without end.
shell::IServerCommands::Text shellServerCommands::selectedGameName()
{
    return networkLayer::selectedGameName();
}

void shellServerCommands::setGame(const std::string& gameName)
{
    // The connection component's own choice also shows the progress bar and the top bar.
    if (Component* nl = NLStatic.load()) {
        nl->setGame(gameName);
        return;
    }
    // Taken before setSelectedGameName overwrites it, because the next test compares the old
    // choice with the new one.
    const Text previous = networkLayer::selectedGameName();
    // Choosing "A" while "A" is selected reloads only if downloadingResources is still set; once
    // that flag is down, the same choice just switches the windows. Having no selection yet counts
    // as a different game.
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
    // The switch from the game window to the project window happens even when nothing was
    // reloaded. Either window may be absent and is then skipped.
    if (auto games = shell::IGameWindow::instance.load())
        games->deactiveWindow();
    if (auto projects = shell::IProjectWindow::instance.load())
        projects->activateWindow();
}

void shellServerCommands::cancelSetGame()
{
    if (Component* nl = NLStatic.load()) {
        nl->cancelSetGame();
        return;
    }
    const Text selected = networkLayer::selectedGameName();
    // With a game already chosen, cancelling keeps it along with its template and palette, and
    // only the game window closes. An unset name and an empty one both count as no game.
    if (!selected || selected->empty()) {
        if (auto project = ILoadedProject::instance.load())
            project->clearCurrentTemplate();
        if (auto palette = IControlPalette::instance.load())
            palette->clearControlTemplates();
        setSelectedGameName(std::string());
    }
    if (auto games = shell::IGameWindow::instance.load())
        games->deactiveWindow();
}

// The port is passed on as given, with no range test at this level. With no component, port 5000
// logs "No connection component: client port 5000 is not applied."
void shellServerCommands::setClientPort(std::int32_t port)
{
    onComponent("client port " + std::to_string(port), [port](Component& nl) { nl.setClientPort(port); });
}
void shellServerCommands::setServerPort(std::int32_t port)
{
    onComponent("server port " + std::to_string(port), [port](Component& nl) { nl.setServerPort(port); });
}
void shellServerCommands::setDefaultClientPort()
{
    onComponent("the default client port", [](Component& nl) { nl.setDefaultClientPort(); });
}
void shellServerCommands::setDefaultServerPort()
{
    onComponent("the default server port", [](Component& nl) { nl.setDefaultServerPort(); });
}
void shellServerCommands::saveConfig(bool savePassword)
{
    onComponent("the settings file", [savePassword](Component& nl) { nl.saveConfig(savePassword); });
}
void shellServerCommands::setApplicationExiting()
{
    onComponent("quitting", [](Component& nl) { nl.setApplicationExiting(); });
}

} // namespace networkLayer
