// Nearest-hit search over a subtree's mesh colliders.
#include "engine/scene3d/Physics.h"

#include "engine/SceneObject.h"
#include "engine/scene3d/MeshCollider.h"

namespace engine {

// Asks the enabled colliders under root that are not about to be destroyed for their hits and
// keeps the nearest one up to and including maxDistance, comparing world distances so that
// differently scaled models rank correctly.
std::optional<RaycastHit> raycast(SceneObject& root, const Ray& ray, float maxDistance)
{
    std::optional<RaycastHit> best;
    for (MeshCollider* collider : root.getComponentsInChildren<MeshCollider>()) {
        if (!collider->enabled() || collider->isDestroyPending())
            continue;
        const auto hit = collider->raycast(ray);
        if (hit && hit->distance <= maxDistance && (!best || hit->distance < best->distance))
            best = hit;
    }
    return best;
}

} // namespace engine
