// An outgoing connection takes the security it is given, or the registry's defaults when it is
// given none; a raw peer reads the proof that it sends unprompted.
#include <gtest/gtest.h>
#include <openssl/sha.h>

#include "link/TCPLayer.h"
#include "link/device.h"
#include "linkTestSupport.h"

using namespace networkLayer::TCPLayer;
using namespace linkTest;

TEST(OutgoingLink, ExplicitSecurityIsUsedAsGivenAndDefaultsOnlyWithoutIt) {
  setDefaultSecurityOptions(securityMode::PASS_SHA1, text("Anonymous"), text("secret"), false);
  bytes digest(20);
  SHA1(reinterpret_cast<const unsigned char*>("secret"), 6, digest.data());
  const struct {
    const char* what;
    bool explicitNone;
    bytes proof;
    bool sendsUserName;
  } cases[] = {
      {"explicit NONE without user, password or CRC", true, bytes(4, 0), false},
      {"registry defaults", false, digest, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    loopbackListener listener;
    const endpoint ep(asio::ip::make_address_v4("127.0.0.1"), static_cast<unsigned short>(listener.port));
    auto dev = device::create();
    const bool started = c.explicitNone
                             ? dev->startAndConnectTo(ep, deviceType::SERVER, securityMode::NONE, std::nullopt,
                                                      std::nullopt, false)
                             : dev->startAndConnectTo(ep, deviceType::SERVER);
    ASSERT_TRUE(started);
    const int fd = listener.accept();
    ASSERT_GE(fd, 0);
    rawPeer peer(fd);
    bool sawUserName = false;
    auto proof = peer.until([&](const rawUnit& u) {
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
