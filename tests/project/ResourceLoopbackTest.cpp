// The resource upload end to end on loopback: a server-role peer sends the list, the registry reloads it
// under the bar.
#include "connection/commandDecoder.h"
#include "connection/networkLayer.h"
#include "engine/ui/Image.h"
#include "link/TCPLayer.h"
#include "link/device.h"
#include "link/multiThreadManager.h"
#include "linkTestSupport.h"
#include "tests/resources/Fixtures.h"
#include "tests/support/ProjectScene.h"
#include "tests/support/ResourceDoubles.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using namespace networkLayer::TCPLayer;
using linkTest::child;
using linkTest::loopbackListener;
using linkTest::text;

// Runs a real link within the test: this process is the client side, and a child process plays the
// server and sends one scripted frame. Received data is decoded and loaded as the scene is stepped
// on the test's own thread.
class ResourceUploadOnLoopback : public ::testing::Test {
protected:
    void SetUp() override
    {
        networkLayer::setCommandLink(networkLayer::defaultCommandLink());
        s.scene().build([&] {
            s.scene().createObject("MultiThreadManagerGO")->addComponent<multiThreadManager>();
            s.scene().createObject("netWorkLayerGO")->addComponent<networkLayer::Component>();
            ticks = s.scene().createObject("Ticks")->addComponent<resourcetest::TickCounter>();
            return 0;
        });
        s.step();
        bar = std::make_shared<resourcetest::RecordingProgressBar>(log, ticks);
        networkLayer::IResourceProgressBar::instance.install(bar);
        // The token is kept because TearDown needs it to remove this handler again.
        subscription = DataReceived.subscribe([] { networkLayer::commands::newDataToDecode(); });
        localDeviceType = deviceType::CLIENT;
        // The name and secret must equal those given to the peer in connect, where they stand in
        // the opposite order.
        setDefaultSecurityOptions(securityMode::PASS_SHA1, text("Anonymous"), text("secret"), true);
    }

    void TearDown() override
    {
        // Both pointers are tested because a test may stop before connect has set them. The link
        // is disposed of first, and then the peer is expected to exit with code 0.
        if (server)
            server->Dispose();
        if (peer) {
            EXPECT_EQ(peer->wait(std::chrono::milliseconds(10000)), 0);
        }
        // The peer was given this file by path, so the file goes only after the wait for the peer.
        std::filesystem::remove(script);
        EXPECT_TRUE(shutdownDevices(std::chrono::milliseconds(3000)));
        // The link threads are waited for before the handler is removed and the bar uninstalled,
        // since a running thread could still use either.
        EXPECT_TRUE(waitForLinkThreads(std::chrono::milliseconds(5000)));
        DataReceived.unsubscribe(subscription);
        getDataFrom(deviceType::NULL_);
        networkLayer::IResourceProgressBar::instance.install(nullptr);
    }

    // Starts a server-role peer that sends `frame` once its link is open.
    void connect(const std::string& frame)
    {
        // The process ID keeps test runs going on at the same time from overwriting each other's
        // script.
        script = std::filesystem::temp_directory_path() / ("tarvic-resources-" + std::to_string(::getpid()));
        {
            // The inner scope closes the stream, so the whole frame is in the file before the peer
            // starts.
            std::ofstream out(script);
            out << frame << "\n";
        }
        // The listener comes first because its port number is one of the peer's arguments.
        loopbackListener listener;
        peer = std::make_unique<child>(
            std::vector<std::string> { LINK_PEER_PATH, "script", std::to_string(listener.port), "1", "1",
                "secret", "Anonymous", script.string() },
            true);
        const int fd = listener.accept(std::chrono::milliseconds(10000));
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_GE(fd, 0);
        server = device::create();
        ASSERT_TRUE(server->startWithSocket(fd, deviceType::NULL_));
    }

    // Frames until the log holds a line starting with `prefix` (bounded); that line, or "".
    std::string waitForLine(const std::string& prefix)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            // The search starts at the oldest line each time, so a match logged before the call
            // counts too. With position 0, rfind can match only at the start of a line.
            for (const std::string& line : log->lines())
                if (line.rfind(prefix, 0) == 0)
                    return line;
            // The scene advances only when stepped, so waiting without this call would make no
            // progress.
            s.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return "";
    }

    // Declared first and therefore destroyed last: the bar below was given a component that lives
    // in this scene.
    uitest::ProjectScene s;
    resourcetest::TickCounter* ticks { nullptr };
    std::shared_ptr<seamtest::SeamLog> log = std::make_shared<seamtest::SeamLog>();
    std::shared_ptr<resourcetest::RecordingProgressBar> bar;
    std::unique_ptr<child> peer;
    devicePtr server;
    std::filesystem::path script;
    // The subscribe call inside decltype is not evaluated; it only supplies the token's type.
    decltype(DataReceived.subscribe([] {})) subscription {};
};

TEST_F(ResourceUploadOnLoopback, ThreeTicksAfterTheReloadStartsTheImageShowsTheNewLogoAndTheBarIsHidden)
{
    // An older logo is loaded to the end first, so the image has a sprite that the upload must
    // replace.
    auto old = std::make_shared<networkLayer::resource>();
    old->name = "logo";
    old->type = networkLayer::resourceType::IMAGE_PNG;
    old->data = fixtures::png(4, 4);
    s.manager().clearAndAppendResources({ old });
    s.step(5);
    ASSERT_FALSE(s.manager().isReloadingResources());
    engine::ui::Image* shown = nullptr;
    s.scene().build([&] {
        shown = s.scene().createUiObject("Logo", &s.canvas())->addComponent<engine::ui::Image>();
        return 0;
    });
    shown->setSprite(old->sprite);
    // Bar lines left by the first load would otherwise satisfy the waits below.
    log->clear();

    // One frame carries three resources: an 8 by 8 image under the name already in use, a colour
    // and an animation. It covers a replacement and two additions in a single reload.
    connect(R"(<command commandType="44">)"
            R"(<resource type="1" name="logo" data=")"
        + fixtures::base64(fixtures::png(8, 8))
        + R"("/><resource type="8" name="red" color="1;1;0;0"/>)"
          R"(<resource type="14" name="spin" data=")"
        + fixtures::base64(fixtures::animatedWebp(2, 2, 2)) + R"("/></command>)");

    const std::string shownLine = waitForLine("bar.show PostProcessing");
    ASSERT_FALSE(shownLine.empty());
    // The tick follows the "@" in the log line. If the bar is shown at "@120", the hide line must
    // read exactly "@123".
    const long long start = std::stoll(shownLine.substr(shownLine.find('@') + 1));
    const std::string hiddenLine = waitForLine("bar.hide PostProcessing");
    EXPECT_EQ(hiddenLine, "bar.hide PostProcessing @" + std::to_string(start + 3));
    auto logo = s.manager().getSelectedResource("logo");
    ASSERT_NE(logo, nullptr);
    ASSERT_NE(logo->sprite, nullptr);
    EXPECT_NE(logo, old);
    // The test never touches the image after the upload, so the reload itself must have moved it
    // to the new sprite.
    EXPECT_EQ(shown->sprite(), logo->sprite);
    EXPECT_NE(s.manager().getSelectedResource("red"), nullptr);
    EXPECT_NE(s.manager().getSelectedResource("spin"), nullptr);
    EXPECT_FALSE(bar->shown);
}

} // namespace
