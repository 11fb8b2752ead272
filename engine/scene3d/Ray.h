// A ray in 3D space and what a ray cast against mesh colliders reports.
#pragma once

#include <glm/glm.hpp>

namespace engine {

class MeshCollider;

struct Ray {
    glm::vec3 origin { 0.0f };
    // Unit length when made by a camera; casts accept any non-zero length.
    glm::vec3 direction { 0.0f, 0.0f, -1.0f };
    glm::vec3 point(float distance) const { return origin + direction * distance; }
};

struct RaycastHit {
    MeshCollider* collider { nullptr };
    glm::vec3 point { 0.0f };
    // Along the ray, in world units.
    float distance { 0.0f };
    int triangleIndex { -1 };
};

// Layer `layer` as a culling-mask bit; layers outside 0..31 have none.
constexpr unsigned int layerBit(int layer)
{
    return layer >= 0 && layer < 32 ? 1u << layer : 0u;
}

} // namespace engine
