// Link costs on loopback against the server-role peer process: round trip of a 200-byte frame
// next to the bare socket's, throughput of 1 KiB frames per mode, CPU of an idle link; and the
// received-data list: resident memory under a flood of empty frames, reading by type.
#include "link/TCPLayer.h"
#include "link/device.h"
#include "link/discovery.h"
#include "linkTestSupport.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <openssl/sha.h>
#include <optional>
#include <sys/resource.h>
#include <thread>

using namespace networkLayer::TCPLayer;
using namespace linkTest;

namespace {

// AES takes keys of fixed length, so the two AES modes get 16 and 32 characters, the byte lengths
// of AES-128 and AES-256 keys. The other modes get one short word. An echoLink hands the same text
// to the local options and to the peer's arguments, so both ends hold the same password.
std::string passwordFor(securityMode m)
{
    if (m == securityMode::AES_ENCRYPTION)
        return "0123456789abcdef";
    if (m == securityMode::AES_256KEY_ENCRYPTION)
        return "0123456789abcdef0123456789abcdef";
    return "secret";
}

// One client-role link to an echoing peer process, and a counter of echoes received.
struct echoLink {
    // Options and the subscription are set before the socket exists, so the handshake runs with
    // the right mode and no echo can arrive uncounted. A failure leaves `ok` false instead of
    // throwing.
    explicit echoLink(securityMode mode)
    {
        localDeviceType = deviceType::CLIENT;
        setDefaultSecurityOptions(mode, text("Anonymous"), text(passwordFor(mode)), false);
        subscription = DataReceived.subscribe([this] {
            // Takes blocks until none is left, so one call that finds several waiting counts them
            // all.
            while (getFirstDataBlock(deviceType::NULL_)) {
                std::lock_guard g(m);
                ++echoes;
                cv.notify_all();
            }
        });
        // The port must be listening before the peer process starts, because the peer gets its
        // number as an argument and connects to it.
        loopbackListener listener;
        peer = std::make_unique<child>(std::vector<std::string> { LINK_PEER_PATH,
            std::to_string(listener.port), std::to_string(int(mode)), "0", passwordFor(mode), "Anonymous" });
        const int fd = listener.accept(std::chrono::milliseconds(10000));
        dev = device::create();
        // The tests short-circuit: with no accepted socket the device is not started, and with no
        // start there is no wait for the password check and the remote Guid.
        ok = fd >= 0 && dev->startWithSocket(fd, deviceType::NULL_)
            && eventually([&] { return dev->passwordChecked && dev->remoteGuid(); });
    }
    // The handler uses this object's mutex and counter, so it is unsubscribed before they are
    // destroyed. The device is disposed before the wait for the peer, whose echo loop has no other
    // signal here to end. The last wait keeps this link's threads out of the next benchmark.
    ~echoLink()
    {
        DataReceived.unsubscribe(subscription);
        if (dev)
            dev->Dispose();
        peer->wait(std::chrono::milliseconds(5000));
        waitForLinkThreads(std::chrono::milliseconds(5000));
    }
    // False when the echoes did not all come back in time.
    [[nodiscard]] bool waitFor(long count)
    {
        std::unique_lock g(m);
        return cv.wait_for(g, std::chrono::seconds(10), [&] { return echoes >= count; });
    }
    std::unique_ptr<child> peer;
    devicePtr dev;
    // Must be checked before the link is used; it stays false if accept, start or handshake
    // failed.
    bool ok = false;
    std::mutex m;
    std::condition_variable cv;
    // Guarded by `m`. It is a running total that is not reset, so callers wait for a growing
    // count, not for a count per iteration.
    long echoes = 0;
    linkEvent<>::handlerId subscription = 0;
};

// Sorts the caller's samples in place and picks by index: of 5000 samples the median is element
// 2500 and the p99 element 4950. With one sample both are element 0.
void reportPercentiles(benchmark::State& state, std::vector<double>& us)
{
    if (us.empty())
        return;
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
}

// The baseline for the link's round trip: the same 200 bytes, echoed by a thread with no
// handshake, digest or cipher.
void BM_BareSocketRoundTrip(benchmark::State& state)
{
    loopbackListener listener;
    // The kernel completes the connection in the listen backlog, so connecting before accept on
    // the same thread does not block.
    const int client = connectLoopback(listener.port);
    const int server = listener.accept();
    // Turns off Nagle's algorithm on the echoing end, so a small reply is not held back until
    // earlier data is acknowledged.
    const int one = 1;
    ::setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    std::thread echo([server] {
        std::uint8_t buf[4096];
        for (;;) {
            const ssize_t n = ::recv(server, buf, sizeof buf, 0);
            // Zero means that the client end was shut down, negative an error; both end the
            // thread, which the join below relies on.
            if (n <= 0)
                return;
            ::send(server, buf, static_cast<std::size_t>(n), MSG_NOSIGNAL);
        }
    });
    std::vector<std::uint8_t> frame(200, 7), back(200);
    std::vector<double> us;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        ::send(client, frame.data(), frame.size(), MSG_NOSIGNAL);
        std::size_t got = 0;
        // TCP is a byte stream, so the 200-byte echo may arrive in pieces, for example 120 and
        // then 80. The round trip ends only with the last of them.
        while (got < back.size()) {
            const ssize_t n = ::recv(client, back.data() + got, back.size() - got, 0);
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    ::shutdown(client, SHUT_RDWR);
    // The shutdown above makes the thread's recv return 0. Joining before the closes keeps the
    // descriptor valid for as long as the thread uses it.
    echo.join();
    ::close(client);
    ::close(server);
    reportPercentiles(state, us);
}
BENCHMARK(BM_BareSocketRoundTrip)->Iterations(5000);

void BM_LinkRoundTrip(benchmark::State& state)
{
    echoLink link(static_cast<securityMode>(state.range(0)));
    if (!link.ok) {
        state.SkipWithError("link did not open");
        return;
    }
    // One immutable buffer is shared by all sends, so building the frame is not part of the
    // measured time.
    const auto frame = std::make_shared<const bytes>(bytes(200, 7));
    std::vector<double> us;
    long expected = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        link.dev->enqueueDataToSend(frame);
        // Waiting for the total after each send keeps a single frame in flight, so this measures
        // latency and not queueing.
        if (!link.waitFor(++expected)) {
            state.SkipWithError("an echo was lost");
            break;
        }
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    reportPercentiles(state, us);
}
BENCHMARK(BM_LinkRoundTrip)
    ->Arg(int(securityMode::PASS_SHA1))
    ->Arg(int(securityMode::AES_ENCRYPTION))
    ->Iterations(5000);

// Queues 1000 frames without waiting and then waits for all their echoes, so the send queue stays
// filled, unlike in the round trip above.
void BM_LinkThroughput1KiB(benchmark::State& state)
{
    echoLink link(static_cast<securityMode>(state.range(0)));
    if (!link.ok) {
        state.SkipWithError("link did not open");
        return;
    }
    const auto frame = std::make_shared<const bytes>(bytes(1024, 7));
    constexpr int batch = 1000;
    long expected = 0;
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i)
            link.dev->enqueueDataToSend(frame);
        expected += batch;
        if (!link.waitFor(expected)) {
            state.SkipWithError("an echo was lost");
            break;
        }
    }
    // Frames echoed back, so each one crosses the link twice.
    state.SetItemsProcessed(state.iterations() * batch);
    // Payload is counted one way only: 1000 frames of 1024 bytes are 1,024,000 bytes an iteration,
    // without headers or the echo's bytes.
    state.SetBytesProcessed(state.iterations() * batch * 1024);
}
// Runs the securityMode values 0 to 3. Wall time is used because the work is done by link threads
// and the peer process while this thread sleeps in waitFor.
BENCHMARK(BM_LinkThroughput1KiB)->DenseRange(0, 3)->UseRealTime();

// User plus system time of all threads of this process; the peer is a separate process and is not
// included.
double cpuSeconds()
{
    rusage u {};
    ::getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec)
        + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// An open link that carries nothing but pings; the share of one core this process spends.
void BM_IdleLinkCpu(benchmark::State& state)
{
    echoLink link(securityMode::PASS_SHA1);
    if (!link.ok) {
        state.SkipWithError("link did not open");
        return;
    }
    const char* env = std::getenv("LINK_BENCH_IDLE_SECONDS");
    // atoi gives 0 for text that is not a number, which max raises to one second, so the division
    // by `wall` below has a real interval.
    const int seconds = env ? std::max(1, std::atoi(env)) : 10;
    for (auto _ : state) {
        const double c0 = cpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // For example, 0.05 s of CPU over 10 s gives 0.5. Several busy threads together could
        // exceed 100.
        state.counters["cpu_percent_of_core"] = 100.0 * (cpuSeconds() - c0) / wall;
    }
}
BENCHMARK(BM_IdleLinkCpu)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// From the server-role peer's connect to its first data frame delivered here, through the
// listener's accept path and the whole handshake.
void BM_AcceptToFirstFrame(benchmark::State& state)
{
    localDeviceType = deviceType::CLIENT;
    setDefaultSecurityOptions(securityMode::PASS_SHA1, text("Anonymous"), text("secret"), false);
    const int port = 47301;
    if (!launchListener(endpoint(asio::ip::address_v4::loopback(), port), false)) {
        state.SkipWithError("cannot listen");
        return;
    }
    std::mutex m;
    std::condition_variable cv;
    std::optional<std::int64_t> stamp;
    const auto id = DataReceived.subscribe([&] {
        while (auto b = getFirstDataBlock(deviceType::NULL_)) {
            // Only an 8-byte block can be the peer's time stamp; others are taken off the list and
            // dropped.
            if (b->data.size() != 8)
                continue;
            // The stamp comes least significant byte first: 0x10, 0x27 and six zeros give 0x2710,
            // that is 10000.
            std::uint64_t v = 0;
            for (int i = 0; i < 8; ++i)
                v |= std::uint64_t(b->data[i]) << (8 * i);
            std::lock_guard g(m);
            stamp = static_cast<std::int64_t>(v);
            cv.notify_all();
        }
    });
    std::vector<double> us;
    for (auto _ : state) {
        {
            std::lock_guard g(m);
            // Cleared before the new peer starts, so the wait below cannot be satisfied by the
            // previous round's stamp.
            stamp.reset();
        }
        child peer({ LINK_PEER_PATH, std::to_string(port), "1", "0", "secret", "Anonymous", "hello" });
        std::int64_t arrived = 0, sent = 0;
        {
            std::unique_lock g(m);
            if (!cv.wait_for(g, std::chrono::seconds(10), [&] { return stamp.has_value(); })) {
                state.SkipWithError("no frame");
                break;
            }
            // Read after this thread has woken, so the figure includes the wake-up. The
            // subtraction works across processes because both read the machine's one steady clock.
            arrived = std::chrono::steady_clock::now().time_since_epoch().count();
            sent = *stamp;
        }
        // The clock counts nanoseconds: a difference of 2,500,000 is 2500 us, passed on as 0.0025
        // s.
        const double micros = double(arrived - sent) / 1000.0;
        us.push_back(micros);
        state.SetIterationTime(micros / 1e6);
        // Each round closes its device and waits for its peer, so the next one measures a new
        // connection and a full handshake.
        shutdownDevices(std::chrono::milliseconds(3000));
        peer.wait(std::chrono::milliseconds(5000));
    }
    // The handler captures this function's locals by reference, so it must be gone before they
    // are.
    DataReceived.unsubscribe(id);
    shutdownListeners();
    waitForLinkThreads(std::chrono::milliseconds(5000));
    reportPercentiles(state, us);
}
// Manual time leaves out launching the peer process and the teardown, which would otherwise
// dominate.
BENCHMARK(BM_AcceptToFirstFrame)->Iterations(100)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The second field of statm is the resident size in pages; with 4096-byte pages, 1000 pages give
// 4000 KiB. An unreadable file gives 0.
long residentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// A hand-driven server peer floods an open PASS_SHA1 link with 2,000,000 empty data frames (a
// 24-byte frame: header and digest only) that nobody reads. Reported: the growth of resident
// memory at its peak against the per-connection cap (range, MiB), the blocks left waiting, and
// whether the link was dropped.
void BM_EmptyFrameFloodResidentMemory(benchmark::State& state)
{
    constexpr long frames = 2'000'000;
    // MiB to bytes: 16 becomes 16,777,216.
    const std::uint64_t cap = std::uint64_t(state.range(0)) << 20;
    localDeviceType = deviceType::CLIENT;
    setDefaultSecurityOptions(securityMode::PASS_SHA1, text("Anonymous"), text("secret"), false);
    bytes digest(SHA_DIGEST_LENGTH);
    SHA1(reinterpret_cast<const std::uint8_t*>("secret"), 6, digest.data());
    for (auto _ : state) {
        maxUnreadBytesPerConnection = cap;
        // Takes out blocks left by earlier work, so that `blocks_held` counts this run's only.
        getDataFrom(deviceType::NULL_);
        loopbackListener listener;
        rawPeer peer(connectLoopback(listener.port));
        auto dev = device::create();
        if (!dev->startWithSocket(listener.accept(), deviceType::NULL_)) {
            state.SkipWithError("link did not start");
            break;
        }
        peer.send(wire::protocolUnit(0, static_cast<std::int32_t>(deviceType::SERVER)));
        peer.send(wire::userNameUnit(text("Anonymous")));
        peer.send(wire::passwordCheckUnit(digest));
        peer.send(wire::guidUnit(Guid::random()));
        if (!eventually([&] { return dev->passwordChecked && dev->remoteGuid(); })) {
            state.SkipWithError("handshake did not finish");
            break;
        }
        // Taken after the handshake, so the link's own set-up is not counted as growth; the chunk
        // built next is.
        const long before = residentKiB();
        bytes chunk;
        constexpr long perChunk = 10'000;
        // Builds 10,000 frames of 24 bytes, 240,000 bytes in all, so the flood needs 200 sends
        // instead of two million.
        for (long i = 0; i < perChunk; ++i) {
            bytes frame(4);
            // The length field counts what follows it, here just the 20-byte digest, and not its
            // own 4 bytes.
            wire::putInt32(frame.data(), SHA_DIGEST_LENGTH);
            chunk.insert(chunk.end(), frame.begin(), frame.end());
            chunk.insert(chunk.end(), digest.begin(), digest.end());
        }
        std::atomic<bool> flooding { true };
        std::thread flood([&] {
            for (long sent = 0; sent < frames && !dev->isDisposed; sent += perChunk)
                peer.send(chunk);
            flooding = false;
        });
        // The link is dropped at the cap, or every frame is received.
        long peak = before;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (std::chrono::steady_clock::now() < deadline) {
            peak = std::max(peak, residentKiB());
            // A frame with no payload still counts as receivedBlockOverhead unread bytes, so the
            // total shows when all frames have been received. The sender must have finished as
            // well.
            if (dev->isDisposed || (!flooding && dev->unreadBytes.load() >= frames * receivedBlockOverhead))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        peak = std::max(peak, residentKiB());
        // Read before the Dispose below, so it reports a drop by the link itself and not this
        // function's own closing.
        const bool dropped = dev->isDisposed;
        dev->Dispose();
        // Joined only after Dispose, which makes a flood still running at the deadline leave its
        // loop.
        flood.join();
        const auto held = getDataFrom(deviceType::NULL_).size();
        state.counters["cap_MiB"] = double(state.range(0));
        state.counters["rss_growth_MiB"] = double(peak - before) / 1024.0;
        state.counters["blocks_held"] = double(held);
        state.counters["link_dropped"] = dropped ? 1 : 0;
    }
    // The cap is shared by the whole process, so it is put back to 1 GiB for the benchmarks that
    // follow.
    maxUnreadBytesPerConnection = std::uint64_t { 1 } << 30;
    waitForLinkThreads(std::chrono::milliseconds(5000));
}
BENCHMARK(BM_EmptyFrameFloodResidentMemory)
    ->Arg(16)
    ->Arg(64)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Taking a SERVER block from behind `range` unread GAME blocks: the time does not grow with
// the blocks ahead of it.
void BM_FirstBlockOfATypeBehindOthers(benchmark::State& state)
{
    // Neither device is started; they serve only to give the queued blocks a type.
    auto game = device::create();
    auto server = device::create();
    game->type = deviceType::GAME;
    server->type = deviceType::SERVER;
    getDataFrom(deviceType::NULL_);
    for (long i = 0; i < state.range(0); ++i)
        enqueueReceivedData(bytes(8, 1), game);
    for (auto _ : state) {
        // One block is added and one taken in each iteration, so the number of GAME blocks ahead
        // stays at `range` throughout.
        enqueueReceivedData(bytes(8, 2), server);
        benchmark::DoNotOptimize(getFirstDataBlock(deviceType::SERVER));
    }
    getDataFrom(deviceType::NULL_);
}
BENCHMARK(BM_FirstBlockOfATypeBehindOthers)->Arg(100)->Arg(100'000);

} // namespace
