// The connection component's services as the shell's windows reach them.
#pragma once

#include "shell/IServerCommands.h"

namespace networkLayer {

// Forwards the builders to the scene's connection component (NLStatic; with none a send
// reports that no connection took it) and makes the game choice with the project,
// palette and window seams. app/ installs it in shell::IServerCommands.
//
// Not yet here: the settings file and the port changes of the start-up work. Until they
// land, ports read as the defaults, and a port change or a settings save is logged and
// goes nowhere; there is no "application exiting" state to set yet.
class shellServerCommands : public shell::IServerCommands {
public:
    bool sendGetGames() override;
    bool sendNewGame(const Text& gameName) override;
    bool sendCopyGame(const Text& newGameName, const Text& gameName) override;
    bool sendRenameGame(const Text& newGameName, const Text& gameName) override;
    bool sendDeleteGame(const Text& gameName) override;
    bool sendGetProjects(const Text& gameName) override;
    bool sendGetProject(const Text& name, const Text& gameName) override;
    bool sendSaveProject(const template_& temp) override;
    bool sendDeleteProject(const Text& name, const Text& gameName) override;
    bool sendCopyProject(const Text& newName, const Text& name, const Text& gameName) override;
    bool sendRenameProject(const Text& newName, const Text& name, const Text& gameName) override;
    bool sendGetCtrlTemplates(const Text& gameName) override;
    bool sendEnterEditMode() override;
    bool sendExitEditMode() override;

    Text selectedGameName() override;
    void setGame(const std::string& gameName) override;
    void cancelSetGame() override;

    std::int32_t currentClientPort() override { return 45613; }
    std::int32_t currentServerPort() override { return 45612; }
    void setClientPort(std::int32_t port) override;
    void setServerPort(std::int32_t port) override;
    void setDefaultClientPort() override;
    void setDefaultServerPort() override;
    void saveConfig(bool savePassword) override;
    void setApplicationExiting() override;
};

} // namespace networkLayer
