// The 3D pass of a frame: every camera with a target draws its background and models into it.
#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/GlMeshRenderer.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderTargetPool.h"

#include <vector>

namespace engine {

class Camera;
class Scene;

// Run before the canvases are drawn, so the textures they show are this frame's. For each
// active camera with a target description: the target is (re)made when missing or when the
// description changed, cleared, the background drawn, then the models in render-queue order
// (from the transparent queue up, farthest first) with the camera's first two lights. A
// headless app does not run it; everything else about cameras works without it. Targets come
// from a pool, so a model view rebuilt at the same size (every project load) takes its old
// target back instead of growing the process.
class CameraPass {
public:
    CameraPass(render::GlRenderer& renderer, const render::GlApi& gl);

    void render(Scene& scene);
    // One camera, as render() does for each.
    void render(Camera& camera);

    // The draws of one camera in the order they are drawn; exposed for tests and benchmarks.
    static std::vector<render::MeshDraw> collectDraws(Camera& camera, Scene& scene);
    static render::MeshCamera cameraOf(Camera& camera, Scene& scene);

    const render::RenderTargetPool& targets() const { return targets_; }

private:
    render::GlRenderer& renderer_;
    const render::GlApi& gl_;
    render::GlMeshRenderer meshes_;
    render::DrawList background_;
    render::RenderTargetPool targets_;
};

} // namespace engine
