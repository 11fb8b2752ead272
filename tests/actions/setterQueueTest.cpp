// The setter queue and controlManager's setter thread: hand-over, merging of what is pending, batches,
// failures.
#include "actions/setterQueue.h"

#include "actions/ISetterTargets.h"
#include "actions/controlManager.h"
#include "tests/support/log/LogCapture.h"

#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

namespace {

using namespace std::chrono_literals;
using namespace networkLayer;
using testsupport::LogCapture;

// Builds a SET_VALUE_AXIS record for joystick 1. Two calls can differ only in axis, value and
// sender, so a test decides through them whether two records address the same target.
std::shared_ptr<setterCommand> axisValue(axis jaxis, float value, std::int32_t sender = 4)
{
    auto c = std::make_shared<setterCommand>();
    c->type = setterType::SET_VALUE_AXIS;
    c->joyid = 1;
    c->jaxis = jaxis;
    c->value = value;
    c->sendingCtrlID = sender;
    return c;
}

// Merging looks only at what was pending before the hand-over. X 0.1 and X 0.2 arrive together in
// an empty list and both stay. X 0.3 then overwrites both, while Y 0.4 and the X 0.5 of sender 8
// match nothing and are appended, which gives four records.
TEST(SetterQueue, ABatchIntoAnEmptyListKeepsEveryRecordAndLaterOnesMergeIntoIt)
{
    setterQueue queue;
    queue.enqueueSetters({ axisValue(axis::X, 0.1f), axisValue(axis::X, 0.2f) });
    EXPECT_EQ(queue.pendingCount(), 2u);
    queue.enqueueSetters({ axisValue(axis::X, 0.3f), axisValue(axis::Y, 0.4f), axisValue(axis::X, 0.5f, 8) });
    std::optional<setterBatch> batch = queue.takeBatch();
    ASSERT_TRUE(batch);
    ASSERT_EQ(batch->size(), 4u);
    EXPECT_EQ((*batch)[0]->value, 0.3f) << "every pending record of the target takes the newer value";
    EXPECT_EQ((*batch)[1]->value, 0.3f);
    EXPECT_EQ((*batch)[2]->jaxis, axis::Y);
    EXPECT_EQ((*batch)[3]->sendingCtrlID, 8) << "another sending control is another record";
    EXPECT_EQ(queue.pendingCount(), 0u);
}

TEST(SetterQueue, TheTakerWaitsForAHandOverAndQuitEndsIt)
{
    setterQueue queue;
    std::optional<setterBatch> taken;
    // Whichever thread gets ahead, the outcome must be the same. Setting the address alone must
    // not wake the taker with an empty batch, or the size check below would fail.
    std::thread taker([&] { taken = queue.takeBatch(); });
    queue.setLocalAddress(asio::ip::make_address("127.0.0.3"));
    queue.enqueueSetters({ axisValue(axis::X, 0.1f) });
    taker.join();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->size(), 1u);
    EXPECT_EQ(queue.localAddress(), asio::ip::make_address("127.0.0.3"));

    // The variable still holds the first batch, so finding it empty after the join proves that
    // quit made takeBatch return nothing.
    std::thread waiting([&] { taken = queue.takeBatch(); });
    queue.quit();
    waiting.join();
    EXPECT_FALSE(taken);
}

// Records each batch; the first call may be held until released, and a call may throw.
class RecordingTargets : public ISetterTargets {
public:
    // Records the batch and notifies before it waits on hold, so a test can see the batch while
    // the setter thread is still inside this call. The wait gives the mutex back, which lets
    // release() in. throwNext is cleared before the throw, so only one call fails.
    void applySetters(
        const setterBatch& SCList, const std::optional<asio::ip::address>& localAddress) override
    {
        std::unique_lock lock(mutex);
        batches.push_back(SCList);
        addresses.push_back(localAddress);
        changed.notify_all();
        changed.wait(lock, [&] { return !hold; });
        if (throwNext) {
            throwNext = false;
            throw std::runtime_error("boom");
        }
    }
    // Counts batches since construction, not since the last call. A batch that fails to come
    // within ten seconds gives false instead of a hanging test.
    bool waitForBatches(std::size_t n)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 10s, [&] { return batches.size() >= n; });
    }
    void release()
    {
        std::lock_guard lock(mutex);
        hold = false;
        changed.notify_all();
    }
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<setterBatch> batches;
    std::vector<std::optional<asio::ip::address>> addresses;
    // Set by a test before its first hand-over, while no call to applySetters is running.
    bool hold = false;
    bool throwNext = false;
};

// The targets are installed before a test body builds its manager and removed after that manager
// is destroyed.
class SetterThreadTest : public ::testing::Test {
protected:
    void SetUp() override { ISetterTargets::instance.install(targets); }
    void TearDown() override { ISetterTargets::instance.install(nullptr); }
    std::shared_ptr<RecordingTargets> targets = std::make_shared<RecordingTargets>();
};

TEST_F(SetterThreadTest, TheManagerFillsTheDispatchersSeamWhileItLives)
{
    {
        controlManager manager;
        std::shared_ptr<ISetterQueue> seam = ISetterQueue::instance.load();
        ASSERT_TRUE(seam);
        seam->setLocalAddress(asio::ip::make_address("127.0.0.5"));
        seam->enqueueSetters({ axisValue(axis::X, 0.1f) });
        ASSERT_TRUE(targets->waitForBatches(1));
        // Declared after the manager, so the mutex is free again before the manager is destroyed.
        std::lock_guard lock(targets->mutex);
        EXPECT_EQ(targets->addresses[0], asio::ip::make_address("127.0.0.5"));
    }
    EXPECT_FALSE(ISetterQueue::instance.load());
}

TEST_F(SetterThreadTest, AThrowingBatchIsLoggedAndTheNextIsApplied)
{
    // Declared before the manager, so the capture outlives the setter thread that writes to it.
    LogCapture log;
    controlManager manager;
    targets->throwNext = true;
    manager.enqueueSetters({ axisValue(axis::X, 0.1f) });
    ASSERT_TRUE(targets->waitForBatches(1));
    manager.enqueueSetters({ axisValue(axis::Y, 0.2f) });
    ASSERT_TRUE(targets->waitForBatches(2));
    manager.stopThreads();
    EXPECT_TRUE(log.contains("Error in setters. Error: boom. Trace: "));
    std::lock_guard lock(targets->mutex);
    EXPECT_EQ(targets->batches[1][0]->jaxis, axis::Y);
}

TEST_F(SetterThreadTest, ABurstDuringABatchBecomesOneRecordPerTarget)
{
    controlManager manager;
    targets->hold = true;
    manager.enqueueSetters({ axisValue(axis::X, 0.1f) });
    // Without this wait the next records could merge into the first batch before it is taken. With
    // it, X 0.2 opens a new list, X takes 0.3, 0.4 and 0.5 in turn, and Z is appended once and
    // updated twice.
    ASSERT_TRUE(targets->waitForBatches(1));
    // The thread is inside the first batch: these collect and merge.
    manager.enqueueSetters({ axisValue(axis::X, 0.2f) });
    for (float v : { 0.3f, 0.4f, 0.5f })
        manager.enqueueSetters({ axisValue(axis::X, v), axisValue(axis::Z, v) });
    targets->release();
    ASSERT_TRUE(targets->waitForBatches(2));
    manager.stopThreads();
    std::lock_guard lock(targets->mutex);
    ASSERT_EQ(targets->batches.size(), 2u);
    ASSERT_EQ(targets->batches[1].size(), 2u);
    EXPECT_EQ(targets->batches[1][0]->value, 0.5f);
    EXPECT_EQ(targets->batches[1][1]->jaxis, axis::Z);
    EXPECT_EQ(targets->batches[1][1]->value, 0.5f);
}

TEST_F(SetterThreadTest, IdleTheThreadRunsNoPass)
{
    controlManager manager;
    // Gives a thread that polled, instead of sleeping until a hand-over, time to deliver an empty
    // batch.
    std::this_thread::sleep_for(50ms);
    manager.stopThreads();
    std::lock_guard lock(targets->mutex);
    EXPECT_TRUE(targets->batches.empty());
}

} // namespace
