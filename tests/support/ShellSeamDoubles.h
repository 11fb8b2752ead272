// Test doubles of the connection and project-manager services that the shell's windows use.
#pragma once

#include "documents/template_.h"
#include "shell/IProjectManager.h"
#include "shell/IServerCommands.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace uitest {

// Records each call as one line ("GAME_NEW Alpha"); any thread. `connected` false makes
// every send report that no connection took it (the call is still recorded).
class RecordingServerCommands : public shell::IServerCommands {
public:
    bool connected { true };
    // Changed by setGame() and read by selectedGameName(), both under the mutex; a test may also
    // preset it.
    std::optional<std::string> game;
    // Copies of the uploaded documents, in the order of the calls.
    std::vector<std::shared_ptr<networkLayer::template_>> saved;

    // Returns a copy, so later calls do not alter the list a test is checking.
    std::vector<std::string> calls()
    {
        std::lock_guard lock(mutex);
        return lines;
    }
    // Drops only the recorded lines; `saved`, `game`, `connected` and the ports keep their values.
    void clear()
    {
        std::lock_guard lock(mutex);
        lines.clear();
    }

    bool sendGetGames() override { return record("GAME_LIST"); }
    bool sendNewGame(const Text& g) override { return record("GAME_NEW " + t(g)); }
    // The new name comes first in the arguments but last in the line: sendCopyGame("Beta",
    // "Alpha") records "GAME_COPY Alpha -> Beta".
    bool sendCopyGame(const Text& n, const Text& g) override
    {
        return record("GAME_COPY " + t(g) + " -> " + t(n));
    }
    bool sendRenameGame(const Text& n, const Text& g) override
    {
        return record("GAME_RENAME " + t(g) + " -> " + t(n));
    }
    bool sendDeleteGame(const Text& g) override { return record("GAME_DELETE " + t(g)); }
    bool sendGetProjects(const Text& g) override { return record("PROJECT_LIST " + t(g)); }
    // The game follows an @ sign: project Demo of game Alpha gives "PROJECT_DOWNLOAD Demo @Alpha".
    bool sendGetProject(const Text& n, const Text& g) override
    {
        return record("PROJECT_DOWNLOAD " + t(n) + " @" + t(g));
    }
    // Stores the document even when `connected` is false, in line with the call itself still being
    // recorded.
    bool sendSaveProject(const networkLayer::template_& temp) override
    {
        {
            // The block ends the lock before record() takes the same mutex; std::mutex is not
            // recursive, so holding it across that call would be an error.
            std::lock_guard lock(mutex);
            saved.push_back(std::make_shared<networkLayer::template_>(temp));
        }
        return record("PROJECT_UPLOAD " + t(temp.name));
    }
    bool sendDeleteProject(const Text& n, const Text& g) override
    {
        return record("PROJECT_DELETE " + t(n) + " @" + t(g));
    }
    // Three names are reordered here: new name Two, project One and game Alpha are recorded as
    // "PROJECT_COPY One -> Two @Alpha".
    bool sendCopyProject(const Text& nn, const Text& n, const Text& g) override
    {
        return record("PROJECT_COPY " + t(n) + " -> " + t(nn) + " @" + t(g));
    }
    bool sendRenameProject(const Text& nn, const Text& n, const Text& g) override
    {
        return record("PROJECT_RENAME " + t(n) + " -> " + t(nn) + " @" + t(g));
    }
    bool sendGetCtrlTemplates(const Text& g) override { return record("CTRL_TEMPLATE_DOWNLOAD_ALL " + t(g)); }
    bool sendEnterEditMode() override { return record("ENTER_EDIT_MODE"); }
    bool sendExitEditMode() override { return record("EXIT_EDIT_MODE"); }
    // Queries such as this one and the port getters leave no line, so only actions appear in
    // calls().
    Text selectedGameName() override
    {
        std::lock_guard lock(mutex);
        return game;
    }
    void setGame(const std::string& g) override
    {
        {
            // Scoped for the same reason as in sendSaveProject: record() locks this mutex again.
            std::lock_guard lock(mutex);
            game = g;
        }
        record("setGame " + g);
    }
    // Recorded only; the game chosen earlier remains selected.
    void cancelSetGame() override { record("cancelSetGame"); }
    std::int32_t currentClientPort() override { return clientPort; }
    std::int32_t currentServerPort() override { return serverPort; }
    void setClientPort(std::int32_t port) override
    {
        clientPort = port;
        record("clientPort " + std::to_string(port));
    }
    void setServerPort(std::int32_t port) override
    {
        serverPort = port;
        record("serverPort " + std::to_string(port));
    }
    void setDefaultClientPort() override
    {
        // Must match the starting value of the clientPort field, so that a reset brings back the
        // state of a fresh double.
        clientPort = 45613;
        record("setDefaultClientPort");
    }
    void setDefaultServerPort() override
    {
        // Likewise equal to the starting value of serverPort.
        serverPort = 45612;
        record("setDefaultServerPort");
    }
    void saveConfig(bool savePassword) override
    {
        record(savePassword ? "saveConfig(true)" : "saveConfig(false)");
    }
    void setApplicationExiting() override { record("applicationExiting"); }

    // Atomic because the ports are read and written without the mutex.
    std::atomic<std::int32_t> clientPort { 45613 };
    std::atomic<std::int32_t> serverPort { 45612 };

private:
    static std::string t(const Text& v) { return v ? *v : "<none>"; }
    // Every recorded call ends here. The result is `connected`, which the send methods pass on and
    // the others ignore. Callers must not hold the mutex.
    bool record(std::string line)
    {
        std::lock_guard lock(mutex);
        lines.push_back(std::move(line));
        return connected;
    }
    std::mutex mutex;
    std::vector<std::string> lines;
};

// A loaded project held as a document; main thread.
class RecordingProjectManager : public shell::IProjectManager {
public:
    // Null means no project is loaded. The document is shared with whoever loaded it, so renaming
    // through this double changes the caller's document as well.
    std::shared_ptr<networkLayer::template_> loaded;
    std::vector<std::string> calls;

    // Builds a new document on each call with just the name, game name and read-only flag copied,
    // so changes to the result do not reach `loaded`. With no project it is named "No name" and is
    // still not null.
    std::shared_ptr<networkLayer::template_> getCurrentTemplate() override
    {
        auto copy = std::make_shared<networkLayer::template_>();
        if (loaded) {
            copy->name = loaded->name;
            copy->gameName = loaded->gameName;
            copy->readOnly = loaded->readOnly;
        } else {
            copy->name = "No name";
        }
        return copy;
    }
    void loadSpecifiedTemplate(std::shared_ptr<networkLayer::template_> temp, bool forceLoad) override
    {
        // `temp` must not be null, as its name is read here, and that has to happen before the
        // move below. forceLoad affects only the recorded line.
        calls.push_back("load " + (temp->name ? *temp->name : "<none>") + (forceLoad ? " forced" : ""));
        loaded = std::move(temp);
    }
    void clearCurrentTemplate() override
    {
        calls.push_back("clear");
        loaded.reset();
    }
    std::optional<std::string> getCurrentTemplateName() override
    {
        // nullopt means either that no project is loaded or that the loaded one has no name.
        return loaded ? loaded->name : std::nullopt;
    }
    std::optional<std::string> getCurrentTemplateGameName() override
    {
        return loaded ? loaded->gameName : std::nullopt;
    }
    // Returns false and changes nothing when no project is loaded. Neither outcome is written to
    // `calls`.
    bool updateCurrentTemplateName(const std::string& name) override
    {
        if (!loaded)
            return false;
        loaded->name = name;
        return true;
    }
    bool updateCurrentTemplateGameName(const std::string& gameName) override
    {
        if (!loaded)
            return false;
        loaded->gameName = gameName;
        return true;
    }
    // Leaves the loaded project untouched.
    void StopAppendResources() override { calls.push_back("StopAppendResources"); }
};

// Installs both doubles for a test's length.
struct InstalledShellSeams {
    std::shared_ptr<RecordingServerCommands> server = std::make_shared<RecordingServerCommands>();
    std::shared_ptr<RecordingProjectManager> project = std::make_shared<RecordingProjectManager>();
    // Both doubles are already built by their initialisers above when they are installed.
    InstalledShellSeams()
    {
        shell::IServerCommands::instance.install(server);
        shell::IProjectManager::instance.install(project);
    }
    // Clears the seams for the next test. The doubles themselves live on for as long as someone
    // still holds a pointer to them.
    ~InstalledShellSeams()
    {
        shell::IServerCommands::instance.install(nullptr);
        shell::IProjectManager::instance.install(nullptr);
    }
};

} // namespace uitest
