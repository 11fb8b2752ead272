// The connection's life on a fake platform: start-up steps, connecting, no server, game choice, the progress
// bar and the demo.
#include "connection/clientConfig.h"
#include "connection/commandDecoder.h"
#include "connection/networkLayer.h"
#include "connection/networkLayerStatics.h"
#include "connection/windows/ConnectionSetup.h"
#include "connection/windows/PcSelectManager.h"
#include "connection/windows/passwordManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "link/TCPLayer.h"
#include "link/device.h"
#include "link/discovery.h"
#include "link/multiThreadManager.h"
#include "shell/UISkin.h"
#include "tests/support/FakeHardwareManager.h"
#include "tests/support/ServerSeamDoubles.h"
#include "tests/support/ShellScene.h"

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sched.h>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

using namespace networkLayer;
using Result = shell::MessageBoxScript::MessageBoxResult;
using Lines = std::vector<std::string>;

// Moves the test's main thread into a network namespace of its own with no interface up, so
// that whatever the start-up probes or listens to stays inside it: no datagram leaves, and
// the link layer sees no network. Threads started before keep their namespace.
class privateNetwork {
public:
    // `entered` stays false if either call fails, for example for lack of privileges, and SetUp
    // then skips the test. Without a handle to the old namespace the thread does not leave it, as
    // there would be no way back.
    privateNetwork()
    {
        // A network namespace belongs to a thread, so the handle is taken from the calling
        // thread's own entry.
        saved = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
        entered = saved >= 0 && ::unshare(CLONE_NEWNET) == 0;
    }
    ~privateNetwork()
    {
        // A thread that cannot return would run all later tests without a network, so the process
        // ends here instead.
        if (entered && ::setns(saved, CLONE_NEWNET) != 0)
            std::abort();
        // Has its own condition because the handle may be open although unshare failed.
        if (saved >= 0)
            ::close(saved);
    }
    bool entered { false };

private:
    int saved { -1 };
};

// A missing file yields empty text, so it shows up as a failed search in the caller, not as an
// error of its own.
std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the connection component and its windows in a test scene with doubles around them. A test
// calls startApp, steps frames, and then reads the shared log, the message boxes or the settings
// file. Work raised from link threads shows its effect only after a further step.
class ConnectionLife : public testing::Test {
protected:
    // Ports, game name, download flag and last server are process-wide, so each test starts by
    // resetting them instead of inheriting what an earlier one left.
    ConnectionLife()
    {
        shell::IHardwareManager::instance.install(hardware);
        currentServerPort = defaultServerPort;
        currentClientPort = defaultClientPort;
        setSelectedGameName(std::nullopt);
        downloadingResources = false;
        Component::setLastConnectedServerIPEP(std::nullopt);
    }
    // Runs before the members are destroyed, so the hardware double is uninstalled while the scene
    // still exists.
    ~ConnectionLife() override
    {
        shell::IHardwareManager::instance.install(nullptr);
        setSelectedGameName(std::nullopt);
        downloadingResources = false;
    }

    // Skipping in SetUp also keeps the test body from running, so nothing probes the real network.
    void SetUp() override
    {
        if (!network.entered)
            GTEST_SKIP() << "needs a network namespace of its own (run through scripts/test)";
    }

    configPlace place() { return configPlace::of(s.platform()); }

    // Writes the settings the app finds, then builds the app's connection objects.
    void startApp(const std::function<void(clientConfig&)>& stored = {})
    {
        if (stored) {
            // Loads first, so the caller's change is applied on top of the existing settings. The
            // file has to be saved before the scene is built, because the component reads it while
            // starting.
            clientConfig config;
            config.loadFromPersistentData(place());
            stored(config);
            ASSERT_TRUE(config.saveToPersistentData(place()));
        }
        s.scene().build([&] {
            s.scene().createObject("MultiThreadManagerGO")->addComponent<multiThreadManager>();
            nl = s.scene().createObject("netWorkLayerGO")->addComponent<Component>();
            // Set during the build, before the first frame is stepped, since the first-frame step
            // is what leads to connecting.
            nl->startsConnection = true;
            buildConnectionWindows(s.scene());
        });
        password = s.scene().find("passwordManagerGO")->getComponent<passwordManager>();
    }

    // Frames until `done` holds, at most `frames`; how many it took, or -1.
    int framesUntil(const std::function<bool()>& done, int frames = 12)
    {
        // Steps before it checks, so the smallest result is 1 even if the condition already held.
        for (int i = 1; i <= frames; ++i) {
            s.step();
            if (done())
                return i;
        }
        return -1;
    }

    engine::ui::Button* addButton(const char* name)
    {
        return s.scene().createObject(name)->addComponent<engine::ui::Button>();
    }

    // Declared first so that the namespace is entered before the scene and the doubles are
    // constructed, and left only after they are destroyed.
    privateNetwork network;
    seamtest::ServerSeams seams;
    // Needs seams to be declared before it. Writing into the same log makes the order of hardware
    // calls comparable with that of window and project calls.
    std::shared_ptr<testsupport::FakeHardwareManager> hardware
        = std::make_shared<testsupport::FakeHardwareManager>(seams.log);
    uitest::ShellScene s;
    Component* nl { nullptr };
    passwordManager* password { nullptr };
};

TEST_F(ConnectionLife, StartUpWritesTheSettingsAndArmsTheLink)
{
    // Other handlers may already be registered on this process-wide event, so the checks below
    // compare with this count and not with a fixed number.
    const std::size_t handlersBefore = TCPLayer::ConnectionEstablished.handlerCount();
    startApp();

    // No settings were stored beforehand, so whatever is in the file was written by the start-up
    // itself.
    const std::string config = fileText(place().dataFolder / configFileName);
    for (const char* expected :
        { "serverPort=\"45612\"", "clientPort=\"45613\"", "defaultSkin=\"whiteFlatSkin\"" })
        EXPECT_NE(config.find(expected), std::string::npos) << config;
    EXPECT_EQ(shell::UISkin::lastLoadedSkinInternalName, "whiteFlatSkin");
    EXPECT_EQ(TCPLayer::localDeviceType.load(), TCPLayer::deviceType::CLIENT);
    EXPECT_TRUE(TCPLayer::autoReconnect.load());
    EXPECT_EQ(commands::minVersion(),
        (commands::minVersionMap { { TCPLayer::deviceType::SERVER, commands::version { 1, 4, 0, 0 } } }));
    EXPECT_EQ(TCPLayer::ConnectionEstablished.handlerCount(), handlersBefore + 1);

    // The listeners stay wanted on the client port even though no network is up.
    const auto entries = TCPLayer::keepAliveEntries();
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const TCPLayer::listenerToKeepAlive& e) {
        return e.listenerType == TCPLayer::listenerToKeepAliveType::ALL_IPS && e.listenerPort == 45613;
    }));
    const TCPLayer::probingOptionsRecord probe = TCPLayer::probingOptions();
    EXPECT_EQ(std::string(probe.message.begin(), probe.message.end()), "tarvicServerV2");
    EXPECT_EQ(probe.remotePort, 45612);
    EXPECT_EQ(probe.broadcastDelay, 2500);
    EXPECT_EQ(probe.numberOfProbeArg, 2);
    EXPECT_EQ(probe.localPort, 45613);

    // Destroyed with the scene, the component leaves no handler behind.
    nl->object()->destroyImmediate();
    // Checked without another step: the handler must be gone as soon as the object is destroyed,
    // or a later event would reach a dead component.
    EXPECT_EQ(TCPLayer::ConnectionEstablished.handlerCount(), handlersBefore);
}

// An empty `stored` means that the settings hold no resolution yet. `storedAfter` is text that
// must appear in the settings file once connecting has begun.
struct FirstFrameCase {
    engine::PlatformKind platform;
    std::optional<resolutionSetting> stored;
    Lines hardwareCalls;
    const char* storedAfter;
};

class FirstFrameStep : public ConnectionLife, public testing::WithParamInterface<FirstFrameCase> { };

TEST_P(FirstFrameStep, AppliesOrMeasuresTheResolutionThenConnects)
{
    const FirstFrameCase& c = GetParam();
    // Has to come before startApp, because the platform decides whether the resolution is applied,
    // measured or left alone.
    s.platform().setKind(c.platform);
    startApp([&](clientConfig& config) { config.resolution = c.stored; });
    // Drops what was logged while the scene was built, leaving only the calls of the frames below.
    seams.log->clear();
    EXPECT_FALSE(password->isOpen()) << "nothing connects before the first frame";
    EXPECT_EQ(framesUntil([&] { return password->isOpen(); }), 2) << "the first-frame step waits one frame";
    Lines calls;
    // Keeps only resolution and benchmark calls; other start-up steps may log in the same frames
    // without affecting the result.
    for (const std::string& line : seams.log->lines())
        if (line.rfind("hardware.resolution", 0) == 0 || line == "hardware.benchmark")
            calls.push_back(line);
    EXPECT_EQ(calls, c.hardwareCalls);
    const std::string config = fileText(place().dataFolder / configFileName);
    EXPECT_NE(config.find(c.storedAfter), std::string::npos) << config;
}

// A stored LOW is written as 2 on both platforms, but only Android passes it to the hardware. With
// nothing stored, Android runs the benchmark and stores 1, while the desktop makes no hardware
// call and stores 0.
INSTANTIATE_TEST_SUITE_P(PlatformAndStoredLevel, FirstFrameStep,
    testing::Values(FirstFrameCase { engine::PlatformKind::Android, resolutionSetting::LOW,
                        { "hardware.resolution 2" }, "resolution=\"2\"" },
        FirstFrameCase { engine::PlatformKind::Desktop, resolutionSetting::LOW, {}, "resolution=\"2\"" },
        // The benchmark's level (the double reports MEDIUM) is stored before connecting.
        FirstFrameCase {
            engine::PlatformKind::Android, std::nullopt, { "hardware.benchmark" }, "resolution=\"1\"" },
        FirstFrameCase { engine::PlatformKind::Desktop, std::nullopt, {}, "resolution=\"0\"" }));

TEST_F(ConnectionLife, ABenchmarkThatOutlastsTheFiveFrameStepsStillStoresItsLevel)
{
    s.platform().setKind(engine::PlatformKind::Android);
    // Holds the benchmark's result back until finishBenchmark is called.
    hardware->deferBenchmark = true;
    hardware->benchmarkLevel = resolutionSetting::VERY_LOW;
    startApp();
    // Eight frames are more than the five-frame steps need, so a closed window shows that
    // connecting waits for the result and not for a number of frames.
    s.step(8);
    EXPECT_FALSE(password->isOpen()) << "nothing connects before the benchmark reports";
    // No frame is stepped before the checks: the report itself stores the level, 3 for VERY_LOW,
    // and opens the window.
    hardware->finishBenchmark();
    EXPECT_TRUE(password->isOpen());
    const std::string config = fileText(place().dataFolder / configFileName);
    EXPECT_NE(config.find("resolution=\"3\""), std::string::npos) << config;
}

TEST_F(ConnectionLife, FiveFrameStepsFollowTheFirstFrameScreenDefaultsFirst)
{
    startApp();
    // Stays -1 until the window is first seen open. The marker is then added once to the shared
    // log, so its position shows what ran before and after the window appeared.
    int windowFrame = -1;
    for (int frame = 1; frame <= 8; ++frame) {
        s.step();
        if (windowFrame < 0 && password->isOpen()) {
            windowFrame = frame;
            seams.log->add("window open");
        }
    }
    // Every hardware call passes this filter, so an unexpected one, such as a benchmark on the
    // desktop, would break the comparison.
    Lines steps;
    for (const std::string& line : seams.log->lines())
        if (line.rfind("screens.defaults", 0) == 0 || line.rfind("hardware.", 0) == 0
            || line == "window open")
            steps.push_back(line);
    // The skin's defaults: the flat white skin's background and particle flag.
    const std::string defaults = "screens.defaults " + shell::UISkin::lastLoadedSkinDefaultScreenBackground
        + (shell::UISkin::lastLoadedSkinDefaultParticleEnabled ? " particles" : "");
    EXPECT_EQ(steps,
        (Lines {
            "window open", defaults, "hardware.free 0", "hardware.portrait 0", "hardware.landscape 0" }));
}

TEST_F(ConnectionLife, StoredPasswordConnectsWithoutTheWindowAndNoNetworkSaysNoServerOnce)
{
    startApp([](clientConfig& c) { c.replacePassword(std::string("pw")); });
    // The password is available before any frame has run, which is what lets the first-frame step
    // connect without asking.
    ASSERT_EQ(nl->currentPassword(), std::optional<std::string>("pw"));
    s.step(2);
    const TCPLayer::securityDefaults security = TCPLayer::defaultSecurityOptions();
    EXPECT_EQ(security.security, TCPLayer::securityMode::PASS_SHA1);
    // Name and password are compared as raw bytes without a terminating zero: "pw" is exactly two
    // bytes.
    EXPECT_EQ(security.userName, TCPLayer::bytes({ 'A', 'n', 'o', 'n', 'y', 'm', 'o', 'u', 's' }));
    EXPECT_EQ(security.password, TCPLayer::bytes({ 'p', 'w' }));
    EXPECT_FALSE(security.checkCRC);

    // With only loopback the probe sends nothing and no event comes: the no-server step runs
    // at once, and the window comes with its box.
    ASSERT_EQ(s.messageBoxes().size(), 1u);
    EXPECT_EQ(uitest::ShellScene::messageOf(*s.topMessageBox()),
        "No server found. Please verify password or Wi-Fi connection.");
    EXPECT_TRUE(password->isOpen());
    EXPECT_TRUE(nl->displayingNoServer());

    // Trying again while the box is up: still one box.
    nl->passwordSet("pw", false);
    // The second attempt finds no server either, but the box that is already up stands for both.
    s.step();
    EXPECT_EQ(s.messageBoxes().size(), 1u);
    ASSERT_TRUE(s.answer(Result::OK));
    EXPECT_FALSE(nl->displayingNoServer());
    // One answer empties the list, so no second box was waiting behind the first.
    EXPECT_TRUE(s.messageBoxes().empty());
    // The closing quote is part of the search because the bare letters could turn up in unrelated
    // log text.
    EXPECT_FALSE(s.logged("pw\""));
}

TEST_F(ConnectionLife, NoServerEventsAreNotStackedWhileTheBoxIsUp)
{
    startApp();
    s.step(2);
    // Raised from link threads, as the link does, several at once.
    std::vector<std::thread> raisers;
    for (int i = 0; i < 4; ++i)
        raisers.emplace_back([] { TCPLayer::NoConnectionHasBeenEstablished.raise(nullptr); });
    // All four events are raised before the next frame handles them, so the single box shows that
    // they were merged and not merely shown one after another.
    for (std::thread& t : raisers)
        t.join();
    s.step();
    EXPECT_EQ(s.messageBoxes().size(), 1u);
    ASSERT_TRUE(s.answer(Result::OK));
    // Once dismissed, the next event shows it again.
    TCPLayer::NoConnectionHasBeenEstablished.raise(nullptr);
    s.step();
    EXPECT_EQ(s.messageBoxes().size(), 1u);
}

TEST_F(ConnectionLife, LossOpensThePasswordWindowUnlessTheAppIsQuitting)
{
    startApp();
    s.step(2);
    // Start-up left the window open. Closing it makes sure that the check below sees the loss open
    // it.
    password->deactivateWindow();
    TCPLayer::LastConnectionLost.raise(nullptr);
    s.step();
    EXPECT_TRUE(password->isOpen());
    EXPECT_EQ(seams.log->lines().back(), "projects.close");

    password->deactivateWindow();
    // From here on a loss must have no effect: quitting sets the exiting flag and turns automatic
    // reconnection off.
    nl->onApplicationQuit();
    EXPECT_TRUE(nl->applicationExiting());
    EXPECT_FALSE(TCPLayer::autoReconnect.load());
    // Covers the direct call as well as the raised event, then steps two frames so that deferred
    // work would get its chance to open the window.
    nl->disconnected(nullptr);
    TCPLayer::LastConnectionLost.raise(nullptr);
    s.step(2);
    EXPECT_FALSE(password->isOpen());
}

TEST_F(ConnectionLife, CancelWithNothingLoadedBuildsTheDemoAtOnce)
{
    startApp();
    // These stand in for the app's own buttons. Demo mode has no server to choose games from or
    // save to, so all three must end up disabled.
    engine::ui::Button* buttons[] = { addButton("game"), addButton("projects"), addButton("save") };
    nl->GameSelectionButton = buttons[0];
    nl->ProjectsButton = buttons[1];
    nl->saveProjectButton = buttons[2];
    s.step(2);
    ASSERT_TRUE(password->isOpen());
    seams.log->clear();
    // The checks follow without a step, so the whole change to the demo has to happen within this
    // click.
    ASSERT_TRUE(s.click(*password->passwordPanel, "CancelButton"));

    // The old content must be dropped before the base controls are added, and the demo project is
    // loaded last. Comparing the full list also catches any extra or repeated step.
    Lines expected { "project.clear", "resources.clearAll", "palette.clear" };
    for (const char* name :
        { "AcceleroBase", "buttonBase", "gaugeBase", "imageBase", "multiAxisBase", "Pad8Base", "panelBase",
            "POVBase", "safetyButtonBase", "slider2DBase", "sliderBase", "textBase", "toggleButtonBase" })
        expected.push_back(std::string("palette.add ") + name);
    expected.push_back("project.load Demo forced");
    EXPECT_EQ(seams.log->lines(), expected);
    ASSERT_EQ(seams.project->loaded.size(), 1u);
    EXPECT_EQ(static_cast<int>(seams.project->loaded[0]->type), 7);
    for (const auto& entry : seams.palette->entries)
        EXPECT_EQ(entry.AB, nullptr);
    // Index 1 follows the order of the names above, where buttonBase comes second.
    EXPECT_EQ(seams.palette->entries[1].ctrl->type, ctrlType::BUTTON);

    EXPECT_FALSE(password->isOpen());
    // Cancelling leaves no password behind, so the next start would ask again.
    EXPECT_EQ(nl->currentPassword(), std::nullopt);
    ASSERT_EQ(s.messageBoxes().size(), 1u);
    EXPECT_EQ(uitest::ShellScene::messageOf(*s.topMessageBox()),
        "You are now in demo mode. You cannot save your project, control your game or import any textures to "
        "use "
        "with your controls.");
    for (engine::ui::Button* button : buttons)
        EXPECT_FALSE(button->interactable());
}

TEST_F(ConnectionLife, CancelWithAProjectLoadedAsksAndNoKeepsItAndTheWindow)
{
    // A loaded project is what makes Cancel ask first; without one, the demo is built immediately.
    seams.project->setLoaded("Mine", "G");
    startApp();
    s.step(2);
    ASSERT_TRUE(s.click(*password->passwordPanel, "CancelButton"));
    s.step();
    ASSERT_EQ(s.messageBoxes().size(), 1u);
    EXPECT_EQ(uitest::ShellScene::messageOf(*s.topMessageBox()),
        "Canceling connection will unload your current project and load a demo project. Are you sure to "
        "continue?");
    ASSERT_TRUE(s.answer(Result::NO));
    EXPECT_TRUE(password->isOpen());
    EXPECT_EQ(nl->currentPassword(), std::nullopt);
    // Nothing has been unloaded or loaded at this point: the question comes before any of the
    // clearing steps.
    EXPECT_TRUE(seams.project->loaded.empty());
    EXPECT_EQ(seams.project->getCurrentTemplateName(), std::optional<std::string>("Mine"));

    // Answering No leaves the window usable, so the same button can ask again. After Yes, the demo
    // is loaded without a further frame.
    ASSERT_TRUE(s.click(*password->passwordPanel, "CancelButton"));
    s.step();
    ASSERT_TRUE(s.answer(Result::YES));
    ASSERT_EQ(seams.project->loaded.size(), 1u);
    EXPECT_EQ(seams.project->loaded[0]->name, std::optional<std::string>("Demo"));
}

TEST_F(ConnectionLife, GameChoiceRequestsResourcesOnlyForANewGameOrAPendingDownload)
{
    startApp();
    s.step(2);
    // Returns the matching log lines and clears the log, so each call covers only the latest game
    // choice. Hardware and screen lines are left out.
    auto gameSteps = [&] {
        Lines steps;
        for (const std::string& line : seams.log->lines())
            if (line.rfind("project.", 0) == 0 || line.rfind("palette.", 0) == 0
                || line.rfind("games.", 0) == 0 || line.rfind("projects.", 0) == 0
                || line.rfind("resources.", 0) == 0)
                steps.push_back(line);
        seams.log->clear();
        return steps;
    };
    seams.log->clear();
    // A new game clears project and palette before the windows change, and marks the resources as
    // still to come. That mark makes the next identical choice repeat all the steps.
    nl->setGame("G");
    EXPECT_EQ(gameSteps(), (Lines { "project.clear", "palette.clear", "games.close", "projects.open" }));
    EXPECT_TRUE(downloadingResources);
    EXPECT_EQ(selectedGameName(), std::optional<std::string>("G"));

    // The same game while the download is still pending asks again.
    nl->setGame("G");
    EXPECT_EQ(gameSteps(), (Lines { "project.clear", "palette.clear", "games.close", "projects.open" }));
    // Once the resources arrived, the same game keeps what is loaded.
    downloadingResources = false;
    nl->setGame("G");
    EXPECT_EQ(gameSteps(), (Lines { "games.close", "projects.open" }));

    // Leaving the game window with a game chosen only closes it; with none it drops all.
    nl->cancelSetGame();
    EXPECT_EQ(gameSteps(), (Lines { "games.close" }));
    setSelectedGameName(std::nullopt);
    nl->cancelSetGame();
    // Unlike choosing another game, leaving with none also clears the resources, and it does not
    // open the project window.
    EXPECT_EQ(gameSteps(), (Lines { "project.clear", "palette.clear", "resources.clearAll", "games.close" }));
    EXPECT_EQ(selectedGameName(), std::optional<std::string>(""));
}

TEST_F(ConnectionLife, ProgressBarFollowsTheBoundConnectionWithinBounds)
{
    startApp();
    s.step(2);
    engine::SceneObject* barObject = s.scene().createObject("bar");
    barObject->setParent(&s.canvas(), false);
    auto* bar = barObject->addComponent<engine::ui::Slider>();
    nl->sliderResourceBare = bar;
    // An idle connection that was never started: the test owns its counters.
    TCPLayer::devicePtr dev = TCPLayer::device::create();
    TCPLayer::registerConnectedDevice(dev);
    nl->SetActiveResourcesBare(true, true, "Downloading");
    // The request takes effect in the next frame, both when showing the bar here and when hiding
    // it at the end.
    s.step();
    ASSERT_TRUE(barObject->activeSelf());

    struct Case {
        std::int32_t toReceive, received;
        float expected;
    };
    // Presets a known value, so a case that must not move the bar can be recognised. The value
    // carries over from case to case, which makes their order matter.
    bar->setValueWithoutNotify(0.5f);
    // A total of 0 and a received count of 0 leave the bar at 0.5. Then 50 of 200 gives 0.25, 250
    // of 100 is capped at 1, and a negative total also ends at 1.
    for (const Case& c : { Case { 0, 10, 0.5f }, Case { 4, 2, 0.5f }, Case { 200, 0, 0.5f },
             Case { 200, 50, 0.25f }, Case { 100, 250, 1.0f }, Case { -8, 3, 1.0f } }) {
        dev->bytesToReceive = c.toReceive;
        dev->bytesReceived = c.received;
        s.step();
        EXPECT_FLOAT_EQ(bar->value(), c.expected) << c.toReceive << " " << c.received;
    }
    nl->SetActiveResourcesBare(false, true, "Downloading");
    s.step();
    EXPECT_FALSE(barObject->activeSelf());
    // After quitting, a lost connection is ignored, so removing the test's device does not set off
    // the steps for a loss.
    nl->onApplicationQuit();
    // The list of connected devices is process-wide; an entry left in it would be seen by later
    // tests.
    TCPLayer::unregisterConnectedDevice(dev.get());
}

TEST_F(ConnectionLife, PortChangesMoveTheListenersAndTheProbeApart)
{
    startApp();
    // Moves the listeners at once but leaves the probe as it was: its source port is still 45613.
    nl->setClientPort(50000);
    const auto entries = TCPLayer::keepAliveEntries();
    EXPECT_TRUE(
        std::any_of(entries.begin(), entries.end(), [](const auto& e) { return e.listenerPort == 50000; }));
    EXPECT_EQ(TCPLayer::probingOptions().localPort, 45613) << "the probe keeps its source port";
    // Rebuilds the probe with both current ports, so the client port set earlier reaches it only
    // now.
    nl->setServerPort(46000);
    EXPECT_EQ(TCPLayer::probingOptions().remotePort, 46000);
    EXPECT_EQ(TCPLayer::probingOptions().localPort, 50000);
    // Resets the server port alone. The file then holds 45612 beside the changed client port
    // 50000.
    nl->setDefaultServerPort();
    EXPECT_EQ(nl->serverPort(), 45612);
    const std::string config = fileText(place().dataFolder / configFileName);
    EXPECT_NE(config.find("serverPort=\"45612\""), std::string::npos);
    EXPECT_NE(config.find("clientPort=\"50000\""), std::string::npos);
}

TEST_F(ConnectionLife, RememberedPasswordIsStoredAndAForgottenOneLeavesTheFileAlone)
{
    startApp();
    s.step(2);
    nl->passwordSet("first", true);
    // A separate object loaded from disk shows what the next start would find, not what the
    // component holds in memory.
    clientConfig read;
    read.loadFromPersistentData(place());
    EXPECT_EQ(read.password, std::optional<std::string>("first"));
    nl->passwordSet("second", false);
    // Reloads the file after the second password: not remembering it neither stores it nor erases
    // the first.
    read.loadFromPersistentData(place());
    EXPECT_EQ(read.password, std::optional<std::string>("first"));
    EXPECT_FALSE(s.logged("first"));
}

} // namespace
