// A connection's security is fixed at its start: an outgoing one takes what it is given, or the
// registry's defaults when it is given none, and later changes of the defaults leave it alone.
#include "link/TCPLayer.h"
#include "link/device.h"
#include "linkTestSupport.h"

#include <gtest/gtest.h>
#include <openssl/sha.h>

using namespace networkLayer::TCPLayer;
using namespace linkTest;

// Plays the server by hand over a raw socket, so the tests can compare the exact units a
// connecting device sends. The registry defaults are set first, a device connects to a loopback
// listener, and the accepted socket is read unit by unit until the password unit or a data frame
// turns up. The defaults are state shared by the whole process, so each test sets them before it
// creates a device.
TEST(OutgoingLink, ExplicitSecurityIsUsedAsGivenAndDefaultsOnlyWithoutIt)
{
    setDefaultSecurityOptions(securityMode::PASS_SHA1, text("Anonymous"), text("secret"), false);
    // SHA1 writes 20 bytes into this buffer, so it needs its full size beforehand. The length 6
    // leaves out the terminating null of "secret".
    bytes digest(20);
    SHA1(reinterpret_cast<const unsigned char*>("secret"), 6, digest.data());
    const struct {
        const char* what;
        bool explicitNone;
        // Expected body of the password unit: four zero bytes for NONE, the SHA-1 digest of the
        // password for PASS_SHA1.
        bytes proof;
        bool sendsUserName;
    } cases[] = {
        { "explicit NONE without user, password or CRC", true, bytes(4, 0), false },
        { "registry defaults", false, digest, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        loopbackListener listener;
        const endpoint ep(asio::ip::make_address_v4("127.0.0.1"), static_cast<unsigned short>(listener.port));
        auto dev = device::create();
        // The defaults are PASS_SHA1 with a user name, so if they leaked into the explicit call,
        // the digest would arrive in place of the four zeros.
        const bool started = c.explicitNone ? dev->startAndConnectTo(ep, deviceType::SERVER,
                                 securityMode::NONE, std::nullopt, std::nullopt, false)
                                            : dev->startAndConnectTo(ep, deviceType::SERVER);
        ASSERT_TRUE(started);
        const int fd = listener.accept();
        ASSERT_GE(fd, 0);
        rawPeer peer(fd);
        bool sawUserName = false;
        auto proof = peer.until([&](const rawUnit& u) {
            // Notes a user name on the way to the password unit, where reading stops; one sent
            // after it would not be seen.
            sawUserName |= u.header == wire::userNameHeader;
            return u.header == wire::passwordHeader;
        });
        ASSERT_TRUE(proof);
        EXPECT_EQ(proof->body, c.proof);
        EXPECT_EQ(sawUserName, c.sendsUserName);
        dev->Dispose();
    }
    EXPECT_TRUE(shutdownDevices(std::chrono::milliseconds(3000)));
    EXPECT_TRUE(waitForLinkThreads(std::chrono::milliseconds(5000)));
}

TEST(OutgoingLink, DefaultsChangedLaterLeaveAnOpenConnectionAlone)
{
    setDefaultSecurityOptions(securityMode::PASS_SHA1, text("Anonymous"), text("secret"), false);
    bytes digest(20), otherDigest(20);
    SHA1(reinterpret_cast<const unsigned char*>("secret"), 6, digest.data());
    SHA1(reinterpret_cast<const unsigned char*>("other"), 5, otherDigest.data());
    loopbackListener listener;
    auto dev = device::create();
    ASSERT_TRUE(dev->startAndConnectTo(
        endpoint(asio::ip::make_address_v4("127.0.0.1"), static_cast<unsigned short>(listener.port)),
        deviceType::SERVER));
    const int fd = listener.accept();
    ASSERT_GE(fd, 0);
    rawPeer peer(fd);
    // The test answers as the server would: the digest of the shared password, then a random guid.
    // The device needs both before the condition below holds.
    peer.send(wire::passwordCheckUnit(digest));
    peer.send(wire::guidUnit(Guid::random()));
    ASSERT_TRUE(eventually([&] { return dev->passwordChecked && dev->remoteGuid(); }));

    // Changes the mode, user name, password and CRC together while the first link is open.
    setDefaultSecurityOptions(securityMode::NONE, std::nullopt, text("other"), true);
    dev->enqueueDataToSend(text("still secret"));
    // Handshake units still waiting in the stream are passed over; the data frame is the first
    // unit with a positive header.
    auto frame = peer.until([](const rawUnit& u) { return u.header > 0; });
    ASSERT_TRUE(frame);
    // Under the old settings the body is the text followed by the digest of "secret": 12 + 20 = 32
    // bytes.
    bytes expected = text("still secret");
    expected.insert(expected.end(), digest.begin(), digest.end());
    EXPECT_EQ(frame->body, expected);
    // A new connection takes the new defaults.
    auto next = device::create();
    ASSERT_TRUE(next->startAndConnectTo(
        endpoint(asio::ip::make_address_v4("127.0.0.1"), static_cast<unsigned short>(listener.port)),
        deviceType::SERVER));
    const int fd2 = listener.accept();
    ASSERT_GE(fd2, 0);
    rawPeer peer2(fd2);
    // peer2 sends nothing, so the device must send its password unit without waiting for the
    // server's.
    auto proof = peer2.until([](const rawUnit& u) { return u.header == wire::passwordHeader; });
    ASSERT_TRUE(proof);
    EXPECT_EQ(proof->body, bytes(4, 0));
    dev->Dispose();
    next->Dispose();
    // Puts back the defaults this test started with, so that NONE with CRC does not carry over to
    // later tests in the process.
    setDefaultSecurityOptions(securityMode::PASS_SHA1, text("Anonymous"), text("secret"), false);
    EXPECT_TRUE(shutdownDevices(std::chrono::milliseconds(3000)));
    EXPECT_TRUE(waitForLinkThreads(std::chrono::milliseconds(5000)));
}
