// Dirty roots and the four sweeps of a rebuild.
#include "engine/ui/LayoutRebuilder.h"

#include "engine/ui/LayoutController.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutSource.h"

#include <climits>
#include <vector>

namespace engine::ui {

namespace {

std::vector<engine::Handle<engine::RectTransform>>& pending()
{
    static std::vector<engine::Handle<engine::RectTransform>> list;
    return list;
}

bool hasEnabledGroup(const engine::SceneObject* o)
{
    if (!o || !o->activeInHierarchy())
        return false;
    for (auto* g : o->getComponents<LayoutGroup>())
        if (g->enabled())
            return true;
    return false;
}

template <class F>
void postOrder(engine::SceneObject& o, F&& visit)
{
    if (!o.activeInHierarchy())
        return;
    for (int i = 0; i < o.childCount(); ++i)
        postOrder(*o.child(i), visit);
    visit(o);
}

template <class F>
void preOrder(engine::SceneObject& o, F&& visit)
{
    if (!o.activeInHierarchy())
        return;
    visit(o);
    for (int i = 0; i < o.childCount(); ++i)
        preOrder(*o.child(i), visit);
}

template <class I, class F>
void forEnabled(engine::SceneObject& o, F&& f)
{
    for (int i = 0; i < o.componentCount(); ++i) {
        engine::Component* c = o.component(i);
        if (!c->enabled())
            continue;
        if (auto* t = dynamic_cast<I*>(c))
            f(*t);
    }
}

void rebuild(engine::RectTransform& root)
{
    engine::SceneObject& top = *root.object();
    postOrder(top, [](engine::SceneObject& o) {
        forEnabled<LayoutSource>(o, [](LayoutSource& s) { s.calculateLayoutInputHorizontal(); });
    });
    preOrder(top, [](engine::SceneObject& o) {
        forEnabled<LayoutController>(o, [](LayoutController& c) { c.setLayoutHorizontal(); });
    });
    postOrder(top, [](engine::SceneObject& o) {
        forEnabled<LayoutSource>(o, [](LayoutSource& s) { s.calculateLayoutInputVertical(); });
    });
    preOrder(top, [](engine::SceneObject& o) {
        forEnabled<LayoutController>(o, [](LayoutController& c) { c.setLayoutVertical(); });
    });
}

} // namespace

void LayoutRebuilder::markLayoutForRebuild(engine::RectTransform& rect)
{
    engine::SceneObject* root = rect.object();
    if (!root || rect.isDestroyPending())
        return;
    // Climb while the parent is a group that lays this object out.
    for (auto* p = root->parent(); p && p->rectTransform() && hasEnabledGroup(p); p = p->parent())
        root = p;
    auto* rt = root->rectTransform();
    if (!rt)
        return;
    auto& list = pending();
    for (auto& h : list)
        if (h.get() == rt)
            return;
    list.emplace_back(rt);
}

void LayoutRebuilder::forceRebuildLayoutImmediate(engine::RectTransform& rect)
{
    if (rect.object() && rect.object()->activeInHierarchy())
        rebuild(rect);
}

bool LayoutRebuilder::hasPendingRebuilds() { return !pending().empty(); }

void LayoutRebuilder::runPass()
{
    auto& list = pending();
    // A rebuild may mark more (a group resizing a text); those run in this pass too, up to
    // a bound so a layout that keeps changing itself cannot stall the frame.
    for (int round = 0; round < 4 && !list.empty(); ++round) {
        auto work = std::move(list);
        list.clear();
        for (auto& h : work) {
            auto* rt = h.get();
            if (!rt || !rt->object()->activeInHierarchy())
                continue;
            // Skip roots that lie inside another root of this batch: that one covers them.
            bool covered = false;
            for (auto& other : work)
                if (other.get() && other.get() != rt && rt->object()->isChildOf(other->object()))
                    covered = true;
            if (!covered)
                rebuild(*rt);
        }
    }
    list.clear();
}

LayoutSizes LayoutRebuilder::sizesOf(const engine::RectTransform& rect, int axis)
{
    float values[3] = { 0, 0, 0 };
    int priorities[3] = { INT_MIN, INT_MIN, INT_MIN };
    engine::SceneObject& o = *rect.object();
    forEnabled<LayoutSource>(o, [&](LayoutSource& s) {
        const LayoutSizes sizes = s.layoutSizes(axis);
        const float got[3] = { sizes.min, sizes.preferred, sizes.flexible };
        const int priority = s.layoutPriority();
        for (int i = 0; i < 3; ++i) {
            if (!(got[i] >= 0))
                continue;
            if (priority > priorities[i]) {
                values[i] = got[i];
                priorities[i] = priority;
            } else if (priority == priorities[i] && got[i] > values[i]) {
                values[i] = got[i];
            }
        }
    });
    LayoutSizes out { values[0], values[1], values[2] };
    if (out.preferred < out.min)
        out.preferred = out.min;
    return out;
}

bool LayoutRebuilder::ignoresLayout(const engine::RectTransform& rect)
{
    for (auto* e : rect.object()->getComponents<LayoutElement>())
        if (e->enabled() && e->ignoreLayout())
            return true;
    return false;
}

} // namespace engine::ui
