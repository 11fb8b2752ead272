// The connection component on "netWorkLayerGO": input commands, the builders of every server command, and the dispatcher's thread.
#pragma once

#include "connection/commandType.h"
#include "connection/sendCommands.h"
#include "engine/Component.h"
#include "link/TCPLayer.h"
#include "link/publishedInstance.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace networkLayer {

class actionBlock;
class template_;
class templateCtrl;

namespace commands {
class commandDecoder;
}

// The scene-wide connection component. It batches input commands (sendCommands and the
// sender the command queue keeps), builds every other command the app sends to the server,
// and owns the decode thread of incoming commands: started when the component is made,
// stopped and joined at quit or destruction. Start-up and settings join it later.
//
// The send... builders may run on any thread at once; each builds its own document, writes
// names exactly as passed (an absent one as the empty text) through the documents' text
// forms, and queues the bytes on the link. Those that send on the caller's thread return
// whether a live connection took the bytes: with no server a save or a delete is lost, and
// its caller tells the user.
class Component : public engine::Component {
public:
    using Text = std::optional<std::string>;
    using deviceType = TCPLayer::deviceType;
    using deviceTypeList = TCPLayer::deviceTypeList;
    using devicePtr = TCPLayer::devicePtr;

    Component();
    ~Component() override;

    // Groups a batch into one block per sending control and offers the blocks to every
    // server connection (networkLayer::sendCommands). Safe from any thread.
    void sendCommands(const std::vector<commandData>& batch);

    // What the command queue keeps to reach this component from its own thread: it stays
    // usable after the component is gone and only forwards to the link.
    std::shared_ptr<ICommandSender> commandSender() const { return sender; }

    // ---- games (to every SERVER connection) ----
    bool sendGetGames();
    bool sendNewGame(const Text& gameName);
    // Writes `gameName` before `newGameName`.
    bool sendCopyGame(const Text& newGameName, const Text& gameName);
    bool sendRenameGame(const Text& newGameName, const Text& gameName);
    bool sendDeleteGame(const Text& gameName);
    bool sendChangeDescriptionGame(const Text& gameName, const Text& description);
    bool sendSetGameWindowToForeground(const Text& gameName);

    // ---- projects ----
    bool sendGetProjects(const Text& gameName);
    bool sendGetProject(const Text& name, const Text& gameName);
    // The project travels as the command's `template` child, written straight to text.
    bool sendSaveProject(const template_& temp);
    bool sendDeleteProject(const Text& name, const Text& gameName);
    bool sendCopyProject(const Text& newName, const Text& name, const Text& gameName);
    bool sendRenameProject(const Text& newName, const Text& name, const Text& gameName);
    bool sendChangeDescriptionProject(const Text& name, const Text& gameName, const Text& description);
    bool sendRealJoyRemapApplyRules(const Text& projectName, const Text& gameName);
    // SET_CONNECTED_CLIENT_LOADED_PROJECT with this device's name and identifier.
    bool sendProjectLoaded(const Text& projectName, const Text& gameName);

    // ---- control templates ----
    bool sendGetCtrlTemplate(const Text& name, const Text& gameName);
    // Queues the emptying of the palette on the main thread first (at once when called
    // there), so it runs before any template of the answer is added.
    bool sendGetCtrlTemplates(const Text& gameName);
    // One `templateCtrl` child holding the action block after its texture slots (none: the
    // control alone).
    bool sendSaveCtrlTemplate(const templateCtrl& temp, const actionBlock* AB);
    // One `templateCtrl` child holding `children` and then `actionBlocks`; an empty list
    // writes no wrapper.
    bool sendSaveCtrlTemplate(const templateCtrl& temp, const std::vector<std::shared_ptr<templateCtrl>>& children,
        const std::vector<std::shared_ptr<actionBlock>>& ABList);
    bool sendDeleteCtrlTemplate(const Text& templateName, const Text& gameName);
    bool sendCopyCtrlTemplate(const Text& newName, const Text& name, const Text& gameName);
    bool sendRenameCtrlTemplate(const Text& newName, const Text& name, const Text& gameName);
    bool sendChangeDescriptionCtrlTemplate(const Text& templateName, const Text& gameName, const Text& description);

    // ---- resources ----
    bool sendGetResourceNames(const Text& gameName);
    bool sendGetResource(const Text& name, const Text& gameName);
    // Built and sent on the main thread, where the graphics memory size is read (at once
    // when called there, else at the next main-thread pass). The desktop reports 0.
    void sendGetResources(const Text& gameName);
    // A copy of the document's `resource` root element as the only child; nothing is sent
    // (false) when the document has none.
    bool sendSaveResource(const pugi::xml_document& temp);
    bool sendDeleteResource(const Text& resourceName, const Text& gameName);
    bool sendCopyResource(const Text& newName, const Text& name, const Text& gameName);
    bool sendRenameResource(const Text& newName, const Text& name, const Text& gameName);
    bool sendChangeDescriptionResource(const Text& resourceName, const Text& gameName, const Text& description);

    // ---- modes and notices ----
    bool sendEnterEditMode();
    bool sendExitEditMode();
    bool sendVJoyResynch();
    bool sendEMResynch();
    // To every connection, whatever its type.
    bool sendGetVersionForChecking();
    // To `from` only.
    bool sendGetVersionForChecking(const devicePtr& from);
    bool sendClientConnected();
    // List form: to every connection whose type is in the list; an empty list reaches none
    // and sends nothing.
    bool sendWarning(const Text& message, const deviceTypeList& destination, commands::warningType type);
    bool sendError(const Text& message, const deviceTypeList& destination, commands::errorType type);
    // One-device form: to that connection only.
    bool sendWarning(const Text& message, const devicePtr& destination, commands::warningType type);
    bool sendError(const Text& message, const devicePtr& destination, commands::errorType type);

    // ---- the dispatcher's answers ----
    // SET_VERSION_INFOS to every SERVER connection.
    bool answerVersionInfos();
    // SET_VERSION_FOR_CHECKING to the asking connection.
    bool answerVersionForChecking(const devicePtr& to);
    // SET_CONNECTED_CLIENT to the asking connection.
    bool answerConnectedClient(const devicePtr& to);
    // SET_CONNECTED_CLIENT_LOADED_PROJECT to the asking connection: `gameName` before
    // `projectName`, the reverse of sendProjectLoaded.
    bool answerLoadedProject(const Text& gameName, const Text& projectName, const devicePtr& to);

    // ---- this device, as announced to the server ----
    // The machine name ("ERROR" when the platform gives none) and the unique identifier. The
    // platform's calls are main-thread ones: they are read once when the component wakes in
    // a scene and kept; without a scene they are whatever setDeviceIdentity stored.
    std::string deviceName() const;
    std::string deviceUniqueId() const;
    void setDeviceIdentity(std::string name, std::string uniqueId);
    // The `OS` number of SET_VERSION_INFOS: 11 on Android, 8 on iOS, 13 on the desktop.
    std::int32_t osNumber() const;

    // A server below the lowest version accepted: on the main thread an OK box says so, and
    // its connection is closed when the box is dismissed. Any thread.
    static void incorrectRemoteVersion(const devicePtr& dev);

    // The decoder whose thread this component runs.
    commands::commandDecoder& decoder() { return *decoder_; }

    void awake() override;
    void onApplicationQuit() override;
    void onDestroy() override;

private:
    bool deliver(std::vector<std::uint8_t> bytes, const commandDestination& destination);

    std::shared_ptr<ICommandSender> sender;
    mutable std::mutex identityLock;
    std::string deviceName_ { "ERROR" };
    std::string deviceUniqueId_;
    std::atomic<std::int32_t> osNumber_ { 13 };
    std::unique_ptr<commands::commandDecoder> decoder_;
};

// The scene's connection component; empty before creation and after destruction.
inline publishedInstance<Component> NLStatic;

// The chosen game: none until one is chosen, the empty text after the game window was left
// without a choice. Any thread; readers get a copy.
std::optional<std::string> selectedGameName();
void setSelectedGameName(std::optional<std::string> gameName);

// Set when a game's resources are requested, cleared when the server's resources arrive.
inline std::atomic<bool> downloadingResources { false };

} // namespace networkLayer
