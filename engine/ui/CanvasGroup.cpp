// Walks the groups above an object.
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

template <class F>
void forGroupsAbove(const engine::SceneObject* object, F&& visit)
{
    for (auto* o = object; o; o = o->parent()) {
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

bool CanvasGroup::allowsInteraction(const engine::SceneObject* object)
{
    if (liveGroups <= 0)
        return true;
    bool allowed = true;
    forGroupsAbove(object, [&](const CanvasGroup& g) { return allowed = g.interactable; });
    return allowed;
}

bool CanvasGroup::allowsRaycasts(const engine::SceneObject* object)
{
    if (liveGroups <= 0)
        return true;
    bool allowed = true;
    forGroupsAbove(object, [&](const CanvasGroup& g) { return allowed = g.blocksRaycasts; });
    return allowed;
}

float CanvasGroup::alphaAt(const engine::SceneObject* object)
{
    if (liveGroups <= 0)
        return 1.0f;
    float alpha = 1.0f;
    forGroupsAbove(object, [&](const CanvasGroup& g) {
        alpha *= std::isfinite(g.alpha) ? std::clamp(g.alpha, 0.0f, 1.0f) : 1.0f;
        return true;
    });
    return alpha;
}

} // namespace engine::ui
