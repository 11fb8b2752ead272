// What the shell's windows need of the connection component; the server-commands subsystem implements it.
#pragma once

#include "link/installedInstance.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace networkLayer {
class template_;
}

namespace shell {

// Installed by the connection subsystem (app/ wires it); tests install a double. With none
// installed the windows log what they would have sent. The send... calls may run on any
// thread; each returns whether a live server connection took the command. The game
// choice calls run on the main thread.
class IServerCommands {
public:
    using Text = std::optional<std::string>;
    virtual ~IServerCommands() = default;

    virtual bool sendGetGames() = 0;
    virtual bool sendNewGame(const Text& gameName) = 0;
    virtual bool sendCopyGame(const Text& newGameName, const Text& gameName) = 0;
    virtual bool sendRenameGame(const Text& newGameName, const Text& gameName) = 0;
    virtual bool sendDeleteGame(const Text& gameName) = 0;

    virtual bool sendGetProjects(const Text& gameName) = 0;
    virtual bool sendGetProject(const Text& name, const Text& gameName) = 0;
    virtual bool sendSaveProject(const networkLayer::template_& temp) = 0;
    virtual bool sendDeleteProject(const Text& name, const Text& gameName) = 0;
    virtual bool sendCopyProject(const Text& newName, const Text& name, const Text& gameName) = 0;
    virtual bool sendRenameProject(const Text& newName, const Text& name, const Text& gameName) = 0;
    virtual bool sendGetCtrlTemplates(const Text& gameName) = 0;

    virtual bool sendEnterEditMode() = 0;
    virtual bool sendExitEditMode() = 0;

    // The chosen game; none before the first choice. Any thread.
    virtual Text selectedGameName() = 0;
    // Main thread: chooses the game (downloads its resources when it changed), closes the
    // game window and opens the project window.
    virtual void setGame(const std::string& gameName) = 0;
    // Main thread: leaves the game choice; closes the game window.
    virtual void cancelSetGame() = 0;

    // Ports and settings, main thread. Setting the client port reopens the listeners on it,
    // setting the server port re-arms the discovery probe; both close every connection.
    // The values are taken as given (the caller bounds them).
    virtual std::int32_t currentClientPort() = 0;
    virtual std::int32_t currentServerPort() = 0;
    virtual void setClientPort(std::int32_t port) = 0;
    virtual void setServerPort(std::int32_t port) = 0;
    // The defaults (client 45613, server 45612), then the settings file is saved.
    virtual void setDefaultClientPort() = 0;
    virtual void setDefaultServerPort() = 0;
    // Writes the settings file; the stored password stays unless savePassword is set.
    virtual void saveConfig(bool savePassword) = 0;
    // The user is quitting: a lost connection no longer asks for the password.
    virtual void setApplicationExiting() = 0;

    static inline installedInstance<IServerCommands> instance;
};

} // namespace shell
