// What a canvas group of a control returns to once a drag of the control has ended.
#pragma once

#include "engine/Component.h"

namespace engine::ui {
class CanvasGroup;
}

// On the object of a canvas group that must not simply block pointer hits after a drag (a
// part that lets touches through to the control below it, say). A drag makes every group of
// the control transparent to hits; at its end a group with this beside it gets these three
// values, any other group blocks hits again. Set where the group is made.
class canvasGroupResetValues : public engine::Component {
public:
    bool InterractableValue { true };
    bool BlockRaycastValue { true };
    bool IgnoreParentGroupsValue { false };

    // Puts the group back as it was after a drag: these values when its object carries
    // this component, else blocking hits.
    static void restore(engine::ui::CanvasGroup& group);
};
