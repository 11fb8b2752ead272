// The decode thread and the handling of each incoming command number.
#include "connection/commandDecoder.h"

#include "actions/model/actionBlock.h"
#include "actions/model/setterCommand.h"
#include "connection/CommandEnvelope.h"
#include "connection/IControlPalette.h"
#include "connection/ILoadedProject.h"
#include "connection/IResourceRegistry.h"
#include "connection/IScreens.h"
#include "connection/ISetterQueue.h"
#include "connection/networkLayer.h"
#include "documents/base/ValueForms.h"
#include "documents/resources/resource.h"
#include "documents/templateCtrl.h"
#include "documents/template_.h"
#include "engine/Log.h"
#include "link/WorkerException.h"
#include "link/device.h"
#include "link/multiThreadManager.h"
#include "shell/IEditModeSwitch.h"
#include "shell/IGameWindow.h"
#include "shell/IProjectWindow.h"
#include "shell/LayoutComponents.h"
#include "shell/MessageBoxScript.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace networkLayer::commands {

namespace {

using Text = std::optional<std::string>;
using shell::MessageBoxScript;

// A local static is constructed on first use, and the language makes that construction
// thread-safe, so the lock exists however early a caller comes.
std::mutex& minVersionLock()
{
    static std::mutex lock;
    return lock;
}

// Hold minVersionLock for as long as the returned reference is used; the function does not take
// the lock itself.
minVersionMap& minVersions()
{
    static minVersionMap map;
    return map;
}

// The live decoders, each woken by newDataToDecode.
std::mutex& decodersLock()
{
    static std::mutex lock;
    return lock;
}

// The pointers are not owned. A decoder enters in its constructor and leaves in stop, and the list
// may be touched only under decodersLock.
std::vector<commandDecoder*>& decoders()
{
    static std::vector<commandDecoder*> list;
    return list;
}

// An attribute's text when the attribute is there, the empty text included.
Text attributeText(const pugi::xml_node& node, const char* name)
{
    // Absent and empty have to stay distinct: an absent `gameName` is compared as "no game", while
    // an empty one is a name like any other.
    pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute)
        return std::nullopt;
    return std::string(attribute.value());
}

// An enumeration attribute; `fallback` when it is absent or not an integer.
template <class Enum> Enum attributeEnum(const pugi::xml_node& node, const char* name, Enum fallback)
{
    // The number is not checked against the enumerators, so callers need a default branch.
    // warningOrError also uses this with a plain integer type.
    pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute)
        return fallback;
    std::optional<std::int32_t> number = documents::parseInt(attribute.value());
    return number ? static_cast<Enum>(*number) : fallback;
}

// The `name` of every `nameBlock` child, in order; blocks without one are skipped.
std::vector<std::string> nameBlocks(const pugi::xml_node& root)
{
    // The test is for the attribute's presence, so a block with an empty name still adds an entry.
    std::vector<std::string> names;
    for (pugi::xml_node block : root.children("nameBlock"))
        if (pugi::xml_attribute name = block.attribute("name"))
            names.emplace_back(name.value());
    return names;
}

// Queues a step on the main thread (at once when already there). Without work queues the
// step is lost, which is logged.
void onMainThread(std::function<void()> step)
{
    // A step may run after the received document is gone. Steps therefore capture copied texts and
    // parsed objects, never the XML node.
    if (multiThreadManager* mtm = multiThreadManager::MTMStatic.load())
        mtm->enqueueActionOnMainThread(std::move(step));
    else
        engine::logWarning("No work queues: a step of a server command is dropped.");
}

// Main thread: a box under the connection component's scene. When no box can be shown, an
// OK box counts as dismissed at once, so what follows its dismissal still happens.
void showMessage(
    std::string message, MessageBoxScript::MessageBoxButtons buttons, MessageBoxScript::Callback callback)
{
    // The object is tested before the scene is asked for, since a component may exist without one.
    Component* component = NLStatic.load();
    MessageBoxScript* box = nullptr;
    if (component && component->object())
        box = MessageBoxScript::open(component->scene(), callback, message, buttons);
    else
        engine::logWarning("No scene for a message box; the message was: " + message);
    // A YesNo question that cannot be shown gets no answer at all: its callback does not run, so
    // nothing that needs consent happens.
    if (!box && buttons == MessageBoxScript::MessageBoxButtons::OK && callback)
        callback(MessageBoxScript::MessageBoxResult::OK);
}

// The returned shared pointer keeps the project manager alive while the caller works with it, even
// if the global instance is replaced meanwhile. Callers have to test it for null.
std::shared_ptr<ILoadedProject> loadedProject()
{
    std::shared_ptr<ILoadedProject> project = ILoadedProject::instance.load();
    if (!project)
        engine::logWarning("No project manager: a server command about the loaded project is ignored.");
    return project;
}

void unloadProject()
{
    if (auto project = loadedProject())
        project->clearCurrentTemplate();
}

// A change notice names our game when its `gameName` is the selected game's; without one it
// matches only while no game is selected.
bool namesSelectedGame(const Text& gameName)
{
    // Two absent names are equal under std::optional, while a name and no name are not.
    return gameName == selectedGameName();
}

// The reload of a confirmed game update: the loaded project again, on the screen it showed.
void reloadAfterGameUpdate()
{
    std::shared_ptr<ILoadedProject> project = loadedProject();
    if (!project)
        return;
    // The name and the screen index are read first because clearCurrentTemplate below takes away
    // the project they describe.
    const Text name = project->getCurrentTemplateName();
    std::shared_ptr<IScreens> screens = IScreens::instance.load();
    const std::int32_t screen = screens ? screens->getActiveScreenIndex() : 0;
    project->clearCurrentTemplate();
    // With no project loaded there is nothing to ask the server for, so the reload ends after the
    // clearing.
    if (!name)
        return;
    // The screen is set before the request goes out, so it is in place by the time a project
    // arrives.
    if (screens)
        screens->loadOnScreenNextLoad(screen);
    if (Component* component = NLStatic.load())
        component->sendGetProject(name, selectedGameName());
}

void gameNewContent(const pugi::xml_node& root)
{
    const changeType type = attributeEnum(root, "type", changeType::NONE);
    const Text gameName = attributeText(root, "gameName");
    const Text newGameName = attributeText(root, "newGameName");
    // An open game list is refreshed for a change to any game, so this comes before the test for
    // the selected one. Whether the window is open is checked when the step runs, not when the
    // notice arrives.
    onMainThread([] {
        if (auto games = shell::IGameWindow::instance.load(); games && games->isOpen())
            if (Component* component = NLStatic.load())
                component->sendGetGames();
    });
    if (!namesSelectedGame(gameName))
        return;
    switch (type) {
    case changeType::RENAME:
        // The new name is set on the decode thread at once and not queued. With "A" selected and a
        // rename to "B", the next notice decoded already has to say "B" to match.
        setSelectedGameName(newGameName);
        if (auto project = loadedProject())
            project->updateCurrentTemplateGameName(newGameName);
        break;
    case changeType::UPDATE:
        // The reload waits for a YES from the user, since it discards unsaved work. Any other
        // result leaves the loaded project as it is.
        onMainThread([] {
            showMessage(
                "Game data has been updated. Reload current project? WARNING: if you reload you may lose any "
                "unsaved data.",
                MessageBoxScript::MessageBoxButtons::YesNo, [](MessageBoxScript::MessageBoxResult result) {
                    if (result == MessageBoxScript::MessageBoxResult::YES)
                        reloadAfterGameUpdate();
                });
        });
        break;
    case changeType::DELETE:
        // The user may have chosen another game before this runs.
        onMainThread([gameName] {
            // The name captured from the notice is compared again at this point, and the project
            // stays loaded if the selection has moved on.
            if (selectedGameName() == gameName)
                unloadProject();
        });
        break;
    default:
        break;
    }
}

void projectNewContent(const pugi::xml_node& root)
{
    const changeType type = attributeEnum(root, "type", changeType::NONE);
    const Text name = attributeText(root, "name");
    const Text gameName = attributeText(root, "gameName");
    const Text newName = attributeText(root, "newName");
    // As with games, an open project list is refreshed before it is known whether the notice
    // concerns the loaded project.
    onMainThread([] {
        if (auto projects = shell::IProjectWindow::instance.load(); projects && projects->isOpen())
            if (Component* component = NLStatic.load())
                component->sendGetProjects(selectedGameName());
    });
    // Leaving here for other types also avoids the log line that loadedProject writes when there
    // is no project manager.
    if (type != changeType::RENAME && type != changeType::UPDATE && type != changeType::DELETE)
        return;
    std::shared_ptr<ILoadedProject> project = loadedProject();
    if (!project)
        return;
    // This is empty when no project is loaded. A notice without a name would then compare equal to
    // it, which is why the condition below tests `name` by itself first.
    const Text loadedName = project->getCurrentTemplateName();
    // Another game's project of the same name is not ours; a notice without a game is
    // matched by the name alone.
    if (!name || name != loadedName || (gameName && gameName != selectedGameName()))
        return;
    switch (type) {
    case changeType::RENAME:
        // The record is renamed without a reload: only the name changed, so the controls on screen
        // can stay.
        project->updateCurrentTemplateName(newName);
        break;
    case changeType::UPDATE:
        // The project name is fixed when the notice is decoded, while the selected game is read
        // when the step runs. Unlike a game update, this reload asks the user nothing.
        onMainThread([loadedName] {
            std::shared_ptr<ILoadedProject> current = loadedProject();
            if (!current)
                return;
            if (auto screens = IScreens::instance.load())
                screens->loadOnScreenNextLoad(screens->getActiveScreenIndex());
            current->clearCurrentTemplate();
            if (Component* component = NLStatic.load())
                component->sendGetProject(loadedName, selectedGameName());
        });
        break;
    // The type test above lets only RENAME, UPDATE and DELETE through, so this branch stands for
    // DELETE.
    default:
        onMainThread([] { unloadProject(); });
        break;
    }
}

void projectUpload(const pugi::xml_node& root)
{
    // The parsing is done on the decode thread and the main thread receives only the finished
    // object. When several templates arrive, each is queued in document order and the last one
    // loaded is the one that remains current.
    for (pugi::xml_node element : root.children("template")) {
        std::shared_ptr<template_> project = template_::FromXml(element);
        if (!project)
            continue;
        // The project window is closed even when no project manager could take the template.
        onMainThread([project] {
            if (auto current = loadedProject())
                current->loadSpecifiedTemplate(project, false);
            if (auto projects = shell::IProjectWindow::instance.load())
                projects->deactiveWindow();
        });
    }
}

void ctrlTemplateUpload(const pugi::xml_node& root)
{
    std::vector<templateCtrlDataBlock> blocks;
    for (pugi::xml_node element : root.children("templateCtrl")) {
        templateCtrlDataBlock block;
        // A template whose own record cannot be read is skipped with everything inside it; the
        // others in the upload are still handled.
        block.temp = templateCtrl::FromXml(element);
        if (!block.temp)
            continue;
        // An action block refused for its size or depth refuses the whole template, which
        // would otherwise reach the palette, and a later save, without it.
        bool beyondBounds = false;
        // FromXml reports an exceeded bound through `beyondBounds`. A null result without that
        // flag just leaves the one action block out and the template goes on.
        for (pugi::xml_node part : element.children()) {
            const std::string_view name = part.name();
            // One direct action block is kept per template; if several occur, the last readable
            // one replaces the earlier ones.
            if (name == "actionBlock") {
                if (std::shared_ptr<actionBlock> AB = actionBlock::FromXml(part, beyondBounds))
                    block.AB = std::move(AB);
            } else if (name == "children") {
                for (pugi::xml_node child : part.children("templateCtrl"))
                    if (std::shared_ptr<templateCtrl> control = templateCtrl::FromXml(child))
                        block.children.push_back(std::move(control));
            } else if (name == "actionBlocks") {
                for (pugi::xml_node child : part.children("actionBlock")) {
                    if (std::shared_ptr<actionBlock> AB = actionBlock::FromXml(child, beyondBounds))
                        block.ABList.push_back(std::move(AB));
                    // The flag is tested at both loop levels, because this break leaves only the
                    // inner loop and the parts after it would still be read.
                    if (beyondBounds)
                        break;
                }
            }
            if (beyondBounds)
                break;
        }
        if (beyondBounds) {
            engine::logWarning("A control template received is beyond the reader's bounds and is dropped.");
            // Only this template is dropped. With three received and the second beyond the bounds,
            // the first and third still reach the palette.
            continue;
        }
        blocks.push_back(std::move(block));
    }
    if (blocks.empty())
        return;
    // The list is moved into the step, so the whole upload reaches the palette in one go and in
    // document order.
    onMainThread([blocks = std::move(blocks)] {
        std::shared_ptr<IControlPalette> palette = IControlPalette::instance.load();
        if (!palette) {
            engine::logWarning("No palette: the control templates received are dropped.");
            return;
        }
        for (const templateCtrlDataBlock& block : blocks) {
            // One child control or one entry from `actionBlocks` is enough to select the complex
            // form. A template with just a direct action block, or none, takes the plain form, and
            // only there is `AB` passed on.
            if (!block.children.empty() || !block.ABList.empty())
                palette->addComplexTemplate(block.temp, block.children, block.ABList);
            else
                palette->addCtrlTemplate(block.temp, block.AB);
        }
    });
}

void resourceUpload(const pugi::xml_node& root)
{
    std::vector<std::shared_ptr<resource>> list;
    for (pugi::xml_node element : root.children("resource"))
        if (std::shared_ptr<resource> record = resource::FromXml(element))
            list.push_back(std::move(record));
    // The flag is cleared before anything can go wrong with the registry, so the download counts
    // as over even when the records are dropped or none was readable.
    downloadingResources = false;
    // The list is handed over in a single call, also when it is empty.
    if (auto registry = IResourceRegistry::instance.load())
        registry->clearAndAppendResources(std::move(list));
    else
        engine::logWarning("No resource registry: the resources received are dropped.");
}

void settersPush(const pugi::xml_node& root, const TCPLayer::devicePtr& from)
{
    std::vector<std::shared_ptr<setterCommand>> list;
    for (pugi::xml_node element : root.children("setterCommand"))
        if (std::shared_ptr<setterCommand> record = setterCommand::FromXml(element))
            list.push_back(std::move(record));
    // A batch without a readable setter queues nothing and leaves the queue's local address
    // untouched.
    if (list.empty())
        return;
    // Taken now, while the connection that carried the batch is known.
    const asio::ip::address local = from ? from->localIPEP().address() : asio::ip::address();
    multiThreadManager* mtm = multiThreadManager::MTMStatic.load();
    if (!mtm) {
        engine::logWarning("No work queues: server feedback is dropped.");
        return;
    }
    // Feedback goes to its own sequential thread instead of the main one, which keeps batches in
    // arrival order. The closure is mutable because it moves its list into the queue, so it can
    // deliver that list only once.
    mtm->enqueueActionOnSequentialSetterThread([list = std::move(list), local]() mutable {
        std::shared_ptr<ISetterQueue> queue = ISetterQueue::instance.load();
        if (!queue) {
            engine::logWarning("No setter queue: server feedback is dropped.");
            return;
        }
        // A batch without a device has the default address, which is unspecified, and so keeps the
        // one set earlier. The address is set before the setters are queued, so it is in place
        // when they are processed.
        if (!local.is_unspecified())
            queue->setLocalAddress(local);
        queue->enqueueSetters(std::move(list));
    });
}

void setVersionForChecking(const pugi::xml_node& root, const TCPLayer::devicePtr& from)
{
    const Text text = attributeText(root, "version");
    if (!text || !from)
        return;
    // A named copy is needed: the iterator found below points into it, and the shared map may be
    // replaced meanwhile.
    const minVersionMap minimums = minVersion();
    const auto minimum = minimums.find(from->type.load());
    // The minimum depends on the kind of device, and a kind without an entry is not checked.
    if (minimum == minimums.end())
        return;
    version peer;
    try {
        peer = parseVersion(*text);
    } catch (const std::exception& error) {
        // Unreadable text ends the check with a log line; the device is neither reported nor
        // disconnected.
        engine::logWarning(std::string("Error while parsing version. Error: ") + error.what());
        return;
    }
    if (minimum->second > peer)
        Component::incorrectRemoteVersion(from);
}

// 82 and 83: the message is shown; the follow-up depends on the kind.
void warningOrError(const pugi::xml_node& root, bool isError)
{
    const Text message = attributeText(root, "message");
    if (!message)
        return;
    // The text is shown whatever the type says; an unknown type means only that no follow-up
    // happens.
    if (multiThreadManager* mtm = multiThreadManager::MTMStatic.load())
        mtm->enqueueWarningDisplay(*message);
    else
        engine::logWarning("Server message: " + *message);
    // The type is read as a plain integer because its meaning depends on `isError`: the same
    // number belongs to errorType in one case and to warningType in the other.
    const std::int32_t type = attributeEnum(root, "type", std::int32_t { 0 });
    const bool gameSelected = selectedGameName().has_value();
    const bool reopenProjects = isError ? type == static_cast<std::int32_t>(errorType::PROJECT_CREATE_FAIL)
                                        : type == static_cast<std::int32_t>(warningType::RELOAD_PROJECT);
    // Choosing a project makes sense only within a game, so without a selected one the project
    // window is not opened.
    if (reopenProjects && gameSelected) {
        // The project is unloaded before the window opens, and both happen in one step so that
        // nothing else queued comes between them.
        onMainThread([] {
            unloadProject();
            if (auto projects = shell::IProjectWindow::instance.load())
                projects->activateWindow();
        });
    } else if (isError && type == static_cast<std::int32_t>(errorType::GAME_CREATE_FAIL)) {
        // The project window closes first so that the game window does not open with it still
        // showing.
        onMainThread([] {
            if (auto projects = shell::IProjectWindow::instance.load())
                projects->deactiveWindow();
            if (auto games = shell::IGameWindow::instance.load())
                games->activateWindow();
        });
    }
}

void connectedClientLoadedProject(const TCPLayer::devicePtr& from)
{
    const Text gameName = selectedGameName();
    // The instance is read directly and not through loadedProject, because having nothing loaded
    // is a normal state here and deserves no log line.
    std::shared_ptr<ILoadedProject> project = ILoadedProject::instance.load();
    const Text projectName = project ? project->getCurrentTemplateName() : std::nullopt;
    // No reply is sent unless both a game and a project are known.
    if (!gameName || !projectName)
        return;
    // The names are those in force when the question was decoded, and `from` is carried along so
    // that the answer goes to the device that asked.
    onMainThread([gameName, projectName, from] {
        if (Component* component = NLStatic.load())
            component->answerLoadedProject(gameName, projectName, from);
    });
}

void forceClientsToLoadProject(Component& owner, const pugi::xml_node& root)
{
    const Text hashes = attributeText(root, "IDHashes");
    const Text gameName = attributeText(root, "gameName");
    const Text projectName = attributeText(root, "projectName");
    if (!hashes || !gameName || !projectName)
        return;
    // The pieces are views into `hashes`, which therefore has to outlive them. Empty pieces are
    // dropped, so "a;;b;" gives "a" and "b".
    const std::vector<std::string_view> ids = documents::splitDropEmpty(*hashes, ';');
    const std::string own = owner.deviceUniqueId();
    // Whole pieces are compared: an identifier that is merely part of a longer one does not count
    // as this device.
    if (std::find(ids.begin(), ids.end(), own) == ids.end())
        return;
    // The game named by the command is requested, even if another one is selected here.
    owner.sendGetProject(projectName, gameName);
}

} // namespace

std::string version::toString() const
{
    return documents::formatInt(major) + "." + documents::formatInt(minor) + "." + documents::formatInt(build)
        + "." + documents::formatInt(revision);
}

version parseVersion(std::string_view text)
{
    const std::vector<std::string_view> pieces = documents::splitDropEmpty(text, '.');
    std::int32_t parts[4] = { 0, 0, 0, 0 };
    // Only the first four pieces are looked at, and those not given stay 0: "1.2.3.4.5" becomes
    // 1.2.3.4. Empty pieces are already gone, so "1..2" reads as 1.2.0.0.
    for (std::size_t i = 0; i < pieces.size() && i < 4; ++i) {
        const std::optional<std::int32_t> value = documents::parseInt(pieces[i]);
        // Bad text is reported by an exception, so a caller handling text from a peer has to catch
        // it, as setVersionForChecking does.
        if (!value)
            throw std::invalid_argument(
                "Input string was not in a correct format: \"" + std::string(pieces[i]) + "\".");
        if (*value < 0)
            throw std::invalid_argument("Version's parameters must be greater than or equal to zero.");
        parts[i] = *value;
    }
    return { parts[0], parts[1], parts[2], parts[3] };
}

const version& appVersion()
{
    // The text is parsed on the first call only. If that parse throws, the static stays
    // uninitialised and the next call tries again.
    static const version own = parseVersion(shell::CurrentBundleVersion::version);
    return own;
}

// The whole map is replaced: a device type that is absent from the new map no longer has a
// minimum.
void setMinVersions(minVersionMap map)
{
    std::lock_guard lock(minVersionLock());
    minVersions() = std::move(map);
}

// A copy is returned so that callers can search it without holding the lock.
minVersionMap minVersion()
{
    std::lock_guard lock(minVersionLock());
    return minVersions();
}

void newDataToDecode()
{
    // The lock is held across the loop because stop removes a decoder under the same lock. A
    // decoder found in the list thus cannot be destroyed before its event is set.
    std::lock_guard lock(decodersLock());
    for (commandDecoder* decoder : decoders())
        decoder->incomingData.set();
}

commandDecoder::commandDecoder(Component& owner)
    : owner(owner)
{
    {
        // Registration comes before the thread starts, so data announced from this point on wakes
        // the decoder.
        std::lock_guard lock(decodersLock());
        decoders().push_back(this);
    }
    // The thread starts last because it uses the members at once. It looks for waiting blocks
    // before its first wait, so data that came in earlier is found as well.
    decodeThread = std::thread([this] { commandDecode(); });
}

// Destroying a std::thread that is still joinable ends the process, so the thread has to be joined
// before the members go.
commandDecoder::~commandDecoder()
{
    stop();
}

void commandDecoder::stop()
{
    {
        // Leaving the list comes first, so newDataToDecode no longer reaches this object while it
        // shuts down. On a repeated call nothing is found to erase, and the join below is skipped
        // too.
        std::lock_guard lock(decodersLock());
        auto& list = decoders();
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    // The flag has to be set before the event. In the other order the thread could wake, still
    // read false and go back to waiting, and the join would not return.
    stopping = true;
    incomingData.set();
    // The join waits for the command being decoded to finish, so stop must not be called from the
    // decode thread itself.
    if (decodeThread.joinable())
        decodeThread.join();
}

void commandDecoder::commandDecode()
{
    // The flag is read before each block, so blocks still queued when stop is called are left
    // undecoded.
    while (!stopping.load()) {
        // The list is emptied before each wait and the event stays set until a wait takes
        // it, so a block that arrives while another is decoded is never missed.
        TCPLayer::dataBlockPtr block = TCPLayer::getFirstDataBlock(TCPLayer::deviceType::SERVER);
        if (block) {
            externDecode(*block);
            continue;
        }
        incomingData.wait();
    }
}

void commandDecoder::externDecode(const TCPLayer::dataBlock& block)
{
    // An exception that left the thread function would end the process. Catching everything here
    // costs one command, and the loop goes on with the next block.
    try {
        // `command` has to live until dispatch returns, because the root node passed on is only a
        // handle into the document it holds.
        std::optional<receivedCommand> command = recognizeCommand(block.data);
        if (command)
            dispatch(command->number, command->root, block.from);
    } catch (...) {
        engine::logError("A received command was dropped: " + workerExceptionLine(std::current_exception()));
    }
}

void commandDecoder::dispatch(
    std::int32_t number, const pugi::xml_node& root, const TCPLayer::devicePtr& from)
{
    // This runs on the decode thread. Handlers that have to work on the main thread queue a step
    // with onMainThread and return without waiting for it.
    switch (static_cast<commandType>(number)) {
    case commandType::GAME_LIST:
        if (auto games = shell::IGameWindow::instance.load())
            games->AddGames(nameBlocks(root));
        break;
    case commandType::PROJECT_LIST:
        if (auto projects = shell::IProjectWindow::instance.load())
            projects->AddProjectName(nameBlocks(root));
        break;
    case commandType::GAME_NEW_CONTENT:
        gameNewContent(root);
        break;
    case commandType::PROJECT_NEW_CONTENT:
        projectNewContent(root);
        break;
    case commandType::PROJECT_UPLOAD:
        projectUpload(root);
        break;
    case commandType::CTRL_TEMPLATE_UPLOAD:
        ctrlTemplateUpload(root);
        break;
    case commandType::CTRL_TEMPLATE_NEW_CONTENT:
        // The name has to be present here, which is stricter than namesSelectedGame: an absent
        // name does not match an absent selection, so no request goes out without a game.
        if (const Text gameName = attributeText(root, "gameName"); gameName && gameName == selectedGameName())
            owner.sendGetCtrlTemplates(gameName);
        break;
    case commandType::RESOURCE_UPLOAD:
        resourceUpload(root);
        break;
    case commandType::RESOURCE_NEW_CONTENT:
        // As for control templates, a notice about another game or without a name asks for
        // nothing.
        if (const Text gameName = attributeText(root, "gameName"); gameName && gameName == selectedGameName())
            owner.sendGetResources(gameName);
        break;
    case commandType::SETTERS_PUSH:
        settersPush(root, from);
        break;
    case commandType::ENTER_EDIT_MODE:
        if (auto editSwitch = shell::IEditModeSwitch::instance.load())
            editSwitch->forceEditModeOn();
        break;
    case commandType::EXIT_EDIT_MODE:
        if (auto editSwitch = shell::IEditModeSwitch::instance.load())
            editSwitch->forceEditModeOff();
        break;
    case commandType::GET_VERSION_INFOS:
        owner.answerVersionInfos();
        break;
    case commandType::GET_VERSION_FOR_CHECKING:
        owner.answerVersionForChecking(from);
        break;
    case commandType::SET_VERSION_FOR_CHECKING:
        setVersionForChecking(root, from);
        break;
    case commandType::SEND_WARNING:
        warningOrError(root, false);
        break;
    case commandType::SEND_ERROR:
        warningOrError(root, true);
        break;
    case commandType::GET_CONNECTED_CLIENT:
        // The component is looked up when the step runs and `owner` is not captured, because the
        // step may run after the component is gone.
        onMainThread([from] {
            if (Component* component = NLStatic.load())
                component->answerConnectedClient(from);
        });
        break;
    case commandType::GET_CONNECTED_CLIENT_LOADED_PROJECT:
        connectedClientLoadedProject(from);
        break;
    case commandType::FORCE_CLIENTS_TO_LOAD_PROJECT:
        forceClientsToLoadProject(owner, root);
        break;
    default:
        // Every other number, COMMAND_BLOCK included, is not for the app.
        break;
    }
}

} // namespace networkLayer::commands

namespace networkLayer {

// The device is dropped only after the user has dismissed the box. If no box can be shown,
// showMessage calls the callback at once, so the connection still ends. A null device leaves just
// the message.
void Component::incorrectRemoteVersion(const devicePtr& dev)
{
    commands::onMainThread([dev] {
        commands::showMessage("Incorrect server version. Please update your server to the correct version.",
            shell::MessageBoxScript::MessageBoxButtons::OK, [dev](shell::MessageBoxScript::MessageBoxResult) {
                if (dev)
                    dev->Dispose();
            });
    });
}

} // namespace networkLayer
