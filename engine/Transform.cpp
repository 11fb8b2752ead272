// Matrix composition along the parent chain, with the rect layout feeding x and y.
#include "engine/Transform.h"

#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

// Derives world-space values on demand by walking the parent chain; no matrix is cached, so a
// change to an ancestor shows in the next read. World setters convert into the parent's space and
// go through the local setters, which skip equal values and otherwise mark the scene for redraw.
// With a rect attached, x and y are computed from its anchors, while z, rotation and scale still
// come from the fields here.
Transform::Transform(SceneObject& owner)
    : owner(owner)
{ }

Transform* Transform::parent() const
{
    auto* p = owner.parent();
    return p ? &p->transform() : nullptr;
}

glm::vec3 Transform::localPosition() const
{
    if (rect_)
        return glm::vec3(rect_->anchorReference() + rect_->anchoredPosition(), position_.z);
    return position_;
}

void Transform::changed() const
{
    owner.scene().markForRedraw();
}

void Transform::setLocalPosition(glm::vec3 position)
{
    // Compares with the computed position, not position_, whose x and y can be out of date once a
    // rect supplies them.
    if (position == localPosition())
        return;
    position_ = position;
    // Stores the offset that makes localPosition() return the requested point: with the anchor
    // reference at (100, 50), a position of (130, 40) becomes an anchored position of (30, -10).
    if (rect_)
        rect_->anchoredPosition_ = glm::vec2(position) - rect_->anchorReference();
    changed();
}

void Transform::setLocalScale(glm::vec3 scale)
{
    if (scale == scale_)
        return;
    scale_ = scale;
    changed();
}

void Transform::setLocalRotation(glm::quat rotation)
{
    // A zero or non-finite quaternion has no direction; it leaves the rotation as it was.
    float length = glm::length(rotation);
    if (!std::isfinite(length) || length < 1e-6f)
        return;
    // rotation_ stays unit length, which lets rotation() multiply the chain without normalising
    // again.
    const glm::quat normalised = rotation / length;
    if (normalised == rotation_)
        return;
    rotation_ = normalised;
    changed();
}

glm::quat Transform::eulerToQuat(glm::vec3 degrees)
{
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts on a vector first, hence Z, X, Y; quatToEuler assumes this same
    // product, so the two must change together.
    return qy * qx * qz;
}

namespace {

float wrapDegrees(float d)
{
    // fmod keeps the sign of its input, so -90 stays -90 and the next step lifts it to 270.
    float w = std::fmod(d, 360.0f);
    if (w < 0.0f)
        w += 360.0f;
    // fmod of a tiny negative value rounds up to exactly 360.
    if (w >= 360.0f)
        w = 0.0f;
    return w;
}

} // namespace

glm::vec3 Transform::quatToEuler(glm::quat rotation)
{
    // m = Ry * Rx * Rz; glm matrices are indexed [column][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    auto at = [&](int row, int col) { return m[col][row]; };
    // Row 1, column 2 of the product is -sin(x). Rounding can push it slightly past 1, where asin
    // would return NaN, so it is clamped.
    float sx = glm::clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y;
    float z;
    // Away from the poles cos(x) is a common positive factor of both atan2 arguments and cancels
    // out. Near x = 90 or -90 degrees it approaches 0 and leaves nothing to divide.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Gimbal lock: only y + z or y - z is defined; put it all in y.
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0.0f;
    }
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    return { wrapDegrees(d.x), wrapDegrees(d.y), wrapDegrees(d.z) };
}

glm::vec3 Transform::localEulerAngles() const
{
    return quatToEuler(rotation_);
}

void Transform::setLocalEulerAngles(glm::vec3 degrees)
{
    setLocalRotation(eulerToQuat(degrees));
}

namespace {

glm::mat4 compose(glm::vec3 position, const glm::quat& rotation, glm::vec3 scale)
{
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m *= glm::mat4_cast(rotation);
    return glm::scale(m, scale);
}

} // namespace

glm::mat4 Transform::localMatrix() const
{
    return compose(localPosition(), rotation_, scale_);
}

// Same result as localMatrix() except that the anchors are resolved against the rect passed in;
// without a rect the argument has no effect.
glm::mat4 Transform::localMatrixIn(const Rect& parentRect) const
{
    if (!rect_)
        return compose(position_, rotation_, scale_);
    const glm::vec2 xy = rect_->anchorReferenceIn(parentRect) + rect_->anchoredPosition();
    return compose(glm::vec3(xy, position_.z), rotation_, scale_);
}

glm::mat4 Transform::localToWorld() const
{
    glm::mat4 m = localMatrix();
    // Each ancestor multiplies from the left, giving root * ... * parent * local, so a point
    // passes through the nearest transform first.
    for (auto* p = parent(); p; p = p->parent())
        m = p->localMatrix() * m;
    return m;
}

// Needs a non-zero scale on every axis along the chain; a zero makes the matrix singular, and
// inverseTransformPoint() and setPosition() on a child depend on this inverse.
glm::mat4 Transform::worldToLocal() const
{
    return glm::inverse(localToWorld());
}

glm::vec3 Transform::position() const
{
    auto* p = parent();
    return p ? p->transformPoint(localPosition()) : localPosition();
}

void Transform::setPosition(glm::vec3 world)
{
    auto* p = parent();
    setLocalPosition(p ? p->inverseTransformPoint(world) : world);
}

glm::quat Transform::rotation() const
{
    glm::quat q = rotation_;
    for (auto* p = parent(); p; p = p->parent())
        q = p->rotation_ * q;
    return q;
}

// Solves world = parent * local for the local rotation: under a parent turned 90 degrees about Y,
// a world turn of 120 degrees is stored as 30.
void Transform::setRotation(glm::quat world)
{
    auto* p = parent();
    setLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

// Multiplies the scales per axis and ignores rotation, so it is exact only while no rotated object
// sits under a non-uniform scale; such a chain shears, which three factors can't express.
glm::vec3 Transform::lossyScale() const
{
    glm::vec3 s = scale_;
    for (auto* p = parent(); p; p = p->parent())
        s *= p->scale_;
    return s;
}

glm::vec3 Transform::transformPoint(glm::vec3 local) const
{
    return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(glm::vec3 world) const
{
    return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}

// Uses rotation alone, so the vector keeps its length whatever the scales are.
glm::vec3 Transform::transformDirection(glm::vec3 local) const
{
    return rotation() * local;
}

glm::vec3 Transform::transformVector(glm::vec3 local) const
{
    // A w of 0 drops the translation, while rotation and scale still apply.
    return glm::vec3(localToWorld() * glm::vec4(local, 0.0f));
}

glm::vec3 Transform::inverseTransformVector(glm::vec3 world) const
{
    return glm::vec3(worldToLocal() * glm::vec4(world, 0.0f));
}

} // namespace engine
