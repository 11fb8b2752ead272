// Ray casts against the mesh colliders under one object.
#pragma once

#include "engine/scene3d/Ray.h"

#include <limits>
#include <optional>

namespace engine {

class SceneObject;

// The nearest hit among the enabled colliders on active objects under `root` (itself
// included), within maxDistance world units.
std::optional<RaycastHit> raycast(
    SceneObject& root, const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity());

} // namespace engine
