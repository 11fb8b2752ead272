// Touch to wire on loopback: from enqueueControlChange to the block's frame readable at the server's socket.
#include "actions/controlManager.h"
#include "connection/networkLayer.h"
#include "link/TCPLayer.h"
#include "link/device.h"
#include "linkTestSupport.h"

#include <benchmark/benchmark.h>
#include <openssl/sha.h>

#include <algorithm>

namespace {

using namespace networkLayer::TCPLayer;
using namespace linkTest;
using clockType = std::chrono::steady_clock;

// A SHA-1 digest is 20 bytes, and SHA1 writes that many through the pointer, so the buffer must
// have its full size beforehand.
bytes sha1(const bytes& b)
{
    bytes d(20);
    SHA1(b.data(), b.size(), d.data());
    return d;
}

// The app's client-role connection, accepted from a raw in-process peer that plays the
// server by hand, so the peer's read of a frame marks the moment it left the link layer.
void BM_TouchToWire(benchmark::State& state)
{
    // These settings are process-wide and are made before the device exists, so that the
    // connection starts under them.
    localDeviceType = deviceType::CLIENT;
    holdProofUntilPeerProven = true;
    setDefaultSecurityOptions(securityMode::PASS_SHA1, text("Anonymous"), text("secret"), false);
    loopbackListener listener;
    // The peer can connect before accept is called on the same thread, because the listening
    // socket queues the finished connection.
    auto peer = std::make_unique<rawPeer>(connectLoopback(listener.port));
    const int fd = listener.accept();
    devicePtr dev = device::create();
    if (fd < 0 || !dev->startWithSocket(fd, deviceType::NULL_)) {
        state.SkipWithError("no loopback link");
        return;
    }
    peer->send(wire::protocolUnit(0, static_cast<std::int32_t>(deviceType::SERVER)));
    peer->send(wire::userNameUnit(text("Anonymous")));
    peer->send(wire::nameUnit("pc"));
    // Hashes the same text that was given as the password in the security options above; another
    // text would not pass the check.
    peer->send(wire::passwordCheckUnit(sha1(text("secret"))));
    peer->send(wire::guidUnit(Guid::random()));
    // Both the password check and the peer's Guid are waited for, so the timed loop starts on a
    // connection that is already proven and does not measure the handshake.
    if (!eventually([&] { return dev->passwordChecked && dev->remoteGuid(); })) {
        state.SkipWithError("handshake did not pass");
        return;
    }

    networkLayer::setCommandLink(networkLayer::defaultCommandLink());
    networkLayer::Component connection;
    controlManager manager;
    manager.setNetworkLayer(connection.commandSender());
    std::vector<double> samples;
    bool pressed = false;
    for (auto _ : state) {
        // The state flips each time, so every iteration reports a real change: pressed first, then
        // released, and so on.
        pressed = !pressed;
        auto touched = clockType::now();
        manager.enqueueControlChange(1, 3, pressed, 7);
        // Units with a header of zero or less are passed over, so handshake or other protocol
        // units are not taken for the command's frame.
        auto frame = peer->until([](const rawUnit& u) { return u.header > 0; });
        auto onWire = clockType::now();
        if (!frame) {
            state.SkipWithError("the link ended");
            break;
        }
        double seconds = std::chrono::duration<double>(onWire - touched).count();
        // Gives the benchmark the measured span; under manual time this replaces the loop's own
        // timing.
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1e6);
    }
    std::sort(samples.begin(), samples.end());
    if (!samples.empty()) {
        state.counters["p50_us"] = samples[samples.size() / 2];
        state.counters["p99_us"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
    }
    // The command source stops first, then the peer closes its end, and only then are the devices
    // shut down and their threads waited for, each with a time limit.
    manager.stopThreads();
    peer.reset();
    shutdownDevices(std::chrono::milliseconds(3000));
    waitForLinkThreads(std::chrono::milliseconds(5000));
    getDataFrom(deviceType::NULL_);
}
BENCHMARK(BM_TouchToWire)->UseManualTime()->Iterations(5000)->Unit(benchmark::kMicrosecond);

} // namespace
