// The connection component: input-command hand-over, the server-command builders and the decode thread's
// life.
#include "connection/networkLayer.h"

#include "actions/model/actionBlock.h"
#include "connection/CommandEnvelope.h"
#include "connection/IControlPalette.h"
#include "connection/commandDecoder.h"
#include "documents/base/XmlHelpers.h"
#include "documents/templateCtrl.h"
#include "documents/template_.h"
#include "engine/Engine.h"
#include "engine/Handle.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "link/device.h"
#include "link/discovery.h"
#include "link/multiThreadManager.h"
#include "shell/LayoutComponents.h"

#include <cstring>

namespace networkLayer {

using commands::commandType;

namespace {

class linkSender : public ICommandSender {
public:
    void sendCommands(const std::vector<commandData>& batch) override { networkLayer::sendCommands(batch); }
};

// One command written straight to text: the envelope, then the attributes in call order,
// each through the documents' value forms so that no text can make the command ill-formed.
class commandText {
public:
    explicit commandText(commandType type, std::size_t expectedSize = 0)
        : out(expectedSize)
    {
        out.declaration();
        out.openElement("command");
        documents::addValue(out, "commandType", static_cast<std::int32_t>(type));
    }

    commandText& add(const char* name, const Component::Text& value)
    {
        documents::addValue(out, name, value);
        return *this;
    }
    commandText& add(const char* name, std::int32_t value)
    {
        documents::addValue(out, name, value);
        return *this;
    }

    documents::XmlTextWriter& writer() { return out; }

    // The bytes as the link sends them: the byte-order mark, then the text.
    std::vector<std::uint8_t> bytes()
    {
        out.closeElement();
        const std::string text = out.take();
        std::vector<std::uint8_t> result(3 + text.size());
        result[0] = 0xEF;
        result[1] = 0xBB;
        result[2] = 0xBF;
        std::memcpy(result.data() + 3, text.data(), text.size());
        return result;
    }

private:
    documents::XmlTextWriter out;
};

std::string destinationList(const TCPLayer::deviceTypeList& destination)
{
    std::string text;
    for (TCPLayer::deviceType type : destination)
        text += documents::formatInt(static_cast<std::int32_t>(type)) + ";";
    return text;
}

std::string typeNumber(const TCPLayer::devicePtr& device)
{
    return documents::formatInt(static_cast<std::int32_t>(device->type.load()));
}

std::mutex& selectedGameLock()
{
    static std::mutex lock;
    return lock;
}

std::optional<std::string>& selectedGame()
{
    static std::optional<std::string> name;
    return name;
}

// The size of the last project sent, to reserve the next one's text at once.
std::atomic<std::size_t> lastProjectSize { 0 };

} // namespace

std::optional<std::string> selectedGameName()
{
    std::lock_guard lock(selectedGameLock());
    return selectedGame();
}

void setSelectedGameName(std::optional<std::string> gameName)
{
    std::lock_guard lock(selectedGameLock());
    selectedGame() = std::move(gameName);
}

Component::Component()
    : sender(std::make_shared<linkSender>())
{
    flags = std::make_shared<lifeFlags>();
    decoder_ = std::make_unique<commands::commandDecoder>(*this);
    NLStatic.publish(this);
}

Component::~Component()
{
    NLStatic.withdraw(this);
    // The decode thread calls into this component: it ends before anything here goes.
    decoder_->stop();
}

void Component::awake()
{
    engine::Engine* owner = engine();
    if (!owner)
        return;
    engine::Platform& platform = owner->platform();
    std::string name = platform.deviceName();
    setDeviceIdentity(name.empty() ? "ERROR" : std::move(name), platform.deviceUniqueId());
    switch (platform.kind()) {
    case engine::PlatformKind::Android:
        osNumber_ = 11;
        break;
    case engine::PlatformKind::IOS:
        osNumber_ = 8;
        break;
    case engine::PlatformKind::Desktop:
        osNumber_ = 13;
        break;
    }
    if (startsConnection)
        startUp();
}

void Component::onApplicationQuit()
{
    if (startsConnection) {
        // A loss raised while the link stops must open nothing.
        flags->applicationExiting = true;
        TCPLayer::autoReconnect = false;
        unsubscribeLinkEvents();
        TCPLayer::shutdownAll();
    }
    decoder_->stop();
}

void Component::onDestroy()
{
    if (startsConnection) {
        unsubscribeLinkEvents();
        if (progressBar && IResourceProgressBar::instance.load() == progressBar)
            IResourceProgressBar::instance.install(nullptr);
    }
    decoder_->stop();
}

std::string Component::deviceName() const
{
    std::lock_guard lock(identityLock);
    return deviceName_;
}

std::string Component::deviceUniqueId() const
{
    std::lock_guard lock(identityLock);
    return deviceUniqueId_;
}

void Component::setDeviceIdentity(std::string name, std::string uniqueId)
{
    std::lock_guard lock(identityLock);
    deviceName_ = std::move(name);
    deviceUniqueId_ = std::move(uniqueId);
}

std::int32_t Component::osNumber() const
{
    return osNumber_.load();
}

void Component::sendCommands(const std::vector<commandData>& batch)
{
    sender->sendCommands(batch);
}

bool Component::deliver(std::vector<std::uint8_t> bytes, const commandDestination& destination)
{
    std::shared_ptr<ICommandLink> link = commandLink();
    return link && link->sendBytesTo(std::make_shared<const TCPLayer::bytes>(std::move(bytes)), destination);
}

// ---- games ----

bool Component::sendGetGames()
{
    return deliver(commandText(commandType::GAME_LIST).bytes(), deviceType::SERVER);
}

bool Component::sendNewGame(const Text& gameName)
{
    return deliver(commandText(commandType::GAME_NEW).add("gameName", gameName).bytes(), deviceType::SERVER);
}

bool Component::sendCopyGame(const Text& newGameName, const Text& gameName)
{
    return deliver(
        commandText(commandType::GAME_COPY).add("gameName", gameName).add("newGameName", newGameName).bytes(),
        deviceType::SERVER);
}

bool Component::sendRenameGame(const Text& newGameName, const Text& gameName)
{
    return deliver(commandText(commandType::GAME_RENAME)
                       .add("gameName", gameName)
                       .add("newGameName", newGameName)
                       .bytes(),
        deviceType::SERVER);
}

bool Component::sendDeleteGame(const Text& gameName)
{
    return deliver(
        commandText(commandType::GAME_DELETE).add("gameName", gameName).bytes(), deviceType::SERVER);
}

bool Component::sendChangeDescriptionGame(const Text& gameName, const Text& description)
{
    return deliver(commandText(commandType::GAME_SET_DESCRIPTION)
                       .add("gameName", gameName)
                       .add("description", description)
                       .bytes(),
        deviceType::SERVER);
}

bool Component::sendSetGameWindowToForeground(const Text& gameName)
{
    return deliver(commandText(commandType::SET_SPECIFIED_PROGRAM_MAINWIN_TO_FOREGROUND)
                       .add("gameName", gameName)
                       .bytes(),
        deviceType::SERVER);
}

// ---- projects ----

bool Component::sendGetProjects(const Text& gameName)
{
    return deliver(
        commandText(commandType::PROJECT_LIST).add("gameName", gameName).bytes(), deviceType::SERVER);
}

bool Component::sendGetProject(const Text& name, const Text& gameName)
{
    return deliver(
        commandText(commandType::PROJECT_DOWNLOAD).add("name", name).add("gameName", gameName).bytes(),
        deviceType::SERVER);
}

bool Component::sendSaveProject(const template_& temp)
{
    commandText command(commandType::PROJECT_UPLOAD, lastProjectSize.load() + 256);
    temp.AppendToXmlText(command.writer());
    std::vector<std::uint8_t> bytes = command.bytes();
    lastProjectSize = bytes.size();
    return deliver(std::move(bytes), deviceType::SERVER);
}

bool Component::sendDeleteProject(const Text& name, const Text& gameName)
{
    return deliver(
        commandText(commandType::PROJECT_DELETE).add("name", name).add("gameName", gameName).bytes(),
        deviceType::SERVER);
}

bool Component::sendCopyProject(const Text& newName, const Text& name, const Text& gameName)
{
    return deliver(commandText(commandType::PROJECT_COPY)
                       .add("newName", newName)
                       .add("name", name)
                       .add("gameName", gameName)
                       .bytes(),
        deviceType::SERVER);
}

bool Component::sendRenameProject(const Text& newName, const Text& name, const Text& gameName)
{
    return deliver(commandText(commandType::PROJECT_RENAME)
                       .add("newName", newName)
                       .add("name", name)
                       .add("gameName", gameName)
                       .bytes(),
        deviceType::SERVER);
}

bool Component::sendChangeDescriptionProject(const Text& name, const Text& gameName, const Text& description)
{
    return deliver(commandText(commandType::PROJECT_SET_DESCRIPTION)
                       .add("name", name)
                       .add("gameName", gameName)
                       .add("description", description)
                       .bytes(),
        deviceType::SERVER);
}

bool Component::sendRealJoyRemapApplyRules(const Text& projectName, const Text& gameName)
{
    return deliver(commandText(commandType::REAL_JOY_REMAP_APPLY_RULES)
                       .add("projectName", projectName)
                       .add("gameName", gameName)
                       .bytes(),
        deviceType::SERVER);
}

bool Component::sendProjectLoaded(const Text& projectName, const Text& gameName)
{
    return deliver(commandText(commandType::SET_CONNECTED_CLIENT_LOADED_PROJECT)
                       .add("deviceName", deviceName())
                       .add("IDHash", deviceUniqueId())
                       .add("projectName", projectName)
                       .add("gameName", gameName)
                       .bytes(),
        deviceType::SERVER);
}

// ---- control templates ----

bool Component::sendGetCtrlTemplate(const Text& name, const Text& gameName)
{
    return deliver(
        commandText(commandType::CTRL_TEMPLATE_DOWNLOAD).add("name", name).add("gameName", gameName).bytes(),
        deviceType::SERVER);
}

bool Component::sendGetCtrlTemplates(const Text& gameName)
{
    // Queued before the request goes out, so the clearing runs before the templates of the
    // answer, which reach the palette through the same main-thread queue.
    if (multiThreadManager* mtm = multiThreadManager::MTMStatic.load()) {
        mtm->enqueueActionOnMainThread([] {
            if (auto palette = IControlPalette::instance.load())
                palette->clearControlTemplates();
        });
    } else {
        engine::logWarning("No work queues: the palette is not emptied before the control templates arrive.");
    }
    return deliver(commandText(commandType::CTRL_TEMPLATE_DOWNLOAD_ALL).add("gameName", gameName).bytes(),
        deviceType::SERVER);
}

bool Component::sendSaveCtrlTemplate(const templateCtrl& temp, const actionBlock* AB)
{
    pugi::xml_document document;
    pugi::xml_node root = commands::startCommandDocument(document, commandType::CTRL_TEMPLATE_UPLOAD);
    temp.AppendToXmlNode(root);
    if (AB)
        AB->AppendToXmlNode(root.child("templateCtrl"));
    return deliver(commands::documentBytes(document), deviceType::SERVER);
}

bool Component::sendSaveCtrlTemplate(const templateCtrl& temp,
    const std::vector<std::shared_ptr<templateCtrl>>& children,
    const std::vector<std::shared_ptr<actionBlock>>& ABList)
{
    pugi::xml_document document;
    pugi::xml_node root = commands::startCommandDocument(document, commandType::CTRL_TEMPLATE_UPLOAD);
    temp.AppendToXmlNode(root);
    pugi::xml_node control = root.child("templateCtrl");
    if (!children.empty()) {
        pugi::xml_node list = control.append_child("children");
        for (const auto& child : children)
            if (child)
                child->AppendToXmlNode(list);
    }
    if (!ABList.empty()) {
        pugi::xml_node list = control.append_child("actionBlocks");
        for (const auto& block : ABList)
            if (block)
                block->AppendToXmlNode(list);
    }
    return deliver(commands::documentBytes(document), deviceType::SERVER);
}

bool Component::sendDeleteCtrlTemplate(const Text& templateName, const Text& gameName)
{
    return deliver(commandText(commandType::CTRL_TEMPLATE_DELETE)
                       .add("name", templateName)
                       .add("gameName", gameName)
                       .bytes(),
        deviceType::SERVER);
}

bool Component::sendCopyCtrlTemplate(const Text& newName, const Text& name, const Text& gameName)
{
    return deliver(commandText(commandType::CTRL_TEMPLATE_COPY)
                       .add("newName", newName)
                       .add("name", name)
                       .add("gameName", gameName)
                       .bytes(),
        deviceType::SERVER);
}

bool Component::sendRenameCtrlTemplate(const Text& newName, const Text& name, const Text& gameName)
{
    return deliver(commandText(commandType::CTRL_TEMPLATE_RENAME)
                       .add("newName", newName)
                       .add("name", name)
                       .add("gameName", gameName)
                       .bytes(),
        deviceType::SERVER);
}

bool Component::sendChangeDescriptionCtrlTemplate(
    const Text& templateName, const Text& gameName, const Text& description)
{
    return deliver(commandText(commandType::CTRL_TEMPLATE_SET_DESCRIPTION)
                       .add("name", templateName)
                       .add("gameName", gameName)
                       .add("description", description)
                       .bytes(),
        deviceType::SERVER);
}

// ---- resources ----

bool Component::sendGetResourceNames(const Text& gameName)
{
    return deliver(
        commandText(commandType::RESOURCE_LIST).add("gameName", gameName).bytes(), deviceType::SERVER);
}

bool Component::sendGetResource(const Text& name, const Text& gameName)
{
    return deliver(
        commandText(commandType::RESOURCE_DOWNLOAD).add("name", name).add("gameName", gameName).bytes(),
        deviceType::SERVER);
}

void Component::sendGetResources(const Text& gameName)
{
    multiThreadManager* mtm = multiThreadManager::MTMStatic.load();
    if (!mtm) {
        engine::logWarning("No work queues: the resources of a game cannot be requested.");
        return;
    }
    // The step finds this component again when it runs: it may be gone by the next pass.
    engine::Handle<Component> self(this);
    mtm->enqueueActionOnMainThread([self, gameName] {
        Component* component = self.get();
        if (!component)
            return;
        engine::Engine* owner = component->object() ? component->engine() : nullptr;
        const std::int32_t memory = owner ? owner->platform().graphicsMemorySize() : 0;
        component->deliver(commandText(commandType::RESOURCE_DOWNLOAD_ALL)
                               .add("gameName", gameName)
                               .add("memory", memory)
                               .bytes(),
            deviceType::SERVER);
    });
}

bool Component::sendSaveResource(const pugi::xml_document& temp)
{
    pugi::xml_node resource = temp.child("resource");
    if (!resource)
        return false;
    pugi::xml_document document;
    pugi::xml_node root = commands::startCommandDocument(document, commandType::RESOURCE_UPLOAD);
    root.append_copy(resource);
    return deliver(commands::documentBytes(document), deviceType::SERVER);
}

bool Component::sendDeleteResource(const Text& resourceName, const Text& gameName)
{
    return deliver(
        commandText(commandType::RESOURCE_DELETE).add("name", resourceName).add("gameName", gameName).bytes(),
        deviceType::SERVER);
}

bool Component::sendCopyResource(const Text& newName, const Text& name, const Text& gameName)
{
    return deliver(commandText(commandType::RESOURCE_COPY)
                       .add("newName", newName)
                       .add("name", name)
                       .add("gameName", gameName)
                       .bytes(),
        deviceType::SERVER);
}

bool Component::sendRenameResource(const Text& newName, const Text& name, const Text& gameName)
{
    return deliver(commandText(commandType::RESOURCE_RENAME)
                       .add("newName", newName)
                       .add("name", name)
                       .add("gameName", gameName)
                       .bytes(),
        deviceType::SERVER);
}

bool Component::sendChangeDescriptionResource(
    const Text& resourceName, const Text& gameName, const Text& description)
{
    return deliver(commandText(commandType::RESOURCE_SET_DESCRIPTION)
                       .add("name", resourceName)
                       .add("gameName", gameName)
                       .add("description", description)
                       .bytes(),
        deviceType::SERVER);
}

// ---- modes and notices ----

bool Component::sendEnterEditMode()
{
    return deliver(commandText(commandType::ENTER_EDIT_MODE).bytes(), deviceType::SERVER);
}

bool Component::sendExitEditMode()
{
    return deliver(commandText(commandType::EXIT_EDIT_MODE).bytes(), deviceType::SERVER);
}

bool Component::sendVJoyResynch()
{
    return deliver(commandText(commandType::VJOY_RESYNCH).bytes(), deviceType::SERVER);
}

bool Component::sendEMResynch()
{
    return deliver(commandText(commandType::TARVIC_RESYNCH_DATA).bytes(), deviceType::SERVER);
}

bool Component::sendGetVersionForChecking()
{
    return deliver(commandText(commandType::GET_VERSION_FOR_CHECKING).bytes(), deviceType::NULL_);
}

bool Component::sendGetVersionForChecking(const devicePtr& from)
{
    if (!from)
        return false;
    return deliver(commandText(commandType::GET_VERSION_FOR_CHECKING).bytes(), from);
}

bool Component::sendClientConnected()
{
    return deliver(commandText(commandType::SET_CONNECTED_CLIENT)
                       .add("deviceName", deviceName())
                       .add("IDHash", deviceUniqueId())
                       .bytes(),
        deviceType::SERVER);
}

bool Component::sendWarning(
    const Text& message, const deviceTypeList& destination, commands::warningType type)
{
    if (destination.empty())
        return false;
    return deliver(commandText(commandType::SEND_WARNING)
                       .add("type", static_cast<std::int32_t>(type))
                       .add("message", message)
                       .add("destination", destinationList(destination))
                       .bytes(),
        destination);
}

bool Component::sendError(const Text& message, const deviceTypeList& destination, commands::errorType type)
{
    if (destination.empty())
        return false;
    return deliver(commandText(commandType::SEND_ERROR)
                       .add("type", static_cast<std::int32_t>(type))
                       .add("message", message)
                       .add("destination", destinationList(destination))
                       .bytes(),
        destination);
}

bool Component::sendWarning(const Text& message, const devicePtr& destination, commands::warningType type)
{
    if (!destination)
        return false;
    return deliver(commandText(commandType::SEND_WARNING)
                       .add("message", message)
                       .add("type", static_cast<std::int32_t>(type))
                       .add("destination", typeNumber(destination))
                       .bytes(),
        destination);
}

bool Component::sendError(const Text& message, const devicePtr& destination, commands::errorType type)
{
    if (!destination)
        return false;
    return deliver(commandText(commandType::SEND_ERROR)
                       .add("type", static_cast<std::int32_t>(type))
                       .add("message", message)
                       .add("destination", typeNumber(destination))
                       .bytes(),
        destination);
}

// ---- the dispatcher's answers ----

bool Component::answerVersionInfos()
{
    return deliver(commandText(commandType::SET_VERSION_INFOS)
                       .add("version", commands::appVersion().toString())
                       .add("OS", osNumber())
                       .add("deviceName", deviceName())
                       .add("type", static_cast<std::int32_t>(deviceType::CLIENT))
                       .bytes(),
        deviceType::SERVER);
}

bool Component::answerVersionForChecking(const devicePtr& to)
{
    if (!to)
        return false;
    return deliver(commandText(commandType::SET_VERSION_FOR_CHECKING)
                       .add("version", commands::appVersion().toString())
                       .bytes(),
        to);
}

bool Component::answerConnectedClient(const devicePtr& to)
{
    if (!to)
        return false;
    return deliver(commandText(commandType::SET_CONNECTED_CLIENT)
                       .add("deviceName", deviceName())
                       .add("IDHash", deviceUniqueId())
                       .bytes(),
        to);
}

bool Component::answerLoadedProject(const Text& gameName, const Text& projectName, const devicePtr& to)
{
    if (!to)
        return false;
    return deliver(commandText(commandType::SET_CONNECTED_CLIENT_LOADED_PROJECT)
                       .add("deviceName", deviceName())
                       .add("IDHash", deviceUniqueId())
                       .add("gameName", gameName)
                       .add("projectName", projectName)
                       .bytes(),
        to);
}

} // namespace networkLayer
