// Lets touches reach the graphics of a nested canvas that sorts by its own order.
#pragma once

#include "engine/Component.h"

namespace engine::ui {

// On the object of a canvas. A root canvas takes touches as it is; a nested canvas with
// override sorting takes them only while an enabled raycaster sits beside it, so a
// control's drag handle can be made touchable or not by adding or removing one.
class GraphicRaycaster : public engine::Component {
public:
    // When set, graphics turned to face away from the screen are not hit.
    bool ignoreReversedGraphics { true };
};

} // namespace engine::ui
