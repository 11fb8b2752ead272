// Dirty roots and the four sweeps of a rebuild.
#include "engine/ui/LayoutRebuilder.h"

#include "engine/SceneObject.h"
#include "engine/ui/ComponentRoles.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutSource.h"

#include <climits>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine::ui {

namespace {

// The marked roots in the order they were marked, and their life tokens for the duplicate
// test: a picker marks a thousand rows' roots in one frame, and a search of the list for each
// mark made that quadratic. A token stays unique while its handle here holds it.
struct Pending {
    std::vector<engine::Handle<engine::RectTransform>> list;
    std::unordered_set<const engine::LifeToken*> marked;

    void clear()
    {
        list.clear();
        marked.clear();
    }
};

Pending& pending()
{
    static Pending p;
    return p;
}

// Whether a cast to a group succeeds depends on the component's type alone, so it is cast once
// per type: a load marks each new control's rect many times, and the casts on every ancestor's
// components at each mark cost more than the rest of the load.
bool isLayoutGroup(engine::Component* c)
{
    static std::unordered_map<const std::type_info*, bool> byType;
    const std::type_info* type = &typeid(*c);
    auto it = byType.find(type);
    if (it != byType.end())
        return it->second;
    const bool group = dynamic_cast<LayoutGroup*>(c) || dynamic_cast<GridLayoutGroup*>(c);
    byType.emplace(type, group);
    return group;
}

bool hasEnabledGroup(const engine::SceneObject* o)
{
    if (!o || !o->activeInHierarchy())
        return false;
    // Asked on every mark, for each ancestor: one pass with no list built.
    for (int i = 0; i < o->componentCount(); ++i) {
        engine::Component* c = o->component(i);
        if (c->enabled() && isLayoutGroup(c))
            return true;
    }
    return false;
}

// What layout needs of one object, found with one pass of casts over its components.
struct ObjectLayout {
    std::vector<LayoutSource*> sources;
    std::vector<LayoutController*> controllers;
    bool ignore { false };
};

ObjectLayout inspect(const engine::SceneObject& o)
{
    ObjectLayout l;
    for (int i = 0; i < o.componentCount(); ++i) {
        engine::Component* c = o.component(i);
        if (!c->enabled())
            continue;
        const ComponentRoles& r = rolesOf(c);
        if (r.layoutSource)
            l.sources.push_back(r.layoutSource);
        if (r.layoutElement && r.layoutElement->ignoreLayout())
            l.ignore = true;
        if (r.layoutController)
            l.controllers.push_back(r.layoutController);
    }
    return l;
}

// Filled for the length of one rebuild so the sweeps and the groups' size queries do not
// cast again; a rebuild runs no user code that could add or remove components. Most
// rebuilds cover one text or image: a short subtree is searched in order, and only a large
// one gets an index.
struct RebuildContext {
    static constexpr std::size_t indexFrom = 32;
    std::vector<const engine::SceneObject*> order; // pre-order
    std::vector<ObjectLayout> layouts;
    std::unordered_map<const engine::SceneObject*, std::size_t> index;

    const ObjectLayout* find(const engine::SceneObject& o) const
    {
        if (order.size() < indexFrom) {
            for (std::size_t i = 0; i < order.size(); ++i)
                if (order[i] == &o)
                    return &layouts[i];
            return nullptr;
        }
        auto it = index.find(&o);
        return it == index.end() ? nullptr : &layouts[it->second];
    }
};

RebuildContext* rebuildContext = nullptr;

const ObjectLayout* cachedLayoutOf(const engine::SceneObject& o)
{
    return rebuildContext ? rebuildContext->find(o) : nullptr;
}

void collect(engine::SceneObject& o, RebuildContext& context)
{
    if (!o.activeInHierarchy())
        return;
    context.order.push_back(&o);
    context.layouts.push_back(inspect(o));
    for (int i = 0; i < o.childCount(); ++i)
        collect(*o.child(i), context);
}

void rebuild(engine::RectTransform& root)
{
    RebuildContext context;
    collect(*root.object(), context);
    if (context.order.size() >= RebuildContext::indexFrom) {
        context.index.reserve(context.order.size());
        for (std::size_t i = 0; i < context.order.size(); ++i)
            context.index.emplace(context.order[i], i);
    }
    const auto& layouts = context.layouts;
    // A rebuild started from inside another (a forced one) keeps the outer's context after.
    RebuildContext* outer = rebuildContext;
    rebuildContext = &context;
    // Reversed pre-order serves as post-order: every child comes before its parent.
    for (auto it = layouts.rbegin(); it != layouts.rend(); ++it)
        for (auto* s : it->sources)
            s->calculateLayoutInputHorizontal();
    for (const auto& l : layouts)
        for (auto* c : l.controllers)
            c->setLayoutHorizontal();
    for (auto it = layouts.rbegin(); it != layouts.rend(); ++it)
        for (auto* s : it->sources)
            s->calculateLayoutInputVertical();
    for (const auto& l : layouts)
        for (auto* c : l.controllers)
            c->setLayoutVertical();
    rebuildContext = outer;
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
    auto& p = pending();
    if (p.marked.insert(rt->lifeToken().get()).second)
        p.list.emplace_back(rt);
}

void LayoutRebuilder::forceRebuildLayoutImmediate(engine::RectTransform& rect)
{
    if (rect.object() && rect.object()->activeInHierarchy())
        rebuild(rect);
}

bool LayoutRebuilder::hasPendingRebuilds()
{
    return !pending().list.empty();
}

void LayoutRebuilder::runPass()
{
    auto& p = pending();
    // A rebuild may mark more (a group resizing a text); those run in this pass too, up to
    // a bound so a layout that keeps changing itself cannot stall the frame.
    for (int round = 0; round < 4 && !p.list.empty(); ++round) {
        auto work = std::move(p.list);
        p.clear();
        // Roots that lie inside another root of this batch are skipped: that one covers
        // them. Each root's ancestors are looked up in the batch, not the batch searched.
        std::unordered_set<const engine::SceneObject*> batch;
        batch.reserve(work.size());
        for (auto& h : work)
            if (auto* rt = h.get())
                batch.insert(rt->object());
        for (auto& h : work) {
            auto* rt = h.get();
            if (!rt || !rt->object()->activeInHierarchy())
                continue;
            bool covered = false;
            for (auto* o = rt->object()->parent(); o && !covered; o = o->parent())
                covered = batch.contains(o);
            if (!covered)
                rebuild(*rt);
        }
    }
    p.clear();
}

LayoutSizes LayoutRebuilder::sizesOf(const engine::RectTransform& rect, int axis)
{
    float values[3] = { 0, 0, 0 };
    int priorities[3] = { INT_MIN, INT_MIN, INT_MIN };
    const engine::SceneObject& o = *rect.object();
    const ObjectLayout* cached = cachedLayoutOf(o);
    const ObjectLayout fresh = cached ? ObjectLayout {} : inspect(o);
    for (LayoutSource* source : (cached ? cached : &fresh)->sources) {
        LayoutSource& s = *source;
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
    }
    LayoutSizes out { values[0], values[1], values[2] };
    if (out.preferred < out.min)
        out.preferred = out.min;
    return out;
}

bool LayoutRebuilder::ignoresLayout(const engine::RectTransform& rect)
{
    if (const ObjectLayout* cached = cachedLayoutOf(*rect.object()))
        return cached->ignore;
    return inspect(*rect.object()).ignore;
}

std::vector<engine::RectTransform*> LayoutRebuilder::layoutChildren(const engine::SceneObject& group)
{
    std::vector<engine::RectTransform*> out;
    for (int i = 0; i < group.childCount(); ++i) {
        engine::SceneObject* c = group.child(i);
        if (!c->activeSelf() || c->isDestroyPending())
            continue;
        auto* rt = c->rectTransform();
        if (rt && !ignoresLayout(*rt))
            out.push_back(rt);
    }
    return out;
}

void LayoutRebuilder::markObject(engine::SceneObject* object)
{
    if (object)
        if (auto* rt = object->rectTransform())
            markLayoutForRebuild(*rt);
}

void LayoutRebuilder::markParent(engine::SceneObject& object)
{
    markObject(object.parent());
}

void LayoutRebuilder::markWhenChildrenChange(
    engine::SceneObject& group, std::vector<engine::Handle<engine::SceneObject>>& lastChildren)
{
    // The same test as layoutChildren() makes, so a row asked to go and its replacement
    // added in one frame change the set at once, not only when the old row is freed.
    auto placed = [](const engine::SceneObject* c) { return c->activeSelf() && !c->isDestroyPending(); };
    std::size_t at = 0;
    bool same = true;
    for (int i = 0; i < group.childCount() && same; ++i) {
        const engine::SceneObject* c = group.child(i);
        if (!placed(c))
            continue;
        // A handle to a freed child reads empty, so a new child at the old one's address
        // does not compare equal.
        same = at < lastChildren.size() && lastChildren[at].get() == c;
        ++at;
    }
    if (same && at == lastChildren.size())
        return;
    lastChildren.clear();
    for (int i = 0; i < group.childCount(); ++i)
        if (engine::SceneObject* c = group.child(i); placed(c))
            lastChildren.emplace_back(c);
    markObject(&group);
}

} // namespace engine::ui
