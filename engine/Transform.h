// Position, rotation and scale of a scene object relative to its parent.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class SceneObject;
class RectTransform;
struct Rect;

// Every scene object has one. World space for the UI is backbuffer pixels, origin at the
// bottom left, y up; the root canvas scales its layout units into it. On an object with a
// RectTransform the x and y of the local position follow from the rect's anchors and
// anchored position, so the two can never disagree.
class Transform {
public:
    explicit Transform(SceneObject& owner);

    SceneObject& object() const { return owner; }
    Transform* parent() const;

    glm::vec3 localPosition() const;
    void setLocalPosition(glm::vec3 position);
    glm::quat localRotation() const { return rotation_; }
    void setLocalRotation(glm::quat rotation);
    glm::vec3 localScale() const { return scale_; }
    void setLocalScale(glm::vec3 scale);

    // Euler angles in degrees, applied Z first, then X, then Y; read back in [0, 360).
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(glm::vec3 degrees);
    static glm::quat eulerToQuat(glm::vec3 degrees);
    static glm::vec3 quatToEuler(glm::quat rotation);

    glm::vec3 position() const;
    void setPosition(glm::vec3 world);
    glm::quat rotation() const;
    void setRotation(glm::quat world);
    glm::vec3 lossyScale() const;

    glm::mat4 localMatrix() const;
    // localMatrix() for a given parent rect (see RectTransform::rectIn).
    glm::mat4 localMatrixIn(const Rect& parentRect) const;
    glm::mat4 localToWorld() const;
    glm::mat4 worldToLocal() const;

    glm::vec3 transformPoint(glm::vec3 local) const;
    glm::vec3 inverseTransformPoint(glm::vec3 world) const;
    glm::vec3 transformDirection(glm::vec3 local) const;
    glm::vec3 transformVector(glm::vec3 local) const;
    glm::vec3 inverseTransformVector(glm::vec3 world) const;

    RectTransform* rect() const { return rect_; }

private:
    friend class RectTransform;
    friend class SceneObject;

    // Every setter that changes a value marks the redraw.
    void changed() const;

    SceneObject& owner;
    RectTransform* rect_ { nullptr };
    glm::vec3 position_ { 0.0f };
    glm::quat rotation_ { 1.0f, 0.0f, 0.0f, 0.0f };
    glm::vec3 scale_ { 1.0f };
};

} // namespace engine
