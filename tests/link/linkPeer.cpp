// Test-only server-role peer: connects to a client-role test on loopback, completes the
// handshake and echoes every data frame back. Exits 0 when its link had opened, 2 otherwise.
//   link_peer <port> <mode 0-3> <crc 0|1> <password or -> [user or -] [hello]
// As the answering side it opens probe listeners at the server port, prints "ready", and
// connects back to the probes it hears; with "drop" it stops answering and closes its link
// when a data frame "drop" arrives; with "record" it echoes nothing and prints
// "frame <hex>" for every data frame instead, and leaves closing a second link to one
// instance to the prober:
//   link_peer answer <server port> <mode> <crc> <password or -> <user or -> [drop|record]
// In a network namespace of its own with no interface up (and only there: it checks that its
// namespace is not <caller's namespace> and that it sees no network), it opens kept-alive
// listeners, then adds a test interface and waits for the listener on it. Exits 0 when it
// opened, 77 when it cannot run:
//   link_peer nonet <port> <caller's namespace>
// As a scripted server it connects like the first form, sends each line of <script file> as
// one data frame once its link has opened, prints "frame <hex>" for every data frame it
// receives, and ends when its link closes; with a name it announces that name instead of the
// host's (in a host-name namespace of its own; exits 77 when it cannot have one):
//   link_peer script <port> <mode 0-3> <crc 0|1> <password or -> <user or -> <script file> [name]
// As a serving server it connects like the scripted one, but each line of <script file> is
// "<command number> <frame>": the frame is sent each time a data frame of that command number
// (its commandType attribute) arrives, and lines numbered "open" once its link has opened:
//   link_peer serve <port> <mode 0-3> <crc 0|1> <password or -> <user or -> <script file>
#include "link/TCPLayer.h"
#include "link/device.h"
#include "link/discovery.h"
#include "link/linkPool.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sched.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace networkLayer::TCPLayer;

int answer(int argc, char** argv);
int connectOut(int argc, char** argv);
int noNetwork(int argc, char** argv);
int script(int argc, char** argv);

// The peer ends with _exit: its detached pool threads may still hold OpenSSL's per-thread
// state while the process exits, which the leak checker would report as this helper's
// failure. The test binaries themselves run the same code under the leak checker.
int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    const int code = mode == "answer"         ? answer(argc, argv)
        : mode == "nonet"                     ? noNetwork(argc, argv)
        : mode == "script" || mode == "serve" ? script(argc, argv)
                                              : connectOut(argc, argv);
    std::fflush(nullptr);
    _exit(code);
}

// Announces this side as a server with the security options at argv[first] (mode, crc,
// password or -, and, when given, user or -).
void becomeServer(int argc, char** argv, int first)
{
    const auto mode = static_cast<securityMode>(std::atoi(argv[first]));
    const bool crc = std::atoi(argv[first + 1]) != 0;
    std::optional<bytes> pass, user;
    const char* password = argv[first + 2];
    if (std::string(password) != "-")
        pass = bytes(password, password + std::strlen(password));
    if (argc > first + 3 && std::string(argv[first + 3]) != "-")
        user = bytes(argv[first + 3], argv[first + 3] + std::strlen(argv[first + 3]));
    localDeviceType = deviceType::SERVER;
    setDefaultSecurityOptions(mode, user, pass, crc);
}

// One whole line "frame <hex>" on standard output; `m` keeps lines from two links apart.
void printFrame(std::mutex& m, const bytes& data)
{
    static const char* digits = "0123456789abcdef";
    std::string line = "frame ";
    for (std::uint8_t b : data) {
        line += digits[b >> 4];
        line += digits[b & 15];
    }
    std::lock_guard g(m);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

int connectOut(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: link_peer <port> <mode> <crc> <password|-> [user|-]\n");
        return 64;
    }
    const int port = std::atoi(argv[1]);
    becomeServer(argc, argv, 2);

    std::mutex m;
    std::condition_variable cv;
    bool opened = false, closed = false;
    DataReceived.subscribe([] {
        while (auto block = getFirstDataBlock(deviceType::NULL_))
            block->from->enqueueDataToSend(std::move(block->data));
    });
    DirectConnectionEstablished.subscribe([&](std::shared_ptr<deviceList>) {
        std::lock_guard g(m);
        opened = true;
        cv.notify_all();
    });
    LastConnectionLost.subscribe([&](std::shared_ptr<deviceList>) {
        std::lock_guard g(m);
        closed = true;
        cv.notify_all();
    });

    // "hello": the first data frame carries the monotonic time just before the connect.
    const bool hello = argc > 6 && std::string(argv[6]) == "hello";
    const auto t0 = std::chrono::steady_clock::now().time_since_epoch().count();
    auto dev = device::create();
    if (!dev->startAndConnectTo(
            endpoint(asio::ip::make_address_v4("127.0.0.1"), static_cast<unsigned short>(port)),
            deviceType::CLIENT))
        return 3;
    if (hello) {
        bytes stamp(8);
        for (int i = 0; i < 8; ++i)
            stamp[i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(t0) >> (8 * i));
        dev->enqueueDataToSend(std::move(stamp));
    }
    {
        std::unique_lock g(m);
        cv.wait_for(g, std::chrono::seconds(60), [&] { return closed; });
    }
    dev->Dispose();
    waitForLinkThreads(std::chrono::seconds(5));
    // The open event runs on a pool thread and may still be on its way when a short link has
    // already closed.
    std::unique_lock g(m);
    if (dev->passwordChecked && dev->remoteGuid())
        cv.wait_for(g, std::chrono::seconds(5), [&] { return opened; });
    return opened ? 0 : 2;
}

int answer(int argc, char** argv)
{
    if (argc < 7)
        return 64;
    const int port = std::atoi(argv[2]);
    becomeServer(argc, argv, 3);
    const bool drop = argc > 7 && std::string(argv[7]) == "drop";
    const bool record = argc > 7 && std::string(argv[7]) == "record";
    // A recording peer leaves the choice among links to one instance to the prober: when
    // both ends close "the newer" of the links that several probe addresses brought, they may
    // pick different ones and close them all.
    if (record)
        setOneConnectionPerInstance(false);
    std::mutex m;
    std::condition_variable cv;
    bool opened = false, closed = false;
    const bytes dropFrame { 'd', 'r', 'o', 'p' };
    DataReceived.subscribe([drop, record, dropFrame, &m] {
        while (auto block = getFirstDataBlock(deviceType::NULL_)) {
            if (record) {
                printFrame(m, block->data);
                continue;
            }
            if (drop && block->data == dropFrame) {
                // Stop answering first, so the prober's restarted run finds nobody.
                pool::post([] {
                    shutdownProbeListeners();
                    shutdownDevices();
                });
                continue;
            }
            block->from->enqueueDataToSend(std::move(block->data));
        }
    });
    DirectConnectionEstablished.subscribe([&](std::shared_ptr<deviceList>) {
        std::lock_guard g(m);
        opened = true;
    });
    LastConnectionLost.subscribe([&](std::shared_ptr<deviceList>) {
        std::lock_guard g(m);
        if (opened)
            closed = true;
        cv.notify_all();
    });
    const std::string text = "tarvicServerV2";
    if (!launchProbeListeners(port, bytes(text.begin(), text.end()), false))
        return 3;
    std::printf("ready\n");
    std::fflush(stdout);
    {
        std::unique_lock g(m);
        cv.wait_for(g, std::chrono::seconds(30), [&] { return closed; });
    }
    shutdownAll();
    waitForLinkThreads(std::chrono::seconds(5));
    std::lock_guard g(m);
    return opened ? 0 : 2;
}

int noNetwork(int argc, char** argv)
{
    if (argc < 4)
        return 64;
    const int port = std::atoi(argv[2]);
    char own[64] = {};
    if (::readlink("/proc/self/ns/net", own, sizeof own - 1) <= 0 || std::string(own) == argv[3])
        return 77;
    if (getLocalIPAddresses())
        return 77;
    auto t = timings();
    t.keepAlivePeriod = std::chrono::milliseconds(50);
    setTimings(t);
    if (launchListeners(port, true))
        return 10;
    const auto entries = keepAliveEntries();
    if (std::none_of(entries.begin(), entries.end(), [&](const listenerToKeepAlive& e) {
            return e.listenerType == listenerToKeepAliveType::ALL_IPS && e.listenerPort == port;
        }))
        return 11;
    if (std::system(
            "ip link add tarvic9 type ifb && ip addr add 10.231.9.1/24 dev tarvic9 && ip link set tarvic9 up")
        != 0)
        return 77;
    const endpoint wanted(asio::ip::make_address_v4("10.231.9.1"), static_cast<unsigned short>(port));
    // The keep-alive thread's first wait, begun at start-up, may still run its full 5 s.
    for (int i = 0; i < 400; ++i) {
        const auto open = listeningEndpoints();
        if (std::find(open.begin(), open.end(), wanted) != open.end()) {
            shutdownListeners();
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return 12;
}

int script(int argc, char** argv)
{
    if (argc < 8)
        return 64;
    const int port = std::atoi(argv[2]);
    const bool serving = std::string(argv[1]) == "serve";
    std::vector<std::string> frames;
    // Serving: the frames that answer each command number.
    std::vector<std::pair<std::string, std::string>> answers;
    {
        std::ifstream in(argv[7]);
        for (std::string line; std::getline(in, line);) {
            if (line.empty())
                continue;
            const std::size_t space = line.find(' ');
            if (!serving)
                frames.push_back(line);
            else if (space != std::string::npos && line.compare(0, space, "open") == 0)
                frames.push_back(line.substr(space + 1));
            else if (space != std::string::npos)
                answers.emplace_back(line.substr(0, space), line.substr(space + 1));
        }
    }

    if (argc > 8 && !serving) {
        const std::string name = argv[8];
        if (::unshare(CLONE_NEWUTS) != 0 || ::sethostname(name.c_str(), name.size()) != 0)
            return 77;
    }
    becomeServer(argc, argv, 3);
    std::mutex m;
    std::condition_variable cv;
    bool opened = false, closed = false;
    DataReceived.subscribe([&m, &answers] {
        while (auto block = getFirstDataBlock(deviceType::NULL_)) {
            printFrame(m, block->data);
            const std::string text(block->data.begin(), block->data.end());
            const std::string key = "commandType=\"";
            const std::size_t at = text.find(key);
            if (at == std::string::npos || !block->from)
                continue;
            const std::size_t from = at + key.size();
            const std::string number = text.substr(from, text.find('"', from) - from);
            for (const auto& [asked, frame] : answers)
                if (asked == number)
                    block->from->enqueueDataToSend(bytes(frame.begin(), frame.end()));
        }
    });
    DirectConnectionEstablished.subscribe([&](std::shared_ptr<deviceList>) {
        std::lock_guard g(m);
        opened = true;
        cv.notify_all();
    });
    LastConnectionLost.subscribe([&](std::shared_ptr<deviceList>) {
        std::lock_guard g(m);
        closed = true;
        cv.notify_all();
    });
    auto dev = device::create();
    if (!dev->startAndConnectTo(
            endpoint(asio::ip::make_address_v4("127.0.0.1"), static_cast<unsigned short>(port)),
            deviceType::CLIENT))
        return 3;
    {
        std::unique_lock g(m);
        if (!cv.wait_for(g, std::chrono::seconds(10), [&] { return opened || closed; }) || !opened)
            return 2;
    }
    for (const std::string& frame : frames)
        dev->enqueueDataToSend(bytes(frame.begin(), frame.end()));
    {
        std::unique_lock g(m);
        cv.wait_for(g, std::chrono::seconds(60), [&] { return closed; });
    }
    dev->Dispose();
    waitForLinkThreads(std::chrono::seconds(5));
    return 0;
}
