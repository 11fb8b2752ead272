// The update contract of live controls that setters and set actions call.
#pragma once

#include "documents/UpdatableArgs.h"

namespace networkLayer {

// Main thread only.
class IUpdatable {
public:
    virtual ~IUpdatable() = default;
    // Shows the new value without raising the control's own event.
    virtual void SilentUpdate(const UpdatableArgs& args) = 0;
    // Shows it and raises the control's event, so that its own action block runs.
    virtual void NoisyUpdate(const UpdatableArgs& args) = 0;
};

} // namespace networkLayer
