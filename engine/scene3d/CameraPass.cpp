// Collecting and drawing each camera's background, models and lights.
#include "engine/scene3d/CameraPass.h"

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Light.h"
#include "engine/scene3d/MeshFilter.h"
#include "engine/scene3d/MeshRenderer.h"

#include <algorithm>

namespace engine {

namespace {

// Draws the scene through its enabled cameras, each into its own texture. For one camera, render
// brings the target in line with the description, draws the background, then has collectDraws list
// the models and cameraOf pick the matrices and lights for the mesh renderer. The background must
// come first because that step also applies the clear colour; the mesh step is told not to clear.
// The draws hold bare pointers to meshes and pixels, so they are usable only while something else
// keeps those alive.
template <class T> std::vector<T*> sceneComponents(Scene& scene)
{
    std::vector<T*> out;
    for (int i = 0; i < scene.rootCount(); ++i) {
        auto found = scene.rootObject(i)->getComponentsInChildren<T>();
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

render::TextureRef textureRef(const std::shared_ptr<Texture2D>& texture)
{
    render::TextureRef ref;
    if (!texture || texture->empty())
        return ref;
    ref.id = texture->id();
    ref.revision = texture->revision();
    ref.width = texture->width();
    ref.height = texture->height();
    ref.rgba = texture->pixels().data();
    ref.smooth = texture->filterMode() == FilterMode::Bilinear;
    return ref;
}

} // namespace

// The pool's factory refers to the renderer, as the pass itself does, so the renderer must outlive
// this object.
CameraPass::CameraPass(render::GlRenderer& renderer, const render::GlApi& gl)
    : renderer_(renderer)
    , gl_(gl)
    , meshes_(renderer, gl)
    , targets_(
          [&renderer](const render::RenderTextureDesc& desc) { return renderer.createRenderTexture(desc); })
{ }

std::vector<render::MeshDraw> CameraPass::collectDraws(Camera& camera, Scene& scene)
{
    std::vector<MeshRenderer*> renderers;
    if (SceneObject* root = camera.drawRoot.get()) {
        renderers = root->getComponentsInChildren<MeshRenderer>();
    } else {
        for (MeshRenderer* r : sceneComponents<MeshRenderer>(scene))
            if (layerBit(r->object()->layer()) & camera.cullingMask)
                renderers.push_back(r);
    }
    struct Entry {
        render::MeshDraw draw;
        int queue;
        float depth;
    };
    std::vector<Entry> entries;
    const glm::mat4 view = camera.viewMatrix();
    for (MeshRenderer* r : renderers) {
        if (!r->enabled() || !r->material)
            continue;
        auto* filter = r->getComponent<MeshFilter>();
        if (!filter || !filter->mesh || filter->mesh->indices().empty())
            continue;
        const Material& m = *r->material;
        render::MeshDraw draw;
        draw.mesh = filter->mesh.get();
        draw.meshId = filter->mesh->id();
        draw.model = r->object()->transform().localToWorld();
        draw.texture = textureRef(m.mainTexture);
        draw.color = m.color;
        draw.state = m.renderState();
        // Depth is taken at the centre of the mesh's bounds, so a model has a single place in the
        // order however large it is.
        const glm::vec3 centre = glm::vec3(draw.model * glm::vec4(filter->mesh->bounds().center, 1.0f));
        entries.push_back({ draw, m.renderQueue, (view * glm::vec4(centre, 1.0f)).z });
    }
    // Sorts by queue, then by depth from the transparent queue up. In queue 3000, a model at depth
    // -9 goes before one at -2; a queue 2000 model precedes both at any depth. Below 3000, models
    // of one queue compare as equal, and the stable sort keeps them in the order they were
    // collected.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.queue != b.queue)
            return a.queue < b.queue;
        // Farther objects have the more negative view depth; draw them first among blended ones.
        if (a.queue >= Material::transparentQueue)
            return a.depth < b.depth;
        return false;
    });
    std::vector<render::MeshDraw> draws;
    draws.reserve(entries.size());
    for (auto& e : entries)
        draws.push_back(e.draw);
    return draws;
}

render::MeshCamera CameraPass::cameraOf(Camera& camera, Scene& scene)
{
    render::MeshCamera out;
    out.view = camera.viewMatrix();
    out.projection = camera.projectionMatrix();
    out.clear.reset(); // the background is drawn first
    std::vector<Light*> lights;
    if (SceneObject* root = camera.lightRoot.get())
        lights = root->getComponentsInChildren<Light>();
    else
        for (Light* l : sceneComponents<Light>(scene))
            if (l->cullingMask & camera.cullingMask)
                lights.push_back(l);
    // Disabled lights go before the first two are picked, so they do not use up a place; a third
    // enabled light has no effect.
    std::erase_if(lights, [](Light* l) { return !l->enabled(); });
    out.lightColor = render::Color(0);
    if (!lights.empty()) {
        out.towardsLight = lights[0]->towardsLight();
        out.lightColor = lights[0]->color * lights[0]->intensity;
    }
    if (lights.size() > 1)
        out.secondLight
            = render::MeshLight { lights[1]->towardsLight(), lights[1]->color * lights[1]->intensity };
    return out;
}

// Does not check whether the camera is enabled; the scene version does that before calling it.
void CameraPass::render(Camera& camera)
{
    const auto& description = camera.targetDescription();
    if (!description)
        return;
    if (!camera.targetTextureIsCurrent()) {
        // Let go of the old target first, so a description that came back to the same size
        // takes it again.
        camera.attachTargetTexture(nullptr);
        // The result may be null; attaching it still marks the target as current, so later frames
        // stop at the null check below instead of asking the pool again.
        camera.attachTargetTexture(targets_.acquire(*description));
    }
    render::RenderTexture* target = camera.targetTexture().get();
    if (!target)
        return;
    // The list is reused for every camera of the pass, so what the previous one painted has to go
    // first.
    background_.clear();
    if (camera.backgroundPainter)
        camera.backgroundPainter(background_, { target->width(), target->height() });
    renderer_.renderTo(*target, background_, camera.clearColor);
    const auto draws = collectDraws(camera, camera.scene());
    meshes_.render(*target, cameraOf(camera, camera.scene()), draws);
}

void CameraPass::render(Scene& scene)
{
    for (Camera* camera : sceneComponents<Camera>(scene))
        if (camera->enabled())
            render(*camera);
}

} // namespace engine
