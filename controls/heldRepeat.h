// The repeat while held shared by push and toggle buttons.
#pragma once

#include "documents/templateCtrl.h"

namespace controls {

// Counts `remaining` down by `frameSeconds`; when it runs out it starts a new period (the
// overshoot dropped, so at most one repeat per frame) and queues a PRESSED run of the
// control's block, when the record is of `type` and names a block.
void stepHeldRepeat(float& remaining, float period, double frameSeconds,
    const networkLayer::templateCtrl* ctrl, networkLayer::ctrlType type);

} // namespace controls
