// A client-role connection on an accepted loopback socket, driven by a raw peer that writes
// units by hand: handshake order, queues, keep-alive, and every way a bad peer is dropped.
#include "engine/Log.h"
#include "link/TCPLayer.h"
#include "link/device.h"
#include "linkTestSupport.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <openssl/sha.h>

using namespace networkLayer::TCPLayer;
using namespace linkTest;

namespace {

bytes sha1(const bytes& b)
{
    bytes d(20);
    SHA1(b.data(), b.size(), d.data());
    return d;
}

bytes concat(std::initializer_list<bytes> parts)
{
    bytes out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

bytes dataFrameSha1(const bytes& D, const bytes& digest)
{
    bytes h(4);
    wire::putInt32(h.data(), static_cast<std::int32_t>(D.size() + 20));
    return concat({ h, D, digest });
}

bytes headerBytes(std::int32_t v)
{
    bytes h(4);
    wire::putInt32(h.data(), v);
    return h;
}

class counterItem : public ISendQueue {
public:
    explicit counterItem(std::string tag)
        : tag(std::move(tag))
    { }
    bytes GetBytes() override
    {
        std::lock_guard g(m);
        return text(tag + ":" + std::to_string(version));
    }
    // Merges into a pending item with the same tag by bumping its version.
    bool Fuse(sendQueueList& with) override
    {
        for (auto& item : with)
            if (auto* same = dynamic_cast<counterItem*>(item.get()); same && same->tag == tag) {
                std::lock_guard g(same->m);
                ++same->version;
                return true;
            }
        return false;
    }
    void bump()
    {
        std::lock_guard g(m);
        ++version;
    }
    std::string tag;
    std::mutex m;
    int version = 0;
};

// A handler subscribed for the life of a test case, whatever way the case ends.
class scopedHandler {
public:
    scopedHandler(connectionEvent& event, ConnectionEventHandler handler)
        : event(event)
        , id(event.subscribe(std::move(handler)))
    { }
    ~scopedHandler() { event.unsubscribe(id); }
    scopedHandler(const scopedHandler&) = delete;

private:
    connectionEvent& event;
    connectionEvent::handlerId id;
};

// A client-role connection (accepted socket, PASS_SHA1 by default) and the raw peer that
// connected to it.
class AcceptedLink : public testing::Test {
protected:
    void SetUp() override
    {
        localDeviceType = deviceType::CLIENT;
        holdProofUntilPeerProven = true;
        maxUnreadBytesPerConnection = std::uint64_t { 1 } << 30;
        maxUnreadBytesTotal = std::uint64_t { 1 } << 30;
        setDefaultSecurityOptions(securityMode::PASS_SHA1, text("Anonymous"), text("secret"), false);
    }
    void TearDown() override
    {
        peer.reset();
        EXPECT_TRUE(shutdownDevices(std::chrono::milliseconds(3000)));
        EXPECT_TRUE(waitForLinkThreads(std::chrono::milliseconds(5000)));
        getDataFrom(deviceType::NULL_);
        setTimings(linkTimings {});
        registerPasswordCallback(nullptr);
        engine::setLogSink(nullptr);
    }

    void open()
    {
        loopbackListener listener;
        peer = std::make_unique<rawPeer>(connectLoopback(listener.port));
        const int fd = listener.accept();
        ASSERT_GE(fd, 0);
        dev = device::create();
        ASSERT_TRUE(dev->startWithSocket(fd, deviceType::NULL_));
    }

    // The server's side of the handshake, in the order a server sends it.
    void proveAsServer(const bytes& password = text("secret"), bool sendGuid = true)
    {
        peer->send(wire::protocolUnit(0, static_cast<std::int32_t>(deviceType::SERVER)));
        peer->send(wire::userNameUnit(text("Anonymous")));
        peer->send(wire::nameUnit("pc"));
        peer->send(wire::passwordCheckUnit(sha1(password)));
        if (sendGuid)
            peer->send(wire::guidUnit(peerGuid));
    }

    void openAndHandshake()
    {
        open();
        proveAsServer();
        // The proof and the GUID unit, in whichever order the first passes wrote them.
        bool proof = false, guid = false;
        ASSERT_TRUE(peer->until([&](const rawUnit& u) {
            proof |= u.header == wire::passwordHeader;
            guid |= u.header == wire::guidHeader;
            return proof && guid;
        }));
        ASSERT_TRUE(eventually([&] { return dev->passwordChecked && dev->remoteGuid(); }));
    }

    std::optional<rawUnit> nextFrame()
    {
        return peer->until([](const rawUnit& u) { return u.header > 0; });
    }

    bool droppedWithShutdown()
    {
        bool sawShutdown = false;
        const bool closed = peer->closesWithin(std::chrono::milliseconds(5000), &sawShutdown);
        return closed && sawShutdown && eventually([&] { return dev->isDisposed.load(); });
    }

    Guid peerGuid = Guid::random();
    devicePtr dev;
    std::unique_ptr<rawPeer> peer;
};

} // namespace

// The accepted side sends TYPE, user name, name and GUID at once but holds its proof until
// the peer's proof has passed; then data frames flow both ways.
TEST_F(AcceptedLink, HandshakeHoldsProofUntilPeerProvesThenCarriesFrames)
{
    open();
    std::vector<std::int32_t> firstPass;
    for (int i = 0; i < 4; ++i) { // a ping cannot come first: pings start 2 s after creation
        auto u = peer->next();
        ASSERT_TRUE(u);
        firstPass.push_back(u->header);
        if (u->header == wire::protocolHeader) {
            EXPECT_EQ(u->value, int(deviceType::CLIENT));
        }
    }
    EXPECT_EQ(firstPass,
        (std::vector<std::int32_t> {
            wire::protocolHeader, wire::userNameHeader, wire::nameHeader, wire::guidHeader }));
    EXPECT_FALSE(dev->passwordChecked);

    std::atomic<int> direct { 0 };
    const auto id = DirectConnectionEstablished.subscribe([&](std::shared_ptr<deviceList> l) {
        if (l && !l->empty())
            ++direct;
    });
    proveAsServer();
    auto proof = peer->until([](const rawUnit& u) { return u.header == wire::passwordHeader; });
    ASSERT_TRUE(proof);
    EXPECT_EQ(proof->body, sha1(text("secret")));
    EXPECT_TRUE(eventually([&] { return direct.load() == 1; }));
    EXPECT_EQ(dev->type.load(), deviceType::SERVER);
    EXPECT_EQ(dev->remoteName(), "pc");

    // Peer to app.
    std::atomic<int> received { 0 };
    const auto rid = DataReceived.subscribe([&] { ++received; });
    peer->send(dataFrameSha1(text("hello app"), sha1(text("secret"))));
    ASSERT_TRUE(eventually([&] { return received.load() == 1; }));
    auto block = getFirstDataBlock(deviceType::SERVER);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->data, text("hello app"));
    EXPECT_EQ(block->from, dev);

    // App to peer.
    EXPECT_TRUE(enqueueDataToSend(std::make_shared<const bytes>(text("hello server")), deviceType::SERVER));
    auto frame = nextFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->body, concat({ text("hello server"), sha1(text("secret")) }));
    DataReceived.unsubscribe(rid);
    DirectConnectionEstablished.unsubscribe(id);
    EXPECT_EQ(direct.load(), 1);
}

TEST_F(AcceptedLink, CheckPasswordResendsOnlyTheProof)
{
    openAndHandshake();
    peer->send(wire::protocolUnit(3, 0));
    peer->send(wire::pingUnit());
    // The next units other than pings: the proof again and the ping answer, nothing else.
    std::vector<std::int32_t> seen;
    ASSERT_TRUE(peer->until([&](const rawUnit& u) {
        if (u.header == wire::pingHeader)
            return false;
        seen.push_back(u.header);
        if (u.header == wire::passwordHeader) {
            EXPECT_EQ(u.body, sha1(text("secret")));
        }
        return seen.size() == 2;
    })) << testing::PrintToString(seen);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::int32_t> { wire::passwordHeader, wire::pingAnswerHeader }));
}

TEST_F(AcceptedLink, EarlyCheckPasswordIsAnsweredOnceThePeerHasProved)
{
    open();
    peer->send(wire::protocolUnit(3, 0));
    peer->send(wire::pingUnit());
    // The ping is answered, but no proof goes out before the peer's own.
    ASSERT_TRUE(peer->until([](const rawUnit& u) {
        EXPECT_NE(u.header, wire::passwordHeader);
        return u.header == wire::pingAnswerHeader;
    }));
    proveAsServer();
    EXPECT_TRUE(peer->until([](const rawUnit& u) { return u.header == wire::passwordHeader; }));
}

TEST_F(AcceptedLink, QueuesAlternateAndItemsFuseAndRenderAtSendTime)
{
    openAndHandshake();
    // One call queues the list under one lock: the second "a" merges into the first.
    auto a = std::make_shared<counterItem>("a");
    auto b = std::make_shared<counterItem>("b");
    dev->enqueueDataToSend(sendQueueList { a, b, std::make_shared<counterItem>("a") });
    a->bump();
    // Some frames may already be out; collect the item frames and check merging and rendering.
    std::vector<std::string> frames;
    while (frames.size() < 2) {
        auto f = nextFrame();
        ASSERT_TRUE(f);
        frames.emplace_back(f->body.begin(), f->body.end() - 20);
    }
    // The second "a" merged into the first (version 1), and the later bump shows only if the
    // frame left after it, so "a" reads 1 or 2; "b" is sent once.
    EXPECT_TRUE(frames[0] == "a:1" || frames[0] == "a:2") << frames[0];
    EXPECT_EQ(frames[1], "b:0");

    // Alternation: while the send thread is held inside an item's GetBytes, three raw arrays
    // and three items are queued; they then leave one raw array and one item per pass.
    std::promise<void> entered, release;
    auto releaseFuture = release.get_future().share();
    class blockerItem : public ISendQueue {
    public:
        blockerItem(std::promise<void>& e, std::shared_future<void> r)
            : entered(e)
            , release(std::move(r))
        { }
        bytes GetBytes() override
        {
            entered.set_value();
            release.wait();
            return text("B");
        }
        bool Fuse(sendQueueList&) override { return false; }
        std::promise<void>& entered;
        std::shared_future<void> release;
    };
    dev->enqueueDataToSend(std::make_shared<blockerItem>(entered, releaseFuture));
    ASSERT_EQ(entered.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
    const char* const names[] = { "0", "1", "2" };
    for (const char* n : names)
        dev->enqueueDataToSend(std::make_shared<const bytes>(text(std::string("r").append(n))));
    sendQueueList items;
    for (const char* n : names)
        items.push_back(std::make_shared<counterItem>(std::string("i").append(n)));
    dev->enqueueDataToSend(items);
    release.set_value();
    std::vector<std::string> order;
    while (order.size() < 7) {
        auto f = nextFrame();
        ASSERT_TRUE(f);
        order.emplace_back(f->body.begin(), f->body.end() - 20);
    }
    EXPECT_EQ(order, (std::vector<std::string> { "B", "r0", "i0:0", "r1", "i1:0", "r2", "i2:0" }));
}

TEST_F(AcceptedLink, PingsFlowAndAreAnswered)
{
    linkTimings t;
    t.pingStart = std::chrono::milliseconds(200);
    setTimings(t);
    openAndHandshake();
    const auto start = std::chrono::steady_clock::now();
    int pings = 0;
    while (pings < 5) {
        auto u = peer->next();
        ASSERT_TRUE(u);
        if (u->header == wire::pingHeader) {
            ++pings;
            peer->send(wire::pingAnswerUnit());
        }
    }
    // Five pings at 100 ms need at least 400 ms after the first.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400));
    peer->send(wire::pingUnit());
    EXPECT_TRUE(peer->until([](const rawUnit& u) { return u.header == wire::pingAnswerHeader; }));
    EXPECT_FALSE(dev->isDisposed);
}

// Every bad input from the peer ends the link with SHUTDOWN; nothing crashes.
TEST_F(AcceptedLink, BadUnitsDropTheLink)
{
    const bytes digest = sha1(text("secret"));
    const struct {
        const char* what;
        bool handshakeFirst;
        bytes input;
    } cases[] = {
        { "header below -6", false, headerBytes(-7) },
        { "header above the limit", false, headerBytes(524288001) },
        { "proof length above the bound", false,
            concat({ headerBytes(wire::passwordHeader), headerBytes(5000) }) },
        { "negative proof length", false, concat({ headerBytes(wire::passwordHeader), headerBytes(-1) }) },
        { "wrong proof", false, wire::passwordCheckUnit(sha1(text("wrong"))) },
        { "proof of 21 bytes", false, wire::passwordCheckUnit(concat({ digest, bytes { 0 } })) },
        { "name without NUL", false, concat({ headerBytes(wire::nameHeader), bytes(256, 'x') }) },
        { "user name without NUL", false, concat({ headerBytes(wire::userNameHeader), bytes(256, 'x') }) },
        { "data frame before the handshake", false, dataFrameSha1(text("early"), digest) },
        { "SHUTDOWN from the peer", false, wire::protocolUnit(1, 0) },
        { "data frame with a wrong digest", true, dataFrameSha1(text("x"), sha1(text("wrong"))) },
        { "data frame too short for the digest", true, concat({ headerBytes(10), bytes(10) }) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        peerGuid = Guid::random();
        open();
        if (c.handshakeFirst) {
            proveAsServer();
            ASSERT_TRUE(eventually([&] { return dev->passwordChecked && dev->remoteGuid(); }));
        }
        peer->send(c.input);
        EXPECT_TRUE(droppedWithShutdown());
        peer.reset();
        ASSERT_TRUE(shutdownDevices(std::chrono::milliseconds(3000)));
    }
}

TEST_F(AcceptedLink, DataFrameBeforeGuidEndsTheLinkEvenAfterTheProof)
{
    open();
    proveAsServer(text("secret"), false);
    ASSERT_TRUE(eventually([&] { return dev->passwordChecked.load(); }));
    peer->send(dataFrameSha1(text("too early"), sha1(text("secret"))));
    EXPECT_TRUE(droppedWithShutdown());
}

TEST_F(AcceptedLink, HandshakeDeadlineNeedsProofAndGuid)
{
    linkTimings t;
    t.passwordDeadline = std::chrono::milliseconds(600);
    setTimings(t);
    for (const bool proves : { false, true }) {
        SCOPED_TRACE(proves ? "proves but sends no GUID" : "silent peer");
        open();
        if (proves) {
            proveAsServer(text("secret"), false);
            ASSERT_TRUE(eventually([&] { return dev->passwordChecked.load(); }));
        }
        EXPECT_TRUE(droppedWithShutdown());
        peer.reset();
    }
}

TEST_F(AcceptedLink, RepeatedIdentityUnitsAfterOpenAreIgnored)
{
    openAndHandshake();
    peer->send(wire::protocolUnit(0, static_cast<std::int32_t>(deviceType::GAME)));
    peer->send(wire::userNameUnit(text("intruder")));
    peer->send(wire::guidUnit(Guid::random()));
    peer->send(dataFrameSha1(text("after"), sha1(text("secret"))));
    ASSERT_TRUE(eventually(
        [] { return getDevices(deviceType::SERVER).size() == 1 && getFirstDataBlock(deviceType::NULL_); }));
    EXPECT_EQ(dev->type.load(), deviceType::SERVER);
    EXPECT_EQ(*dev->remoteGuid(), peerGuid);
    EXPECT_FALSE(dev->isDisposed);
}

TEST_F(AcceptedLink, LargeAnnouncedFrameThenCloseStaysBoundedAndEnds)
{
    openAndHandshake();
    const long before = maxRssKiB();
    peer->send(concat({ headerBytes(524288000), bytes(100000, 1) }));
    peer->close();
    EXPECT_TRUE(eventually([&] { return dev->isDisposed.load(); }));
    EXPECT_LT(maxRssKiB() - before, 64 * 1024) << "the frame buffer ran ahead of the bytes";
}

TEST_F(AcceptedLink, PeerThatStopsReadingIsDropped)
{
    linkTimings t;
    t.writeStall = std::chrono::milliseconds(500);
    setTimings(t);
    openAndHandshake();
    // Stop reading: the socket buffers fill and the write stalls.
    const auto big = std::make_shared<const bytes>(bytes(4 << 20, 7));
    for (int i = 0; i < 16; ++i)
        dev->enqueueDataToSend(big);
    EXPECT_TRUE(eventually([&] { return dev->isDisposed.load(); }, std::chrono::milliseconds(15000)));
}

TEST_F(AcceptedLink, UnreadDataPastTheCapDropsTheLink)
{
    maxUnreadBytesPerConnection = 10000;
    openAndHandshake();
    for (int i = 0; i < 20; ++i)
        peer->send(dataFrameSha1(bytes(1000, 1), sha1(text("secret"))));
    EXPECT_TRUE(droppedWithShutdown());
    std::size_t unread = 0;
    for (const auto& b : getDataFrom(deviceType::NULL_))
        unread += b->data.size();
    EXPECT_LE(unread, 10000u);
}

// Every block is charged its bookkeeping, so floods of empty or 1-byte frames reach either cap
// like large frames do, and the link is dropped there with the usual line.
TEST_F(AcceptedLink, FloodsOfTinyFramesDropTheLinkAtEitherCap)
{
    constexpr std::uint64_t fitting = 100;
    for (const bool total : { false, true }) {
        for (const std::size_t payload : { std::size_t { 0 }, std::size_t { 1 } }) {
            SCOPED_TRACE(
                testing::Message() << (total ? "total" : "per connection") << " cap, payload " << payload);
            // Shared with the sink, which may still be called after a failed assertion ends the case.
            auto capLines = std::make_shared<std::atomic<int>>(0);
            engine::setLogSink([capLines](engine::LogLevel level, std::string_view line) {
                if (level == engine::LogLevel::Warning && line.find("passed the") != line.npos
                    && line.find("limit") != line.npos)
                    ++*capLines;
            });
            const auto cap = fitting * (payload + receivedBlockOverhead);
            (total ? maxUnreadBytesTotal : maxUnreadBytesPerConnection) = cap;
            openAndHandshake();
            bytes flood;
            for (std::uint64_t i = 0; i < 3 * fitting; ++i) {
                const auto frame = dataFrameSha1(bytes(payload, 7), sha1(text("secret")));
                flood.insert(flood.end(), frame.begin(), frame.end());
            }
            peer->send(flood);
            // A live link pings for ever, so the wait is on the connection, not on the stream.
            ASSERT_TRUE(eventually([&] { return dev->isDisposed.load(); }))
                << "the flood never reached the cap";
            bool sawShutdown = false;
            EXPECT_TRUE(peer->closesWithin(std::chrono::milliseconds(3000), &sawShutdown));
            EXPECT_TRUE(sawShutdown);
            EXPECT_EQ(getDataFrom(deviceType::NULL_).size(), fitting);
            EXPECT_EQ(dev->unreadBytes.load(), 0u);
            EXPECT_EQ(capLines->load(), 1);
            engine::setLogSink(nullptr);
            peer.reset();
            ASSERT_TRUE(shutdownDevices(std::chrono::milliseconds(3000)));
            maxUnreadBytesPerConnection = maxUnreadBytesTotal = std::uint64_t { 1 } << 30;
        }
    }
}

TEST_F(AcceptedLink, LiveDataPastTheTotalLimitDropsTheSenderAndKeepsWhatIsQueued)
{
    maxUnreadBytesTotal = 10 * (1000 + receivedBlockOverhead);
    openAndHandshake();
    const auto block = [](std::size_t i) { return bytes(1000, static_cast<std::uint8_t>(i)); };
    for (std::size_t i = 0; i < 20; ++i)
        peer->send(dataFrameSha1(block(i), sha1(text("secret"))));
    EXPECT_TRUE(droppedWithShutdown());
    // The ten blocks that fit are still there, in arrival order.
    const auto kept = getDataFrom(deviceType::NULL_);
    ASSERT_EQ(kept.size(), 10u);
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(kept[i]->data, block(i));
}

TEST_F(AcceptedLink, LeftoversOfAClosedLinkMakeRoomForTheNextOne)
{
    std::atomic<int> freedLines { 0 };
    engine::setLogSink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Warning
            && line.find("1 block(s), 1000 bytes, left by closed") != line.npos)
            ++freedLines;
    });
    constexpr auto charge = 1000 + receivedBlockOverhead;
    maxUnreadBytesTotal = 10 * charge;
    const auto block = [](std::uint8_t v) { return bytes(1000, v); };
    openAndHandshake();
    for (int i = 0; i < 8; ++i)
        peer->send(dataFrameSha1(block(1), sha1(text("secret"))));
    ASSERT_TRUE(eventually([&] { return dev->unreadBytes.load() == 8 * charge; }));
    const auto closed = dev;
    peer.reset();
    ASSERT_TRUE(eventually([&] { return closed->isDisposed.load(); }));

    // A reconnect adds 5000 to the 8000 left over: the three oldest leftovers give way.
    openAndHandshake();
    for (int i = 0; i < 5; ++i)
        peer->send(dataFrameSha1(block(2), sha1(text("secret"))));
    // The line for the freed leftovers follows the block's count on the receive thread.
    ASSERT_TRUE(eventually([&] { return dev->unreadBytes.load() == 5 * charge && freedLines.load() >= 3; }));
    EXPECT_FALSE(dev->isDisposed);
    EXPECT_EQ(closed->unreadBytes.load(), 5 * charge);
    EXPECT_EQ(freedLines.load(), 3);
    const auto kept = getDataFrom(deviceType::NULL_);
    ASSERT_EQ(kept.size(), 10u);
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(kept[i]->data, block(i < 5 ? 1 : 2)) << i;
}

TEST_F(AcceptedLink, EmptyBlockInNoneWithoutCrcIsSkipped)
{
    setDefaultSecurityOptions(securityMode::NONE, text("Anonymous"), std::nullopt, false);
    std::atomic<int> warnings { 0 };
    engine::setLogSink([&](engine::LogLevel level, std::string_view) {
        if (level == engine::LogLevel::Warning)
            ++warnings;
    });
    open();
    peer->send(wire::passwordCheckUnit(bytes(4, 0)));
    peer->send(wire::guidUnit(peerGuid));
    ASSERT_TRUE(eventually([&] { return dev->passwordChecked && dev->remoteGuid(); }));
    dev->enqueueDataToSend(bytes());
    dev->enqueueDataToSend(bytes { 42 });
    auto frame = nextFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->body, bytes { 42 });
    EXPECT_GE(warnings.load(), 1);
    EXPECT_FALSE(dev->isDisposed);
}

TEST_F(AcceptedLink, PerUserPasswordReplacesDigestAndProof)
{
    registerPasswordCallback([](const bytes& user) -> std::optional<bytes> {
        if (user == text("alice"))
            return text("alice-pass");
        return std::nullopt;
    });
    open();
    peer->send(wire::userNameUnit(text("alice")));
    // The default password no longer passes; the user's does.
    peer->send(wire::passwordCheckUnit(sha1(text("alice-pass"))));
    peer->send(wire::guidUnit(peerGuid));
    auto proof = peer->until([](const rawUnit& u) { return u.header == wire::passwordHeader; });
    ASSERT_TRUE(proof);
    EXPECT_EQ(proof->body, sha1(text("alice-pass")));
    ASSERT_TRUE(eventually([&] { return dev->passwordChecked.load(); }));
    peer->send(dataFrameSha1(text("x"), sha1(text("alice-pass"))));
    EXPECT_TRUE(eventually([] { return getFirstDataBlock(deviceType::NULL_) != nullptr; }));

    // An unknown user is refused.
    peer.reset();
    ASSERT_TRUE(shutdownDevices(std::chrono::milliseconds(3000)));
    open();
    peer->send(wire::userNameUnit(text("mallory")));
    EXPECT_TRUE(droppedWithShutdown());
}

TEST_F(AcceptedLink, SecondConnectionOfTheSameInstanceIsClosed)
{
    openAndHandshake();
    auto first = dev;
    auto firstPeer = std::move(peer);
    open();
    proveAsServer();
    EXPECT_TRUE(droppedWithShutdown());
    EXPECT_FALSE(first->isDisposed);
    firstPeer.reset();
}

// A peer that has not proved itself cannot claim the server's identifier: the real server,
// connecting later, keeps its link. Once the early link does prove itself, its own test finds
// the proven one and it is the one closed.
TEST_F(AcceptedLink, UnprovenLinkWithTheServersGuidDoesNotCloseTheRealOne)
{
    open();
    auto early = dev;
    auto earlyPeer = std::move(peer);
    earlyPeer->send(wire::protocolUnit(0, static_cast<std::int32_t>(deviceType::SERVER)));
    earlyPeer->send(wire::guidUnit(peerGuid));
    ASSERT_TRUE(eventually([&] { return early->remoteGuid().has_value(); }));

    openAndHandshake();
    peer->send(dataFrameSha1(text("real"), sha1(text("secret"))));
    ASSERT_TRUE(eventually([] { return getFirstDataBlock(deviceType::SERVER) != nullptr; }));
    EXPECT_FALSE(dev->isDisposed);
    EXPECT_FALSE(early->isDisposed) << "an unproven link is left to its handshake deadline";

    earlyPeer->send(wire::userNameUnit(text("Anonymous")));
    earlyPeer->send(wire::passwordCheckUnit(sha1(text("secret"))));
    EXPECT_TRUE(eventually([&] { return early->isDisposed.load(); }));
    EXPECT_FALSE(dev->isDisposed);
}

TEST_F(AcceptedLink, ConcurrentDisposeRunsOnceAndRaisesLastConnectionLostOnce)
{
    openAndHandshake();
    std::atomic<int> lost { 0 };
    const auto id = LastConnectionLost.subscribe([&](std::shared_ptr<deviceList> l) {
        EXPECT_EQ(l, nullptr);
        ++lost;
    });
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] { dev->Dispose(); });
    for (auto& t : threads)
        t.join();
    bool sawShutdown = false;
    EXPECT_TRUE(peer->closesWithin(std::chrono::milliseconds(3000), &sawShutdown));
    EXPECT_TRUE(sawShutdown);
    EXPECT_EQ(lost.load(), 1);
    LastConnectionLost.unsubscribe(id);
}

TEST_F(AcceptedLink, FailedStartDisposesAtOnceAndRaisesNothing)
{
    std::atomic<int> lost { 0 };
    const auto id = LastConnectionLost.subscribe([&](std::shared_ptr<deviceList>) { ++lost; });
    auto d = device::create();
    const int unconnected = ::socket(AF_INET, SOCK_STREAM, 0);
    EXPECT_FALSE(d->startWithSocket(unconnected, deviceType::NULL_));
    EXPECT_TRUE(d->isDisposed);
    setDefaultSecurityOptions(securityMode::AES_ENCRYPTION, text("Anonymous"), text("short"), false);
    auto e = device::create();
    loopbackListener listener;
    EXPECT_FALSE(e->startAndConnectTo(
        endpoint(asio::ip::make_address_v4("127.0.0.1"), listener.port), deviceType::SERVER));
    EXPECT_TRUE(e->isDisposed);
    EXPECT_LT(listener.accept(std::chrono::milliseconds(200)), 0) << "connected despite an unusable key";
    EXPECT_EQ(lost.load(), 0);
    LastConnectionLost.unsubscribe(id);
}

// A throwing handler is logged with its stack and the rest goes on: the pool thread that
// raises DirectConnectionEstablished, the receive thread whose closing raises
// LastConnectionLost, the handlers after the throwing one, and the next connection.
TEST_F(AcceptedLink, ThrowingEventHandlersAreLoggedAndTheNextConnectionIsServed)
{
    std::atomic<int> stackLines { 0 };
    engine::setLogSink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error && line.find("handler failedStack: ") != line.npos)
            ++stackLines;
    });
    std::atomic<int> direct { 0 }, lost { 0 };
    const auto throwing = [](std::shared_ptr<deviceList>) { throw std::runtime_error("handler failed"); };
    scopedHandler directThrows(DirectConnectionEstablished, throwing);
    scopedHandler lostThrows(LastConnectionLost, throwing);
    scopedHandler directCounts(DirectConnectionEstablished, [&](std::shared_ptr<deviceList>) { ++direct; });
    scopedHandler lostCounts(LastConnectionLost, [&](std::shared_ptr<deviceList>) { ++lost; });
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        openAndHandshake();
        ASSERT_TRUE(eventually([&] { return direct.load() == round; }));
        peer->send(dataFrameSha1(text("x"), sha1(text("secret"))));
        ASSERT_TRUE(eventually([] { return getFirstDataBlock(deviceType::SERVER) != nullptr; }));
        // The peer goes away: the receive thread closes the link.
        peer.reset();
        ASSERT_TRUE(eventually([&] { return lost.load() == round; }));
        EXPECT_TRUE(waitForLinkThreads(std::chrono::milliseconds(5000)));
    }
    EXPECT_EQ(stackLines.load(), 4);
}
