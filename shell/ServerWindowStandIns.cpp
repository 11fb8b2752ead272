// The stand-ins that log what the server asked of windows that are not built yet.
#include "engine/Log.h"
#include "shell/IEditModeSwitch.h"
#include "shell/IGameWindow.h"
#include "shell/IProjectWindow.h"

namespace shell {

namespace {

// The separator depends on the text so far, not on the position: a and b give "a, b", but an empty
// first name leaves no leading comma. An empty list gives an empty string.
std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

// Stays closed whatever is asked of it: isOpen() is false even after activateWindow(), and closing
// is silent because there is nothing to close.
class loggingGameWindow : public IGameWindow {
public:
    void AddGames(std::vector<std::string> names) override
    {
        engine::logInfo("No game window: games received: " + joined(names));
    }
    void activateWindow() override { engine::logInfo("No game window to open."); }
    void deactiveWindow() override { }
    bool isOpen() override { return false; }
};

class loggingProjectWindow : public IProjectWindow {
public:
    void AddProjectName(std::vector<std::string> names) override
    {
        engine::logInfo("No project window: projects received: " + joined(names));
    }
    void activateWindow() override { engine::logInfo("No project window to open."); }
    void deactiveWindow() override { }
    bool isOpen() override { return false; }
};

class loggingEditModeSwitch : public IEditModeSwitch {
public:
    void forceEditModeOn() override
    {
        engine::logInfo("No edit-mode switch: the server asked for edit mode.");
    }
    void forceEditModeOff() override { engine::logInfo("No edit-mode switch: the server left edit mode."); }
};

template <class Seam, class StandIn> std::shared_ptr<Seam> installedOr(const installedInstance<Seam>& slot)
{
    if (auto installed = slot.load())
        return installed;
    static const std::shared_ptr<Seam> standIn = std::make_shared<StandIn>();
    return standIn;
}

} // namespace

std::shared_ptr<IGameWindow> IGameWindow::current()
{
    return installedOr<IGameWindow, loggingGameWindow>(instance);
}

std::shared_ptr<IProjectWindow> IProjectWindow::current()
{
    return installedOr<IProjectWindow, loggingProjectWindow>(instance);
}

std::shared_ptr<IEditModeSwitch> IEditModeSwitch::current()
{
    return installedOr<IEditModeSwitch, loggingEditModeSwitch>(instance);
}

} // namespace shell
