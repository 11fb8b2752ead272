// Showing and hiding the parts of a control or widget.
#pragma once

#include "engine/Component.h"

namespace controls {

// Shows or hides the object of a part; nothing for a part that is gone.
inline void setShown(engine::Component* part, bool shown)
{
    if (part && part->object())
        part->object()->setActive(shown);
}

} // namespace controls
