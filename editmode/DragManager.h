// The drag manager of edit mode: moves the dragged control, snaps it to the grid, re-parents it.
#pragma once

#include "controls/LiveControlProject.h"
#include "documents/templateCtrl.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PointerEvent.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"

#include <glm/glm.hpp>
#include <memory>

namespace engine::ui {
class CanvasGroup;
class Toggle;
} // namespace engine::ui

class DragPanel;
class DragHandleDrags;

// One instance, published in staticDragManager and as IDragState while it lives. The drag
// handle hands it the control a drag begins on and every move; the drop-target search asks
// it to re-parent. Nothing here writes a record: the scene holds parent, order and place.
//
// While it lives, drags on control handles come to its DragHandleDrags (IDragHandles).
// Everything held is held by handle, so a control, parent or handle destroyed during a
// drag reads as absent; a drag with its control gone does nothing more than end.
//
// The grid snap measures the rect's edges from the parent's left and top edges (control
// roots keep the centre pivot) and only snaps when the step and the main view's size are
// finite and positive; otherwise the control is left where the finger put it. Main thread.
class DragManager : public engine::Component, public IDragState {
public:
    static inline engine::Handle<DragManager> staticDragManager;

    // On "DragManagerGO", with the screens' top bar; made after the main view stands.
    static DragManager* create(engine::Scene& scene);

    engine::Handle<engine::SceneObject> canvas;
    // The top bar that panels' drag bars make room for; published to the panels at awake.
    engine::Handle<engine::SceneObject> topBar;
    bool disableDrag { false };

    engine::Handle<engine::RectTransform> panelRectTransform;
    engine::Handle<engine::RectTransform> parentRectTransform;
    std::shared_ptr<networkLayer::templateCtrl> ctrl;
    engine::Handle<engine::RectTransform> dragPanelRT;
    engine::Handle<DragPanel> dragPanel;
    glm::vec2 originalLocalPointerPosition { 0.0f };
    glm::vec3 offsetToOriginal { 0.0f };
    glm::vec2 localPointerPosition { 0.0f };
    // The drag's pointer on the screen at the take-over or the last move.
    glm::vec2 pointerPosition { 0.0f };
    bool dragOn_ { false };
    bool allowSetParent { true };
    engine::Handle<engine::ui::Toggle> currentToggle;
    engine::Handle<engine::ui::CanvasGroup> parentDragCG;
    float gridStepRatio { 0 }, screenWidth { 0 }, screenheight { 0 };

    void awake() override;
    void onDestroy() override;
    // Ends a drag whose control went, or that edit mode's end cut short, as a drop would.
    void update() override;

    DragHandleDrags& handles() { return *handles_; }

    void SetClickedObject(engine::RectTransform& sendPanelRectTransform, glm::vec2 position, DragPanel* DP);
    void Drag(engine::PointerEvent& data, engine::RectTransform* dragPanelRTArg);
    // Refused, with the drag going on unchanged, when re-parenting is off for this drag,
    // newParent is the current parent, or newParent lies inside the dragged control.
    void SetParentDrag(glm::vec2 position, engine::SceneObject& newParent);
    void EndDrag();
    // Snaps rect to the grid; the outputs get the grid ratio and the main view's size. False,
    // with the rect unchanged, when the grid step or the view size cannot be used.
    static bool SnapToGrid(
        engine::RectTransform& rect, float& _gridStepRatio, float& _ScreenWidth, float& _Screenheight);

    void DeactivateRayParentDrag();
    void ReactivateRayParentDrag(engine::RectTransform* oldParentRT);

    bool DragOn() const { return dragOn_; }
    bool dragOn() override { return dragOn_; }
    void AllowSetParent(bool allow) { allowSetParent = allow; }
    void currentObjectToggle(engine::ui::Toggle* toggle);

    // True when the parent's container lays its children out by itself.
    static bool parentLaysOutChildren(const engine::SceneObject* parent);

private:
    std::unique_ptr<DragHandleDrags> handles_;
};
