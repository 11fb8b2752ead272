// The drop-target search: the hit tree, the deepest usable object, the hand-over to the drag manager.
#include "editmode/pointerManager.h"

#include "controls/DragSetAsNewParent.h"
#include "controls/DragSetScreen.h"
#include "controls/PanelExtendedFunc.h"
#include "controls/Slider2D.h"
#include "editmode/DragManager.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"

#include <algorithm>
#include <deque>
#include <memory>

namespace {

// Finds the container a dragged control should move into and hands it to the drag manager.
// startTracking sets the static scanObject and ignore list, which lateUpdate needs before it
// searches. Each search turns the raycast hits into a tree, takes the deepest object not ignored,
// climbs to the nearest usable one and swaps a panel or pad for its content object. endTracking
// searches a last time before it clears scanObject.
bool marked(const engine::SceneObject* GO)
{
    // When this component is present it decides alone: a false setNewParentAllowed refuses the
    // object even if it also has DragSetScreen.
    if (auto* mark = GO->getComponent<DragSetAsNewParent>())
        return mark->setNewParentAllowed;
    return GO->getComponent<DragSetScreen>() != nullptr;
}

// The container whose content object GO is, or null.
engine::SceneObject* containerOfContent(const engine::SceneObject* GO)
{
    engine::SceneObject* up = GO->parent();
    if (!up)
        return nullptr;
    // The match is by identity, so another direct child of the panel does not count as its
    // content.
    if (auto* panel = up->getComponent<PanelExtendedFunc>(); panel && panel->contentPanel.get() == GO)
        return up;
    if (auto* pad = up->getComponent<Slider2D>(); pad && pad->thirdAxisPanel.get() == GO)
        return up;
    return nullptr;
}

} // namespace

bool pointerManager::isUsable(const engine::SceneObject* GO)
{
    if (!GO)
        return false;
    if (marked(GO))
        return true;
    // A content object needs no mark of its own; it takes the permission of the container directly
    // above it.
    engine::SceneObject* container = containerOfContent(GO);
    return container && marked(container);
}

engine::SceneObject* pointerManager::contentOf(engine::SceneObject* target)
{
    if (!target)
        return nullptr;
    // A panel whose content is missing falls through to the pad check and at last to the target
    // itself.
    if (auto* panel = target->getComponent<PanelExtendedFunc>())
        if (engine::SceneObject* content = panel->contentPanel.get())
            return content;
    if (auto* pad = target->getComponent<Slider2D>())
        if (engine::SceneObject* content = pad->thirdAxisPanel.get())
            return content;
    return target;
}

bool pointerManager::ignored(const engine::SceneObject* GO)
{
    engine::SceneObject* tracked = scanObject.get();
    if (tracked && GO->isChildOf(tracked))
        return true;
    // A handle whose object is gone gives null and so matches no object in the tree.
    return std::any_of(
        GOToIgnore.begin(), GOToIgnore.end(), [GO](const auto& handle) { return handle.get() == GO; });
}

void pointerManager::startTracking(engine::SceneObject& GO)
{
    // The list is rebuilt for each drag with the control and its direct children; deeper
    // descendants are caught by the isChildOf test in ignored.
    GOToIgnore.clear();
    GOToIgnore.emplace_back(&GO);
    for (engine::SceneObject* child : GO.children())
        GOToIgnore.emplace_back(child);
    scanObject = engine::Handle<engine::SceneObject>(&GO);
}

void pointerManager::endTracking()
{
    // This has to come before scanObject is emptied, because search returns at once without a
    // tracked object. DragOn is not asked here, unlike in lateUpdate.
    if (pointerManager* pm = PM.get())
        if (DragManager* drags = DragManager::staticDragManager.get())
            pm->search(drags->pointerPosition);
    scanObject = {};
}

engine::SceneObject* pointerManager::getTopUsableParent(const std::vector<engine::ui::RaycastResult>& hits)
{
    // The tree links nodes by raw pointer. A deque keeps its elements in place as it grows at the
    // end, where a vector could move them and leave those pointers dangling.
    std::deque<data> nodes;
    data& root = nodes.emplace_back();
    std::vector<engine::SceneObject*> path;
    for (const engine::ui::RaycastResult& hit : hits) {
        if (!hit.object || !isUsable(hit.object))
            continue;
        path.clear();
        for (engine::SceneObject* o = hit.object; o; o = o->parent())
            path.push_back(o);
        // The first usable hit fixes the top-level object for the whole search.
        if (!root.GO)
            root.GO = path.back();
        else if (root.GO != path.back())
            continue; // another top-level tree: it cannot hold the root's objects
        data* at = &root;
        // The path runs from the hit up to the top, so it is walked backwards, skipping the root.
        // Hits on root/A/B and root/A/C share the node for A, giving four nodes in all.
        for (auto it = path.rbegin() + 1; it != path.rend(); ++it) {
            auto found = std::find_if(
                at->childList.begin(), at->childList.end(), [o = *it](const data* d) { return d->GO == o; });
            if (found != at->childList.end()) {
                at = *found;
                continue;
            }
            data& added = nodes.emplace_back();
            added.parent = at;
            added.GO = *it;
            at->childList.push_back(&added);
            at = &added;
        }
    }
    // Breadth first; the deepest node not ignored, the first met among equals.
    std::vector<depthData> order { { &root, 0 } };
    // The list grows while it is read, so it is walked by index; push_back may reallocate and
    // would invalidate iterators.
    for (std::size_t i = 0; i < order.size(); ++i)
        for (data* child : order[i].dat->childList)
            order.push_back({ child, order[i].depth + 1 });
    // The root is taken without the ignore test. With no usable hit its GO is null, and that null
    // is the answer. With a panel at depth 1, its content at 2 and the dragged control at 3, the
    // control is ignored and the content wins.
    depthData choice = order.front();
    for (std::size_t i = 1; i < order.size(); ++i)
        if (!ignored(order[i].dat->GO) && order[i].depth > choice.depth)
            choice = order[i];
    return choice.dat->GO;
}

engine::SceneObject* pointerManager::getParentPanel(engine::SceneObject* GO)
{
    for (engine::SceneObject* o = GO; o; o = o->parent())
        if (isUsable(o))
            return o;
    return nullptr;
}

void pointerManager::start()
{
    PM = engine::Handle<pointerManager>(this);
}

void pointerManager::onDestroy()
{
    // Only the published instance withdraws itself, so destroying another one leaves PM alone.
    if (PM.get() == this)
        PM = {};
}

void pointerManager::lateUpdate()
{
    if (!scanObject)
        return;
    if (DragManager* drags = DragManager::staticDragManager.get(); drags && drags->DragOn())
        search(drags->pointerPosition);
}

void pointerManager::search(glm::vec2 position)
{
    engine::SceneObject* tracked = scanObject.get();
    DragManager* drags = DragManager::staticDragManager.get();
    if (!tracked || !drags)
        return;
    engine::SceneObject* candidate = getTopUsableParent(engine::ui::raycastAll(scene(), position));
    if (!candidate) {
        // Screens show nothing of their own: empty screen space is the active screen there.
        for (engine::SceneObject* root : scene().rootObjects())
            for (DragSetScreen* screen : root->getComponentsInChildren<DragSetScreen>())
                if (engine::RectTransform* rect = screen->object()->rectTransform();
                    rect && rect->containsScreenPoint(position)) {
                    candidate = screen->object();
                    break;
                }
    }
    // The control already sits in this object, so no move is requested.
    if (!candidate || candidate == tracked->parent())
        return;
    // The chosen node can be an unusable ancestor when everything deeper was ignored, hence the
    // climb. contentOf passes a null on.
    engine::SceneObject* target = contentOf(getParentPanel(candidate));
    // A control cannot become a child of something inside itself, as that would close a loop in
    // the hierarchy.
    if (target && !target->isChildOf(tracked))
        drags->SetParentDrag(position, *target);
}
