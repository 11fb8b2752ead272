// The connection component on "netWorkLayerGO": input commands, the builders of every server command, and the
// dispatcher's thread.
#pragma once

#include "connection/IConnectionStarter.h"
#include "connection/IResourceProgressBar.h"
#include "connection/clientConfig.h"
#include "connection/commandType.h"
#include "connection/networkLayerStatics.h"
#include "connection/sendCommands.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "link/TCPLayer.h"
#include "link/publishedInstance.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace engine::ui {
class Button;
class Slider;
class Text;
} // namespace engine::ui

namespace networkLayer {

class IPasswordWindow;
class IServerChoiceWindow;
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
//
// With startsConnection set before it wakes (the app sets it), waking also starts the app's
// connection life: settings read and rewritten, skin applied, link events subscribed,
// listeners kept open on the client port and the probe armed; one frame later it connects
// with the stored password or opens the password window. The link's events reach it only
// through NLStatic on the main thread, and it unsubscribes them at quit and destruction.
// Everything of the connection life runs on the main thread unless it says otherwise.
class Component : public engine::Component, public IConnectionStarter {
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
    bool sendSaveCtrlTemplate(const templateCtrl& temp,
        const std::vector<std::shared_ptr<templateCtrl>>& children,
        const std::vector<std::shared_ptr<actionBlock>>& ABList);
    bool sendDeleteCtrlTemplate(const Text& templateName, const Text& gameName);
    bool sendCopyCtrlTemplate(const Text& newName, const Text& name, const Text& gameName);
    bool sendRenameCtrlTemplate(const Text& newName, const Text& name, const Text& gameName);
    bool sendChangeDescriptionCtrlTemplate(
        const Text& templateName, const Text& gameName, const Text& description);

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
    bool sendChangeDescriptionResource(
        const Text& resourceName, const Text& gameName, const Text& description);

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

    // ---- connection life ----
    // Scene references; null ones are found by name ("PcSelectManagerGO",
    // "passwordManagerGO"). The work queues are the published multiThreadManager.
    engine::Handle<engine::SceneObject> pcSelector;
    engine::Handle<engine::SceneObject> passwordManager;
    // The top-bar buttons whose pressable state follows the connection, and the download
    // progress bar with its title; steps skip those that are not set.
    engine::Handle<engine::ui::Button> GameSelectionButton;
    engine::Handle<engine::ui::Button> ProjectsButton;
    engine::Handle<engine::ui::Button> saveProjectButton;
    engine::Handle<engine::ui::Slider> sliderResourceBare;
    engine::Handle<engine::ui::Text> ressourcebareTitle;

    // Set before the component wakes to run the start-up.
    bool startsConnection { false };

    // The product website named on the last line of the no-server message; empty (the
    // default) leaves that pointer out. Main thread.
    static inline std::string productWebsite;
    // The server chosen last among several connections; kept for the app's life.
    static std::optional<TCPLayer::endpoint> lastConnectedServerIPEP();
    static void setLastConnectedServerIPEP(std::optional<TCPLayer::endpoint> server);

    // IConnectionStarter.
    std::optional<std::string> currentPassword() const override { return currentPassword_; }
    void passwordSet(const std::string& pass, bool remember) override;
    void passwordCancel() override;
    void CloseConnectionToServer() override;
    void setServerPort(std::int32_t port) override;
    void selectComputer(const std::string& computerName) override;

    // The link events' handlers: any thread; they set flags and queue the rest.
    void connected(std::shared_ptr<TCPLayer::deviceList> list);
    void disconnected(std::shared_ptr<TCPLayer::deviceList> list);
    void noServer(std::shared_ptr<TCPLayer::deviceList> list);

    std::vector<std::string> getAllConnectedDevicesNames() const;
    void setGame(const std::string& gameName);
    void cancelSetGame();
    // Any thread: stores the follow flag and binds the first connection, then sets the title
    // and shows or hides the bar on the main thread.
    void SetActiveResourcesBare(bool showBare, bool bareValueRecivedBytes, const std::string& title);

    std::int32_t serverPort() const { return currentServerPort.load(); }
    std::int32_t clientPort() const { return currentClientPort.load(); }
    // Stores the port, closes the listeners, opens them on the new port kept alive and
    // closes every connection; the probe keeps its source port.
    void setClientPort(std::int32_t port);
    void setDefaultServerPort();
    void setDefaultClientPort();
    // Writes the settings in force; with savePassword also the password in use.
    void saveConfig(bool savePassword);

    // Set at quit: a lost connection then opens nothing. Any thread.
    bool applicationExiting() const;
    void setApplicationExiting();
    // Set while the no-server message is on screen. Any thread.
    bool displayingNoServer() const;

    void awake() override;
    void update() override;
    void onApplicationQuit() override;
    void onDestroy() override;

private:
    // What the link's threads may touch: the event handlers hold it, not the component, so
    // a late event after the component is gone finds these and nothing else.
    struct lifeFlags {
        std::atomic<bool> applicationExiting { false };
        std::atomic<bool> displayingNoServer { false };
        std::atomic<bool> ressourcebareValueRecivedBytes { false };
        // The connection whose received bytes the progress bar follows.
        std::mutex DVLock;
        devicePtr DV;
    };
    static void connectedEvent(std::shared_ptr<TCPLayer::deviceList> list);
    static void disconnectedEvent(lifeFlags& state);
    static void noServerEvent(lifeFlags& state);
    void startUp();
    void firstFrameStep();
    void connectStep();
    void orientationStep();
    void onConnected(const TCPLayer::deviceList& list);
    void onDisconnected();
    void showNoServer();
    void buildDemo();
    // Asks `server` for its version and, when it is not the server chosen last, drops the
    // project, the palette and the resources; then it becomes the one chosen last.
    void adoptServer(const devicePtr& server);
    void dropGameContent(bool resources);
    void setTopBar(bool game, bool projects, bool save);
    void unsubscribeLinkEvents();
    configPlace place() const;
    IPasswordWindow* passwordWindow();
    IServerChoiceWindow* serverChoiceWindow();

    std::optional<std::string> currentPassword_;
    // The settings read at start-up, kept until the orientation step.
    std::optional<clientConfig> startConfig;
    bool benchmarkPending { false };
    bool orientationDone { false };
    std::shared_ptr<lifeFlags> flags;
    std::vector<std::uint64_t> linkSubscriptions;
    bool subscribed { false };
    // Installed for the resource registry while this component runs the connection life.
    std::shared_ptr<IResourceProgressBar> progressBar;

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
