// Ray tests against mesh colliders in model space.
#include "engine/scene3d/MeshCollider.h"

#include "engine/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

// Finds where a world-space ray first meets a mesh. raycast moves the ray into the object's space,
// gives up early if it misses the bounds saved by setSharedMesh, then tries the triangles one by
// one and keeps the smallest parameter. The local direction is not normalised, so a parameter
// marks the same point on the local and the world ray; the reported distance is then measured in
// world space.
void MeshCollider::setSharedMesh(std::shared_ptr<Mesh> mesh)
{
    mesh_ = std::move(mesh);
    if (mesh_) {
        mesh_->recalculateBounds();
        bounds_ = mesh_->bounds();
    } else {
        bounds_ = {};
    }
}

// Solves for u and v, the hit's weights on b and c, and for t along the ray. With a (0,0,0), b
// (1,0,0), c (0,1,0) and a ray from (0.25,0.25,-2) along +z, the determinant is -1, u and v are
// 0.25 and t is 2.
std::optional<float> intersectTriangle(const Ray& ray, glm::vec3 a, glm::vec3 b, glm::vec3 c)
{
    constexpr float epsilon = 1e-8f;
    const glm::vec3 edge1 = b - a;
    const glm::vec3 edge2 = c - a;
    const glm::vec3 p = glm::cross(ray.direction, edge2);
    const float determinant = glm::dot(edge1, p);
    // Near zero, the ray runs along the triangle's plane or the triangle has almost no area;
    // taking the absolute value lets either face be hit.
    if (std::fabs(determinant) < epsilon)
        return std::nullopt;
    const float inverse = 1.0f / determinant;
    const glm::vec3 s = ray.origin - a;
    const float u = glm::dot(s, p) * inverse;
    if (u < 0.0f || u > 1.0f)
        return std::nullopt;
    const glm::vec3 q = glm::cross(s, edge1);
    const float v = glm::dot(ray.direction, q) * inverse;
    if (v < 0.0f || u + v > 1.0f)
        return std::nullopt;
    const float t = glm::dot(edge2, q) * inverse;
    // Written as a negation so that NaN is rejected as well.
    if (!(t >= 0.0f) || !std::isfinite(t))
        return std::nullopt;
    return t;
}

bool intersectBounds(const Ray& ray, const Bounds& bounds)
{
    // Each axis narrows the stretch of the ray that lies inside the box, and starting at 0 rules
    // out boxes behind the origin. On one axis, a box from 1 to 3 seen from 0 with direction 0.5
    // gives 2 to 6.
    float nearest = 0.0f;
    float farthest = std::numeric_limits<float>::infinity();
    const glm::vec3 lo = bounds.min();
    const glm::vec3 hi = bounds.max();
    for (int axis = 0; axis < 3; ++axis) {
        const float origin = ray.origin[axis];
        const float direction = ray.direction[axis];
        if (std::fabs(direction) < 1e-12f) {
            if (origin < lo[axis] || origin > hi[axis])
                return false;
            continue;
        }
        float t0 = (lo[axis] - origin) / direction;
        float t1 = (hi[axis] - origin) / direction;
        if (t0 > t1)
            std::swap(t0, t1);
        nearest = std::max(nearest, t0);
        farthest = std::min(farthest, t1);
        if (nearest > farthest)
            return false;
    }
    return true;
}

std::optional<RaycastHit> MeshCollider::raycast(const Ray& worldRay) const
{
    if (!mesh_ || mesh_->indices().empty())
        return std::nullopt;
    const Transform& transform = object()->transform();
    const glm::mat4 toLocal = transform.worldToLocal();
    Ray local;
    local.origin = glm::vec3(toLocal * glm::vec4(worldRay.origin, 1.0f));
    local.direction = glm::vec3(toLocal * glm::vec4(worldRay.direction, 0.0f));
    // Summing the parts tests all three at once, since an infinity or NaN in one of them makes the
    // sum non-finite.
    if (!std::isfinite(local.origin.x + local.origin.y + local.origin.z)
        || !std::isfinite(local.direction.x + local.direction.y + local.direction.z)
        || glm::dot(local.direction, local.direction) <= 0.0f)
        return std::nullopt;
    if (!intersectBounds(local, bounds_))
        return std::nullopt;
    const auto& positions = mesh_->positions();
    const auto& indices = mesh_->indices();
    std::optional<float> best;
    int bestTriangle = -1;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const auto t = intersectTriangle(
            local, positions[indices[i]], positions[indices[i + 1]], positions[indices[i + 2]]);
        if (t && (!best || *t < *best)) {
            best = t;
            bestTriangle = static_cast<int>(i / 3);
        }
    }
    if (!best)
        return std::nullopt;
    // The local parameter maps to the same point in world space; measure it there.
    const glm::vec3 worldPoint = glm::vec3(transform.localToWorld() * glm::vec4(local.point(*best), 1.0f));
    const float worldLength = glm::length(worldRay.direction);
    RaycastHit hit;
    hit.collider = const_cast<MeshCollider*>(this);
    hit.point = worldPoint;
    hit.distance = worldLength > 0.0f ? glm::length(worldPoint - worldRay.origin) : 0.0f;
    hit.triangleIndex = bestTriangle;
    return hit;
}

} // namespace engine
