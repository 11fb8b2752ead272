// The connection component's services as the shell's windows reach them.
#pragma once

#include "connection/networkLayerStatics.h"
#include "shell/IServerCommands.h"

namespace networkLayer {

// Forwards the builders, the game choice, the ports, the settings file and the quit flag to
// the scene's connection component (NLStatic). With none a send reports that no connection
// took it, the game choice is made with the project, palette and window seams alone, the
// ports read as the link's current ones, and a port change or save is logged and goes
// nowhere. app/ installs it in shell::IServerCommands.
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

    std::int32_t currentClientPort() override { return networkLayer::currentClientPort.load(); }
    std::int32_t currentServerPort() override { return networkLayer::currentServerPort.load(); }
    void setClientPort(std::int32_t port) override;
    void setServerPort(std::int32_t port) override;
    void setDefaultClientPort() override;
    void setDefaultServerPort() override;
    void saveConfig(bool savePassword) override;
    void setApplicationExiting() override;
};

} // namespace networkLayer
