// A scroll view: content moved inside a viewport by dragging and the wheel, kept in bounds.
#pragma once

#include "engine/PointerEvent.h"
#include "engine/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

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

    void onInitializePotentialDrag(engine::PointerEvent& event) override;
    void onBeginDrag(engine::PointerEvent& event) override;
    void onDrag(engine::PointerEvent& event) override;
    void onEndDrag(engine::PointerEvent& event) override;
    void onScroll(engine::PointerEvent& event) override;
    void lateUpdate() override;

private:
    glm::vec2 clampOffset() const;

    engine::Handle<engine::RectTransform> content_;
    engine::Handle<engine::RectTransform> viewport_;
    bool dragging_ { false };
    glm::vec2 dragStartPointer_ { 0.0f };
    glm::vec2 dragStartContent_ { 0.0f };
};

} // namespace engine::ui
