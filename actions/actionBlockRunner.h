// Where a control's event runs its action block: the sequential thread or the main thread.
#pragma once

#include "actions/model/actionBlock.h"
#include "actions/triggerArgs.h"

#include <memory>

namespace networkLayer {

// Value changes of sliders, 2D pads (three-axis sliders use the 2D record), hats and mouse-wheel
// steps run inline on the main thread, so that a drag is answered within its frame; presses,
// releases, toggles, hat-centre clicks, tilts, 8-way steps and mouse buttons and moves run on
// the sequential thread, in the order raised.
class actionBlockRunner {
public:
    static bool runsInline(actionTrigger trigger, const triggerArgs& args);
    // Runs or queues block->execute(trigger, args). The queued run keeps the block alive.
    static void raise(
        std::shared_ptr<const actionBlock> block, actionTrigger trigger, std::shared_ptr<triggerArgs> args);
};

} // namespace networkLayer
