// Server feedback end to end on loopback: a server-role peer pushes setters, a toggle whose block follows
// them changes.
#include "actions/IActionControls.h"
#include "actions/IUpdatable.h"
#include "actions/actionServices.h"
#include "actions/controlManager.h"
#include "connection/commandDecoder.h"
#include "connection/networkLayer.h"
#include "link/TCPLayer.h"
#include "link/device.h"
#include "link/multiThreadManager.h"
#include "linkTestSupport.h"
#include "project/ProjectSetterTargets.h"
#include "tests/support/ShellScene.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>

namespace {

using namespace networkLayer::TCPLayer;
using linkTest::child;
using linkTest::loopbackListener;
using linkTest::text;

// A toggle's update entry points, counting what reaches them (main thread).
class ToggleDouble : public networkLayer::IUpdatable {
public:
    void SilentUpdate(const networkLayer::UpdatableArgs& u) override
    {
        on = u.updateBool1;
        ++updates;
    }
    // Both entry points land in the same counter, so a test sees an update whether the pushed
    // setter asked for a silent one or left that attribute out.
    void NoisyUpdate(const networkLayer::UpdatableArgs& u) override { SilentUpdate(u); }
    bool on = false;
    // Polled by updated(), which needs a count rather than the value: an update that left the
    // toggle off would not show in `on`.
    int updates = 0;
};

// Stands in for the app's control lookup. Toggles can be reached through their scene object alone;
// the queries by control ID answer null, nullopt or an empty list.
class ToggleLookup : public networkLayer::IActionControls {
public:
    std::map<engine::SceneObject*, ToggleDouble*> toggles;
    std::optional<networkLayer::ctrlType> controlType(std::int32_t) override { return std::nullopt; }
    networkLayer::IUpdatable* updatable(std::int32_t, networkLayer::updatableComponent) override
    {
        return nullptr;
    }
    networkLayer::IUpdatable* updatableIn(
        engine::SceneObject& GO, networkLayer::updatableComponent c) override
    {
        // The key is the object's address, so the pointer stored in the registry view's entry must
        // be the same one filed here. An unknown object, or a request for another component, gives
        // null.
        auto it = toggles.find(&GO);
        return it != toggles.end() && c == networkLayer::updatableComponent::toggleButtonExtendedFunctions
            ? it->second
            : nullptr;
    }
    std::optional<bool> toggleState(std::int32_t) override { return std::nullopt; }
    std::optional<float> sliderValue(std::int32_t) override { return std::nullopt; }
    std::vector<std::int32_t> controlsUsingActionBlock(std::int32_t) override { return {}; }
    std::optional<std::array<float, 3>> slider2DPosition(std::int32_t) override { return std::nullopt; }
};

// Runs the path from a real socket to a toggle: a child process pushes frames, DataReceived starts
// the decoding, the setter targets pick the blocks that follow the named button, and the lookup
// hands over the toggle to update.
class SetterFeedbackOnLoopback : public ::testing::Test {
protected:
    void SetUp() override
    {
        networkLayer::setCommandLink(networkLayer::defaultCommandLink());
        shell.scene().build([&] {
            shell.scene().createObject("MultiThreadManagerGO")->addComponent<multiThreadManager>();
            shell.scene().createObject("netWorkLayerGO")->addComponent<networkLayer::Component>();
            shell.scene().createObject("controlManagerGO")->addComponent<controlManager>();
            return 0;
        });
        shell.step();
        // The returned token is kept because TearDown needs it to unsubscribe. The callback
        // captures nothing, so it holds no reference to the fixture.
        subscription = DataReceived.subscribe([] { networkLayer::commands::newDataToDecode(); });
        localDeviceType = deviceType::CLIENT;
        // The name and password must match the "Anonymous" and "secret" that connect() passes to
        // the peer process.
        setDefaultSecurityOptions(securityMode::PASS_SHA1, text("Anonymous"), text("secret"), true);

        // Two toggles (IDs 5 and 6), each with a block following one joystick button.
        auto view = std::make_shared<project::RegistryView>();
        // For k = 0 this gives block 10, following joystick 1 button 3, and toggle 5; for k = 1,
        // block 11, following button 4, and toggle 6. The different buttons let a test address one
        // toggle and check that the other stays still.
        for (std::int32_t k : { 0, 1 }) {
            auto block = std::make_shared<networkLayer::actionBlock>();
            block->ID = 10 + k;
            networkLayer::setter s;
            s.type = networkLayer::setterType::SET_VALUE_BUTTON;
            s.enableSetter = true;
            s.joyid1 = 1;
            s.jbutton = 3 + k;
            block->setters.push_back(s);
            view->blocks.push_back(block);
            engine::SceneObject* GO = shell.scene().createObject("toggle" + std::to_string(k));
            // Ties the three parts together: control ID, the ID of its block, and the object that
            // updatableIn is asked about.
            view->entries.push_back({ 5 + k, networkLayer::ctrlType::TOGGLE_BUTTON, 10 + k, GO });
            // A plain pointer into the fixture's own array, so the lookup must not be used after
            // the fixture is gone; TearDown takes it out of actionServices.
            lookup->toggles[GO] = &toggles[k];
        }
        // Stored once both toggles are in the view. The setter targets below share this slot, not
        // the view itself.
        views->store(view);
        networkLayer::ISetterTargets::instance.install(
            std::make_shared<project::ProjectSetterTargets>(views));
        networkLayer::actionServices::setControls(lookup);
    }

    // The order matters: close the link, let the peer exit, wait for devices and link threads, and
    // then remove the subscription and the services. Taking those away earlier could pull them
    // from under a thread that is still delivering data.
    void TearDown() override
    {
        // Null when connect() stopped before it created the device; the process below is checked
        // for the same reason.
        if (server.link)
            server.link->Dispose();
        if (server.process) {
            EXPECT_EQ(server.process->wait(std::chrono::milliseconds(10000)), 0);
        }
        std::filesystem::remove(script);
        EXPECT_TRUE(shutdownDevices(std::chrono::milliseconds(3000)));
        EXPECT_TRUE(waitForLinkThreads(std::chrono::milliseconds(5000)));
        DataReceived.unsubscribe(subscription);
        getDataFrom(deviceType::NULL_);
        networkLayer::ISetterTargets::instance.install(nullptr);
        networkLayer::actionServices::setControls(nullptr);
    }

    // Writes the frames one per line, starts the peer with that script and takes its connection as
    // the device's socket. A failed ASSERT here returns from this helper only, so it is the test's
    // own ASSERT on updated() that ends the test.
    void connect(const std::vector<std::string>& frames)
    {
        // The process ID in the name keeps test processes running side by side from overwriting
        // each other's script.
        script = std::filesystem::temp_directory_path() / ("tarvic-setters-" + std::to_string(::getpid()));
        {
            // The inner scope closes the stream, which flushes it, before the peer is started and
            // reads the script.
            std::ofstream out(script);
            for (const std::string& frame : frames)
                out << frame << "\n";
        }
        // Has to exist before the child is started, because its port is one of the child's
        // arguments.
        loopbackListener listener;
        server.process = std::make_unique<child>(
            std::vector<std::string> { LINK_PEER_PATH, "script", std::to_string(listener.port), "1", "1",
                "secret", "Anonymous", script.string() },
            true);
        const int fd = listener.accept(std::chrono::milliseconds(10000));
        ASSERT_GE(fd, 0);
        server.link = device::create();
        ASSERT_TRUE(server.link->startWithSocket(fd, deviceType::NULL_));
    }

    // Steps frames until toggle k has seen an update (bounded).
    bool updated(int k)
    {
        // A steady clock, so a change of the system time can neither cut the ten seconds short nor
        // stretch them.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (toggles[k].updates == 0 && std::chrono::steady_clock::now() < end) {
            // The waiting thread has to run the frames itself, since updates reach the toggles on
            // the main thread. The short sleep leaves the link threads time to work.
            shell.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return toggles[k].updates > 0;
    }

    uitest::ShellScene shell;
    std::shared_ptr<project::RegistryViewSlot> views = std::make_shared<project::RegistryViewSlot>();
    std::shared_ptr<ToggleLookup> lookup = std::make_shared<ToggleLookup>();
    ToggleDouble toggles[2];
    struct {
        std::unique_ptr<child> process;
        devicePtr link;
    } server;
    std::filesystem::path script;
    // decltype does not evaluate its operand, so nothing is subscribed here; the expression just
    // supplies the token's type.
    decltype(DataReceived.subscribe([] {})) subscription {};
};

TEST_F(SetterFeedbackOnLoopback, APushedButtonTurnsTheToggleOn)
{
    connect(
        { R"(<command commandType="65"><setterCommand type="1" joyid="1" jbutton="3" status="True" silentUpdate="True" sendingCtrlID="9" updatedFrom="127.0.0.9"/></command>)" });
    ASSERT_TRUE(updated(0));
    EXPECT_TRUE(toggles[0].on);
    // Block 11 follows button 4, so toggle 6 must not react.
    EXPECT_EQ(toggles[1].updates, 0);
}

TEST_F(SetterFeedbackOnLoopback, TheTogglesOwnEchoLeavesItOff)
{
    // The echo of toggle 5's own press from this device (the app's end of the link is
    // 127.0.0.1), then another toggle's value, which shows the first push has been handled.
    connect({ R"(<command commandType="65"><setterCommand type="1" joyid="1" jbutton="3" status="True" sendingCtrlID="5" updatedFrom="127.0.0.1"/></command>)",
        R"(<command commandType="65"><setterCommand type="1" joyid="1" jbutton="4" status="True" sendingCtrlID="5" updatedFrom="127.0.0.1"/></command>)" });
    // The second frame also names control 5 as its sender, but button 4 drives toggle 6, so it is
    // no echo for that toggle and gets through. Waiting for it makes the zero below mean "left
    // out" and not "not here yet".
    ASSERT_TRUE(updated(1));
    EXPECT_EQ(toggles[0].updates, 0);
    EXPECT_FALSE(toggles[0].on);
}

} // namespace
