// Camera matrices, target description and pixel rays.
#include "engine/scene3d/Camera.h"

#include "engine/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

// Turns a camera's settings and its object's transform into matrices and world-space rays, and
// keeps the target's description apart from the texture made for it. setTargetTexture only marks
// the texture as stale; CameraPass notices and hands a new one back through attachTargetTexture.
// Aspect and pixel size come from the description, so rays can be computed before a texture
// exists.
void Camera::setFieldOfView(float degrees)
{
    if (std::isfinite(degrees) && degrees > 0.0f && degrees < 180.0f)
        fieldOfView_ = degrees;
}

void Camera::setTargetTexture(render::RenderTextureDesc description)
{
    description.width = std::clamp(description.width, 1, 8192);
    description.height = std::clamp(description.height, 1, 8192);
    description.samples = std::clamp(description.samples, 1, 2);
    target_ = description;
    textureCurrent_ = false;
}

void Camera::releaseTargetTexture()
{
    target_.reset();
    textureCurrent_ = false;
    if (texture_) {
        texture_.reset();
        targetTextureChanged.emit(texture_);
    }
}

// A null texture counts as current too, so a target that could not be made is not tried again
// until setTargetTexture is called.
void Camera::attachTargetTexture(std::shared_ptr<render::RenderTexture> texture)
{
    texture_ = std::move(texture);
    textureCurrent_ = true;
    targetTextureChanged.emit(texture_);
}

float Camera::aspect() const
{
    if (!target_ || target_->height <= 0)
        return 1.0f;
    return static_cast<float>(target_->width) / static_cast<float>(target_->height);
}

glm::mat4 Camera::viewMatrix() const
{
    // Mirroring z turns the local +z view direction into the -z that GL projections expect.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * object()->transform().worldToLocal();
}

glm::mat4 Camera::projectionMatrix() const
{
    // Unusable planes are replaced, near first because far is checked against it: near 0 becomes
    // 0.01, and far 0.2 with near 0.3 becomes 1000.3.
    const float nearPlane = nearClipPlane > 0.0f && std::isfinite(nearClipPlane) ? nearClipPlane : 0.01f;
    const float farPlane
        = farClipPlane > nearPlane && std::isfinite(farClipPlane) ? farClipPlane : nearPlane + 1000.0f;
    return glm::perspective(glm::radians(fieldOfView_), aspect(), nearPlane, farPlane);
}

Ray Camera::screenPointToRay(glm::vec2 pixel) const
{
    const float width = static_cast<float>(std::max(pixelWidth(), 1));
    const float height = static_cast<float>(std::max(pixelHeight(), 1));
    // Maps pixels to -1..1; y needs no flip because both count upwards. Pixel x 50 of 200 gives
    // -0.5.
    const glm::vec2 ndc(pixel.x / width * 2.0f - 1.0f, pixel.y / height * 2.0f - 1.0f);
    const glm::mat4 inverse = glm::inverse(projectionMatrix() * viewMatrix());
    // Undoes the projection at both ends of GL's depth range, -1 and 1; the division by w then
    // yields world points.
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    Ray ray;
    ray.origin = glm::vec3(nearPoint);
    const glm::vec3 along = glm::vec3(farPoint) - ray.origin;
    const float length = glm::length(along);
    ray.direction = length > 0.0f && std::isfinite(length) ? along / length : glm::vec3(0, 0, -1);
    return ray;
}

} // namespace engine
