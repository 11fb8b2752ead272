// The drag manager: take-over, moves, grid snap, re-parenting and the end of a drag.
#include "editmode/DragManager.h"

#include "controls/DragPanel.h"
#include "controls/Edit.h"
#include "controls/MultiAxisSlider.h"
#include "controls/PanelExtendedFunc.h"
#include "controls/Slider2D.h"
#include "editmode/DragHandleDrags.h"
#include "editmode/pointerManager.h"
#include "engine/Rounding.h"
#include "engine/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasSet.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "project/templateGlobalManager.h"
#include "shell/HardwareManager.h"

#include <cmath>

namespace {

// The panel of the container whose content object is `parent`; screens have none.
PanelExtendedFunc* panelOf(const engine::SceneObject* parent)
{
    // A null parent and a parent without a holder both end as null, so callers need no check of
    // their own first.
    engine::SceneObject* holder = parent ? parent->parent() : nullptr;
    return holder ? holder->getComponent<PanelExtendedFunc>() : nullptr;
}

// The container whose content object is `parent` (a panel or 2D pad), else `parent` itself:
// the content object turns with it.
const engine::SceneObject* containerOf(const engine::SceneObject* parent)
{
    // The parent must not be null here: unlike panelOf, this reads it at once.
    const engine::SceneObject* holder = parent->parent();
    if (!holder)
        return parent;
    // Being a child of a panel is not enough: the panel must name this very object as its content.
    // Another child of the same panel counts as its own container and falls through to the end.
    if (auto* panel = holder->getComponent<PanelExtendedFunc>(); panel && panel->contentPanel.get() == parent)
        return holder;
    if (auto* pad = holder->getComponent<Slider2D>(); pad && pad->thirdAxisPanel.get() == parent)
        return holder;
    return parent;
}

// The turn of the container that `parent` belongs to, relative to where it stands.
glm::quat containerRotation(const engine::SceneObject* parent)
{
    const engine::SceneObject* container = containerOf(parent);
    glm::quat q = parent->transform().localRotation();
    // The holder's turn goes on the left because the content sits inside it: the content's turn
    // applies first, then the holder's. Without a holder the content's own local turn is the whole
    // answer.
    if (container != parent)
        q = container->transform().localRotation() * q;
    return q;
}

// These values end up as divisors in SnapToGrid, so zero, negative, infinite and NaN must all be
// refused; NaN and infinity fail the first test.
bool usable(float v)
{
    return std::isfinite(v) && v > 0;
}

} // namespace

// topBar is filled in only after addComponent has returned, so it is published here as well as in
// awake. Both places publish it only when it is set, so neither replaces a good handle with an
// empty one.
DragManager* DragManager::create(engine::Scene& scene)
{
    DragManager* manager = nullptr;
    scene.build([&] {
        engine::SceneObject* holder = scene.createObject("DragManagerGO");
        manager = holder->addComponent<DragManager>();
        scene.createObject("pointerManagerGO")->addComponent<pointerManager>();
        manager->topBar = engine::Handle<engine::SceneObject>(scene.find("Canvas/TopBar"));
        if (manager->topBar)
            PanelExtendedFunc::topBar = manager->topBar;
    });
    return manager;
}

void DragManager::awake()
{
    staticDragManager = engine::Handle<DragManager>(this);
    IDragState::instance = this;
    // The handler object has to exist before its raw pointer is published on the next line. This
    // component keeps ownership, which is why onDestroy must take the pointer back.
    handles_ = std::make_unique<DragHandleDrags>(*this);
    IDragHandles::instance = handles_.get();
    canvas = engine::Handle<engine::SceneObject>(scene().find("Canvas"));
    if (topBar)
        PanelExtendedFunc::topBar = topBar;
}

void DragManager::onDestroy()
{
    // Each published pointer is cleared only while it still refers to this manager, so if another
    // one has published itself meanwhile, its registration survives this one's end.
    if (IDragState::instance == this)
        IDragState::instance = nullptr;
    if (IDragHandles::instance == handles_.get())
        IDragHandles::instance = nullptr;
    if (staticDragManager.get() == this)
        staticDragManager = {};
}

void DragManager::update()
{
    // Two flags can say that a drag is on: dragOn_, set by the take-over, and the handle drags'
    // own state. Either alone is enough to need the check below, and an idle frame ends here.
    const bool handleDrag = handles_ && handles_->active();
    if (!dragOn_ && !handleDrag)
        return;
    // Handles read as null once their object is destroyed, so an empty panelRectTransform during a
    // drag means the control is gone. moverGone covers the case where only the moving handle went.
    const bool lost = (dragOn_ && !panelRectTransform) || (handleDrag && handles_->moverGone());
    if (Edit::editMode && !lost)
        return;
    // No drop here: the control may be gone, and edit mode has ended.
    pointerManager::scanObject = {};
    // The search target is emptied directly above instead of through EndDrag, because endTracking
    // may still move the control, which must not happen when this is no drop.
    dragOn_ = false;
    if (engine::ui::CanvasGroup* group = parentDragCG.get())
        group->blocksRaycasts = true;
    if (handles_)
        handles_->abort();
}

bool DragManager::parentLaysOutChildren(const engine::SceneObject* parent)
{
    PanelExtendedFunc* panel = panelOf(parent);
    return panel && panel->autoLayoutActive();
}

// Takes a control over for dragging. SetParentDrag also calls this in mid-drag to measure again
// under a new parent, so it must work with a drag already on.
void DragManager::SetClickedObject(
    engine::RectTransform& sendPanelRectTransform, glm::vec2 position, DragPanel* DP)
{
    panelRectTransform = engine::Handle<engine::RectTransform>(&sendPanelRectTransform);
    engine::SceneObject* control = sendPanelRectTransform.object();
    if (templateGlobalManager* manager = templateGlobalManager::TGMStatic.load())
        ctrl = manager->getControlData(control);
    else
        ctrl = nullptr;
    engine::RectTransform* parent = sendPanelRectTransform.parentRect();
    parentRectTransform = engine::Handle<engine::RectTransform>(parent);
    if (parent) {
        if (std::optional<glm::vec2> local = parent->screenPointToLocalPoint(position)) {
            originalLocalPointerPosition = *local;
            // The offset keeps the grabbed point under the pointer. With the control at (120, 40)
            // and the pointer at (100, 30) in the parent's space it is (20, 10); a later pointer
            // at (150, 30) puts the control at (170, 40). The pointer's z counts as 0, so the
            // offset also carries the control's own z.
            offsetToOriginal = sendPanelRectTransform.transform().localPosition() - glm::vec3(*local, 0);
        }
        // In a container that lays out its children the sibling order is the position, so moving
        // the control to the end would make it jump. Only free parents get it last.
        if (!parentLaysOutChildren(parent->object()))
            control->setAsLastSibling();
    }
    pointerPosition = position;
    dragOn_ = true;
    pointerManager::startTracking(*control);
    dragPanel = engine::Handle<DragPanel>(DP);
    dragPanelRT = engine::Handle<engine::RectTransform>(DP ? DP->object()->rectTransform() : nullptr);
}

// Two ways to move: in a container with its own layout only the sibling order changes, elsewhere
// the position follows the pointer. The second argument is not used.
void DragManager::Drag(engine::PointerEvent& data, engine::RectTransform*)
{
    engine::RectTransform* control = panelRectTransform.get();
    engine::RectTransform* parent = parentRectTransform.get();
    if (disableDrag || !control || !parent)
        return;
    pointerPosition = data.position;
    engine::SceneObject* parentGO = parent->object();
    engine::SceneObject* controlGO = control->object();
    if (parentLaysOutChildren(parentGO)) {
        for (const engine::ui::RaycastResult& hit : engine::ui::raycastAll(scene(), data.position)) {
            engine::SceneObject* o = hit.object;
            // Passes over the container itself, parts of the dragged control, which lies under the
            // pointer too, and whatever is outside the container.
            if (!o || o == parentGO || o->isChildOf(controlGO) || !o->isChildOf(parentGO))
                continue;
            // The hit is some part of a sibling: climb to the sibling itself.
            for (int climb = 0; o && climb < 6; ++climb, o = o->parent())
                if (o->parent() == parentGO) {
                    controlGO->setSiblingIndex(o->siblingIndex());
                    return;
                }
            // The first hit that passes the filter decides alone. If it is nested more than six
            // levels below the container, the climb finds no sibling and the order stays as it was
            // for this move.
            return;
        }
        return;
    }
    std::optional<glm::vec2> local = parent->screenPointToLocalPoint(data.position);
    // A NaN or infinite point would otherwise be written into the control's position.
    if (!local || !std::isfinite(local->x) || !std::isfinite(local->y))
        return;
    localPointerPosition = *local;
    // Each move starts afresh from the pointer plus the offset, which the snap below does not
    // change, so the rounding of one move does not add up with that of the next.
    control->transform().setLocalPosition(glm::vec3(*local, 0) + offsetToOriginal);
    if (shell::HardwareManager::gridOn)
        SnapToGrid(*control, gridStepRatio, screenWidth, screenheight);
}

bool DragManager::SnapToGrid(
    engine::RectTransform& rect, float& _gridStepRatio, float& _ScreenWidth, float& _Screenheight)
{
    // The step is in thousandths of the main view's size: a gridStep of 25 gives 0.025, so a view
    // 1000 wide has columns of 25 units.
    const float r = shell::HardwareManager::gridStep / 1000.0f;
    _gridStepRatio = r;
    float W = 0, H = 0;
    if (shell::HardwareManager* hm = shell::HardwareManager::hMStatic.get())
        hm->GetAllviewSeize(W, H);
    // The outputs are written before the checks, so the caller gets them even when the result is
    // false. Without a hardware manager both sizes stay 0 and the test below refuses them.
    _ScreenWidth = W;
    _Screenheight = H;
    engine::RectTransform* parent = rect.parentRect();
    if (!usable(r) || !usable(W) || !usable(H) || !parent)
        return false;
    // Edges, not the pivot: left from the parent's left, top down from the parent's top.
    const engine::Rect own = rect.rect();
    const engine::Rect outer = parent->rect();
    const glm::vec3 at = rect.transform().localPosition();
    // For a parent spanning -400 to 400 and a control 100 wide with a centre pivot at x = -100,
    // left is -100 - 50 + 400 = 250. The top works the same way, but counts downwards from the
    // parent's upper edge.
    const float left = at.x + own.min.x - outer.min.x;
    const float top = outer.max().y - (at.y + own.max().y);
    const float w = own.width(), h = own.height();
    // The extent is the main view's and not the parent's, so the grid keeps one cell size in each
    // container. With r = 0.025 and extent 1000, 333 is 13.32 steps, rounds to 13 and becomes 325.
    // Halves go to the even step: 2.5 becomes 2, 3.5 becomes 4.
    const auto snap
        = [r](float value, float extent) { return engine::roundHalfEven(value / extent / r) * r * extent; };
    // Sizes are snapped along with the insets, so the far edges land on the grid too. All four
    // values were measured before this first write, which changes the rect they came from.
    rect.setInsetAndSizeFromParentEdge(engine::RectTransform::Edge::Left, snap(left, W), snap(w, W));
    rect.setInsetAndSizeFromParentEdge(engine::RectTransform::Edge::Top, snap(top, H), snap(h, H));
    return true;
}

void DragManager::SetParentDrag(glm::vec2 position, engine::SceneObject& newParent)
{
    engine::RectTransform* control = panelRectTransform.get();
    engine::RectTransform* oldParent = parentRectTransform.get();
    if (!allowSetParent || !control || !newParent.rectTransform())
        return;
    engine::SceneObject* controlGO = control->object();
    if (oldParent && oldParent->object() == &newParent)
        return;
    // A control never goes into itself, whatever its markers say.
    if (newParent.isChildOf(controlGO))
        return;
    // The rotation of the container it leaves, which for a panel sits above its content.
    const glm::quat oldRotation
        = oldParent ? containerRotation(oldParent->object()) : control->transform().localRotation();
    controlGO->setParent(&newParent, true);
    // Replaces whatever local rotation the re-parenting left. oldRotation had to be read before
    // setParent, since its fallback is the control's own local rotation under the old parent.
    control->transform().setLocalRotation(oldRotation);
    parentRectTransform = engine::Handle<engine::RectTransform>(newParent.rectTransform());
    const bool grid = shell::HardwareManager::gridOn;
    if (grid)
        SnapToGrid(*control, gridStepRatio, screenWidth, screenheight);
    if (std::optional<glm::vec2> local = newParent.rectTransform()->screenPointToLocalPoint(position)) {
        if (!parentLaysOutChildren(&newParent)) {
            control->transform().setLocalPosition(glm::vec3(*local, 0) + offsetToOriginal);
            // The move above left the grid: snap again before the anchors are taken.
            if (grid)
                SnapToGrid(*control, gridStepRatio, screenWidth, screenheight);
            if (templateGlobalManager* manager = templateGlobalManager::TGMStatic.load())
                manager->SetAnchor(*control);
            // Taking the control over again measures the offset from where it now stands. If the
            // pointer is at x = 100 with offset 20 and the snap moved the control from 120 to 125,
            // the new offset is 25, and the next move continues from there.
            SetClickedObject(*control, position, dragPanel.get());
        } else {
            control->transform().setLocalPosition(glm::vec3(0));
        }
    }
    if (engine::ui::Toggle* toggle = currentToggle.get()) {
        engine::ui::ToggleGroup* group = nullptr;
        // The search also returns groups nested deeper, hence the test that the group sits on the
        // new parent itself. If there is none, setGroup gets null and the toggle leaves its old
        // group.
        for (auto* g : newParent.getComponentsInChildren<engine::ui::ToggleGroup>(true))
            if (g->object() == &newParent && g->enabled()) {
                group = g;
                break;
            }
        toggle->setGroup(group);
    }
    if (ctrl && ctrl->type == networkLayer::ctrlType::MULTI_AXIS_SLIDER) {
        auto sliders = controlGO->getComponentsInChildren<MultiAxisSlider>(true);
        if (!sliders.empty())
            sliders.front()->sizeChange();
    }
    DeactivateRayParentDrag();
    ReactivateRayParentDrag(oldParent);
}

void DragManager::EndDrag()
{
    // The last search may move the control once more.
    pointerManager::endTracking();
    // Lowered only after endTracking, so its last search still finds the drag on and can re-parent
    // through SetParentDrag.
    dragOn_ = false;
    if (engine::ui::CanvasGroup* group = parentDragCG.get())
        group->blocksRaycasts = true;
}

void DragManager::DeactivateRayParentDrag()
{
    // Panels have no drag area of their own yet: nothing to switch.
    parentDragCG = {};
}

void DragManager::ReactivateRayParentDrag(engine::RectTransform*)
{ }

void DragManager::currentObjectToggle(engine::ui::Toggle* toggle)
{
    // Null clears the toggle, and SetParentDrag then leaves toggle groups alone.
    currentToggle = engine::Handle<engine::ui::Toggle>(toggle);
}
