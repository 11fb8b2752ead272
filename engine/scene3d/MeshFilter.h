// The mesh a scene object shows.
#pragma once

#include "engine/Component.h"
#include "engine/gfx/Mesh.h"

#include <memory>

namespace engine {

// Shared-owned: a mesh resource shown by several models lives as long as one shows it.
class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> mesh;
};

} // namespace engine
