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
        for (auto* g : o->getComponents<CanvasGroup>()) {
            if (!g->enabled())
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
    bool allowed = true;
    forGroupsAbove(object, [&](const CanvasGroup& g) { return allowed = g.interactable; });
    return allowed;
}

bool CanvasGroup::allowsRaycasts(const engine::SceneObject* object)
{
    bool allowed = true;
    forGroupsAbove(object, [&](const CanvasGroup& g) { return allowed = g.blocksRaycasts; });
    return allowed;
}

float CanvasGroup::alphaAt(const engine::SceneObject* object)
{
    float alpha = 1.0f;
    forGroupsAbove(object, [&](const CanvasGroup& g) {
        alpha *= std::isfinite(g.alpha) ? std::clamp(g.alpha, 0.0f, 1.0f) : 1.0f;
        return true;
    });
    return alpha;
}

} // namespace engine::ui
