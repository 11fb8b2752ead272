// The thread a control event runs on, and the way from a press to the command queue's sender.
#include "actions/actionBlockRunner.h"

#include "actions/controlManager.h"
#include "tests/actions/engineFixture.h"

#include <condition_variable>
#include <future>
#include <thread>

using namespace engineTest;

namespace {

// One root for each of two triggers, both on joystick 1 and button 3. A press acts on the first
// root alone, so exactly one command is expected from it.
std::shared_ptr<actionBlock> pressBlock()
{
    auto block = std::make_shared<actionBlock>();
    for (auto trigger : { actionTrigger::PRESSED, actionTrigger::VALUE_CHANGED }) {
        auto root = std::make_unique<actionNode>();
        root->trigger = trigger;
        auto a = std::make_unique<action>();
        a->type = trigger == actionTrigger::PRESSED ? actionType::SEND_PRESSED : actionType::SEND_VALUE;
        a->jctrlMode = joyCtrlMode::VJOY;
        a->joyid1 = 1;
        a->jbutton = 3;
        root->actions.push_back(std::move(a));
        block->children.push_back(std::move(root));
    }
    return block;
}

// Stands for the connection component.
class RecordingSender : public ICommandSender {
public:
    // The queue's thread calls this while the test thread waits, so the list is filled under the
    // mutex.
    void sendCommands(const std::vector<commandData>& batch) override
    {
        std::lock_guard lock(mutex);
        for (const commandData& c : batch)
            sent.push_back(c);
        changed.notify_all();
    }
    // The condition is tested under the lock before waiting, so a batch that arrived earlier is
    // counted and no wake-up is lost. Returns false if fewer than count commands have come after
    // 20 seconds.
    bool waitFor(std::size_t count)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(20), [&] { return sent.size() >= count; });
    }
    // Guards sent; a test takes it too before reading the list.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<commandData> sent;
};

} // namespace

// The choice needs both the trigger and the kind of control. A hat's value change runs inline
// while its centre click does not, and tilt, 8-way steps and mouse moves are handed to a thread
// although they are value changes too.
TEST(ActionBlockRunner, ValueChangesOfDraggedControlsRunInline)
{
    struct row {
        const char* what;
        actionTrigger trigger;
        std::shared_ptr<triggerArgs> args;
        bool inlineRun;
    } rows[] = {
        { "slider", actionTrigger::VALUE_CHANGED, triggerArgs::getSliderArgs(0.5f, 1), true },
        { "2D pad", actionTrigger::VALUE_CHANGED, triggerArgs::getSlider2DArgs(0.5f, 0.5f, 1), true },
        { "three-axis slider", actionTrigger::VALUE_CHANGED,
            triggerArgs::getSlider2DArgs(0.1f, 0.2f, 0.3f, 1), true },
        { "hat", actionTrigger::VALUE_CHANGED, triggerArgs::getPOVArgs(9000, false, 1), true },
        { "wheel", actionTrigger::VALUE_CHANGED, triggerArgs::getMouseScrollArgs(1), true },
        { "hat centre", actionTrigger::POV_CENTER_CLICK, triggerArgs::getPOVCenterArgs(1), false },
        { "press", actionTrigger::PRESSED, triggerArgs::getButtonArgs(true, 1), false },
        { "tilt", actionTrigger::VALUE_CHANGED, triggerArgs::getAcceleroArgs(0.5f, 0.5f, 1), false },
        { "8-way step", actionTrigger::VALUE_CHANGED, triggerArgs::getPad8Args(2, 1), false },
        { "mouse move", actionTrigger::VALUE_CHANGED, triggerArgs::getMouseMoveArgs(1, 1, false), false },
    };
    for (const row& r : rows)
        EXPECT_EQ(actionBlockRunner::runsInline(r.trigger, *r.args), r.inlineRun) << r.what;
}

class PressToQueue : public EngineTest { };

TEST_F(PressToQueue, APressRunsOnTheSequentialThreadAndReachesTheSender)
{
    // The scene's command queue instead of the recording sink.
    actionServices::setCommandSink(nullptr);
    auto sender = std::make_shared<RecordingSender>();
    controlManager commandQueue;
    // Connected before the press is raised, so the command has somewhere to go.
    commandQueue.setNetworkLayer(sender);

    // A press does not run inline, so the result arrives later on another thread and has to be
    // waited for.
    actionBlockRunner::raise(pressBlock(), actionTrigger::PRESSED, triggerArgs::getButtonArgs(true, 12));
    ASSERT_TRUE(sender->waitFor(1));
    {
        // The inner scope releases the lock before the threads are stopped.
        std::lock_guard lock(sender->mutex);
        EXPECT_EQ(sender->sent[0].CT, commands::commandType::VJOY_SET_BUTTON);
        EXPECT_EQ(sender->sent[0].jbutton, 3);
        EXPECT_TRUE(sender->sent[0].status);
        EXPECT_EQ(sender->sent[0].sendingCtrlID, 12);
    }
    // Stops the queue's threads while the sender still exists.
    commandQueue.stopThreads();
}
