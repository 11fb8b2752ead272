// A directional light: its colour and which layers it lights.
#pragma once

#include "engine/Component.h"
#include "engine/SceneObject.h"
#include "engine/render/DrawList.h"

namespace engine {

// Shines along its object's local +z axis, as cameras look along theirs.
class Light : public Component {
public:
    render::Color color { 1.0f };
    float intensity { 1.0f };
    unsigned int cullingMask { ~0u };

    // World-space direction from a lit surface towards the light.
    glm::vec3 towardsLight() const { return -object()->transform().transformDirection(glm::vec3(0, 0, 1)); }
};

} // namespace engine
