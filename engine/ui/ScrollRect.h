// A scroll view: content moved inside a viewport by dragging and the wheel, kept in bounds.
#pragma once

#include "engine/PointerEvent.h"
#include "engine/RectTransform.h"
#include "engine/ui/UiEvent.h"

#include <cstdint>

namespace engine::ui {

class Scrollbar;

// The content is a child of the viewport; the viewport clips drawing and hits (it gets a
// RectMask2D when set). Movement is clamped: content no larger than the view keeps its top
// left edge on the view's, larger content never leaves a gap inside the view.
class ScrollRect : public engine::Component,
                   public engine::InitializePotentialDragHandler,
                   public engine::BeginDragHandler,
                   public engine::DragHandler,
                   public engine::EndDragHandler,
                   public engine::ScrollHandler {
public:
    UiEvent<glm::vec2> onValueChanged;

    engine::RectTransform* content() const { return content_.get(); }
    void setContent(engine::RectTransform* rect) { content_ = engine::Handle<engine::RectTransform>(rect); }
    // The view's rect; without one the scroll rect's own rect is the view.
    engine::RectTransform* viewport() const;
    void setViewport(engine::RectTransform* rect);

    bool horizontal { false };
    bool vertical { true };
    // Layout units moved per wheel unit.
    float scrollSensitivity { 20.0f };

    // Moves the content to an anchored position, clamped.
    void setContentAnchoredPosition(glm::vec2 position);
    // Pulls the content back inside the bounds now.
    void clampContent();

    // The vertical position: 1 with the content's top on the view's top, 0 with its bottom
    // on the view's bottom; 1 when the content fits the view.
    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float value);
    // A bar tied both ways to the vertical position: moving the bar scrolls, scrolling
    // moves the bar and sizes its handle to the visible share. Null unties it.
    Scrollbar* verticalScrollbar() const;
    void setVerticalScrollbar(Scrollbar* bar);

    void onInitializePotentialDrag(engine::PointerEvent& event) override;
    void onBeginDrag(engine::PointerEvent& event) override;
    void onDrag(engine::PointerEvent& event) override;
    void onEndDrag(engine::PointerEvent& event) override;
    void onScroll(engine::PointerEvent& event) override;
    void lateUpdate() override;

private:
    glm::vec2 clampOffset() const;
    // The content's vertical extent in the view's space and the view's own.
    bool verticalExtents(float& contentLow, float& contentHigh, float& viewLow, float& viewHigh) const;
    void syncScrollbar();

    engine::Handle<engine::RectTransform> content_;
    engine::Handle<engine::RectTransform> viewport_;
    engine::Handle<Scrollbar> verticalBar_;
    uint64_t verticalBarListener_ { 0 };
    bool dragging_ { false };
    glm::vec2 dragStartPointer_ { 0.0f };
    glm::vec2 dragStartContent_ { 0.0f };
};

} // namespace engine::ui
