// The registry's selections, received-data readers, events and figures, on connections that
// are registered by hand and never started.
#include "engine/Log.h"
#include "link/TCPLayer.h"
#include "link/device.h"
#include "linkTestSupport.h"

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <string>

using namespace networkLayer::TCPLayer;
using linkTest::text;

namespace {

// Registers connections that are never started, so each test sets their state directly. The
// registry, the unread blocks, the total limit and the log sink outlive a test, so TearDown puts
// them all back for the next one.
class Registry : public testing::Test {
protected:
    devicePtr add(deviceType t)
    {
        auto d = device::create();
        d->type = t;
        registerConnectedDevice(d);
        added.push_back(d);
        return d;
    }
    void TearDown() override
    {
        // Some tests have already unregistered their connections; a repeated call is harmless and
        // raises no event.
        for (const auto& d : added)
            unregisterConnectedDevice(d.get());
        // As a single type, NULL_ matches every connection, so this throws away whatever blocks a
        // test left unread.
        getDataFrom(deviceType::NULL_);
        maxUnreadBytesTotal = std::uint64_t { 1 } << 30;
        // A failed ASSERT leaves a test before its own reset, so the sink is cleared here as well.
        engine::setLogSink(nullptr);
    }
    std::vector<devicePtr> added;
};

// Reports a merge on its first call only; `calls` then tells how many connections the item was
// offered to.
class fuseOnce : public ISendQueue {
public:
    bytes GetBytes() override { return text("x"); }
    bool Fuse(sendQueueList&) override { return calls++ == 0; }
    int calls = 0;
};

} // namespace

TEST_F(Registry, SelectionByTypeAndTypeList)
{
    EXPECT_FALSE(enqueueDataToSend(std::make_shared<const bytes>(text("x")), deviceType::SERVER));
    const auto none = add(deviceType::NULL_);
    const auto s1 = add(deviceType::SERVER);
    const auto game = add(deviceType::GAME);
    const auto s2 = add(deviceType::SERVER);
    // A single NULL_ selects every type, in registration order. In a type list it is the reverse:
    // NULL_ matches only connections of that type, and the empty list selects all.
    EXPECT_EQ(getDevices(deviceType::NULL_), (deviceList { none, s1, game, s2 }));
    EXPECT_EQ(getDevices(deviceType::SERVER), (deviceList { s1, s2 }));
    EXPECT_EQ(getDevices(deviceTypeList {}), (deviceList { none, s1, game, s2 }));
    EXPECT_EQ(getDevices(deviceTypeList { deviceType::NULL_ }), (deviceList { none }));
    // The result follows registration order, not the order of the types asked for: GAME is named
    // first, yet s1 leads.
    EXPECT_EQ(
        getDevices(deviceTypeList { deviceType::GAME, deviceType::SERVER }), (deviceList { s1, game, s2 }));
    EXPECT_TRUE(enqueueDataToSend(std::make_shared<const bytes>(text("x")), deviceType::SERVER));
    EXPECT_FALSE(enqueueDataToSend(std::make_shared<const bytes>(text("x")), deviceType::TRAY));

    // An item that merges on the first connection and not on the second: offered to both.
    auto item = std::make_shared<fuseOnce>();
    EXPECT_TRUE(enqueueDataToSend(sendQueueItem(item), deviceType::SERVER));
    EXPECT_EQ(item->calls, 2);
    // With no TRAY connection there is nobody to offer the item to, so Fuse is not called and the
    // count stays at 2.
    EXPECT_FALSE(enqueueDataToSend(sendQueueList { item }, deviceTypeList { deviceType::TRAY }));
    EXPECT_EQ(item->calls, 2);
}

TEST_F(Registry, ReceivedBlocksAreTakenByTypeInArrivalOrder)
{
    EXPECT_EQ(getFirstDataBlock(deviceType::NULL_), nullptr);
    const auto game = add(deviceType::GAME);
    const auto server = add(deviceType::SERVER);
    enqueueReceivedData(text("g1"), game);
    enqueueReceivedData(text("s1"), server);
    enqueueReceivedData(text("g2"), game);
    // Taking s1 passes over the older g1 without removing it, so the next read of any type still
    // returns g1.
    EXPECT_EQ(getFirstDataBlock(deviceType::SERVER)->data, text("s1"));
    EXPECT_EQ(getFirstDataBlock(deviceType::NULL_)->data, text("g1"));
    // Only g2 is left unread for this connection: its two bytes plus one block's overhead.
    EXPECT_EQ(game->unreadBytes.load(), 2 + receivedBlockOverhead);

    enqueueReceivedData(text("s2"), server);
    enqueueReceivedData(text("g3"), game);
    // Drains one type only; s2, which arrived between g2 and g3, stays queued for the later read.
    const auto games = getDataFrom(deviceType::GAME);
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0]->data, text("g2"));
    EXPECT_EQ(games[1]->data, text("g3"));
    // A block outlives its connection's close.
    server->Dispose();
    const auto rest = getDataFrom(deviceTypeList {});
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0]->data, text("s2"));
    EXPECT_TRUE(rest[0]->from->isDisposed);
    EXPECT_TRUE(getDataFrom(deviceType::NULL_).empty());
}

TEST_F(Registry, TotalUnreadLimitDropsClosedLeftoversFirstThenTheSender)
{
    std::mutex logMutex;
    std::vector<std::string> warnings;
    engine::setLogSink([&](engine::LogLevel level, std::string_view line) {
        std::lock_guard g(logMutex);
        if (level == engine::LogLevel::Warning)
            warnings.emplace_back(line);
    });
    // Each block is charged its data and the fixed overhead.
    constexpr auto o = receivedBlockOverhead;
    // Exactly full after the first three blocks: 4 + 2 + 4 bytes and three overheads.
    maxUnreadBytesTotal = 10 + 3 * o;
    const auto closed = add(deviceType::TRAY);
    const auto live = add(deviceType::SERVER);
    enqueueReceivedData(text("c1c1"), closed);
    enqueueReceivedData(text("s1"), live);
    enqueueReceivedData(text("c2c2"), closed);
    closed->Dispose();

    // Three blocks of 10 bytes held; 3 more free the oldest leftover only, which is logged once.
    enqueueReceivedData(text("s2s"), live);
    EXPECT_FALSE(live->isDisposed);
    // Dropping c1c1 was enough: 2 + 4 + 3 = 9 bytes with three overheads fit, so c2c2 stays
    // charged to the closed connection.
    EXPECT_EQ(closed->unreadBytes.load(), 4 + o);
    {
        std::lock_guard g(logMutex);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("1 block(s), 4 bytes"), std::string::npos) << warnings[0];
    }

    // Nothing of a live connection is freed: 6 more need the last leftover and still do not fit,
    // so the block is refused and its sender dropped.
    enqueueReceivedData(text("s3s3s3"), live);
    // Without c2c2, s1 and s2s hold 5 bytes; 6 more make 11 with three overheads, one byte over
    // the limit.
    EXPECT_TRUE(live->isDisposed);
    EXPECT_EQ(closed->unreadBytes.load(), 0u);
    EXPECT_EQ(live->unreadBytes.load(), 5 + 2 * o);
    {
        std::lock_guard g(logMutex);
        EXPECT_EQ(warnings.size(), 3u);
    }
    const auto rest = getDataFrom(deviceType::NULL_);
    // Dropping the sender does not discard the blocks it had delivered before; they can still be
    // read.
    ASSERT_EQ(rest.size(), 2u);
    EXPECT_EQ(rest[0]->data, text("s1"));
    EXPECT_EQ(rest[1]->data, text("s2s"));

    // Reading frees room in the total.
    maxUnreadBytesTotal = 10 + o;
    const auto next = add(deviceType::SERVER);
    enqueueReceivedData(text("0123456789"), next);
    EXPECT_FALSE(next->isDisposed);
    EXPECT_EQ(getFirstDataBlock(deviceType::SERVER)->data, text("0123456789"));
    enqueueReceivedData(text("abcdefghij"), next);
    EXPECT_FALSE(next->isDisposed);
    enqueueReceivedData(text("k"), next);
    EXPECT_TRUE(next->isDisposed);
    // The sink refers to this test's locals, so it must go before they do.
    engine::setLogSink(nullptr);
}

TEST_F(Registry, LastConnectionLostOnlyWhenARegisteredConnectionEmptiesTheRegistry)
{
    std::atomic<int> lost { 0 };
    const auto id = LastConnectionLost.subscribe([&](std::shared_ptr<deviceList> l) {
        EXPECT_EQ(l, nullptr);
        ++lost;
    });
    const auto a = add(deviceType::SERVER);
    const auto b = add(deviceType::SERVER);
    unregisterConnectedDevice(a.get());
    EXPECT_EQ(lost.load(), 0);
    // Never registered, so removing it must neither raise the event nor disturb b, which is still
    // there.
    auto stranger = device::create();
    unregisterConnectedDevice(stranger.get());
    EXPECT_EQ(lost.load(), 0);
    unregisterConnectedDevice(b.get());
    EXPECT_EQ(lost.load(), 1);
    // The registry is already empty, and removing b again must not report the loss a second time.
    unregisterConnectedDevice(b.get());
    EXPECT_EQ(lost.load(), 1);
    // The handler refers to the local counter and must not stay subscribed after the test.
    LastConnectionLost.unsubscribe(id);
}

TEST_F(Registry, TimedShutdownReportsWhetherTheRegistryEmptied)
{
    EXPECT_TRUE(shutdownDevices(std::chrono::milliseconds(100)));
    // Never started, so its Dispose does not unregister it: it outlasts the deadline.
    const auto stuck = add(deviceType::SERVER);
    EXPECT_FALSE(shutdownDevices(std::chrono::milliseconds(50)));
    EXPECT_TRUE(stuck->isDisposed);
}

TEST_F(Registry, CompletionFigures)
{
    EXPECT_EQ(overralSendingCompletion(), 100);
    EXPECT_FALSE(isSending());
    const auto a = add(deviceType::SERVER);
    const auto b = add(deviceType::SERVER);
    a->sending = b->sending = true;
    a->bytesToSend = 1000;
    a->bytesSent = 500;
    b->bytesToSend = 3000;
    b->bytesSent = 1000;
    EXPECT_TRUE(isSending());
    // Bytes are summed before dividing: 1500 of 4000 is 37.5 %, cut to 37. Averaging the two
    // percentages would give 41.
    EXPECT_EQ(overralSendingCompletion(), 37);
    b->sending = false;
    // Large enough that bytes times 100 would overflow 32 bits. b no longer counts because it is
    // not sending; its figures would pull the truncated result down to 49.
    a->bytesToSend = 200000000;
    a->bytesSent = 100000000;
    EXPECT_EQ(overralSendingCompletion(), 50);
    a->receiving = true;
    a->bytesToReceive = 4;
    a->bytesReceived = 1;
    EXPECT_EQ(overralReceivingCompletion(), 25);
    a->Dispose();
    // The disposed connection is still registered, but it no longer counts as receiving.
    EXPECT_FALSE(isReceiving());
}

TEST(LinkEvents, SubscribeTwiceCallsTwiceAndUnsubscribeRemovesOne)
{
    linkEvent<int> ev;
    int sum = 0;
    auto handler = [&](int v) { sum += v; };
    // An id that was never handed out is ignored, even with no subscribers.
    ev.unsubscribe(12345);
    const auto first = ev.subscribe(handler);
    ev.subscribe(handler);
    ev.raise(1);
    EXPECT_EQ(sum, 2);
    // Each subscription has its own id, so one copy of the handler remains and the sum grows by 1,
    // from 2 to 3.
    ev.unsubscribe(first);
    ev.raise(1);
    EXPECT_EQ(sum, 3);
}

TEST(LinkEvents, ConcurrentSubscribersAreAllKept)
{
    linkEvent<> ev;
    std::atomic<int> calls { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i)
                ev.subscribe([&] { ++calls; });
        });
    for (auto& t : threads)
        t.join();
    // Raised only after the joins, so all 4 × 50 subscriptions are in place and a lost one would
    // show in the count.
    ev.raise();
    EXPECT_EQ(calls.load(), 200);
}

TEST(LinkOptions, AesDefaultsNeedAUsableKey)
{
    EXPECT_FALSE(setDefaultSecurityOptions(securityMode::AES_ENCRYPTION, text("u"), text("short"), false));
    EXPECT_FALSE(
        setDefaultSecurityOptions(securityMode::AES_256KEY_ENCRYPTION, text("u"), std::nullopt, false));
    // 32 bytes make up the full 256-bit key; the five-byte key and the absent one above are
    // refused.
    EXPECT_TRUE(
        setDefaultSecurityOptions(securityMode::AES_256KEY_ENCRYPTION, text("u"), bytes(32, 1), true));
    // Unlike the AES modes, this mode accepts a missing password, and the stored defaults then
    // hold no digest.
    EXPECT_TRUE(setDefaultSecurityOptions(securityMode::PASS_SHA1, text("u"), std::nullopt, false));
    EXPECT_FALSE(defaultSecurityOptions().passSha1);
}
