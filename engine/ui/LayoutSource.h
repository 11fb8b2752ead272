// What a component tells the layout groups about the size it wants.
#pragma once

#include "engine/ui/LayoutMath.h"

namespace engine::ui {

// Layout reads sources bottom-up, horizontal first: calculate...Horizontal, then the
// groups set widths, then calculate...Vertical (heights may depend on widths, as wrapped
// text does), then the groups set heights. Among the sources of one object the highest
// priority wins per value; a LayoutElement (priority 1) overrides only what it sets.
class LayoutSource {
public:
    virtual ~LayoutSource() = default;
    virtual void calculateLayoutInputHorizontal() { }
    virtual void calculateLayoutInputVertical() { }
    // Values below 0 mean "not set" and leave the value to lower priorities.
    virtual LayoutSizes layoutSizes(int axis) const = 0;
    virtual int layoutPriority() const { return 0; }
};

} // namespace engine::ui
