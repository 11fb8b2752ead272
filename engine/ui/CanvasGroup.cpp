// Walks the groups above an object.
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace engine::ui {

namespace {

template <class F>
void forGroupsAbove(const std::unordered_map<const engine::SceneObject*, int>& carriers,
    const engine::SceneObject* object, F&& visit)
{
    for (auto* o = object; o; o = o->parent()) {
        // Few objects carry a group; looking them up is far cheaper than casting every
        // component of every object on the way up, which selectables do each frame.
        if (!carriers.contains(o))
            continue;
        bool stop = false;
        for (int i = 0; i < o->componentCount(); ++i) {
            auto* g = dynamic_cast<CanvasGroup*>(o->component(i));
            if (!g || !g->enabled())
                continue;
            if (!visit(*g))
                return;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop)
            return;
    }
}

} // namespace

void CanvasGroup::onEnable()
{
    ++liveGroups;
    enabledGroups.push_back(this);
    ++carriers[object()];
    seen_ = fields();
}

void CanvasGroup::onDisable()
{
    --liveGroups;
    std::erase(enabledGroups, this);
    if (auto it = carriers.find(object()); it != carriers.end() && --it->second <= 0)
        carriers.erase(it);
}

bool CanvasGroup::takeChanges()
{
    bool changed = false;
    for (CanvasGroup* g : enabledGroups) {
        const Fields now = g->fields();
        // The alpha bit for bit, so that a NaN left in place is no change.
        const Fields& seen = g->seen_;
        if (std::bit_cast<std::uint32_t>(now.alpha) != std::bit_cast<std::uint32_t>(seen.alpha)
            || now.interactable != seen.interactable || now.blocksRaycasts != seen.blocksRaycasts
            || now.ignoreParentGroups != seen.ignoreParentGroups) {
            g->seen_ = now;
            changed = true;
        }
    }
    return changed;
}

bool CanvasGroup::allowsInteraction(const engine::SceneObject* object)
{
    if (liveGroups <= 0)
        return true;
    bool allowed = true;
    forGroupsAbove(carriers, object, [&](const CanvasGroup& g) { return allowed = g.interactable; });
    return allowed;
}

bool CanvasGroup::allowsRaycasts(const engine::SceneObject* object)
{
    if (liveGroups <= 0)
        return true;
    bool allowed = true;
    forGroupsAbove(carriers, object, [&](const CanvasGroup& g) { return allowed = g.blocksRaycasts; });
    return allowed;
}

float CanvasGroup::alphaAt(const engine::SceneObject* object)
{
    if (liveGroups <= 0)
        return 1.0f;
    float alpha = 1.0f;
    forGroupsAbove(carriers, object, [&](const CanvasGroup& g) {
        alpha *= std::isfinite(g.alpha) ? std::clamp(g.alpha, 0.0f, 1.0f) : 1.0f;
        return true;
    });
    return alpha;
}

} // namespace engine::ui
