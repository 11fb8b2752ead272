// The resize handle of a control in edit mode: minimum sizes, aspect, grid, lock ratio, panel children.
#pragma once

#include "documents/templateCtrl.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PointerEvent.h"
#include "engine/RectTransform.h"

#include <glm/glm.hpp>
#include <memory>

class DragPanel;
class Edit;
class PanelExtendedFunc;

// A small object, as a rule at the control's bottom-right corner, that resizes the control while
// it is dragged: to the right widens, down heightens. A press records the originals that the whole
// following drag works from. Palette entries never resize. A rectangle with no control record
// resizes only when it is the property window ("TextEditPanel") or `heightOnly` is set, and then
// only in height.
//
// Control roots pivot at their centres, so every size change here moves the rectangle to keep its
// top-left corner where it was: the corner under the finger follows the finger.
//
// Every number the drag computes is checked: a rule whose divisor is not finite and positive is
// skipped, a pointer that does not map onto the rectangle starts no resize (at the press) or moves
// nothing (during the drag), and no size ever goes below zero. Main thread only.
class ResizePanel : public engine::Component,
                    public engine::PointerDownHandler,
                    public engine::BeginDragHandler,
                    public engine::DragHandler,
                    public engine::EndDragHandler {
public:
    // POINT: the size may not go below minSizeSet. SLOPE: while the width is below minSizeSet.x,
    // the height may not go below the smaller of minSizeSet.y and minSizeSlope * width +
    // minSizeOffset.
    enum class minSizeMode { POINT = 0, SLOPE = 1 };

    // One child of a panel's content, taken before a resize: its rectangle, size, and the
    // distances of its top-left corner from the content's top and left edges.
    struct resizeData {
        engine::Handle<engine::RectTransform> trans;
        float originalHeight { 0 };
        float originalWidth { 0 };
        float anchorTop { 0 };
        float anchorLeft { 0 };
    };

    // Set in the handle's object template.
    minSizeMode mode { minSizeMode::POINT };
    glm::vec2 minSizeSet { 0.0f };
    float minSizeSlope { -1.0f };
    // With the default slope: width + height >= 110.
    float minSizeOffset { 110.0f };
    bool preserveAspect { false };
    // Height change per unit of width change while preserveAspect is on.
    float ratio { 0.0f };
    // The rectangle to resize; none: the handle's parent.
    engine::Handle<engine::RectTransform> targetRectTrans;
    // Resize a rectangle without a record in height alone (the property window).
    bool heightOnly { false };

    // From the press to the end of the drag.
    bool isActive { false };
    engine::Handle<engine::RectTransform> panelRectTransform;
    engine::Handle<engine::RectTransform> parentRectTransform;
    // First frame: the first of each among the handle's parent and its descendants.
    engine::Handle<DragPanel> dragPanelScript;
    engine::Handle<PanelExtendedFunc> PEF;
    std::shared_ptr<networkLayer::templateCtrl> ctrl;

    // The pointer relative to the rectangle's top-left corner, in its own space, at the press.
    glm::vec2 originalLocalPointerPosition { 0.0f };
    glm::vec2 originalSizeDelta { 0.0f };
    float originalRecWidth { 0 };
    float originalRecHeight { 0 };
    float originalAspectRatio { 0 };
    // POINT: the smallest size change allowed per axis (zero for an axis already below its
    // minimum, so such a control can grow but not shrink).
    glm::vec2 minSize { 0.0f };
    // The grid ratio and the main view's size from this handle's last grid snap.
    float gridStepRatio { 0 };
    float ScreenWidth { 0 };
    float Screenheight { 0 };

    void start() override;
    void onPointerDown(engine::PointerEvent& data) override;
    void onBeginDrag(engine::PointerEvent& data) override;
    void onDrag(engine::PointerEvent& data) override;
    void onEndDrag(engine::PointerEvent& data) override;
    void OnPointerDown(engine::PointerEvent& data) { onPointerDown(data); }
    void OnBeginDrag(engine::PointerEvent& data) { onBeginDrag(data); }
    void OnDrag(engine::PointerEvent& data) { onDrag(data); }
    void OnEndDrag(engine::PointerEvent& data) { onEndDrag(data); }

    // Grows the resized rectangle (looked up again) to this handle's minimum; run after a move
    // and after the lock-ratio action.
    void checkMinSize();
    // POINT: the missing width and height are added. SLOPE: while the width is below
    // minSizeSet.x and the height below minSizeSet.y, a height below the line is raised to it,
    // even where the line lies above minSizeSet.y. Other modes, or a size that is not finite:
    // nothing.
    static void checkMinSize(engine::RectTransform& panelRectTransform, minSizeMode mode,
        glm::vec2 minSizeSet, float minSizeSlope, float minSizeOffset);
    // Sets the control's size delta. Children laid out by the control's panel, or by the panel
    // the control sits on in the scene, are left to that layout. A panel's children otherwise
    // follow it when the record says autoresizeChildren (a lock-ratio child keeping its ratio);
    // else they keep their place and size, and the panel grows as far as needed not to cut any
    // of them off.
    static void checkSizeOfChildren(engine::RectTransform& panelRectTransform, PanelExtendedFunc* PEF,
        glm::vec2 sizeDelta, const std::shared_ptr<networkLayer::templateCtrl>& ctrl);

    // A size change on the grid: whole steps of gridStepRatio times the view's width and height,
    // halves to the even step. An axis whose step is not finite and positive is left as it is.
    static glm::vec2 snapSizeChangeToGrid(glm::vec2 change, float gridStepRatio, float width, float height);
    // Sets the size delta and moves the rectangle so that its top-left corner stays in place.
    static void setSizeDeltaKeepingTopLeft(engine::RectTransform& rect, glm::vec2 sizeDelta);

private:
    engine::RectTransform* resolveRect();
    // The pointer relative to the rectangle's top-left corner, in its own space.
    static std::optional<glm::vec2> pointerFromTopLeft(const engine::RectTransform& rect, glm::vec2 screen);
    void fitSquareLockedTarget(engine::RectTransform& target);

    engine::Handle<Edit> edit_;
    // The press could be mapped onto the rectangle, and by which pointer.
    bool pressed_ { false };
    int pointerId_ { 0 };
};
