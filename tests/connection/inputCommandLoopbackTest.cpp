// Input commands end to end on loopback: from enqueueControlChange to the frames a server receives.
#include "actions/controlManager.h"
#include "connection/networkLayer.h"
#include "link/TCPLayer.h"
#include "link/device.h"
#include "linkTestSupport.h"

#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

namespace {

using namespace networkLayer::TCPLayer;
using linkTest::child;
using linkTest::loopbackListener;
using linkTest::text;

// Sends input changes over a real loopback socket and compares the frames that come back. A child
// process plays the server, and the commands queued in the control manager leave through the
// connection's sender. The data subscription collects the returned blocks under a mutex, and the
// tests wait on a condition variable until enough have arrived. Each expected frame starts with
// this text, a UTF-8 byte order mark followed by the XML declaration.
const std::string envelope = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

class InputCommandsOnLoopback : public ::testing::Test {
protected:
    void SetUp() override
    {
        networkLayer::setCommandLink(networkLayer::defaultCommandLink());
        subscription = DataReceived.subscribe([this] {
            // One notification may find several blocks waiting, so the loop drains the queue until
            // it gets null. The lock is taken per block because the test body reads the frames
            // while it waits.
            while (auto block = getFirstDataBlock(deviceType::SERVER)) {
                std::lock_guard lock(mutex);
                frames.emplace_back(block->data.begin(), block->data.end());
                changed.notify_all();
            }
        });
        localDeviceType = deviceType::CLIENT;
        // The password and user name must equal those passed to the child below, or the handshake
        // cannot complete. They are set before the socket is accepted.
        setDefaultSecurityOptions(securityMode::PASS_SHA1, text("Anonymous"), text("secret"), true);
        loopbackListener listener;
        peer = std::make_unique<child>(std::vector<std::string> {
            LINK_PEER_PATH, std::to_string(listener.port), "1", "1", "secret", "Anonymous" });
        const int fd = listener.accept(std::chrono::milliseconds(10000));
        ASSERT_GE(fd, 0);
        server = device::create();
        ASSERT_TRUE(server->startWithSocket(fd, deviceType::NULL_));
        // The device starts with type NULL_, so its type is compared only once the password is
        // checked and the remote guid is known.
        ASSERT_TRUE(linkTest::eventually([&] { return server->passwordChecked && server->remoteGuid(); }));
        ASSERT_EQ(server->type.load(), deviceType::SERVER);
        manager.setNetworkLayer(connection.commandSender());
    }

    void TearDown() override
    {
        // The manager stops first so that it no longer sends through a device being disposed. The
        // subscription goes last, after the link threads have ended, because its callback captures
        // this fixture.
        manager.stopThreads();
        // TearDown also runs when an assertion in SetUp fails, so the server and the peer may
        // still be null.
        if (server)
            server->Dispose();
        if (peer) {
            EXPECT_EQ(peer->wait(std::chrono::milliseconds(10000)), 0);
        }
        EXPECT_TRUE(shutdownDevices(std::chrono::milliseconds(3000)));
        EXPECT_TRUE(waitForLinkThreads(std::chrono::milliseconds(5000)));
        DataReceived.unsubscribe(subscription);
        getDataFrom(deviceType::NULL_);
    }

    // The frames echoed so far, once there are `count` of them.
    std::vector<std::string> framesOnceThereAre(size_t count)
    {
        std::unique_lock lock(mutex);
        // On timeout the wait simply ends and fewer frames come back, which is why callers assert
        // the size before indexing.
        changed.wait_for(lock, std::chrono::seconds(10), [&] { return frames.size() >= count; });
        return frames;
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> frames;
    decltype(DataReceived.subscribe([] {})) subscription {};
    std::unique_ptr<child> peer;
    devicePtr server;
    networkLayer::Component connection;
    // Declared after the connection and so destroyed before it, since the manager holds the
    // connection's sender.
    controlManager manager;
};

TEST_F(InputCommandsOnLoopback, PressThenReleaseArriveAsOneBlockFrameEach)
{
    manager.enqueueControlChange(1, 3, true, 7);
    // Waiting for the first frame keeps the release out of the press's batch, where it would
    // replace the press.
    ASSERT_EQ(framesOnceThereAre(1).size(), 1u);
    manager.enqueueControlChange(1, 3, false, 7);
    std::vector<std::string> received = framesOnceThereAre(2);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0],
        envelope
            + R"(<command commandType="54"><command commandType="56" sendingCtrlID="7" )"
              R"(jbutton="3" joyid="1" status="True"/></command>)");
    EXPECT_EQ(received[1],
        envelope
            + R"(<command commandType="54"><command commandType="56" sendingCtrlID="7" )"
              R"(jbutton="3" joyid="1" status="False"/></command>)");
}

TEST_F(InputCommandsOnLoopback, PressAndReleaseInOneBatchLeaveTheRelease)
{
    // Three changes give two frames: button 3 of joystick 1 keeps just its last state, False,
    // while button 1 of joystick 2 is a separate control and stays.
    manager.appendCommand({ controlManager::getControlChange(1, 3, true, 7),
        controlManager::getControlChange(1, 3, false, 7), controlManager::getControlChange(2, 1, true, 8) });
    std::vector<std::string> received = framesOnceThereAre(2);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0],
        envelope
            + R"(<command commandType="54"><command commandType="56" sendingCtrlID="7" )"
              R"(jbutton="3" joyid="1" status="False"/></command>)");
    EXPECT_EQ(received[1],
        envelope
            + R"(<command commandType="54"><command commandType="56" sendingCtrlID="8" )"
              R"(jbutton="1" joyid="2" status="True"/></command>)");
}

} // namespace
