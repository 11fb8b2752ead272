// A component that places or sizes rects in the layout pass (groups, fitters).
#pragma once

namespace engine::ui {

// Called top-down, widths first, after the sources below were calculated.
class LayoutController {
public:
    virtual ~LayoutController() = default;
    virtual void setLayoutHorizontal() = 0;
    virtual void setLayoutVertical() = 0;
};

} // namespace engine::ui
