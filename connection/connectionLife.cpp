// networkLayer::Component (connection/networkLayer.h), the connection's life: start-up, connecting, the
// link's events, server and game choice, the demo and quit.
#include "connection/IConnectionWindows.h"
#include "connection/IControlPalette.h"
#include "connection/ILoadedProject.h"
#include "connection/IResourceRegistry.h"
#include "connection/IScreens.h"
#include "connection/ResourceProgressBar.h"
#include "connection/commandDecoder.h"
#include "connection/networkLayer.h"
#include "connection/networkLayerStatics.h"
#include "documents/templateCtrl.h"
#include "documents/template_.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "link/device.h"
#include "link/discovery.h"
#include "link/multiThreadManager.h"
#include "shell/IGameWindow.h"
#include "shell/IHardwareManager.h"
#include "shell/IProjectWindow.h"
#include "shell/MessageBoxScript.h"
#include "shell/ProjectAssets.h"
#include "shell/UISkin.h"

#include <algorithm>
#include <array>
#include <mutex>

namespace networkLayer {

using shell::MessageBoxScript;

namespace {

const char* const probeMessage = "tarvicServerV2";
constexpr std::int32_t probeDelayMs = 2500;
constexpr std::int32_t probeCount = 2;

// The built-in base templates the demo fills the palette with, in palette order.
constexpr std::array<const char*, 13> demoTemplateNames { "AcceleroBase", "buttonBase", "gaugeBase",
    "imageBase", "multiAxisBase", "Pad8Base", "panelBase", "POVBase", "safetyButtonBase", "slider2DBase",
    "sliderBase", "textBase", "toggleButtonBase" };

// A function-local static is built on first use, and C++ makes that construction thread-safe, so
// the lock is ready however early the first caller comes. It guards the value behind lastServer().
std::mutex& lastServerLock()
{
    static std::mutex lock;
    return lock;
}

// Hands out a reference to one value shared by every component, so hold lastServerLock() for as
// long as the reference is used. It stays empty until a server is first stored.
std::optional<TCPLayer::endpoint>& lastServer()
{
    static std::optional<TCPLayer::endpoint> server;
    return server;
}

// Copies the text byte for byte with no conversion and no terminating zero, so the caller must
// already hold UTF-8. An empty text gives an empty block.
TCPLayer::bytes utf8(std::string_view text)
{
    return TCPLayer::bytes(text.begin(), text.end());
}

// Runs `step` on the main thread: at once when called there, else at its next pass.
void onMainThread(std::function<void()> step, std::int32_t framesToWait = 0)
{
    // Without the queues the step is dropped and logged, not run on the calling thread, because it
    // may touch windows that belong to the main thread.
    if (multiThreadManager* mtm = multiThreadManager::MTMStatic.load())
        mtm->enqueueActionOnMainThread(std::move(step), framesToWait);
    else
        engine::logWarning("No work queues: a step of the connection is dropped.");
}

void setPressable(const engine::Handle<engine::ui::Button>& button, bool pressable)
{
    // An empty handle, or one whose button is gone, is passed over, so callers need no check of
    // their own.
    if (auto* b = button.get())
        b->setInteractable(pressable);
}

// Sets the probe's options without sending anything; startProbing() in passwordSet does the
// sending. Both ports are read at the moment of the call, so a new port must be stored before this
// runs.
void armProbe()
{
    TCPLayer::setProbingOptions(
        utf8(probeMessage), currentServerPort.load(), probeDelayMs, probeCount, currentClientPort.load());
}

engine::SceneObject* objectOrNamed(
    engine::Scene& scene, const engine::Handle<engine::SceneObject>& object, std::string_view name)
{
    // The object set on the component wins, and the search by name is the fallback. The result may
    // still be null, which both window getters below check for.
    if (auto* set = object.get())
        return set;
    return scene.find(name);
}

} // namespace

// Returns a copy taken under the lock, so the caller can compare it at leisure while another
// thread stores a new address.
std::optional<TCPLayer::endpoint> Component::lastConnectedServerIPEP()
{
    std::lock_guard lock(lastServerLock());
    return lastServer();
}

void Component::setLastConnectedServerIPEP(std::optional<TCPLayer::endpoint> server)
{
    std::lock_guard lock(lastServerLock());
    lastServer() = std::move(server);
}

bool Component::applicationExiting() const
{
    return flags->applicationExiting.load();
}

void Component::setApplicationExiting()
{
    // Nothing here sets the flag back. It lives in the shared flags so that the link's handlers
    // can read it without touching the component.
    flags->applicationExiting = true;
}

bool Component::displayingNoServer() const
{
    return flags->displayingNoServer.load();
}

configPlace Component::place() const
{
    // Without an engine there is no platform to ask, and a default-constructed place is returned.
    engine::Engine* owner = engine();
    if (!owner)
        return {};
    return configPlace::of(owner->platform());
}

IPasswordWindow* Component::passwordWindow()
{
    // object() is tested first because scene() is asked for only when the component sits on an
    // object. Null covers a missing object, a missing holder and a holder without the window, so
    // callers test one pointer.
    engine::SceneObject* holder
        = object() ? objectOrNamed(scene(), passwordManager, "passwordManagerGO") : nullptr;
    return holder ? holder->getComponent<IPasswordWindow>() : nullptr;
}

IServerChoiceWindow* Component::serverChoiceWindow()
{
    engine::SceneObject* holder
        = object() ? objectOrNamed(scene(), pcSelector, "PcSelectManagerGO") : nullptr;
    return holder ? holder->getComponent<IServerChoiceWindow>() : nullptr;
}

// ---- start-up ----

void Component::startUp()
{
    // Start-up goes on after this message: the settings, the subscriptions and the listeners below
    // do not need the queues, while the steps handed to onMainThread are dropped one by one.
    if (!multiThreadManager::MTMStatic.load())
        engine::logError("No work queues: the connection's start-up steps after this frame cannot run.");
    progressBar = std::make_shared<ResourceProgressBar>();
    IResourceProgressBar::instance.install(progressBar);

    const configPlace where = place();
    // The configuration stays in startConfig beyond this method, since firstFrameStep and
    // orientationStep still read it. Whichever of the orientation step and the benchmark's answer
    // finishes last releases it.
    clientConfig& config = startConfig.emplace();
    config.loadFromPersistentData(where);
    // The ports must be copied before launchListeners and armProbe below, which read these shared
    // values and not the configuration.
    currentClientPort = config.clientPort;
    currentServerPort = config.serverPort;
    // The default is filled in before the save further down, so a first start also writes the
    // skin's name to the stored settings.
    if (!config.defaultSkin)
        config.defaultSkin = "whiteFlatSkin";
    // A stored password is what lets connectStep go straight to probing; without one it opens the
    // password window.
    if (config.password)
        currentPassword_ = config.password;
    config.saveToPersistentData(where);

    TCPLayer::localDeviceType = TCPLayer::deviceType::CLIENT;
    // The handlers hold the flags, never the component: the events outlive every component,
    // and what runs later on the main thread finds the component through NLStatic.
    const std::shared_ptr<lifeFlags> shared = flags;
    // The order of these four entries is a contract: unsubscribeLinkEvents takes them back by
    // index, 0 to 3. They are subscribed before the listeners start, so an event raised by an
    // early connection finds its handler.
    linkSubscriptions = {
        TCPLayer::ConnectionEstablished.subscribe(
            [](std::shared_ptr<TCPLayer::deviceList> list) { connectedEvent(std::move(list)); }),
        TCPLayer::LastConnectionLost.subscribe(
            [shared](std::shared_ptr<TCPLayer::deviceList>) { disconnectedEvent(*shared); }),
        TCPLayer::NoConnectionHasBeenEstablished.subscribe(
            [shared](std::shared_ptr<TCPLayer::deviceList>) { noServerEvent(*shared); }),
        TCPLayer::DataReceived.subscribe([] { commands::newDataToDecode(); }),
    };
    subscribed = true;
    TCPLayer::autoReconnect = true;
    commands::setMinVersions({ { TCPLayer::deviceType::SERVER, commands::version { 1, 4, 0, 0 } } });
    TCPLayer::launchListeners(currentClientPort.load(), true);
    armProbe();

    // The steps queued below run on later passes, when the component may be gone. They hold a
    // handle, and get() then gives null instead of a dangling pointer.
    const engine::Handle<Component> self(this);
    if (config.defaultSkin) {
        if (auto skin = shell::ProjectAssets::current().getResourceXml(*config.defaultSkin)) {
            shell::UISkin::loadXml(skin.get());
            // Both values are copied right after the load because they describe the last skin
            // loaded; another load before the queued step runs would otherwise change what the
            // screens receive.
            const std::string background = shell::UISkin::lastLoadedSkinDefaultScreenBackground;
            const bool particles = shell::UISkin::lastLoadedSkinDefaultParticleEnabled;
            onMainThread(
                [background, particles] {
                    if (auto screens = IScreens::instance.load())
                        screens->loadDefaults(background, particles);
                },
                5);
        }
    }
    // The wait of 1 against 5 for orientationStep puts the connection first. The orientation step
    // may release startConfig, which firstFrameStep needs.
    onMainThread(
        [self] {
            if (Component* nl = self.get())
                nl->firstFrameStep();
        },
        1);
    onMainThread(
        [self] {
            if (Component* nl = self.get())
                nl->orientationStep();
        },
        5);
}

void Component::firstFrameStep()
{
    // Chooses how the resolution is settled before connecting. A stored level is applied at once,
    // a device without one is measured first, and anything else gets the high level. Each way ends
    // in connectStep, the measured one only when the benchmark reports.
    if (!startConfig)
        return;
    engine::Engine* owner = engine();
    const bool android = owner && owner->platform().kind() == engine::PlatformKind::Android;
    // Only a device has levels and a benchmark; without device settings it goes as a desktop.
    auto hardware = android ? shell::IHardwareManager::instance.load() : nullptr;
    if (startConfig->resolution) {
        if (hardware)
            hardware->setProjectResolution(*startConfig->resolution);
        connectStep();
    } else if (hardware) {
        // The benchmark takes seconds on a device: the settings stay until it reports, even
        // when the orientation step has run meanwhile.
        const engine::Handle<Component> self(this);
        // Raised before the benchmark starts, so that a report arriving during the call itself is
        // not overwritten by a late true, which would make orientationStep keep the settings for
        // good.
        benchmarkPending = true;
        hardware->RunBenchmark([self](resolutionSetting level) {
            Component* nl = self.get();
            if (!nl)
                return;
            nl->benchmarkPending = false;
            // The level is saved so that the next start finds a resolution and skips the
            // benchmark.
            if (nl->startConfig) {
                nl->startConfig->resolution = level;
                nl->startConfig->saveToPersistentData(nl->place());
                // If orientationStep ran while the benchmark was pending, it left the settings in
                // place and they are released here. If the benchmark reports first,
                // orientationDone is still false and orientationStep releases them.
                if (nl->orientationDone)
                    nl->startConfig.reset();
            }
            nl->connectStep();
        });
    } else {
        startConfig->resolution = resolutionSetting::HIGH;
        startConfig->saveToPersistentData(place());
        connectStep();
    }
}

void Component::connectStep()
{
    // The password is passed with remember false: it is already known, and using it again is no
    // reason to write the settings.
    if (currentPassword_)
        passwordSet(*currentPassword_, false);
    else if (IPasswordWindow* window = passwordWindow())
        window->activateWindow();
    else
        engine::logWarning("No password window to ask for the server password.");
}

void Component::orientationStep()
{
    if (!startConfig)
        return;
    if (auto hardware = shell::IHardwareManager::instance.load()) {
        hardware->SetFreeOrientation(startConfig->freeOrientation);
        hardware->SetPortraitOrientation(startConfig->portraitOrientation);
        hardware->SetLandscapeOrientation(startConfig->landscapeOrientation);
    }
    // Set even when there are no device settings to apply, because the benchmark's answer relies
    // on it to know that nobody else needs startConfig.
    orientationDone = true;
    if (!benchmarkPending)
        startConfig.reset();
}

// ---- connecting ----

void Component::passwordSet(const std::string& pass, bool remember)
{
    // When called from connectStep, `pass` refers to the string inside currentPassword_, so this
    // is a self-assignment, which std::string allows. Resetting currentPassword_ before this line
    // would destroy the argument.
    currentPassword_ = pass;
    if (remember)
        saveConfig(true);
    // The security options must be in place before startProbing below, so that servers answering
    // the probe are met with the new password.
    TCPLayer::setDefaultSecurityOptions(
        TCPLayer::securityMode::PASS_SHA1, utf8("Anonymous"), utf8(pass), false);
    // With no network the probe sends nothing and no event follows, so the user is told
    // here; a sender that failed to start still brings the event.
    if (!TCPLayer::startProbing() && !TCPLayer::getLocalIPAddresses())
        noServer(nullptr);
}

void Component::CloseConnectionToServer()
{
    // Switched off before the devices are closed, so the link does not take the deliberate close
    // for a loss to recover from. connectedEvent switches it on again at the next connection.
    TCPLayer::autoReconnect = false;
    TCPLayer::shutdownDevices();
}

void Component::setServerPort(std::int32_t port)
{
    // The port is stored first because armProbe reads it from there. Closing the devices comes
    // last, once the probe already carries the new port; autoReconnect is left as it was.
    currentServerPort = port;
    armProbe();
    TCPLayer::shutdownDevices();
}

void Component::setClientPort(std::int32_t port)
{
    // The old listeners are shut down before new ones open on the given port, and the existing
    // connections are closed after that.
    currentClientPort = port;
    TCPLayer::shutdownListeners();
    TCPLayer::launchListeners(port, true);
    TCPLayer::shutdownDevices();
}

void Component::setDefaultServerPort()
{
    setServerPort(defaultServerPort);
    saveConfig(false);
}

void Component::setDefaultClientPort()
{
    setClientPort(defaultClientPort);
    saveConfig(false);
}

void Component::saveConfig(bool savePassword)
{
    // Gathers what is in force now, not what was loaded at start-up: startConfig may already have
    // been released when a save is asked for.
    settingsInForce inForce;
    inForce.skinInternalName = shell::UISkin::lastLoadedSkinInternalName;
    // Without device settings: the full level and no orientation chosen.
    if (auto hardware = shell::IHardwareManager::instance.load()) {
        inForce.resolution = hardware->resSetting();
        inForce.freeOrientation = hardware->GetFreeOrientation();
        inForce.portraitOrientation = hardware->GetPortraitOrientation();
        inForce.landscapeOrientation = hardware->GetLandscapeOrientation();
    }
    // The qualification is needed: inside the class, the plain name would find this member and
    // hide the namespace's function.
    networkLayer::saveConfig(savePassword, place(), inForce, currentPassword_);
}

// ---- the link's events ----

void Component::connected(std::shared_ptr<TCPLayer::deviceList> list)
{
    connectedEvent(std::move(list));
}

void Component::connectedEvent(std::shared_ptr<TCPLayer::deviceList> list)
{
    // Undoes the switch-off in CloseConnectionToServer. This line runs on the thread that raised
    // the event; the rest is queued, and the component is looked up through NLStatic only when the
    // step runs. A null list arrives there as an empty one.
    TCPLayer::autoReconnect = true;
    onMainThread([list = std::move(list)] {
        if (Component* nl = NLStatic.load())
            nl->onConnected(list ? *list : TCPLayer::deviceList {});
    });
}

void Component::onConnected(const TCPLayer::deviceList& list)
{
    // The bar is set even for an empty list: choosing a game is open, while projects and saving
    // wait for a game.
    setTopBar(true, false, false);
    if (list.empty())
        return;
    if (list.size() == 1) {
        sendGetVersionForChecking();
        if (IPasswordWindow* window = passwordWindow())
            window->deactivateWindow();
        if (auto games = shell::IGameWindow::instance.load())
            games->activateWindow();
        return;
    }
    // The first connection of each announced name stays; later ones of a name are the
    // same server reached again.
    std::vector<std::string> names;
    // `names` and `kept` grow together, one entry per distinct name. With servers announced as A,
    // B, A, the third connection is disposed and two names remain, so the choice window opens.
    // With A, A one connection is kept and adopted without asking.
    std::vector<devicePtr> kept;
    for (const devicePtr& dev : list) {
        if (!dev)
            continue;
        const std::string name = dev->remoteName();
        if (std::find(names.begin(), names.end(), name) != names.end()) {
            dev->Dispose();
            continue;
        }
        names.push_back(name);
        kept.push_back(dev);
    }
    sendClientConnected();
    if (names.size() > 1) {
        if (IPasswordWindow* window = passwordWindow())
            window->deactivateWindow();
        if (IServerChoiceWindow* choice = serverChoiceWindow()) {
            choice->activateWindow();
            choice->AddPcList(names);
        } else {
            engine::logWarning("No server-choice window to choose among the servers that answered.");
        }
        return;
    }
    // At most one connection is left here, or none when the list held nothing but null entries.
    // isDisposed is read again because the connection may have closed since the list was made.
    for (const devicePtr& dev : kept)
        if (!dev->isDisposed)
            adoptServer(dev);
    if (IPasswordWindow* window = passwordWindow())
        window->deactivateWindow();
    if (auto games = shell::IGameWindow::instance.load())
        games->activateWindow();
}

// Compares the new server with the previous one before storing it. Just the host address counts,
// so the same host on another port keeps its content; a different host drops the template, the
// controls and the resources. With no previous server nothing is dropped.
void Component::adoptServer(const devicePtr& server)
{
    sendGetVersionForChecking(server);
    const TCPLayer::endpoint address = server->remoteIPEP();
    const std::optional<TCPLayer::endpoint> last = lastConnectedServerIPEP();
    if (last && last->address().to_string() != address.address().to_string())
        dropGameContent(true);
    setLastConnectedServerIPEP(address);
}

// `resources` is false when only the game changes, as in setGame, which leaves the registry alone.
// It is true when the server changes or the choice is abandoned. A service that is not installed
// is skipped.
void Component::dropGameContent(bool resources)
{
    if (auto project = ILoadedProject::instance.load())
        project->clearCurrentTemplate();
    if (auto palette = IControlPalette::instance.load())
        palette->clearControlTemplates();
    if (resources)
        if (auto registry = IResourceRegistry::instance.load())
            registry->clearAllResources();
}

void Component::disconnected(std::shared_ptr<TCPLayer::deviceList>)
{
    disconnectedEvent(*flags);
}

void Component::disconnectedEvent(lifeFlags& state)
{
    // Checked here to avoid queueing work during shutdown, and again in onDisconnected, because
    // quitting may begin between the event and the queued step.
    if (state.applicationExiting)
        return;
    onMainThread([] {
        if (Component* nl = NLStatic.load())
            nl->onDisconnected();
    });
}

void Component::onDisconnected()
{
    if (flags->applicationExiting)
        return;
    // Closes the windows that make sense only with a server, then brings back the password window,
    // from which a new probe can be started.
    if (auto games = shell::IGameWindow::instance.load())
        games->deactiveWindow();
    if (IServerChoiceWindow* choice = serverChoiceWindow())
        choice->deactiveWindow();
    if (auto projects = shell::IProjectWindow::instance.load())
        projects->deactiveWindow();
    if (IPasswordWindow* window = passwordWindow())
        window->activateWindow();
}

void Component::noServer(std::shared_ptr<TCPLayer::deviceList>)
{
    noServerEvent(*flags);
}

void Component::noServerEvent(lifeFlags& state)
{
    // Test and set: two events racing each other still show one box.
    if (state.displayingNoServer.exchange(true))
        return;
    onMainThread([] {
        if (Component* nl = NLStatic.load())
            nl->showNoServer();
    });
}

void Component::showNoServer()
{
    if (IPasswordWindow* window = passwordWindow())
        window->activateWindow();
    // The dismissal callback shares the flags and not the component, so closing the box clears
    // displayingNoServer even if the component has gone by then.
    const std::shared_ptr<lifeFlags> shared = flags;
    // Without a configured address the line that points to it would end in nothing.
    std::string message = "No server found. Please verify password or Wi-Fi connection.";
    if (!productWebsite.empty())
        message
            += "\nIf not already done please install on your PC our server available at:\n" + productWebsite;
    auto dismissed = [shared](MessageBoxScript::MessageBoxResult) { shared->displayingNoServer = false; };
    if (!object()
        || !MessageBoxScript::open(scene(), dismissed, message, MessageBoxScript::MessageBoxButtons::OK)) {
        engine::logWarning("No message box could be shown: " + message);
        // With no box there is nobody to dismiss it, so the callback is run by hand. Otherwise
        // displayingNoServer would stay true and noServerEvent would swallow every later report.
        dismissed(MessageBoxScript::MessageBoxResult::OK);
    }
}

// ---- server and game choice ----

void Component::selectComputer(const std::string& computerName)
{
    // The other servers are collected and closed only after the chosen one has been adopted. A
    // name that matches no live server leaves nothing adopted, and all the live ones are closed.
    std::vector<devicePtr> aside;
    for (const devicePtr& dev : TCPLayer::getDevices(TCPLayer::deviceType::SERVER)) {
        if (dev->isDisposed)
            continue;
        if (dev->remoteName() != computerName)
            aside.push_back(dev);
        else
            adoptServer(dev);
    }
    for (const devicePtr& dev : aside)
        dev->Dispose();
    if (IServerChoiceWindow* choice = serverChoiceWindow())
        choice->deactiveWindow();
    if (auto games = shell::IGameWindow::instance.load())
        games->activateWindow();
}

std::vector<std::string> Component::getAllConnectedDevicesNames() const
{
    // Names are not made unique here: two live connections to one server give its name twice.
    std::vector<std::string> names;
    for (const devicePtr& dev : TCPLayer::getDevices(TCPLayer::deviceType::SERVER))
        if (!dev->isDisposed)
            names.push_back(dev->remoteName());
    return names;
}

void Component::setGame(const std::string& gameName)
{
    const std::optional<std::string> selected = selectedGameName();
    // An empty optional differs from every name, so a first choice always requests resources.
    // Choosing the current game again requests them only if a download is still marked as running;
    // otherwise the loaded content stays and the bar is hidden.
    if (selected != gameName || downloadingResources) {
        downloadingResources = true;
        SetActiveResourcesBare(true, true, "Downloading");
        dropGameContent(false);
        sendGetResources(gameName);
    } else {
        SetActiveResourcesBare(false, true, "Downloading");
    }
    setSelectedGameName(gameName);
    if (auto games = shell::IGameWindow::instance.load())
        games->deactiveWindow();
    if (auto projects = shell::IProjectWindow::instance.load())
        projects->activateWindow();
    setTopBar(true, true, false);
}

void Component::cancelSetGame()
{
    const std::optional<std::string> selected = selectedGameName();
    // An empty name counts as no game because this method itself stores one below. When a game was
    // already selected, cancelling just closes the window and keeps its content.
    if (!selected || selected->empty()) {
        dropGameContent(true);
        setTopBar(true, false, false);
        setSelectedGameName(std::string());
    }
    if (auto games = shell::IGameWindow::instance.load())
        games->deactiveWindow();
}

// Three states are used here: game alone after connecting, game and projects once a game is
// chosen, and none in the demo. Callers in this code pass false for `save`.
void Component::setTopBar(bool game, bool projects, bool save)
{
    setPressable(GameSelectionButton, game);
    setPressable(ProjectsButton, projects);
    setPressable(saveProjectButton, save);
}

// ---- the progress bar ----

void Component::SetActiveResourcesBare(bool showBare, bool bareValueRecivedBytes, const std::string& title)
{
    flags->ressourcebareValueRecivedBytes = bareValueRecivedBytes;
    {
        // The registry's list keeps closed connections until they are freed: the first live one.
        devicePtr first;
        for (const devicePtr& dev : TCPLayer::getDevices(TCPLayer::deviceType::NULL_))
            if (dev && !dev->isDisposed) {
                first = dev;
                break;
            }
        // The search above runs outside the lock, which covers just the hand-over to update().
        // With no live connection a null is stored, and update() then leaves the bar alone.
        std::lock_guard lock(flags->DVLock);
        flags->DV = std::move(first);
    }
    // The title is captured by value because the step may run after the caller's string is gone.
    onMainThread([showBare, title] {
        Component* nl = NLStatic.load();
        if (!nl)
            return;
        if (auto* text = nl->ressourcebareTitle.get())
            text->setText(title);
        if (auto* bar = nl->sliderResourceBare.get())
            bar->object()->setActive(showBare);
    });
}

void Component::update()
{
    engine::ui::Slider* bar = sliderResourceBare.get();
    if (!bar || !bar->object()->activeInHierarchy() || !flags->ressourcebareValueRecivedBytes)
        return;
    devicePtr followed;
    {
        // Copying the shared pointer under the lock keeps the device alive for the rest of this
        // pass, even if SetActiveResourcesBare replaces it meanwhile.
        std::lock_guard lock(flags->DVLock);
        followed = flags->DV;
    }
    if (!followed)
        return;
    // Placed before the counters are examined, so the project window is held non-interactable from
    // the first pass with a followed connection, even when no byte has arrived.
    if (auto projects = shell::IProjectWindow::instance.load())
        projects->InteractableDuringDownLoadindAndPostProcess(false);
    // The two counters are written apart by the receive thread: a ratio is taken only over
    // a positive total and kept inside the bar.
    const std::int32_t toReceive = followed->bytesToReceive.load();
    const std::int32_t received = followed->bytesReceived.load();
    if (toReceive == 4 || received < 1 || toReceive <= 0)
        return;
    // The casts avoid integer division, which would give 0 until the end. For example, 250 of 1000
    // bytes gives 0.25, and 1200 read against an older total of 1000 is held at 1.
    bar->setValue(std::clamp(static_cast<float>(received) / static_cast<float>(toReceive), 0.0f, 1.0f));
}

// ---- giving up: the demo ----

void Component::passwordCancel()
{
    // Forgets the password in memory only; the stored settings are not written here.
    currentPassword_.reset();
    auto project = ILoadedProject::instance.load();
    // With no template loaded there is nothing to lose, so the demo is built without asking.
    // Otherwise it waits for YES; another answer, or a box that cannot be opened, leaves the
    // project as it is.
    if (!project || !project->isTemplateLoaded()) {
        buildDemo();
        return;
    }
    const engine::Handle<Component> self(this);
    auto answered = [self](MessageBoxScript::MessageBoxResult result) {
        if (result != MessageBoxScript::MessageBoxResult::YES)
            return;
        if (Component* nl = self.get())
            nl->buildDemo();
    };
    if (!object()
        || !MessageBoxScript::open(scene(), answered,
            "Canceling connection will unload your current project and load a demo project. Are you sure to "
            "continue?",
            MessageBoxScript::MessageBoxButtons::YesNo))
        engine::logWarning("No message box could ask before the demo project replaces the loaded one.");
}

void Component::buildDemo()
{
    if (IPasswordWindow* window = passwordWindow())
        window->deactivateWindow();
    auto project = ILoadedProject::instance.load();
    auto palette = IControlPalette::instance.load();
    // The old template, resources and controls are cleared before the demo is added, so nothing of
    // the previous game mixes with it.
    if (project)
        project->clearCurrentTemplate();
    if (auto registry = IResourceRegistry::instance.load())
        registry->clearAllResources();
    if (palette)
        palette->clearControlTemplates();
    else
        engine::logWarning("No palette: the demo's base controls are not offered.");

    shell::ProjectAssets& assets = shell::ProjectAssets::current();
    for (const char* name : demoTemplateNames) {
        std::unique_ptr<pugi::xml_document> document = assets.getResourceXml(name);
        std::unique_ptr<templateCtrl> ctrl = document ? templateCtrl::FromXml(document.get()) : nullptr;
        // Covers both a document that was not found and one that could not be turned into a
        // template. The loop goes on, so one bad entry costs one control and not the whole
        // palette.
        if (!ctrl) {
            engine::logWarning(
                std::string("The demo's base template ") + name + " is missing or unreadable.");
            continue;
        }
        if (palette)
            palette->addCtrlTemplate(std::shared_ptr<templateCtrl>(std::move(ctrl)), nullptr);
    }

    auto demo = std::make_shared<template_>();
    demo->type = static_cast<templateType>(7);
    demo->name = "Demo";
    if (project)
        project->loadSpecifiedTemplate(demo, true);
    else
        engine::logWarning("No project manager: the demo project is not loaded.");

    if (object())
        MessageBoxScript::open(scene(), nullptr,
            "You are now in demo mode. You cannot save your project, control your game or import any "
            "textures to use "
            "with your controls.",
            MessageBoxScript::MessageBoxButtons::OK);
    // The demo has no server behind it, so choosing a game, opening projects and saving are all
    // switched off; onConnected opens the first again.
    setTopBar(false, false, false);
}

// ---- quit ----

void Component::unsubscribeLinkEvents()
{
    // Makes a repeated call, or one before startUp, harmless: linkSubscriptions is then empty and
    // the indexing below would be out of range.
    if (!subscribed)
        return;
    subscribed = false;
    TCPLayer::ConnectionEstablished.unsubscribe(linkSubscriptions[0]);
    TCPLayer::LastConnectionLost.unsubscribe(linkSubscriptions[1]);
    TCPLayer::NoConnectionHasBeenEstablished.unsubscribe(linkSubscriptions[2]);
    TCPLayer::DataReceived.unsubscribe(linkSubscriptions[3]);
    linkSubscriptions.clear();
}

} // namespace networkLayer
