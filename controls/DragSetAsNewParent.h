// Marks a container object that dropped controls may be moved into.
#pragma once

#include "engine/Component.h"

class DragSetAsNewParent : public engine::Component {
public:
    // A container accepts dropped controls only while this is true (live containers).
    bool setNewParentAllowed { false };
};
