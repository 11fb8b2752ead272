// Choosing the thread of a control event's run.
#include "actions/actionBlockRunner.h"

#include "actions/actionServices.h"
#include "engine/Log.h"
#include "link/multiThreadManager.h"

namespace networkLayer {

// Decides which thread runs a control event's action block and hands the run over. raise asks
// runsInline, then queues one closure on the main or the sequential thread. Only value changes can
// go inline, and for a mouse pad only wheel steps.
bool actionBlockRunner::runsInline(actionTrigger trigger, const triggerArgs& args)
{
    if (trigger != actionTrigger::VALUE_CHANGED)
        return false;
    switch (args.type()) {
    case ctrlType::SLIDER_1D:
    case ctrlType::SLIDER_2D:
    case ctrlType::POV:
    case ctrlType::MULTI_AXIS_SLIDER:
        return true;
    case ctrlType::MOUSE_PAD:
        return args.mouseType() == mouseEventType::WHEEL;
    default:
        return false;
    }
}

void actionBlockRunner::raise(
    std::shared_ptr<const actionBlock> block, actionTrigger trigger, std::shared_ptr<triggerArgs> args)
{
    // An event without a block or arguments is dropped silently; missing queues are logged below.
    if (!block || !args)
        return;
    multiThreadManager* queues = actionServices::workQueues();
    if (!queues) {
        engine::logWarning("action block " + std::to_string(block->ID) + ": no work queues; event dropped");
        return;
    }
    // Must be worked out before the closure is built, because that moves args away and leaves it
    // null.
    const bool inlineRun = runsInline(trigger, *args);
    auto run = [block = std::move(block), trigger, args = std::move(args)] { block->execute(trigger, args); };
    // On the main thread the inline kind runs before this returns.
    if (inlineRun)
        queues->enqueueActionOnMainThread(std::move(run));
    else
        queues->enqueueActionOnSequentialThread(std::move(run));
}

} // namespace networkLayer
