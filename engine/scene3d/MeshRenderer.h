// Draws its object's mesh (from the MeshFilter beside it) with a material of its own.
#pragma once

#include "engine/Component.h"
#include "engine/scene3d/Material.h"

#include <memory>

namespace engine {

class MeshRenderer : public Component {
public:
    MeshRenderer()
        : material(std::make_shared<Material>())
    { }
    // Never null when drawn; a renderer without one is skipped.
    std::shared_ptr<Material> material;
};

} // namespace engine
