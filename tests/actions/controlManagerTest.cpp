// Tests of the input-command queue: builders, hand-over paths and the command thread.
#include "actions/controlManager.h"

#include "../connection/FakeCommandLink.h"
#include "connection/networkLayer.h"
#include "engine/Engine.h"
#include "engine/FakePlatform.h"
#include "engine/SceneObject.h"
#include "tests/support/log/LogCapture.h"

#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

using namespace std::chrono_literals;
using networkLayer::commandData;
using networkLayer::EMType;
using networkLayer::testing::FakeCommandLink;
using testsupport::LogCapture;

// Checks how input commands are built, queued and delivered. The builder tests turn single
// commands into XML text and need no queue. The queue tests give the manager a RecordingSender,
// which the command thread calls while the test thread waits on it, so both sides share its
// counters under one mutex. With caching switched off, and in the scene test, the commands go
// through to a FakeCommandLink instead, which is installed globally and has to be replaced by the
// default link afterwards.
std::string elementXml(const commandData& command)
{
    pugi::xml_document document;
    command.appendToXmlNode(document);
    std::ostringstream out;
    // Raw format adds no indentation or line breaks, so the result can be compared with a one-line
    // literal.
    document.first_child().print(out, "", pugi::format_raw);
    return out.str();
}

// Records every batch the command thread hands over.
class RecordingSender : public networkLayer::ICommandSender {
public:
    // Runs on the command thread. An attempt is counted before the possible throw and commands
    // only after it, so a failed batch raises attempts but leaves received and batches as they
    // were.
    void sendCommands(const std::vector<commandData>& batch) override
    {
        std::lock_guard lock(mutex);
        ++attempts;
        // Needed in addition to the notification at the end: when the send throws, that one is not
        // reached and waitForAttempts would sleep until its timeout.
        changed.notify_all();
        if (throwNext) {
            // Cleared before throwing, so one batch fails and the next is accepted.
            throwNext = false;
            throw std::runtime_error("send failed");
        }
        batches.push_back(batch);
        received += batch.size();
        changed.notify_all();
    }
    // Waits until at least count commands have arrived in total, over all batches, and returns
    // false after ten seconds. The predicate is checked before sleeping, so commands that arrived
    // before the call count too.
    bool waitForCommands(size_t count)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 10s, [&] { return received >= count; });
    }
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::vector<commandData>> batches;
    // Same wait as waitForCommands, but satisfied by failed sends as well.
    bool waitForAttempts(size_t count)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 10s, [&] { return attempts >= count; });
    }
    size_t received = 0;
    size_t attempts = 0;
    // Written by the test without the lock, so it has to be set before setNetworkLayer gives this
    // sender to the command thread.
    bool throwNext = false;
};

TEST(controlManagerBuilders, EveryKindBuildsItsCommand)
{
    using cm = controlManager;
    // Argument types pick the overload: (1, 3, true, 7) is a button command of type 56, while (1,
    // 2, 27000, 6) is a hat command of type 57. The texts also pin the number format: 1.0f / 3.0f
    // becomes 0.3333333, 1e-05f becomes 1E-05, booleans are True or False, and several values in
    // one EMValue are joined by semicolons, as in 0.5;12;False.
    const std::pair<commandData, const char*> cases[] = {
        { cm::getControlChange(1, 3, true, 7),
            R"(<command commandType="56" sendingCtrlID="7" jbutton="3" joyid="1" status="True"/>)" },
        { cm::getControlChange(cm::commandJoyButton { 2, 5, false, 4 }),
            R"(<command commandType="56" sendingCtrlID="4" jbutton="5" joyid="2" status="False"/>)" },
        { cm::getControlChange(1, networkLayer::axis::Z, 0.75f, 0.5f, 3),
            R"(<command commandType="58" sendingCtrlID="3" jaxis="3" value="0.75" originalValue="0.5" joyid="1"/>)" },
        { cm::getControlChange(1, 2, 27000, 6),
            R"(<command commandType="57" sendingCtrlID="6" pov="27000" povid="2" joyid="1"/>)" },
        { cm::getControlChange("on", true, EMType::BUTTON, 1),
            R"(<command commandType="62" sendingCtrlID="1" EMTag="on" EMValue="True" EMtype="1"/>)" },
        { cm::getControlChange("n", int32_t(-42), EMType::AXIS, 1),
            R"(<command commandType="62" sendingCtrlID="1" EMTag="n" EMValue="-42" EMtype="2"/>)" },
        { cm::getControlChange("f", 1.0f / 3.0f, EMType::AXIS, 1),
            R"(<command commandType="62" sendingCtrlID="1" EMTag="f" EMValue="0.3333333" EMtype="2"/>)" },
        { cm::getControlChange("a", 0.5f, 0.25f, EMType::AXIS, 1),
            R"(<command commandType="62" sendingCtrlID="1" EMTag="a" EMValue="0.5;0.25" EMtype="2"/>)" },
        { cm::getControlChange(cm::commandEMAxis { "e", 1e-05f, 1.0f, EMType::POV, 2 }),
            R"(<command commandType="62" sendingCtrlID="2" EMTag="e" EMValue="1E-05;1" EMtype="3"/>)" },
        { cm::getControlChange("t", "hello", EMType::TEXT, 1),
            R"(<command commandType="62" sendingCtrlID="1" EMTag="t" EMValue="hello" EMtype="4"/>)" },
        { cm::getControlChange(static_cast<networkLayer::Keys>(13), true, 5),
            R"(<command commandType="80" sendingCtrlID="5" key="13" status="True"/>)" },
        { cm::getControlChange(static_cast<networkLayer::Keys>(67), networkLayer::Keys::Control,
              networkLayer::Keys::None, networkLayer::Keys::None, networkLayer::Keys::Alt, true, 5),
            R"(<command commandType="89" sendingCtrlID="5" key="67" modifier1="131072" modifier2="0" modifier3="0" modifier4="262144" status="True"/>)" },
        { cm::getControlChange(std::string("gg"), true, 5),
            R"(<command commandType="88" sendingCtrlID="5" inputText="gg" inputTextEOL="True"/>)" },
        { cm::getControlChange(networkLayer::mouseEventType::BUTTON_UP, networkLayer::MouseButtons::Right, 2),
            R"(<command commandType="99" sendingCtrlID="2" mouseType="4" mouseBtn="2097152" scroll="0" mouseX="0" mouseY="0" absolute="False"/>)" },
        { cm::getControlChange(1.5f, -2.0f, true, 2),
            R"(<command commandType="99" sendingCtrlID="2" mouseType="1" mouseBtn="0" scroll="0" mouseX="1.5" mouseY="-2" absolute="True"/>)" },
        { cm::getControlChange(int32_t(-2), 2),
            R"(<command commandType="99" sendingCtrlID="2" mouseType="5" mouseBtn="0" scroll="-2" mouseX="0" mouseY="0" absolute="False"/>)" },
        { cm::getControlChange(
              "m", networkLayer::mouseEventType::BUTTON_DOWN, networkLayer::MouseButtons::Left, 2),
            R"(<command commandType="62" sendingCtrlID="2" EMTag="m" EMValue="3;1048576" EMtype="6"/>)" },
        { cm::getControlChange("p", 0.5f, 12.0f, false, 2),
            R"(<command commandType="62" sendingCtrlID="2" EMTag="p" EMValue="0.5;12;False" EMtype="7"/>)" },
        { cm::getControlChange("w", int32_t(3), 2),
            R"(<command commandType="62" sendingCtrlID="2" EMTag="w" EMValue="3" EMtype="8"/>)" },
    };
    for (const auto& [command, expected] : cases)
        EXPECT_EQ(elementXml(command), expected);
}

TEST(controlManagerBuilders, ListBuildersKeepOrderAndUnsetSenders)
{
    // Just the value is filled in, with 0, 1 and 2 marking the order. The sender stays at its
    // default and must come out as -1, not as 0 or some other valid-looking ID.
    std::vector<controlManager::commandJoyAxis> records(3);
    for (size_t i = 0; i < records.size(); ++i)
        records[i].value = static_cast<float>(i);
    std::vector<commandData> list = controlManager::getControlChange(records);
    ASSERT_EQ(list.size(), 3u);
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].CT, networkLayer::commands::commandType::VJOY_SET_AXIS);
        EXPECT_EQ(list[i].value, static_cast<float>(i));
        EXPECT_EQ(list[i].sendingCtrlID, -1);
    }
}

class CommandQueue : public ::testing::Test {
protected:
    // Declared before the manager and therefore destroyed after it, so the sender is still there
    // while the manager is being torn down.
    std::shared_ptr<RecordingSender> sender = std::make_shared<RecordingSender>();
    controlManager manager;
};

TEST_F(CommandQueue, CommandsHandedOverBeforeTheConnectionComponentWaitForIt)
{
    // Constructing the manager is enough to publish it through the static pointer.
    EXPECT_EQ(controlManager::controlManagerStatic.load(), &manager);
    manager.enqueueControlChange(1, 3, true, 7);
    // A list of three default records, which makes four waiting commands together with the button
    // above.
    manager.enqueueControlChange(std::vector<controlManager::commandJoyAxis>(3));
    manager.setNetworkLayer(sender);
    ASSERT_TRUE(sender->waitForCommands(4));
    std::lock_guard lock(sender->mutex);
    ASSERT_EQ(sender->batches.size(), 1u) << "everything waiting is one batch";
    // The button was handed over first, so it must lead the batch.
    EXPECT_EQ(sender->batches[0][0].jbutton, 3);
}

TEST_F(CommandQueue, ConcurrentHandOversAreNeitherLostNorDuplicatedNorInterleaved)
{
    manager.setNetworkLayer(sender);
    constexpr int calls = 400;
    auto producer = [&](int thread) {
        for (int call = 0; call < calls; ++call) {
            std::vector<commandData> list;
            // The hat fields serve as labels: joyid holds the producer, povid the call number and
            // pov the position inside the call.
            for (int part = 0; part < 3; ++part)
                list.push_back(controlManager::getControlChange(thread, call, part, 0));
            manager.appendCommand(std::move(list));
        }
    };
    std::thread first(producer, 1);
    std::thread second(producer, 2);
    first.join();
    second.join();
    // 2 producers * 400 calls * 3 commands = 2400.
    ASSERT_TRUE(sender->waitForCommands(2 * calls * 3));
    std::lock_guard lock(sender->mutex);
    EXPECT_EQ(sender->received, size_t(2 * calls * 3));
    // Indexed by producer number, so entry 0 stays unused.
    int nextCall[3] = { 0, 0, 0 };
    for (const auto& batch : sender->batches) {
        // A batch may join several calls but must not split one, so its size is a multiple of
        // three. The inner loop reads batch[i + part] on that assumption.
        ASSERT_EQ(batch.size() % 3, 0u);
        for (size_t i = 0; i < batch.size(); i += 3) {
            int thread = batch[i].joyid;
            // Has to stop the test on failure, because the value is used as an index into
            // nextCall.
            ASSERT_TRUE(thread == 1 || thread == 2);
            for (int part = 0; part < 3; ++part) {
                EXPECT_EQ(batch[i + part].joyid, thread) << "a call's commands stay together";
                // Calls of one producer must arrive in the order they were made; how the two
                // producers mix is left open.
                EXPECT_EQ(batch[i + part].povid, nextCall[thread]);
                EXPECT_EQ(batch[i + part].pov, part);
            }
            ++nextCall[thread];
        }
    }
    EXPECT_EQ(nextCall[1], calls);
    EXPECT_EQ(nextCall[2], calls);
}

TEST_F(CommandQueue, EveryHandOverWakesTheThread)
{
    manager.setNetworkLayer(sender);
    // One command at a time, each waited for: a missed wake-up would hang this loop, and the
    // bounded wait turns that into a failure.
    for (size_t i = 1; i <= 1000; ++i) {
        // The received total is not reset between rounds, so the loop index is also the number of
        // commands to wait for.
        manager.enqueueControlChange(1, 1, (i % 2) == 0, 1);
        ASSERT_TRUE(sender->waitForCommands(i)) << "command " << i << " was not picked up";
    }
}

TEST_F(CommandQueue, AFailingSendIsLoggedAndTheThreadGoesOn)
{
    LogCapture log;
    sender->throwNext = true;
    manager.setNetworkLayer(sender);
    manager.enqueueControlChange(1, 1, true, 1);
    // Keeps the two commands in separate batches. Without this wait both could land in the batch
    // that throws, and the wait for one received command below would time out.
    ASSERT_TRUE(sender->waitForAttempts(1));
    manager.enqueueControlChange(1, 2, true, 1);
    ASSERT_TRUE(sender->waitForCommands(1));
    // The failure is handled on the same thread that sends the second command, so its log line is
    // already there once that command has arrived.
    auto lines = log.snapshot();
    ASSERT_EQ(lines.size(), 1u);
    // Searching backwards from position 0 makes rfind a prefix test; what follows the prefix is
    // not compared.
    EXPECT_EQ(lines[0].rfind("send failedStack: ", 0), 0u) << lines[0];
}

TEST_F(CommandQueue, QuitEndsAnIdleThreadAndLaterCommandsAreNeverSent)
{
    manager.setNetworkLayer(sender);
    manager.stopThreads(); // returns only once both threads have ended
    // Handed over after the thread has ended, so nothing is left to pick it up. The second stop
    // must return as well although there is no thread to end.
    manager.enqueueControlChange(1, 3, true, 7);
    manager.stopThreads();
    std::lock_guard lock(sender->mutex);
    EXPECT_EQ(sender->received, 0u);
}

class DirectPath : public ::testing::Test {
protected:
    void SetUp() override { networkLayer::setCommandLink(link); }
    // The link is global, so the default is put back to keep the fake out of later tests.
    void TearDown() override { networkLayer::setCommandLink(networkLayer::defaultCommandLink()); }
    std::shared_ptr<FakeCommandLink> link = std::make_shared<FakeCommandLink>(1);
    controlManager manager;
};

TEST_F(DirectPath, WithoutCachingEachHandOverIsOneBlockMadeOnTheCallersThread)
{
    // With caching off the hand-over is complete when enqueueControlChange returns, which is why
    // the link can be read below without waiting.
    manager.enableCommandCaching = false;
    manager.enqueueControlChange(1, 3, true, 7);
    manager.enqueueControlChange(1, 3, false, 7);
    std::lock_guard lock(link->mutex);
    ASSERT_EQ(link->rawSent.size(), 2u);
    EXPECT_EQ(FakeCommandLink::bodyOf(link->rawSent[1]),
        R"(<command commandType="54"><command commandType="56" sendingCtrlID="7" jbutton="3" joyid="1" status="False"/></command>)");
}

TEST_F(DirectPath, WithFusingPendingBlocksAbsorbNewerOnes)
{
    manager.enableCommandCaching = false;
    manager.enableCommandFusing = true;
    manager.enqueueControlChange(1, 3, true, 7);
    manager.enqueueControlChange(1, 3, false, 8);
    // Both commands address button 3 of joystick 1, so one pending block is left, carrying the
    // newer status False and the newer sender 8.
    EXPECT_EQ(link->pendingXml(0),
        std::vector<std::string> {
            R"(<command commandType="54"><command commandType="56" sendingCtrlID="8" jbutton="3" joyid="1" status="False"/></command>)" });
}

// In the scene the queue finds the connection component on its first frame and from then
// on reaches the server connections through it.
TEST(CommandQueueInScene, FirstFrameConnectsTheQueueToTheConnectionComponent)
{
    auto link = std::make_shared<FakeCommandLink>(1);
    // Installed before the scene is built, so the connection component finds the fake from the
    // start.
    networkLayer::setCommandLink(link);
    {
        // The engine lives in an inner scope, so the static pointer can be checked after the scene
        // and its components are gone.
        engine::FakePlatform platform;
        engine::ManualClock clock;
        engine::Engine loop(platform, clock);
        controlManager* manager = nullptr;
        loop.scene().build([&] {
            loop.scene().createObject("netWorkLayerGO")->addComponent<networkLayer::Component>();
            manager = loop.scene().createObject("controlManagerGO")->addComponent<controlManager>();
        });
        EXPECT_EQ(controlManager::controlManagerStatic.load(), manager);
        manager->enqueueControlChange(1, 3, true, 7); // before the first frame: waits
        loop.step(loop.time().fixedDeltaTime());
        // The command is delivered by the command thread and not inside step(), so the test has to
        // wait for the offer.
        ASSERT_TRUE(link->waitForOffers(1));
        EXPECT_EQ(link->pendingXml(0),
            std::vector<std::string> {
                R"(<command commandType="54"><command commandType="56" sendingCtrlID="7" jbutton="3" joyid="1" status="True"/></command>)" });
        loop.shutdown();
    }
    // The local manager pointer went out of scope with the engine; the static one must have been
    // cleared rather than left dangling.
    EXPECT_EQ(controlManager::controlManagerStatic.load(), nullptr);
    networkLayer::setCommandLink(networkLayer::defaultCommandLink());
}

} // namespace
