// A collider shaped like a mesh, for ray casts (tap hit tests on 3D models).
#pragma once

#include "engine/Component.h"
#include "engine/gfx/Mesh.h"
#include "engine/scene3d/Ray.h"

#include <memory>
#include <optional>

namespace engine {

// The ray is taken into the object's own space, so any scale (mirrored ones included) and
// rotation of the object and its parents is honoured; the mesh's bounds are tested first,
// then each triangle from either side.
class MeshCollider : public Component {
public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    // Copies the bounds at the time of setting; set it again after the mesh changed.
    void setSharedMesh(std::shared_ptr<Mesh> mesh);

    // The nearest hit in front of the ray's origin, with its distance in world units.
    std::optional<RaycastHit> raycast(const Ray& worldRay) const;

private:
    std::shared_ptr<Mesh> mesh_;
    Bounds bounds_;
};

// Möller-Trumbore, both faces; the distance along `direction` (in its units), or none.
std::optional<float> intersectTriangle(const Ray& ray, glm::vec3 a, glm::vec3 b, glm::vec3 c);
// Slab test; true when the ray meets the box at or in front of its origin.
bool intersectBounds(const Ray& ray, const Bounds& bounds);

} // namespace engine
