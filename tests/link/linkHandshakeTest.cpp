// A client-role connection against the server-role peer process: every security mode with
// and without CRC, echoed frames, and mismatches that end both sides.
#include "link/TCPLayer.h"
#include "link/device.h"
#include "linkTestSupport.h"

#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

using namespace networkLayer::TCPLayer;
using namespace linkTest;

namespace {

// Runs the client role in the test process against a server-role peer process, to check that equal
// settings give a working link and differing ones end it on both sides. connectPeer sets the
// registry defaults, opens a listener, starts the peer with that port and hands the accepted
// socket to a new device kept in dev. The tests then watch that device and read the peer's exit
// code to learn how the other side ended.
struct side {
    securityMode mode;
    std::string password;
};

// The AES passwords are 16 and 32 characters long, the key sizes of AES-128 and AES-256; the other
// two modes share a short one.
std::string passwordFor(securityMode m)
{
    if (m == securityMode::AES_ENCRYPTION)
        return "0123456789abcdef";
    if (m == securityMode::AES_256KEY_ENCRYPTION)
        return "0123456789abcdef0123456789abcdef";
    return "secret";
}

class PeerProcess : public testing::Test {
protected:
    void TearDown() override
    {
        EXPECT_TRUE(shutdownDevices(std::chrono::milliseconds(3000)));
        EXPECT_TRUE(waitForLinkThreads(std::chrono::milliseconds(5000)));
        getDataFrom(deviceType::NULL_);
    }

    // Starts the peer and accepts its connection as the client role.
    std::unique_ptr<child> connectPeer(side ours, side theirs, bool crc)
    {
        localDeviceType = deviceType::CLIENT;
        // Must come before startWithSocket, because a connection takes its security settings when
        // it starts.
        setDefaultSecurityOptions(ours.mode, text("Anonymous"), text(ours.password), crc);
        loopbackListener listener;
        auto peer = std::make_unique<child>(
            std::vector<std::string> { LINK_PEER_PATH, std::to_string(listener.port),
                std::to_string(int(theirs.mode)), crc ? "1" : "0", theirs.password, "Anonymous" });
        // The wait also covers the start of the peer process. On failure the null result stops the
        // test at its ASSERT_TRUE(peer).
        const int fd = listener.accept(std::chrono::milliseconds(10000));
        if (fd < 0)
            return nullptr;
        dev = device::create();
        if (!dev->startWithSocket(fd, deviceType::NULL_))
            return nullptr;
        return peer;
    }

    devicePtr dev;
};

} // namespace

TEST_F(PeerProcess, HandshakeAndEchoInEveryModeWithAndWithoutCrc)
{
    std::mutex m;
    std::condition_variable cv;
    std::vector<bytes> echoes;
    const auto id = DataReceived.subscribe([&] {
        // Reads until the queue is empty, so the count of echoes does not depend on one event per
        // block.
        while (auto b = getFirstDataBlock(deviceType::SERVER)) {
            std::lock_guard g(m);
            echoes.push_back(b->data);
            cv.notify_all();
        }
    });
    for (const auto mode : { securityMode::NONE, securityMode::PASS_SHA1, securityMode::AES_ENCRYPTION,
             securityMode::AES_256KEY_ENCRYPTION }) {
        for (const bool crc : { false, true }) {
            SCOPED_TRACE(testing::Message() << "mode " << int(mode) << " crc " << crc);
            const side s { mode, passwordFor(mode) };
            auto peer = connectPeer(s, s, crc);
            ASSERT_TRUE(peer);
            ASSERT_TRUE(eventually(
                [&] { return dev->passwordChecked && dev->remoteGuid(); }, std::chrono::milliseconds(5000)));
            EXPECT_EQ(dev->type.load(), deviceType::SERVER);
            const bytes payload = text("frame in mode " + std::to_string(int(mode)));
            const bytes large(100000, 0x3C);
            {
                std::lock_guard g(m);
                // Without this the two echoes of the previous round would satisfy size() == 2 at
                // once, and the old payload would be compared with the new one.
                echoes.clear();
            }
            EXPECT_TRUE(enqueueDataToSend(std::make_shared<const bytes>(payload), deviceType::SERVER));
            EXPECT_TRUE(enqueueDataToSend(std::make_shared<const bytes>(large), deviceType::SERVER));
            {
                std::unique_lock g(m);
                ASSERT_TRUE(cv.wait_for(g, std::chrono::seconds(10), [&] { return echoes.size() == 2; }));
                EXPECT_EQ(echoes[0], payload);
                EXPECT_EQ(echoes[1], large);
            }
            dev->Dispose();
            EXPECT_EQ(peer->wait(std::chrono::milliseconds(10000)), 0);
        }
    }
    DataReceived.unsubscribe(id);
}

TEST_F(PeerProcess, WrongPasswordOrModeMismatchEndsBothSides)
{
    // Each pair differs in one thing, the password or the mode. The digest against AES case gives
    // both sides the same 16 characters, so the mode alone must end the link.
    const struct {
        const char* what;
        side ours, theirs;
    } cases[] = {
        { "wrong password", { securityMode::PASS_SHA1, "secret" }, { securityMode::PASS_SHA1, "wrong" } },
        { "none against digest", { securityMode::NONE, "secret" }, { securityMode::PASS_SHA1, "secret" } },
        { "digest against none", { securityMode::PASS_SHA1, "secret" }, { securityMode::NONE, "secret" } },
        { "digest against AES", { securityMode::PASS_SHA1, "0123456789abcdef" },
            { securityMode::AES_ENCRYPTION, "0123456789abcdef" } },
        { "AES keys differ", { securityMode::AES_ENCRYPTION, "0123456789abcdef" },
            { securityMode::AES_ENCRYPTION, "fedcba9876543210" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto peer = connectPeer(c.ours, c.theirs, false);
        ASSERT_TRUE(peer);
        EXPECT_TRUE(eventually([&] { return dev->isDisposed.load(); }, std::chrono::milliseconds(8000)));
        // One of the two may hold by itself; both together are what the echo test takes as a
        // finished handshake.
        EXPECT_FALSE(dev->passwordChecked && dev->remoteGuid());
        // The peer exits with 2 here, against 0 after the clean end in the echo test.
        EXPECT_EQ(peer->wait(std::chrono::milliseconds(10000)), 2);
    }
}
