// Queuing the held repeats of buttons.
#include "controls/heldRepeat.h"

#include "actions/actionBlockRunner.h"
#include "controls/LiveControlProject.h"

namespace controls {

// Takes one frame off the countdown. With 0.01 s left and a 0.1 s frame it reaches -0.09, restarts
// at the full period and queues one run. The restart precedes the record check, so the rhythm
// holds without a record.
void stepHeldRepeat(float& remaining, float period, double frameSeconds,
    const networkLayer::templateCtrl* ctrl, networkLayer::ctrlType type)
{
    remaining -= static_cast<float>(frameSeconds);
    if (remaining > 0)
        return;
    remaining = period;
    if (!ctrl || ctrl->type != type)
        return;
    LiveControlProject* project = LiveControlProject::instance;
    if (auto block = project ? project->actionBlockOf(ctrl->actionBlockID) : nullptr)
        networkLayer::actionBlockRunner::raise(std::move(block), networkLayer::actionTrigger::PRESSED,
            networkLayer::triggerArgs::getButtonArgs(true, ctrl->ID));
}

} // namespace controls
