// Recording doubles of every seam the server commands reach, installed together for a test.
#pragma once

#include "actions/model/actionBlock.h"
#include "actions/model/setterCommand.h"
#include "connection/IControlPalette.h"
#include "connection/ILoadedProject.h"
#include "connection/IResourceRegistry.h"
#include "connection/IScreens.h"
#include "connection/ISetterQueue.h"
#include "documents/resources/resource.h"
#include "documents/templateCtrl.h"
#include "documents/template_.h"
#include "shell/IEditModeSwitch.h"
#include "shell/IGameWindow.h"
#include "shell/IProjectWindow.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace seamtest {

// One ordered record of the calls of every double, from any thread: "palette.clear",
// "project.load Demo", ... so that a test can check the order across seams.
class SeamLog {
public:
    // Appends under the lock and wakes all waiters, each of which then checks its own line count
    // again.
    void add(std::string line)
    {
        std::lock_guard lock(mutex);
        lines_.push_back(std::move(line));
        changed.notify_all();
    }
    // Returns a copy taken under the lock, so the caller can walk through it while other threads
    // go on adding lines.
    std::vector<std::string> lines()
    {
        std::lock_guard lock(mutex);
        return lines_;
    }
    // Counts start again from zero afterwards: a following waitFor(2) needs two new lines.
    void clear()
    {
        std::lock_guard lock(mutex);
        lines_.clear();
    }
    // Waits (bounded) until at least `count` lines are there.
    bool waitFor(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        // Gives true as soon as the total held since the last clear() reaches `count`, at once if
        // it is already there, and false if the timeout passes first. `count` is a total, not a
        // number of further lines: with 3 lines present, waitFor(4) waits for one more.
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, timeout, [&] { return lines_.size() >= count; });
    }

private:
    // Guards lines_. The doubles below have mutexes of their own and do not hold them while they
    // call add(), so the two kinds of lock are never nested.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> lines_;
};

inline std::string textOr(const std::optional<std::string>& text, const char* none = "<none>")
{
    return text ? *text : none;
}

// Joins names with commas and no spaces: {"A", "B"} becomes "A,B". An empty list gives an empty
// text, so "games.list " then ends in its space.
inline std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ",") + name;
    return text;
}

// Stands in for the loaded project by remembering just its name and game name, plus each document
// handed to it. A project counts as loaded when a name is held.
class RecordingLoadedProject : public networkLayer::ILoadedProject {
public:
    explicit RecordingLoadedProject(std::shared_ptr<SeamLog> log)
        : log(std::move(log))
    { }

    void loadSpecifiedTemplate(std::shared_ptr<networkLayer::template_> temp, bool forceLoad) override
    {
        {
            // The inner block releases the lock before logging. The state is already stored when
            // the line appears, so a thread woken by SeamLog::waitFor sees the new names.
            std::lock_guard lock(mutex);
            name = temp ? temp->name : std::nullopt;
            gameName = temp ? temp->gameName : std::nullopt;
            loaded.push_back(temp);
        }
        // For a project named Demo loaded with forceLoad, the line is "project.load Demo forced".
        log->add("project.load " + textOr(temp ? temp->name : std::nullopt) + (forceLoad ? " forced" : ""));
    }
    // Forgets the current names but keeps the `loaded` history, so a test can still look at
    // earlier documents.
    void clearCurrentTemplate() override
    {
        {
            std::lock_guard lock(mutex);
            name.reset();
            gameName.reset();
        }
        log->add("project.clear");
    }
    // Decided by the name alone: after loading a document without a name this is false, even
    // though `loaded` has grown.
    bool isTemplateLoaded() override
    {
        std::lock_guard lock(mutex);
        return name.has_value();
    }
    std::optional<std::string> getCurrentTemplateName() override
    {
        std::lock_guard lock(mutex);
        return name;
    }
    // Since the name also marks a project as loaded, passing nullopt makes isTemplateLoaded()
    // false, and passing a name makes it true even if nothing was loaded before.
    void updateCurrentTemplateName(const std::optional<std::string>& newName) override
    {
        {
            std::lock_guard lock(mutex);
            name = newName;
        }
        log->add("project.rename " + textOr(newName));
    }
    // Changes only the game name, which has no effect on isTemplateLoaded().
    void updateCurrentTemplateGameName(const std::optional<std::string>& newGameName) override
    {
        {
            std::lock_guard lock(mutex);
            gameName = newGameName;
        }
        log->add("project.gameName " + textOr(newGameName));
    }

    // Stands for a project loaded before the test.
    void setLoaded(std::optional<std::string> projectName, std::optional<std::string> game = std::nullopt)
    {
        // Writes no log line and adds nothing to `loaded`, so the prepared state does not show up
        // among the calls under test. Leaving out `game` clears any earlier game name.
        std::lock_guard lock(mutex);
        name = std::move(projectName);
        gameName = std::move(game);
    }
    std::optional<std::string> currentGameName()
    {
        std::lock_guard lock(mutex);
        return gameName;
    }

    // Guards both names and `loaded`. Hold it when reading `loaded` directly while other threads
    // may still call the double.
    std::mutex mutex;
    std::vector<std::shared_ptr<networkLayer::template_>> loaded;

private:
    std::shared_ptr<SeamLog> log;
    std::optional<std::string> name;
    std::optional<std::string> gameName;
};

// Keeps the control templates currently in the palette as entries, while the log keeps the whole
// history of additions and clears.
class RecordingPalette : public networkLayer::IControlPalette {
public:
    // One added template. `complex` tells which call made it: simple entries fill AB and leave
    // both lists empty, complex ones fill children and ABList and leave AB null.
    struct entry {
        std::shared_ptr<networkLayer::templateCtrl> ctrl;
        std::shared_ptr<networkLayer::actionBlock> AB;
        std::vector<std::shared_ptr<networkLayer::templateCtrl>> children;
        std::vector<std::shared_ptr<networkLayer::actionBlock>> ABList;
        bool complex { false };
    };

    explicit RecordingPalette(std::shared_ptr<SeamLog> log)
        : log(std::move(log))
    { }

    void addCtrlTemplate(std::shared_ptr<networkLayer::templateCtrl> ctrl,
        std::shared_ptr<networkLayer::actionBlock> AB) override
    {
        log->add("palette.add " + textOr(ctrl ? ctrl->name : std::nullopt));
        std::lock_guard lock(mutex);
        entries.push_back({ std::move(ctrl), std::move(AB), {}, {}, false });
    }
    void addComplexTemplate(std::shared_ptr<networkLayer::templateCtrl> ctrl,
        std::vector<std::shared_ptr<networkLayer::templateCtrl>> children,
        std::vector<std::shared_ptr<networkLayer::actionBlock>> ABList) override
    {
        // The same order matters here: the line is built from `ctrl` before the move below.
        log->add("palette.addComplex " + textOr(ctrl ? ctrl->name : std::nullopt));
        std::lock_guard lock(mutex);
        entries.push_back({ std::move(ctrl), nullptr, std::move(children), std::move(ABList), true });
    }
    // Empties `entries`, so afterwards they hold only what was added since the clear; the log
    // still shows the earlier additions.
    void clearControlTemplates() override
    {
        log->add("palette.clear");
        std::lock_guard lock(mutex);
        entries.clear();
    }

    // Guards `entries`; take it before walking them while commands may still be running.
    std::mutex mutex;
    std::vector<entry> entries;

private:
    std::shared_ptr<SeamLog> log;
};

// Keeps each resource list it is given as a separate element, so successive replacements can be
// compared.
class RecordingResourceRegistry : public networkLayer::IResourceRegistry {
public:
    explicit RecordingResourceRegistry(std::shared_ptr<SeamLog> log)
        : log(std::move(log))
    { }

    void clearAndAppendResources(std::vector<std::shared_ptr<networkLayer::resource>> list) override
    {
        std::vector<std::string> names;
        // Elements must not be null, as each one is dereferenced for its name. This loop also has
        // to come before `list` is moved away below.
        for (const auto& r : list)
            names.push_back(textOr(r->name));
        log->add("resources.replace " + joined(names));
        std::lock_guard lock(mutex);
        lists.push_back(std::move(list));
    }
    // Only logged; the lists recorded so far stay in place.
    void clearAllResources() override { log->add("resources.clearAll"); }

    std::mutex mutex;
    std::vector<std::vector<std::shared_ptr<networkLayer::resource>>> lists;

private:
    std::shared_ptr<SeamLog> log;
};

// Records setter batches without running them; one enqueue call gives one element of `batches`.
class RecordingSetterQueue : public networkLayer::ISetterQueue {
public:
    explicit RecordingSetterQueue(std::shared_ptr<SeamLog> log)
        : log(std::move(log))
    { }

    void setLocalAddress(const asio::ip::address& ipa) override
    {
        log->add("setters.address " + ipa.to_string());
    }
    void enqueueSetters(std::vector<std::shared_ptr<networkLayer::setterCommand>> SCList) override
    {
        // The size is taken before the move empties SCList. A batch of 3 is logged as
        // "setters.enqueue 3", and an empty batch is recorded too, with 0.
        log->add("setters.enqueue " + std::to_string(SCList.size()));
        std::lock_guard lock(mutex);
        batches.push_back(std::move(SCList));
    }

    std::mutex mutex;
    std::vector<std::vector<std::shared_ptr<networkLayer::setterCommand>>> batches;

private:
    std::shared_ptr<SeamLog> log;
};

// Answers with a screen index chosen by the test and logs the load requests.
class RecordingScreens : public networkLayer::IScreens {
public:
    explicit RecordingScreens(std::shared_ptr<SeamLog> log)
        : log(std::move(log))
    { }

    std::int32_t getActiveScreenIndex() override { return activeScreen; }
    // Does not change activeScreen, so getActiveScreenIndex() goes on returning what the test set.
    void loadOnScreenNextLoad(std::int32_t screen) override
    {
        log->add("screens.next " + std::to_string(screen));
    }
    void loadDefaults(const std::string& background, bool particles) override
    {
        // For background "blue" with particles the line is "screens.defaults blue particles";
        // without them it ends after the background.
        log->add("screens.defaults " + background + (particles ? " particles" : ""));
    }

    std::int32_t activeScreen { 1 };

private:
    std::shared_ptr<SeamLog> log;
};

// Tracks whether the window is open and logs the lists it receives. The flag follows only the
// activate and deactivate calls; receiving a list does not open the window.
class RecordingGameWindow : public shell::IGameWindow {
public:
    explicit RecordingGameWindow(std::shared_ptr<SeamLog> log)
        : log(std::move(log))
    { }
    void AddGames(std::vector<std::string> names) override { log->add("games.list " + joined(names)); }
    void activateWindow() override
    {
        open = true;
        // Logged on each call, even if the window was already open, so repeated openings show in
        // the log.
        log->add("games.open");
    }
    void deactiveWindow() override
    {
        open = false;
        log->add("games.close");
    }
    bool isOpen() override { return open; }

    bool open { false };

private:
    std::shared_ptr<SeamLog> log;
};

// Works like the game window double, with "projects." lines, so the order of the two windows can
// be read from the one log.
class RecordingProjectWindow : public shell::IProjectWindow {
public:
    explicit RecordingProjectWindow(std::shared_ptr<SeamLog> log)
        : log(std::move(log))
    { }
    void AddProjectName(std::vector<std::string> names) override
    {
        log->add("projects.list " + joined(names));
    }
    void activateWindow() override
    {
        open = true;
        log->add("projects.open");
    }
    void deactiveWindow() override
    {
        // The flag changes before the line is written, so by the time "projects.close" is in the
        // log the window already reports itself closed.
        open = false;
        log->add("projects.close");
    }
    bool isOpen() override { return open; }

    bool open { false };

private:
    std::shared_ptr<SeamLog> log;
};

// Holds no mode of its own; the last "editMode." line in the log tells which state was asked for
// last.
class RecordingEditModeSwitch : public shell::IEditModeSwitch {
public:
    explicit RecordingEditModeSwitch(std::shared_ptr<SeamLog> log)
        : log(std::move(log))
    { }
    void forceEditModeOn() override { log->add("editMode.on"); }
    void forceEditModeOff() override { log->add("editMode.off"); }

private:
    std::shared_ptr<SeamLog> log;
};

// Installs one double of each seam for the fixture's life and takes them out again.
class ServerSeams {
public:
    // The doubles exist before this body runs, because their default initialisers below come
    // first.
    ServerSeams()
    {
        networkLayer::ILoadedProject::instance.install(project);
        networkLayer::IControlPalette::instance.install(palette);
        networkLayer::IResourceRegistry::instance.install(resources);
        networkLayer::ISetterQueue::instance.install(setters);
        networkLayer::IScreens::instance.install(screens);
        shell::IGameWindow::instance.install(games);
        shell::IProjectWindow::instance.install(projects);
        shell::IEditModeSwitch::instance.install(editMode);
    }
    // Empties every seam instead of restoring an earlier occupant, so the lifetimes of two
    // fixtures must not overlap: the end of one would take out the doubles of the other.
    ~ServerSeams()
    {
        networkLayer::ILoadedProject::instance.install(nullptr);
        networkLayer::IControlPalette::instance.install(nullptr);
        networkLayer::IResourceRegistry::instance.install(nullptr);
        networkLayer::ISetterQueue::instance.install(nullptr);
        networkLayer::IScreens::instance.install(nullptr);
        shell::IGameWindow::instance.install(nullptr);
        shell::IProjectWindow::instance.install(nullptr);
        shell::IEditModeSwitch::instance.install(nullptr);
    }
    // A copy would clear the global seams in its own destructor while the first fixture was still
    // in use.
    ServerSeams(const ServerSeams&) = delete;
    ServerSeams& operator=(const ServerSeams&) = delete;

    // Must stay the first member. Members are initialised in the order they are declared, and each
    // double below copies this pointer; declared later, it would be read before it was built.
    std::shared_ptr<SeamLog> log = std::make_shared<SeamLog>();
    std::shared_ptr<RecordingLoadedProject> project = std::make_shared<RecordingLoadedProject>(log);
    std::shared_ptr<RecordingPalette> palette = std::make_shared<RecordingPalette>(log);
    std::shared_ptr<RecordingResourceRegistry> resources = std::make_shared<RecordingResourceRegistry>(log);
    std::shared_ptr<RecordingSetterQueue> setters = std::make_shared<RecordingSetterQueue>(log);
    std::shared_ptr<RecordingScreens> screens = std::make_shared<RecordingScreens>(log);
    std::shared_ptr<RecordingGameWindow> games = std::make_shared<RecordingGameWindow>(log);
    std::shared_ptr<RecordingProjectWindow> projects = std::make_shared<RecordingProjectWindow>(log);
    std::shared_ptr<RecordingEditModeSwitch> editMode = std::make_shared<RecordingEditModeSwitch>(log);
};

} // namespace seamtest
