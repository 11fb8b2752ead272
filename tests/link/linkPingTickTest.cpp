// Keep-alive ticks that were held up behind a busy worker pool and then run back to back must
// not end a healthy link.
#include "link/TCPLayer.h"
#include "link/device.h"
#include "link/linkPool.h"
#include "linkTestSupport.h"

#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <openssl/sha.h>

using namespace networkLayer::TCPLayer;
using namespace linkTest;

TEST(PingTicks, TicksHeldUpBehindABusyPoolDoNotEndAHealthyLink)
{
    localDeviceType = deviceType::CLIENT;
    setDefaultSecurityOptions(securityMode::PASS_SHA1, text("Anonymous"), text("secret"), false);
    linkTimings t;
    t.pingStart = std::chrono::milliseconds(100);
    setTimings(t);

    loopbackListener listener;
    rawPeer peer(connectLoopback(listener.port));
    const int fd = listener.accept();
    ASSERT_GE(fd, 0);
    auto dev = device::create();
    ASSERT_TRUE(dev->startWithSocket(fd, deviceType::NULL_));
    bytes digest(20);
    SHA1(reinterpret_cast<const unsigned char*>("secret"), 6, digest.data());
    peer.send(wire::protocolUnit(0, static_cast<std::int32_t>(deviceType::SERVER)));
    peer.send(wire::userNameUnit(text("Anonymous")));
    peer.send(wire::passwordCheckUnit(digest));
    peer.send(wire::guidUnit(Guid::random()));
    ASSERT_TRUE(eventually([&] { return dev->passwordChecked && dev->remoteGuid(); }));
    ASSERT_TRUE(peer.until([](const rawUnit& u) { return u.header == wire::pingHeader; }));

    // Occupy every pool worker while several ticks fall due, then free one worker, which runs
    // the held-up ticks one right after the other.
    constexpr int workers = 4;
    std::atomic<int> busy { 0 };
    std::promise<void> release[workers];
    for (auto& r : release) {
        pool::post([&busy, f = r.get_future().share()] {
            ++busy;
            f.wait();
        });
    }
    ASSERT_TRUE(eventually([&] { return busy.load() == workers; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(450));
    release[0].set_value();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (int i = 1; i < workers; ++i)
        release[i].set_value();

    // The link stays up and keeps pinging.
    peer.source.timeout = std::chrono::milliseconds(2000);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
    int pings = 0;
    bool closed = false;
    while (!closed && std::chrono::steady_clock::now() < end) {
        const auto u = peer.next();
        closed = !u || (u->header == wire::protocolHeader && u->code == 1);
        if (u && u->header == wire::pingHeader)
            ++pings;
    }
    EXPECT_FALSE(closed) << "the link was closed";
    EXPECT_GE(pings, 2);
    EXPECT_FALSE(dev->isDisposed);

    dev->Dispose();
    setTimings(linkTimings {});
    EXPECT_TRUE(shutdownDevices(std::chrono::milliseconds(3000)));
    EXPECT_TRUE(waitForLinkThreads(std::chrono::milliseconds(5000)));
}
