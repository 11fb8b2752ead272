// A perspective camera that renders part of the scene into a render texture of its own.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Signal.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene3d/Ray.h"

#include <functional>
#include <memory>
#include <optional>

namespace engine {

// The camera looks down its local +z axis with +y up and +x to the right: the view is that of
// a left-handed world (the convention the models' files and mirrored scales are made for), so
// a model scaled (-s, s, s) shows unmirrored and positive turns about the view axes go
// clockwise as seen along them. What it draws: when `drawRoot` is
// set, the mesh renderers under that object (whatever their layer), else every renderer whose
// object's layer is in `cullingMask`; lit by the lights under `lightRoot` (or, without it, the
// scene's lights whose mask meets the camera's).
//
// The target texture is described here (size, depth, samples) so that its pixel size is known
// without a GPU; the 3D pass makes the GPU texture from the description, announces it through
// targetTextureChanged and remakes it when the description changes. Main thread only.
class Camera : public Component {
public:
    float fieldOfView() const { return fieldOfView_; }
    // Vertical, in degrees; values that are not finite or outside (0, 180) are ignored.
    void setFieldOfView(float degrees);
    float nearClipPlane { 0.3f };
    float farClipPlane { 1000.0f };
    unsigned int cullingMask { ~0u };
    // Cleared to this before the background; none keeps what the texture held.
    std::optional<render::Color> clearColor { render::Color(0, 0, 0, 0) };

    Handle<SceneObject> drawRoot;
    Handle<SceneObject> lightRoot;
    // Draws the background into the target (in its pixels, origin bottom left) before the models.
    std::function<void(render::DrawList& list, glm::ivec2 size)> backgroundPainter;

    const std::optional<render::RenderTextureDesc>& targetDescription() const { return target_; }
    // Sizes are clamped to 1..8192; the texture is remade by the next 3D pass.
    void setTargetTexture(render::RenderTextureDesc description);
    // Drops the description and the texture; the camera then draws nothing.
    void releaseTargetTexture();
    const std::shared_ptr<render::RenderTexture>& targetTexture() const { return texture_; }
    // 3D pass side: the texture made for the current description (or null when none could be made).
    void attachTargetTexture(std::shared_ptr<render::RenderTexture> texture);
    bool targetTextureIsCurrent() const { return textureCurrent_; }
    Signal<const std::shared_ptr<render::RenderTexture>&> targetTextureChanged;

    // The target's size; 0 without one.
    int pixelWidth() const { return target_ ? target_->width : 0; }
    int pixelHeight() const { return target_ ? target_->height : 0; }
    float aspect() const;

    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;
    // The ray from the camera through a pixel of its target (origin at the bottom left,
    // fractions allowed), in world space; it starts on the near plane.
    Ray screenPointToRay(glm::vec2 pixel) const;

private:
    float fieldOfView_ { 60.0f };
    std::optional<render::RenderTextureDesc> target_;
    std::shared_ptr<render::RenderTexture> texture_;
    bool textureCurrent_ { false };
};

} // namespace engine
