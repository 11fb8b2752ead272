// The mouse pad's wheel strip: a drag along it sends wheel steps, 10 for its full height.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PointerEvent.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>

namespace engine {
class RectTransform;
}

class MousePad;

// Places along the strip count in tenths of its height from its top (the rectangle's pivot),
// rounded half to even. At most one wheel event goes out per frame, with the steps gathered
// since the last one; none in edit mode. A strip without height converts no place, so it
// sends nothing. Disabling it ends its drag.
//
// Main thread only.
class mouseScroll : public engine::Component,
                    public engine::BeginDragHandler,
                    public engine::DragHandler,
                    public engine::EndDragHandler {
public:
    engine::Handle<MousePad> parentMousePad;
    engine::Handle<engine::RectTransform> scrollRT;
    int pointerID { -1 };
    bool dragging { false };
    bool requireEndDragging { false };
    std::int32_t scroll { 0 };
    std::int32_t lastScroll { 0 };
    std::int32_t scrollOffset { 0 };

    void onBeginDrag(engine::PointerEvent& event) override;
    void onDrag(engine::PointerEvent& event) override;
    void onEndDrag(engine::PointerEvent& event) override;
    void update() override;
    void onDisable() override;

private:
    std::optional<std::int32_t> tenths(glm::vec2 screenPoint) const;
};
