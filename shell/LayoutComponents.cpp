// The shell's layout components.
#include "shell/LayoutComponents.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutMath.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "link/multiThreadManager.h"
#include "shell/ProjectScreens.h"

#include <cmath>

namespace shell {

// Handles left unset fall back to the component's own rect and to that rect's parent. With either
// still missing, the layout stays untouched.
void SetAnchors::SetAnchor()
{
    auto* panel = panelRectTransform.get();
    if (!panel)
        panel = object()->rectTransform();
    auto* parent = parentRectTransform.get();
    if (!parent && panel)
        parent = panel->parentRect();
    if (!panel || !parent)
        return;
    // All four values are read before one is written, so the writes below cannot feed back into
    // the result. With a parent 200 wide, an offset of 20 from an anchor at 0 becomes an anchor at
    // 0.1.
    const auto fold = engine::ui::foldOffsetsIntoAnchors(
        panel->anchorMin(), panel->anchorMax(), panel->offsetMin(), panel->offsetMax(), parent->rect().size);
    panel->setAnchors(fold.anchorMin, fold.anchorMax);
    panel->setOffsetMin(fold.offsetMin);
    panel->setOffsetMax(fold.offsetMax);
}

namespace {

// Each argument may be null and its step is then skipped. The old panel is hidden before the new
// one is shown, so the swap never has both switched on.
void swapTo(engine::ui::ScrollRect* view, engine::SceneObject* show, engine::SceneObject* hide)
{
    if (view && show)
        view->setContent(show->rectTransform());
    if (hide)
        hide->setActive(false);
    if (show)
        show->setActive(true);
}

} // namespace

// Reacts only to a toggle that is on; when one toggle goes off as the other goes on, only the
// second moves the view.
void SwapContentPanels::ActivateTemplateContent(engine::ui::Toggle& toggle)
{
    if (toggle.isOn())
        swapTo(scrollRect.get(), templateContentPanel.get(), assignmentContentPanel.get());
}

void SwapContentPanels::ActivateAssignmentContent(engine::ui::Toggle& toggle)
{
    if (toggle.isOn())
        swapTo(scrollRect.get(), assignmentContentPanel.get(), templateContentPanel.get());
}

// Flips the object's own flag, not its state in the hierarchy, so it also works under an inactive
// parent, where the change is not visible yet.
void ToggleActive::ToggleActivePanel()
{
    object()->setActive(!object()->activeSelf());
}

engine::ui::EventSystem* getEventSystem::getCurrentEventSystem()
{
    return engine::ui::EventSystem::current();
}

void ApplicationManager::Quit()
{
    if (auto* e = engine()) {
        e->platform().requestQuit();
        e->requestQuit();
    }
}

// Called without a rect, it only adopts the object's own; sizing begins with the next call.
void AspectRatioCustomScript::AspectRatio()
{
    auto* rt = rectTransform.get();
    if (!rt) {
        rectTransform = engine::Handle<engine::RectTransform>(object()->rectTransform());
        return;
    }
    const float height = rt->rect().size.y;
    // A NaN height would fail the tolerance test below and be written as the width.
    if (!std::isfinite(height))
        return;
    // Relative tolerance of one millionth, as the engine's approximate comparison.
    const float tolerance = std::max(1e-6f * std::max(std::abs(height), std::abs(oldHeight)), 1e-30f);
    if (std::abs(height - oldHeight) <= tolerance)
        return;
    rt->setSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, height);
    // Remembers the width just set, read back from the rect, as the value the next height is
    // compared with.
    oldHeight = rt->rect().size.x;
}

// The first tick only counts; the second sets initialized and sizes the rect. Until then dimension
// changes are ignored, and later ticks return at once.
void AspectRatioCustomScript::update()
{
    if (initialized)
        return;
    if (++numberOfUpdate == 2) {
        initialized = true;
        AspectRatio();
    }
}

void AspectRatioCustomScript::onRectTransformDimensionsChange()
{
    if (initialized)
        AspectRatio();
}

// The search starts at the parent, so a scroll view on this very object is not picked. With no
// parent or no scroll view the handles stay empty and scrollStep does nothing.
void AutoScrollDown::awake()
{
    engine::SceneObject* parent = object()->parent();
    SR = engine::Handle<engine::ui::ScrollRect>(
        parent ? parent->getComponentInParent<engine::ui::ScrollRect>(true) : nullptr);
    if (auto* sr = SR.get())
        SRRT = engine::Handle<engine::RectTransform>(sr->object()->rectTransform());
    rectTrans = engine::Handle<engine::RectTransform>(object()->rectTransform());
}

// Queues the scroll on the main thread instead of doing it here. Both ends are held by handles,
// since the list or the element may be gone when the action runs.
void AutoScrollDown::AutoScroll(engine::RectTransform* element)
{
    if (!element || !element->object()->activeInHierarchy())
        return;
    multiThreadManager* queues = multiThreadManager::MTMStatic.load();
    if (!queues)
        return;
    engine::Handle<AutoScrollDown> self(this);
    engine::Handle<engine::RectTransform> target(element);
    queues->enqueueActionOnMainThread(
        [self, target] {
            if (auto* me = self.get())
                if (auto* e = target.get())
                    me->scrollStep(*e);
        },
        1);
}

// Compares two points in world space: p at the lower edge of the view and q at scrollDelta below
// the element's top edge. It only scrolls when q is not above p, so an element beyond the upper
// edge is not brought back.
void AutoScrollDown::scrollStep(engine::RectTransform& element)
{
    auto* view = SRRT.get();
    auto* sr = SR.get();
    if (!view || !sr || !sr->content())
        return;
    const engine::Rect viewRect = view->rect();
    const glm::vec3 p = view->object()->transform().transformPoint(glm::vec3(viewRect.min, 0));
    const engine::Rect r = element.rect();
    // The top edge lies (1 - pivot.y) * height above the pivot. For a height of 80, a pivot of 0.5
    // and a scrollDelta of 50, this is 40 - 50 = -10, ten units below the pivot.
    const glm::vec3 q = element.object()->transform().transformPoint(
        glm::vec3(0, (1 - element.pivot().y) * r.size.y - scrollDelta, 0));
    if (q.y > p.y)
        return;
    // Converted as a vector into the view's local space, so the view's scale is taken out before
    // the content is moved.
    const glm::vec3 delta = view->object()->transform().inverseTransformVector(p - q);
    auto* content = sr->content();
    content->setAnchoredPosition(content->anchoredPosition() + glm::vec2(0, delta.y));
}

void PrivacyPolicy::PrivacyPolicyButtonClick()
{
    if (siteAddress.empty()) {
        engine::logInfo("No address is set for the privacy-policy page.");
        return;
    }
    if (auto* e = engine())
        e->platform().openUrl(siteAddress + "/privacy_policy.html");
}

// Zooms while keeping the point under the pointer in place: it notes that point as a fraction of
// the panel, resizes the viewer, then shifts the viewer by how far the point has drifted.
void PanZoomPanelScript::OnScroll(const engine::PointerEvent& eventData)
{
    auto* viewer = sceenviewer.get();
    auto* panel = panZoomPanelRT.get();
    if (!viewer || !panel)
        return;
    const glm::vec2 panelSize = panel->rect().size;
    // Written as a negated comparison so that NaN is turned away along with zero; the size is a
    // divisor below.
    if (!(panelSize.x > 0) || !(panelSize.y > 0))
        return;
    glm::vec2 local(0);
    if (auto p = panel->screenPointToLocalPoint(eventData.position))
        local = *p;
    oldPointerPos = local / panelSize;

    // One scroll unit is a tenth of the current width: at 1000 wide, a scroll of 1 gives 100 and a
    // scroll of -1 gives -100.
    mouseScrolldelta = eventData.scrollDelta.y * viewer->rect().size.x * 0.1f;
    viewer->setSizeDelta({ mouseScrolldelta, 0 });
    if (auto* project = ProjectScreens::instance)
        project->SetAnchor(*viewer);

    newPointerPos = local;
    if (auto p = panel->screenPointToLocalPoint(eventData.position))
        newPointerPos = *p;
    // The fraction times the new size tells where the point went. If the pointer was at 100 of 400
    // and the panel is now 440, the point is at 110; with the pointer still reading 100, the
    // viewer moves by -10.
    oldPointerPos *= panel->rect().size;
    auto& t = viewer->object()->transform();
    t.setLocalPosition(t.localPosition() + glm::vec3(newPointerPos - oldPointerPos, 0));

    // Comes after the shift, so the screens are updated from the viewer's final position.
    if (auto* project = ProjectScreens::instance)
        project->updateScreens(project->getCurrentScreenDataList());
}

} // namespace shell
