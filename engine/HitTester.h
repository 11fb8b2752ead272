// What pointer routing asks to learn which object lies under a screen point.
#pragma once

#include <glm/glm.hpp>

namespace engine {

class SceneObject;

// The UI toolkit implements it over its drawn widgets (raycast targets, canvas sorting,
// blocking groups); tests use a double. Routing then walks up from the object returned.
class HitTester {
public:
    virtual ~HitTester() = default;
    // The topmost object hit at screenPoint (backbuffer pixels, origin bottom left), or null.
    virtual SceneObject* hitTest(glm::vec2 screenPoint) = 0;
};

} // namespace engine
