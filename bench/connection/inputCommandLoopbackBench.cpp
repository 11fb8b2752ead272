// Input commands over a real loopback link: touch to wire, and a burst gathered while the link cannot send.
#include "CountingSender.h"
#include "actions/controlManager.h"
#include "connection/networkLayer.h"
#include "link/TCPLayer.h"
#include "link/device.h"
#include "linkTestSupport.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <condition_variable>
#include <map>
#include <mutex>
#include <openssl/sha.h>
#include <pugixml.hpp>

namespace {

using namespace networkLayer::TCPLayer;
using namespace linkTest;
using clockType = std::chrono::steady_clock;

bytes sha1(const bytes& b)
{
    bytes d(20);
    SHA1(b.data(), b.size(), d.data());
    return d;
}

// A client-role connection accepted from a raw in-process peer that plays the server by
// hand: the peer's read of a frame marks the moment it left the link layer. Until the peer
// has proved itself the connection holds everything it is given in its pending list.
struct rawServer {
    rawServer()
    {
        localDeviceType = deviceType::CLIENT;
        holdProofUntilPeerProven = true;
        setDefaultSecurityOptions(securityMode::PASS_SHA1, text("Anonymous"), text("secret"), false);
        loopbackListener listener;
        peer = std::make_unique<rawPeer>(connectLoopback(listener.port));
        const int fd = listener.accept();
        dev = device::create();
        ok = fd >= 0 && dev->startWithSocket(fd, deviceType::NULL_);
        // The TYPE unit alone makes it a SERVER connection that cannot send yet.
        peer->send(wire::protocolUnit(0, static_cast<std::int32_t>(deviceType::SERVER)));
        ok = ok && eventually([&] { return dev->type.load() == deviceType::SERVER; });
    }
    bool prove()
    {
        peer->send(wire::userNameUnit(text("Anonymous")));
        peer->send(wire::nameUnit("pc"));
        peer->send(wire::passwordCheckUnit(sha1(text("secret"))));
        peer->send(wire::guidUnit(Guid::random()));
        return eventually([&] { return dev->passwordChecked && dev->remoteGuid(); });
    }
    // The next data frame's payload (the SHA-1 trailer cut), or nothing when the link ended.
    std::optional<std::string> nextPayload()
    {
        auto frame = peer->until([](const rawUnit& u) { return u.header > 0; });
        if (!frame || frame->body.size() < 20)
            return std::nullopt;
        return std::string(frame->body.begin(), frame->body.end() - 20);
    }
    ~rawServer()
    {
        peer.reset();
        shutdownDevices(std::chrono::milliseconds(3000));
        waitForLinkThreads(std::chrono::milliseconds(5000));
        getDataFrom(deviceType::NULL_);
    }
    std::unique_ptr<rawPeer> peer;
    devicePtr dev;
    bool ok = false;
};

// From enqueueControlChange on this thread to the block's frame read at the server's end.
void BM_TouchToWire(benchmark::State& state)
{
    rawServer server;
    if (!server.ok || !server.prove()) {
        state.SkipWithError("no loopback link");
        return;
    }
    networkLayer::setCommandLink(networkLayer::defaultCommandLink());
    networkLayer::Component connection;
    controlManager manager;
    manager.setNetworkLayer(connection.commandSender());
    std::vector<double> samples;
    bool pressed = false;
    for (auto _ : state) {
        pressed = !pressed;
        auto touched = clockType::now();
        manager.enqueueControlChange(1, 3, pressed, 7);
        auto frame = server.nextPayload();
        auto onWire = clockType::now();
        if (!frame) {
            state.SkipWithError("the link ended");
            break;
        }
        double seconds = std::chrono::duration<double>(onWire - touched).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1e6);
    }
    std::sort(samples.begin(), samples.end());
    if (!samples.empty()) {
        state.counters["p50_us"] = samples[samples.size() / 2];
        state.counters["p99_us"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
    }
    manager.stopThreads();
}
BENCHMARK(BM_TouchToWire)->UseManualTime()->Iterations(5000)->Unit(benchmark::kMicrosecond);

// 1,000 axis values from 10 controls (two axes each) while the connection cannot send
// (its peer has not proved itself yet); then the peer proves and everything pending goes
// out. Reports the frames and payload bytes sent for the 20 targets and checks that each
// control's frame carries its newest values.
void BM_BurstHeldOnLoopback(benchmark::State& state)
{
    constexpr int controls = 10;
    constexpr int values = 1000;
    networkLayer::setCommandLink(networkLayer::defaultCommandLink());
    size_t frames = 0;
    size_t bytesSent = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto server = std::make_unique<rawServer>();
        if (!server->ok) {
            state.SkipWithError("no loopback link");
            break;
        }
        auto sender = std::make_shared<CountingSender>();
        controlManager manager;
        manager.setNetworkLayer(sender);
        state.ResumeTiming();
        for (int i = 0; i < values; ++i) {
            int control = i % controls;
            auto which = (i / controls) % 2 == 0 ? networkLayer::axis::X : networkLayer::axis::Y;
            manager.enqueueControlChange(1, which, static_cast<float>(i), static_cast<float>(i), control);
        }
        sender->waitFor(values);
        if (!server->prove()) {
            state.SkipWithError("handshake did not pass");
            break;
        }
        // A marker from another control, queued behind the burst, ends the count.
        manager.enqueueControlChange(4, 1, true, 99);
        frames = 0;
        bytesSent = 0;
        std::map<int, float> newest;
        for (;;) {
            auto payload = server->nextPayload();
            if (!payload) {
                state.SkipWithError("the link ended");
                break;
            }
            pugi::xml_document document;
            document.load_buffer(payload->data(), payload->size());
            pugi::xml_node first = document.document_element().first_child();
            if (first.attribute("sendingCtrlID").as_int() == 99)
                break;
            ++frames;
            bytesSent += payload->size();
            for (pugi::xml_node command : document.document_element().children("command")) {
                int control = command.attribute("sendingCtrlID").as_int();
                int which = command.attribute("jaxis").as_int();
                newest[control * 10 + which] = command.attribute("value").as_float();
            }
        }
        for (int control = 0; control < controls; ++control)
            if (newest[control * 10 + 1] != float(values - 2 * controls + control)
                || newest[control * 10 + 2] != float(values - controls + control))
                state.SkipWithError("a control's frame does not carry its newest values");
        state.PauseTiming();
        manager.stopThreads();
        server.reset();
        state.ResumeTiming();
    }
    state.counters["frames_sent"] = static_cast<double>(frames);
    state.counters["payload_bytes_sent"] = static_cast<double>(bytesSent);
    state.counters["targets"] = controls * 2;
}
BENCHMARK(BM_BurstHeldOnLoopback)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
