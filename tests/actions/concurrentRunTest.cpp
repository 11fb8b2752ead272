// Runs of one block from the sequential thread and the main thread while the block is replaced.
#include "actions/model/action.h"
#include "actions/triggerArgs.h"
#include "tests/actions/engineFixture.h"

#include <atomic>
#include <future>

using namespace engineTest;

namespace {

// Runs one block's PRESSED tree on the sequential thread and its VALUE_CHANGED node on the main
// thread while the main thread keeps swapping in edited copies. Each run takes its own shared
// pointer from BlockSlot, so a swap changes what later runs see and leaves a running block alone.
// The test then waits for the sequential runs, ticks until the delayed children have run and
// compares the number of commands in the sink.
std::unique_ptr<actionNode> sendingNode(actionTrigger trigger, int waitTicks)
{
    auto n = std::make_unique<actionNode>();
    n->trigger = trigger;
    n->waitTicks = waitTicks;
    auto a = std::make_unique<action>();
    a->type = actionType::SEND_LITERAL_VALUE;
    a->jctrlMode = joyCtrlMode::VJOY;
    n->actions.push_back(std::move(a));
    return n;
}

// The project manager's side: blocks are swapped, never edited while they may run.
class BlockSlot {
public:
    explicit BlockSlot(std::shared_ptr<actionBlock> first)
        : block(std::move(first))
    { }
    std::shared_ptr<actionBlock> get()
    {
        std::lock_guard lock(mutex);
        return block;
    }
    void replaceWithEditedCopy()
    {
        // Copied before the lock is taken: get() locks the same non-recursive mutex itself.
        std::shared_ptr<actionBlock> copy = get()->copy();
        copy->ID += 1; // the edit
        std::lock_guard lock(mutex);
        block = std::move(copy);
    }

private:
    std::mutex mutex;
    std::shared_ptr<actionBlock> block;
};

} // namespace

class ConcurrentRuns : public EngineTest { };

TEST_F(ConcurrentRuns, SequentialAndMainThreadRunsWhileTheBlockIsReplaced)
{
    auto block = std::make_shared<actionBlock>();
    block->children.push_back(sendingNode(actionTrigger::PRESSED, 2));
    block->children[0]->children.push_back(sendingNode(actionTrigger::ALWAYS, 0));
    block->children.push_back(sendingNode(actionTrigger::VALUE_CHANGED, 0));
    block->resetActionNodeParentHood();
    BlockSlot slot(block);
    // Leaves the slot as the lasting owner, so after a swap a replaced block lives only as long as
    // a run holds it.
    block.reset();

    constexpr int presses = 300;
    constexpr int changes = 300;
    std::promise<void> sequentialDone;
    std::atomic<int> queued { 0 };
    for (int i = 0; i < presses; ++i) {
        queues.enqueueActionOnSequentialThread([&, i] {
            slot.get()->execute(actionTrigger::PRESSED, triggerArgs::getButtonArgs(true, i));
            if (++queued == presses)
                sequentialDone.set_value();
        });
    }
    for (int i = 0; i < changes; ++i) {
        slot.get()->execute(actionTrigger::VALUE_CHANGED, triggerArgs::getSliderArgs(0.5f, i));
        if (i % 10 == 0)
            slot.replaceWithEditedCopy();
        if (i % 3 == 0)
            tick();
    }
    // Must precede the last ticks, since a press that has not run has not yet scheduled its child.
    ASSERT_EQ(sequentialDone.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);
    // Each press acts at once and its child two fixed ticks later; pump until every re-run ran.
    const std::size_t expected = 2 * presses + changes;
    // Bounded at ten ticks, so a lost re-run fails the count below instead of hanging.
    for (int i = 0; i < 10 && sink->count() < expected; ++i)
        tick();
    std::size_t commands = 0;
    for (const auto& call : sink->snapshot())
        commands += call.commands.size();
    // 2 * 300 + 300 = 900; equality catches lost and doubled commands alike.
    EXPECT_EQ(commands, expected);
}
