// The resize handle: the press, the drag's size rules, the minimum check and the panels' children.
#include "editmode/ResizePanel.h"

#include "controls/DragPanel.h"
#include "controls/Edit.h"
#include "controls/PanelExtendedFunc.h"
#include "editmode/DragManager.h"
#include "engine/Rounding.h"
#include "engine/SceneObject.h"
#include "project/templateGlobalManager.h"
#include "shell/HardwareManager.h"

#include <cmath>
#include <vector>

namespace {

using networkLayer::ctrlType;

bool usable(float v)
{
    return std::isfinite(v) && v > 0;
}

bool finite(glm::vec2 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

void anchor(engine::RectTransform& rect)
{
    if (templateGlobalManager* manager = templateGlobalManager::TGMStatic.load())
        manager->SetAnchor(rect);
}

// Whether the panel the control sits on in the scene lays its children out itself. Asked of
// the scene, not of the record, whose container fields a drag does not keep up to date.
bool sitsOnLaidOutPanel(engine::SceneObject* control)
{
    templateGlobalManager* manager = templateGlobalManager::TGMStatic.load();
    if (!manager)
        return false;
    networkLayer::templateCtrl where;
    manager->walkupUntilReachContainer(control, where);
    if (where.onPanelID == -1)
        return false;
    engine::SceneObject* panel = nullptr;
    std::shared_ptr<networkLayer::templateCtrl> record;
    if (!manager->getControlData(where.onPanelID, panel, record) || !panel)
        return false;
    auto* ext = panel->getComponentInChildren<PanelExtendedFunc>(true);
    return ext && ext->autoLayoutActive();
}

} // namespace

void ResizePanel::start()
{
    engine::SceneObject* parent = object()->parent();
    if (parent) {
        dragPanelScript = parent->getComponentInChildren<DragPanel>();
        PEF = parent->getComponentInChildren<PanelExtendedFunc>();
        if (Edit* edit = parent->getComponentInChildren<Edit>()) {
            edit_ = edit;
            ctrl = edit->ctrlData;
        }
    }
    resolveRect();
}

engine::RectTransform* ResizePanel::resolveRect()
{
    if (engine::RectTransform* target = targetRectTrans.get())
        panelRectTransform = target;
    else if (engine::SceneObject* parent = object()->parent())
        panelRectTransform = parent->rectTransform();
    else
        panelRectTransform = {};
    return panelRectTransform.get();
}

std::optional<glm::vec2> ResizePanel::pointerFromTopLeft(const engine::RectTransform& rect, glm::vec2 screen)
{
    std::optional<glm::vec2> local = rect.screenPointToLocalPoint(screen);
    if (!local || !finite(*local))
        return std::nullopt;
    const engine::Rect r = rect.rect();
    const glm::vec2 p = *local - glm::vec2(r.min.x, r.max().y);
    if (!finite(p))
        return std::nullopt;
    return p;
}

void ResizePanel::setSizeDeltaKeepingTopLeft(engine::RectTransform& rect, glm::vec2 sizeDelta)
{
    if (!finite(sizeDelta))
        return;
    const glm::vec3 before = rect.worldCorners()[1];
    rect.setSizeDelta(sizeDelta);
    const glm::vec3 after = rect.worldCorners()[1];
    const glm::vec3 shift = before - after;
    if (std::isfinite(shift.x) && std::isfinite(shift.y) && std::isfinite(shift.z))
        rect.transform().setPosition(rect.transform().position() + shift);
}

void ResizePanel::fitSquareLockedTarget(engine::RectTransform& target)
{
    templateGlobalManager* manager = templateGlobalManager::TGMStatic.load();
    if (!manager)
        return;
    const ctrlType type = manager->getControlData(target.object())->type;
    if (type != ctrlType::POV && type != ctrlType::MULTI_AXIS_SLIDER && type != ctrlType::PAD8)
        return;
    engine::SceneObject* up = object()->parent();
    up = up ? up->parent() : nullptr;
    engine::RectTransform* G = up ? up->rectTransform() : nullptr;
    if (!G)
        return;
    const glm::vec2 outer = G->rect().size;
    const glm::vec2 inner = target.rect().size;
    // Grown by the difference rather than set to it: the same for an anchored target, whose size
    // delta is zero, and the target ends at G's size whatever its anchors.
    const glm::vec2 delta = target.sizeDelta() + outer - inner;
    if (!finite(delta))
        return;
    target.setSizeDelta(delta);
    const glm::vec3 corner
        = glm::vec3(G->transform().localToWorld() * glm::vec4(-outer.x / 2, outer.y / 2, 0, 1));
    if (std::isfinite(corner.x) && std::isfinite(corner.y) && std::isfinite(corner.z))
        target.transform().setPosition(corner);
}

void ResizePanel::onPointerDown(engine::PointerEvent& data)
{
    isActive = true;
    pressed_ = false;
    pointerId_ = data.pointerId;

    engine::RectTransform* rect = nullptr;
    if (engine::RectTransform* target = targetRectTrans.get()) {
        panelRectTransform = target;
        rect = target;
        fitSquareLockedTarget(*target);
    } else {
        rect = resolveRect();
    }
    if (!rect)
        return;
    parentRectTransform = rect->parentRect();
    anchor(*rect);
    if (Edit* edit = edit_.get())
        ctrl = edit->ctrlData;

    std::optional<glm::vec2> p = pointerFromTopLeft(*rect, data.position);
    const engine::Rect r = rect->rect();
    if (!p || !finite(r.size) || !finite(rect->sizeDelta()))
        return;
    originalSizeDelta = rect->sizeDelta();
    originalRecWidth = r.width();
    originalRecHeight = r.height();
    originalAspectRatio = ratio;
    originalLocalPointerPosition = *p;
    minSize.x = minSizeSet.x <= originalRecWidth ? -(originalRecWidth - minSizeSet.x) : 0;
    minSize.y = minSizeSet.y <= originalRecHeight ? -(originalRecHeight - minSizeSet.y) : 0;
    pressed_ = true;
}

void ResizePanel::onBeginDrag(engine::PointerEvent& data)
{
    if (!pressed_ || data.pointerId != pointerId_)
        return;
    engine::RectTransform* rect = panelRectTransform ? panelRectTransform.get() : resolveRect();
    if (!rect)
        return;
    // Palette entries never resize, and are not snapped either.
    if (DragPanel* handle = dragPanelScript.get(); handle && handle->isTemplate)
        return;
    if (shell::HardwareManager::gridOn) {
        DragManager::SnapToGrid(*rect, gridStepRatio, ScreenWidth, Screenheight);
        anchor(*rect);
    }
}

void ResizePanel::onDrag(engine::PointerEvent& data)
{
    if (!pressed_ || data.pointerId != pointerId_)
        return;
    engine::RectTransform* rect = panelRectTransform.get();
    if (!rect)
        return;
    if (DragPanel* handle = dragPanelScript.get(); handle && handle->isTemplate)
        return;
    std::optional<glm::vec2> p = pointerFromTopLeft(*rect, data.position);
    if (!p)
        return;
    glm::vec2 n = originalSizeDelta
        + glm::vec2(p->x - originalLocalPointerPosition.x, -(p->y - originalLocalPointerPosition.y));

    if (preserveAspect && std::isfinite(originalAspectRatio)) {
        const float c = p->x >= -p->y ? n.x : n.y;
        n = { c, c * originalAspectRatio };
    }

    if (mode == minSizeMode::SLOPE) {
        float W = originalRecWidth + n.x;
        if (W < 0) {
            n.x = -originalRecWidth;
            W = 0;
        }
        if (minSizeSet.x > W) {
            const float L = W * minSizeSlope + minSizeOffset;
            const float floor = minSizeSet.y > L ? L : minSizeSet.y;
            if (std::isfinite(floor) && originalRecHeight + n.y < floor)
                n.y = floor - originalRecHeight;
        }
        if (originalRecHeight + n.y < 0)
            n.y = -originalRecHeight;
    } else {
        n = glm::max(n, minSize);
    }

    // Grid fields still zero (the grid came on after the drag began) snap nothing.
    if (shell::HardwareManager::gridOn)
        n = snapSizeChangeToGrid(n, gridStepRatio, ScreenWidth, Screenheight);

    if (ctrl && ctrl->lockRatio && usable(ctrl->templateRatio))
        n.y = n.x / ctrl->templateRatio;

    // Whatever the rules gave, no side goes below zero.
    const glm::vec2 base = rect->rect().size - rect->sizeDelta();
    if (finite(base))
        n = glm::max(n, -base);
    if (!finite(n))
        return;

    if (ctrl) {
        checkSizeOfChildren(*rect, PEF.get(), n, ctrl);
        return;
    }
    if (heightOnly || rect->object()->name() == "TextEditPanel")
        setSizeDeltaKeepingTopLeft(*rect, { 0, n.y });
}

glm::vec2 ResizePanel::snapSizeChangeToGrid(glm::vec2 change, float gridStepRatio, float width, float height)
{
    const float r = gridStepRatio;
    if (usable(r) && usable(width))
        change.x = engine::roundHalfEven(change.x / width / r) * r * width;
    if (usable(r) && usable(height))
        change.y = engine::roundHalfEven(change.y / height / r) * r * height;
    return change;
}

void ResizePanel::onEndDrag(engine::PointerEvent& data)
{
    if (data.pointerId != pointerId_)
        return;
    if (engine::RectTransform* rect = panelRectTransform.get())
        anchor(*rect);
    isActive = false;
    pressed_ = false;
}

void ResizePanel::checkMinSize()
{
    if (engine::RectTransform* rect = resolveRect())
        checkMinSize(*rect, mode, minSizeSet, minSizeSlope, minSizeOffset);
}

void ResizePanel::checkMinSize(engine::RectTransform& panelRectTransform, minSizeMode mode,
    glm::vec2 minSizeSet, float minSizeSlope, float minSizeOffset)
{
    const glm::vec2 size = panelRectTransform.rect().size;
    if (!finite(size) || !finite(minSizeSet))
        return;
    glm::vec2 grow { 0.0f };
    if (mode == minSizeMode::POINT) {
        grow = glm::max(minSizeSet - size, glm::vec2(0.0f));
    } else if (mode == minSizeMode::SLOPE) {
        if (size.x < minSizeSet.x) {
            const float L = size.x * minSizeSlope + minSizeOffset;
            if (std::isfinite(L) && L > size.y && size.y < minSizeSet.y)
                grow.y = L - size.y;
        }
    } else {
        return;
    }
    if (grow != glm::vec2(0.0f))
        setSizeDeltaKeepingTopLeft(panelRectTransform, panelRectTransform.sizeDelta() + grow);
}

void ResizePanel::checkSizeOfChildren(engine::RectTransform& panelRectTransform, PanelExtendedFunc* PEF,
    glm::vec2 sizeDelta, const std::shared_ptr<networkLayer::templateCtrl>& ctrl)
{
    if (!finite(sizeDelta))
        return;
    engine::SceneObject* control = panelRectTransform.object();
    if ((PEF && PEF->autoLayoutActive()) || sitsOnLaidOutPanel(control)) {
        setSizeDeltaKeepingTopLeft(panelRectTransform, sizeDelta);
        return;
    }
    auto* own = control->getComponentInChildren<PanelExtendedFunc>(true);
    engine::SceneObject* content = own && own->object() == control ? own->contentPanel.get() : nullptr;
    engine::RectTransform* contentRect = content ? content->rectTransform() : nullptr;
    if (!contentRect) {
        setSizeDeltaKeepingTopLeft(panelRectTransform, sizeDelta);
        return;
    }

    // The children's corners from the content's top-left corner, before the resize.
    std::vector<resizeData> children;
    children.reserve(static_cast<std::size_t>(content->childCount()));
    {
        const engine::Rect outer = contentRect->rect();
        for (engine::SceneObject* child : content->children()) {
            engine::RectTransform* rt = child->rectTransform();
            if (!rt)
                continue;
            const engine::Rect own = rt->rect();
            const glm::vec3 at = rt->transform().localPosition();
            resizeData d;
            d.trans = rt;
            d.originalWidth = own.width();
            d.originalHeight = own.height();
            d.anchorLeft = at.x + own.min.x - outer.min.x;
            d.anchorTop = outer.max().y - (at.y + own.max().y);
            children.push_back(d);
        }
    }
    setSizeDeltaKeepingTopLeft(panelRectTransform, sizeDelta);

    if (ctrl && ctrl->autoresizeChildren) {
        // The children's anchors carry them along; a lock-ratio child keeps its ratio.
        for (const resizeData& d : children) {
            engine::RectTransform* rt = d.trans.get();
            Edit* edit = rt ? rt->object()->getComponentInChildren<Edit>(true) : nullptr;
            if (!edit || !edit->ctrlData || !edit->ctrlData->lockRatio
                || !usable(edit->ctrlData->templateRatio))
                continue;
            const float height = rt->rect().width() / edit->ctrlData->templateRatio;
            if (!std::isfinite(height))
                continue;
            rt->setSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, height);
            anchor(*rt);
        }
        return;
    }

    // The panel may not cut a child off: it grows to the right-most and lowest edges that stick out.
    const glm::vec2 inner = contentRect->rect().size;
    glm::vec2 reach = inner;
    for (const resizeData& d : children) {
        const float right = d.anchorLeft + d.originalWidth;
        const float bottom = d.anchorTop + d.originalHeight;
        if (std::isfinite(right) && right > reach.x)
            reach.x = right;
        if (std::isfinite(bottom) && bottom > reach.y)
            reach.y = bottom;
    }
    if (reach != inner)
        setSizeDeltaKeepingTopLeft(panelRectTransform, sizeDelta + (reach - inner));
    for (const resizeData& d : children) {
        engine::RectTransform* rt = d.trans.get();
        if (!rt || !std::isfinite(d.anchorLeft) || !std::isfinite(d.anchorTop)
            || !std::isfinite(d.originalWidth) || !std::isfinite(d.originalHeight))
            continue;
        rt->setInsetAndSizeFromParentEdge(engine::RectTransform::Edge::Left, d.anchorLeft, d.originalWidth);
        rt->setInsetAndSizeFromParentEdge(engine::RectTransform::Edge::Top, d.anchorTop, d.originalHeight);
        anchor(*rt);
    }
}
