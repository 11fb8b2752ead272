// The press bookkeeping, spring step and size watch that the pointer-driven controls share.
#pragma once

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Input.h"

#include <algorithm>
#include <glm/glm.hpp>

namespace engine {
class RectTransform;
namespace ui {
class CanvasGroup;
class LayoutElement;
} // namespace ui
} // namespace engine

namespace controls {

// Counts the fingers on a control. The first press takes the control and names the pointer
// whose drags move it; later fingers only count. The count never goes below 0, so a release
// that arrives after a lost release was caught cannot leave the control owing a press (which
// would let a second finger take over without a first).
class PointerHold {
public:
    // True when this press takes the control.
    bool press(int pointerId)
    {
        const bool first = count_ <= 0;
        if (first) {
            held_ = true;
            followed_ = pointerId;
        }
        ++count_;
        return first;
    }
    // True when the last finger lifted from a held control: it lets go. A release with
    // nothing held (after a lost release or a disable) lets nothing go.
    bool release()
    {
        if (count_ > 0)
            --count_;
        if (count_ > 0 || !held_)
            return false;
        letGo();
        return true;
    }
    // A held control with no touch and none of the three mouse buttons down lost its release
    // (the finger left the window, the system took the touch): true once, and the control
    // is let go; the caller then does its release handling.
    bool lostRelease(const engine::Input& in)
    {
        if (!held_ || anyPointerDown(in))
            return false;
        count_ = 0;
        letGo();
        return true;
    }
    void reset()
    {
        count_ = 0;
        letGo();
    }

    bool held() const { return held_; }
    bool follows(int pointerId) const { return held_ && pointerId == followed_; }
    int count() const { return count_; }
    int followed() const { return followed_; }

    static bool anyPointerDown(const engine::Input& in)
    {
        return in.touchCount() > 0 || in.getMouseButton(0) || in.getMouseButton(1) || in.getMouseButton(2);
    }

private:
    void letGo()
    {
        held_ = false;
        followed_ = -1;
    }

    int count_ { 0 };
    int followed_ { -1 };
    bool held_ { false };
};

// The share of the way a spring closes in one frame.
inline float springStep(float springForce, double frameSeconds)
{
    return std::clamp(springForce * static_cast<float>(frameSeconds), 0.0f, 1.0f);
}

// The frame time of the component's engine; 0 without one.
inline double frameSeconds(const engine::Component& c)
{
    const engine::Engine* e = c.engine();
    return e ? e->time().deltaTime() : 0.0;
}

// A part's position in its parent's space, and moving it there keeping its depth; nothing
// (and the origin) for a part that is gone.
glm::vec2 partPosition(const engine::RectTransform* part);
void placePart(engine::RectTransform* part, glm::vec2 position);

// When a control must read its geometry again: on its first frame, after a size change that
// is not the control being moved or resized in edit mode, and after a parent change. The
// size and parent events only count once the sizes were read the first time.
class SizeWatch {
public:
    // True (once) when the sizes are due on this frame.
    bool due()
    {
        if (read)
            return false;
        read = true;
        return true;
    }
    // The rectangle changed size: true when the sizes are to be read now.
    bool sizeChanged(bool controlBeingMoved) const { return read && !controlBeingMoved; }
    bool parentChanged() const { return read; }
    // The next frame reads the sizes.
    void invalidate() { read = false; }
    bool wasRead() const { return read; }

private:
    bool read { false };
};

// Whether the control's drag handle moves or resizes it right now, and whether it is a
// palette entry; false for both when the control has no drag handle.
bool dragPanelActive(const engine::Component& part);
bool isPaletteEntry(const engine::Component& part);
// A palette entry lets rays through its part so the drag handle picks it up; a placed
// control's part takes them. Nothing changes without a drag handle or a group.
void blockRaysUnlessPaletteEntry(const engine::Component& part, engine::ui::CanvasGroup* group);
// Sets the preferred width and height of a layout element (null: nothing), leaving one that
// already has them alone: a size read again after each layout pass must not ask for another.
void setPreferredSize(engine::ui::LayoutElement* element, glm::vec2 size);

} // namespace controls
