// Discovery on the addresses of the test namespace: probe senders and their timing, the
// end-of-probing step, listeners and keep-alive, the answering peer process connecting back,
// auto-reconnect, the full stop and suspend/resume. Each test case uses ports of its own,
// because the cases run side by side in one namespace.
#include "link/TCPLayer.h"
#include "link/device.h"
#include "link/discovery.h"
#include "link/linkInternal.h"
#include "link/linkPool.h"
#include "linkTestSupport.h"

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <mutex>

using namespace networkLayer::TCPLayer;
using namespace linkTest;

namespace {

const bytes probeText = text("tarvicServerV2");

// Counts the two end-of-probing events and wakes waiters.
struct eventLog {
    std::mutex m;
    std::condition_variable cv;
    int established = 0, none = 0, lost = 0;
    std::vector<std::string> order;
    std::shared_ptr<deviceList> lastList;
    std::vector<linkEvent<std::shared_ptr<deviceList>>::handlerId> ids;
    eventLog()
    {
        ids.push_back(ConnectionEstablished.subscribe(
            [this](std::shared_ptr<deviceList> l) { note("established", l); }));
        ids.push_back(NoConnectionHasBeenEstablished.subscribe(
            [this](std::shared_ptr<deviceList> l) { note("none", l); }));
        ids.push_back(LastConnectionLost.subscribe([this](std::shared_ptr<deviceList> l) {
            note(broadcasterCount() > 0 ? "lost-while-probing" : "lost", l);
        }));
    }
    ~eventLog()
    {
        ConnectionEstablished.unsubscribe(ids[0]);
        NoConnectionHasBeenEstablished.unsubscribe(ids[1]);
        LastConnectionLost.unsubscribe(ids[2]);
    }
    void note(const std::string& what, std::shared_ptr<deviceList> l)
    {
        std::lock_guard g(m);
        order.push_back(what);
        if (what == "established")
            ++established, lastList = l;
        else if (what == "none")
            ++none;
        else
            ++lost;
        cv.notify_all();
    }
    bool waitEvents(int count, std::chrono::milliseconds timeout = 8000ms)
    {
        std::unique_lock g(m);
        return cv.wait_for(g, timeout, [&] { return established + none >= count; });
    }
};

// A raw UDP socket on the wildcard address that records where each datagram came from.
struct probeCatcher {
    int fd;
    explicit probeCatcher(int port)
    {
        fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        const int one = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<unsigned short>(port));
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    ~probeCatcher() { ::close(fd); }
    struct datagram {
        endpoint from;
        bytes data;
        std::chrono::steady_clock::time_point at;
    };
    std::optional<datagram> next(std::chrono::milliseconds timeout)
    {
        pollfd p { fd, POLLIN, 0 };
        if (::poll(&p, 1, static_cast<int>(timeout.count())) != 1)
            return std::nullopt;
        std::uint8_t buf[2048];
        sockaddr_in from {};
        socklen_t len = sizeof from;
        const ssize_t n = ::recvfrom(fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
        if (n < 0)
            return std::nullopt;
        return datagram { endpoint(asio::ip::address_v4(ntohl(from.sin_addr.s_addr)), ntohs(from.sin_port)),
            bytes(buf, buf + n), std::chrono::steady_clock::now() };
    }
};

class Discovery : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        linkTimings t;
        t.keepAlivePeriod = 300ms;
        setTimings(t);
    }
    void SetUp() override
    {
        localDeviceType = deviceType::CLIENT;
        autoReconnect = false;
    }
    // Tests that broadcast, or need local addresses besides loopback, run only inside the
    // private namespace that scripts/test makes (scripts/netns-init gives it two addresses).
    bool inTestNamespace()
    {
        if (!std::getenv("TARVIC_NETNS"))
            return false;
        const auto addrs = getLocalIPAddresses();
        if (!addrs || addrs->empty())
            return false;
        addresses = *addrs;
        return true;
    }
    void TearDown() override
    {
        autoReconnect = false;
        shutdownAll();
        EXPECT_TRUE(shutdownDevices(3000ms));
        EXPECT_TRUE(waitForLinkThreads(5000ms));
        getDataFrom(deviceType::NULL_);
    }
    addressList addresses;
};

} // namespace

TEST(ProbeMatcher, FindsTheTextAsOneUnbrokenRun)
{
    const std::string t = "tarvicServerV2";
    std::string offset = "abc" + t;
    offset.resize(40, 'z');
    const struct {
        std::string datagram;
        bool match;
    } cases[] = { { t, true }, { offset, true }, { "t_a_r_v_i_c_S_e_r_v_e_r_V_2", false },
        { t.substr(0, t.size() - 1), false }, { "", false } };
    for (const auto& c : cases)
        EXPECT_EQ(internal::probeMatches(
                      reinterpret_cast<const std::uint8_t*>(c.datagram.data()), c.datagram.size(), probeText),
            c.match)
            << c.datagram;
    EXPECT_FALSE(internal::probeMatches(reinterpret_cast<const std::uint8_t*>(t.data()), t.size(), bytes {}));
}

TEST(KeepAliveEntries, EqualityIgnoresTextOnlyForAnEntryWithoutText)
{
    using K = listenerToKeepAliveType;
    const auto any = asio::ip::address_v4::broadcast();
    const listenerToKeepAlive noText { K::BROADCAST_ALL_IPS, any, 45612, std::nullopt };
    const listenerToKeepAlive withText { K::BROADCAST_ALL_IPS, any, 45612, text("tarvicServerV2") };
    const listenerToKeepAlive otherText { K::BROADCAST_ALL_IPS, any, 45612, text("tarvicServerV3") };
    EXPECT_TRUE(noText.Equals(withText));
    EXPECT_FALSE(withText.Equals(noText));
    EXPECT_FALSE(withText.Equals(otherText));
    EXPECT_TRUE(withText.Equals(withText));
    EXPECT_FALSE(noText.Equals({ K::ALL_IPS, any, 45612, std::nullopt }));
    EXPECT_FALSE(noText.Equals({ K::BROADCAST_ALL_IPS, any, 45613, std::nullopt }));
}

TEST_F(Discovery, EachAddressSendsItsProbesThenOneStepFollows)
{
    if (!inTestNamespace())
        GTEST_SKIP()
            << "broadcasts: runs only in the private test namespace of scripts/test, with its test addresses";
    probeCatcher catcher(47012);
    eventLog events;
    setProbingOptions(probeText, 47012, 400, 2, 47013);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(startProbing());
    std::map<endpoint, std::vector<std::chrono::steady_clock::time_point>> seen;
    for (std::size_t i = 0; i < 2 * addresses.size(); ++i) {
        auto d = catcher.next(3000ms);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->data, probeText);
        seen[d->from].push_back(d->at);
    }
    ASSERT_EQ(seen.size(), addresses.size());
    for (const auto& a : addresses) {
        const auto& times = seen[endpoint(a, 47013)];
        ASSERT_EQ(times.size(), 2u) << a.to_string();
        EXPECT_GE(times[1] - times[0], 350ms);
    }
    ASSERT_TRUE(events.waitEvents(1));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 1350ms);
    EXPECT_EQ(events.none, 1);
    EXPECT_FALSE(catcher.next(200ms)) << "a sender went on after its count";
}

TEST_F(Discovery, CountsOfOneOrLessSendOneDatagram)
{
    if (!inTestNamespace())
        GTEST_SKIP()
            << "broadcasts: runs only in the private test namespace of scripts/test, with its test addresses";
    for (const int count : { 1, 0, -3 }) {
        SCOPED_TRACE(count);
        probeCatcher catcher(47022);
        eventLog events;
        ASSERT_TRUE(startProbing(probeText, 47022, 100, count, 47023));
        ASSERT_TRUE(events.waitEvents(1));
        int datagrams = 0;
        while (catcher.next(50ms))
            ++datagrams;
        EXPECT_EQ(datagrams, static_cast<int>(addresses.size()));
    }
}

// One fixed source end point on loopback: the probes stay on lo. A count of one ends the
// sender on its very first tick, racing the start that stores the tick timer's id; a sender
// that missed the cancel would keep a timer ticking for ever.
TEST_F(Discovery, FixedSourceEndPointSendsTheCountThenLeavesNoTimer)
{
    if (!std::getenv("TARVIC_NETNS"))
        GTEST_SKIP() << "broadcasts: runs only in the private test namespace of scripts/test";
    probeCatcher catcher(47072);
    const endpoint source(asio::ip::address_v4::loopback(), 47073);
    const auto timersBefore = pool::timerCount();
    for (const int count : { 1, 2, 1, 1 }) {
        SCOPED_TRACE(count);
        eventLog events;
        setProbingOptions(probeText, 47072, 20, count, source);
        ASSERT_TRUE(startProbing());
        ASSERT_TRUE(events.waitEvents(1));
        int datagrams = 0;
        while (auto d = catcher.next(50ms)) {
            EXPECT_EQ(d->from, source);
            EXPECT_EQ(d->data, probeText);
            ++datagrams;
        }
        EXPECT_EQ(datagrams, count);
    }
    EXPECT_TRUE(eventually([&] { return pool::timerCount() <= timersBefore; }, 2000ms))
        << "a sender's timer outlived it";
}

// The end-of-probing step runs on a pool thread: a throwing handler of either event is logged
// and the pool serves the next run.
TEST_F(Discovery, ThrowingEndOfProbingHandlersLeaveThePoolServing)
{
    if (!std::getenv("TARVIC_NETNS"))
        GTEST_SKIP() << "broadcasts: runs only in the private test namespace of scripts/test";
    const auto throwing = [](std::shared_ptr<deviceList>) { throw std::runtime_error("handler failed"); };
    const auto establishedId = ConnectionEstablished.subscribe(throwing);
    const auto noneId = NoConnectionHasBeenEstablished.subscribe(throwing);
    const endpoint source(asio::ip::address_v4::loopback(), 47083);
    loopbackListener server;
    for (const bool withConnection : { false, true, false }) {
        SCOPED_TRACE(withConnection);
        eventLog events;
        devicePtr dev;
        std::unique_ptr<rawPeer> peer;
        if (withConnection) {
            peer = std::make_unique<rawPeer>(connectLoopback(server.port));
            dev = device::create();
            ASSERT_TRUE(dev->startWithSocket(server.accept(), deviceType::NULL_));
        }
        setProbingOptions(probeText, 47082, 20, 1, source);
        ASSERT_TRUE(startProbing());
        ASSERT_TRUE(events.waitEvents(1));
        EXPECT_EQ(events.established, withConnection ? 1 : 0);
        if (dev)
            dev->Dispose();
    }
    ConnectionEstablished.unsubscribe(establishedId);
    NoConnectionHasBeenEstablished.unsubscribe(noneId);
}

TEST_F(Discovery, OverlappingRunsShareOneStepAndShutdownEndsSendersAtOnce)
{
    if (!inTestNamespace())
        GTEST_SKIP()
            << "broadcasts: runs only in the private test namespace of scripts/test, with its test addresses";
    eventLog events;
    // The second run's senders end long before the first run's: only the first run's end,
    // 1000 ms later, may raise the event.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(startProbing(probeText, 47032, 1000, 2, 47033));
    ASSERT_TRUE(startProbing(probeText, 47032, 200, 2, 47033));
    ASSERT_TRUE(events.waitEvents(1));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 1950ms);
    // Nothing else may follow: wait past the time a second step would need.
    std::this_thread::sleep_for(1200ms);
    EXPECT_EQ(events.none + events.established, 1);

    ASSERT_TRUE(startProbing(probeText, 47032, 5000, 2, 47033));
    EXPECT_GT(broadcasterCount(), 0u);
    const auto stop = std::chrono::steady_clock::now();
    shutdownProbing();
    EXPECT_EQ(broadcasterCount(), 0u);
    ASSERT_TRUE(events.waitEvents(2));
    EXPECT_LT(std::chrono::steady_clock::now() - stop, 3000ms);
}

TEST_F(Discovery, KeptAliveListenersComeBackAndAPortChangeReplacesTheEntry)
{
    if (!inTestNamespace())
        GTEST_SKIP()
            << "broadcasts: runs only in the private test namespace of scripts/test, with its test addresses";
    ASSERT_TRUE(launchListeners(47043, true));
    launchListeners(47043, true); // its binds fail on the open end points; it adds no entry
    const auto entries = keepAliveEntries();
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                  [](const auto& e) { return e.listenerType == listenerToKeepAliveType::ALL_IPS; }),
        1);
    auto hasListener = [](const asio::ip::address_v4& a, int port) {
        const auto eps = listeningEndpoints();
        return std::find(eps.begin(), eps.end(), endpoint(a, static_cast<unsigned short>(port))) != eps.end();
    };
    for (const auto& a : addresses)
        EXPECT_TRUE(hasListener(a, 47043));
    // The keep-alive pass adds loopback and re-opens what was closed.
    EXPECT_TRUE(eventually([&] { return hasListener(asio::ip::address_v4::loopback(), 47043); }, 7000ms));
    shutdownListeners();
    EXPECT_TRUE(eventually([&] { return hasListener(addresses[0], 47043); }, 7000ms));

    // A new port: the old port's listeners do not come back.
    shutdownListeners();
    ASSERT_TRUE(launchListeners(47053, true));
    EXPECT_TRUE(eventually([&] { return hasListener(asio::ip::address_v4::loopback(), 47053); }, 7000ms));
    for (const auto& e : keepAliveEntries())
        EXPECT_NE(e.listenerPort, 47043);
    std::this_thread::sleep_for(1000ms); // a few passes
    EXPECT_FALSE(hasListener(addresses[0], 47043));
}

// Loopback only. With passes back to back, a pass that planned a re-open just before the
// suspend must not open it after the full stop.
TEST_F(Discovery, NoKeptAliveListenerOutlivesTheSuspendThatRacesIt)
{
    const auto saved = timings();
    auto t = saved;
    t.keepAlivePeriod = 1ms;
    setTimings(t);
    struct restore {
        linkTimings t;
        ~restore() { setTimings(t); }
    } restoreTimings { saved };
    const endpoint ep(asio::ip::address_v4::loopback(), 47081);
    ASSERT_TRUE(launchListener(ep, true));
    for (int i = 0; i < 200; ++i) {
        shutdownListeners(); // the passes now race to re-open it
        suspend();
        std::this_thread::sleep_for(3ms); // a stray launch follows the stop at once
        ASSERT_TRUE(listeningEndpoints().empty()) << "re-opened while suspended, round " << i;
        resume(false);
        ASSERT_TRUE(eventually([] { return !listeningEndpoints().empty(); }));
    }
}

// The layer started with no network at all (a namespace of its own, lo down): its kept-alive
// listeners open once an interface comes up.
TEST(DiscoveryWithoutNetwork, KeptAliveListenersOpenOnceTheNetworkIsUp)
{
    if (::access("/usr/bin/unshare", X_OK) != 0)
        GTEST_SKIP() << "needs unshare to make a network namespace";
    char own[64] = {};
    ASSERT_GT(::readlink("/proc/self/ns/net", own, sizeof own - 1), 0);
    child peer({ "/usr/bin/unshare", "-rn", LINK_PEER_PATH, "nonet", "47301", own });
    const auto code = peer.wait(20000ms);
    ASSERT_TRUE(code) << "the peer did not end";
    if (*code == 77 || *code == 1)
        GTEST_SKIP() << "no network namespace of its own can be made here";
    EXPECT_EQ(*code, 0) << "10: listeners opened with no network; 11: no keep-alive entry; 12: never opened";
}

TEST_F(Discovery, SecondConnectionFromTheSameAddressIsRefused)
{
    ASSERT_TRUE(launchListener(endpoint(asio::ip::address_v4::loopback(), 47063), false));
    rawPeer first(connectLoopback(47063));
    ASSERT_TRUE(eventually([] { return getDevices(deviceType::NULL_).size() == 1; }));
    rawPeer second(connectLoopback(47063));
    EXPECT_TRUE(second.closesWithin(3000ms));
    EXPECT_EQ(getDevices(deviceType::NULL_).size(), 1u);
}

// The client-role test probes; the answering peer process hears it and connects back.
TEST_F(Discovery, AnsweringPeerConnectsBackInEveryMode)
{
    if (!inTestNamespace())
        GTEST_SKIP()
            << "broadcasts: runs only in the private test namespace of scripts/test, with its test addresses";
    int port = 47100;
    for (const auto mode : { securityMode::NONE, securityMode::PASS_SHA1, securityMode::AES_ENCRYPTION,
             securityMode::AES_256KEY_ENCRYPTION }) {
        SCOPED_TRACE(int(mode));
        const std::string password = mode == securityMode::AES_ENCRYPTION ? "0123456789abcdef"
            : mode == securityMode::AES_256KEY_ENCRYPTION                 ? "0123456789abcdef0123456789abcdef"
                                                                          : "secret";
        const int serverPort = port++, clientPort = port++;
        setDefaultSecurityOptions(mode, text("Anonymous"), text(password), false);
        ASSERT_TRUE(launchListeners(clientPort, false));
        child peer({ LINK_PEER_PATH, "answer", std::to_string(serverPort), std::to_string(int(mode)), "0",
                       password, "Anonymous" },
            true);
        ASSERT_EQ(peer.readLine(10000ms), "ready");
        eventLog events;
        // Two probes from one source end point: the second finds the first connection and makes
        // none. (Probing from several addresses at once lets both ends race to close "the newer"
        // of two links to one instance, and they may pick different ones.)
        setProbingOptions(
            probeText, serverPort, 300, 2, endpoint(addresses[0], static_cast<unsigned short>(clientPort)));
        ASSERT_TRUE(startProbing());
        ASSERT_TRUE(events.waitEvents(1));
        ASSERT_EQ(events.established, 1);
        ASSERT_EQ(events.lastList->size(), 1u);
        auto dev = events.lastList->front();
        EXPECT_TRUE(eventually([&] { return dev->passwordChecked && dev->remoteGuid(); }));
        EXPECT_EQ(dev->type.load(), deviceType::SERVER);
        EXPECT_TRUE(enqueueDataToSend(std::make_shared<const bytes>(text("echo me")), deviceType::SERVER));
        EXPECT_TRUE(eventually([] { return getFirstDataBlock(deviceType::SERVER) != nullptr; }));
        shutdownAll();
        EXPECT_EQ(peer.wait(10000ms), 0);
        ASSERT_TRUE(shutdownDevices(3000ms));
    }
}

TEST_F(Discovery, LosingTheLastCheckedLinkRestartsProbingBeforeLastConnectionLost)
{
    if (!inTestNamespace())
        GTEST_SKIP()
            << "broadcasts: runs only in the private test namespace of scripts/test, with its test addresses";
    setDefaultSecurityOptions(securityMode::PASS_SHA1, text("Anonymous"), text("secret"), false);
    ASSERT_TRUE(launchListeners(47201, false));
    child peer({ LINK_PEER_PATH, "answer", "47200", "1", "0", "secret", "Anonymous", "drop" }, true);
    ASSERT_EQ(peer.readLine(10000ms), "ready");
    eventLog events;
    autoReconnect = true;
    setProbingOptions(probeText, 47200, 300, 2, endpoint(addresses[0], 47201));
    ASSERT_TRUE(startProbing());
    ASSERT_TRUE(events.waitEvents(1));
    ASSERT_EQ(events.established, 1);
    // The peer drops the link; probing restarts (no answer this time: the peer has gone).
    ASSERT_TRUE(enqueueDataToSend(std::make_shared<const bytes>(text("drop")), deviceType::SERVER));
    ASSERT_TRUE(events.waitEvents(2, 10000ms));
    EXPECT_EQ(peer.wait(10000ms), 0);
    std::lock_guard g(events.m);
    const std::vector<std::string> expected { "established", "lost-while-probing", "none" };
    EXPECT_EQ(events.order, expected);
    EXPECT_TRUE(autoReconnect);
}

TEST_F(Discovery, NoRestartWhenThePasswordCheckNeverPassed)
{
    setDefaultSecurityOptions(securityMode::PASS_SHA1, text("Anonymous"), text("secret"), false);
    // Should it wrongly restart, the probe stays on lo.
    setProbingOptions(probeText, 47210, 300, 1, endpoint(asio::ip::address_v4::loopback(), 47211));
    ASSERT_TRUE(launchListener(endpoint(asio::ip::address_v4::loopback(), 47211), false));
    eventLog events;
    autoReconnect = true;
    rawPeer silent(connectLoopback(47211));
    ASSERT_TRUE(eventually([] { return getDevices(deviceType::NULL_).size() == 1; }));
    shutdownDevices();
    ASSERT_TRUE(eventually([&] { return events.lost == 1; }));
    std::lock_guard g(events.m);
    EXPECT_EQ(events.order, std::vector<std::string> { "lost" });
}

TEST_F(Discovery, ShutdownAllEndsEverythingAndSuspendResumeRoundTrips)
{
    if (!inTestNamespace())
        GTEST_SKIP()
            << "broadcasts: runs only in the private test namespace of scripts/test, with its test addresses";
    EXPECT_FALSE(isSuspended());
    resume(true); // without suspend: nothing, and no probing
    EXPECT_EQ(broadcasterCount(), 0u);

    ASSERT_TRUE(launchListeners(47221, false));
    ASSERT_TRUE(launchProbeListeners(47220, probeText, false));
    const auto before = listeningEndpoints();
    EXPECT_EQ(probeListenerCount(), addresses.size() + 1);
    autoReconnect = true;
    suspend();
    EXPECT_TRUE(isSuspended());
    EXPECT_FALSE(autoReconnect);
    EXPECT_TRUE(listeningEndpoints().empty());
    EXPECT_EQ(probeListenerCount(), 0u);
    // While suspended the keep-alive passes re-open nothing.
    std::this_thread::sleep_for(800ms);
    EXPECT_TRUE(listeningEndpoints().empty());

    resume(false);
    EXPECT_FALSE(isSuspended());
    EXPECT_TRUE(autoReconnect);
    auto after = listeningEndpoints();
    std::sort(after.begin(), after.end());
    auto expected = before;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(after, expected);
    EXPECT_EQ(probeListenerCount(), addresses.size() + 1);
    EXPECT_EQ(broadcasterCount(), 0u);

    // The full stop leaves autoReconnect alone and closes every kind of object.
    // Probes to a port nobody answers: our own probe listeners would connect us to ourselves.
    ASSERT_TRUE(startProbing(probeText, 47222, 5000, 2, 47221));
    shutdownAll();
    EXPECT_TRUE(autoReconnect);
    EXPECT_EQ(probeListenerCount(), 0u);
    EXPECT_EQ(broadcasterCount(), 0u);
    EXPECT_TRUE(listeningEndpoints().empty());
    EXPECT_TRUE(getDevices(deviceType::NULL_).empty());
}
