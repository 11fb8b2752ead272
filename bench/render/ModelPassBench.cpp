// One model widget's camera pass: a 100,000-triangle CTM mesh into a 512 x 512 texture with 2x MSAA and both
// lights.
#include "documents/resources/resource.h"
#include "engine/Engine.h"
#include "engine/FakePlatform.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/GlWindow.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/CameraPass.h"
#include "engine/scene3d/Light.h"
#include "engine/scene3d/MeshFilter.h"
#include "engine/scene3d/MeshRenderer.h"
#include "tests/resources/Fixtures.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>

namespace {

using namespace engine;
using namespace engine::render;

void modelPass(benchmark::State& state, GlFlavor flavor)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowOptions options;
    // The window only supplies the GL context. The pass draws into its own 512 x 512 texture, so
    // this size does not affect the result.
    options.width = 64;
    options.height = 64;
    options.hidden = true;
    options.vsync = false;
    options.flavor = flavor;
    auto window = GlWindow::create(options);
    if (!window) {
        state.SkipWithError("no GL context");
        return;
    }
    networkLayer::resource record;
    record.type = networkLayer::resourceType::MESH_CTM;
    record.name = "bench";
    // A grid of 224 x 224 cells with two triangles each gives 100,352 triangles.
    record.data = fixtures::ctm(224, { fixtures::CtmMethod::Mg2, 1, false, 0, true });
    // postProcess decodes the bytes into holderMesh; both are checked, since the scene below uses
    // the mesh without a test.
    if (!record.postProcess() || !record.holderMesh) {
        state.SkipWithError("mesh did not decode");
        return;
    }
    std::shared_ptr<Mesh> mesh = record.holderMesh;

    GlRenderer renderer(window->gl());
    {
        // The engine, its scene and the pass live in this inner block, so they are destroyed
        // before the renderer and the window whose context they draw with.
        FakePlatform platform;
        Engine engine(platform);
        Scene& scene = engine.scene();
        Camera* camera = nullptr;
        scene.build([&] {
            SceneObject* rig = scene.createObject("CameraRig");
            // The camera and both lights are children of the rig, so they share this offset.
            rig->transform().setLocalPosition({ 0, 0, -3 });
            camera = scene.createObject("Camera", rig)->addComponent<Camera>();
            SceneObject* main = scene.createObject("MainLight", rig);
            main->transform().setLocalEulerAngles({ 30, 20, 0 });
            main->addComponent<Light>();
            SceneObject* xRay = scene.createObject("XRayLight", rig);
            xRay->transform().setLocalEulerAngles({ -20, -30, 0 });
            xRay->addComponent<Light>()->color = { 0.5f, 0.5f, 1, 1 };
            SceneObject* list = scene.createObject("Models");
            SceneObject* model = scene.createObject("Model", list);
            // A negative scale on one axis mirrors the model, which also reverses the winding of
            // its triangles on screen.
            model->transform().setLocalScale({ -1, 1, 1 });
            model->transform().setLocalPosition(-mesh->bounds().center);
            model->addComponent<MeshFilter>()->mesh = mesh;
            model->addComponent<MeshRenderer>()->material->specularHighlights = true;
            // The camera gets two separate subtrees by handle: the models to draw and the rig that
            // holds the lights.
            camera->drawRoot = list->handle();
            camera->lightRoot = rig->handle();
        });
        camera->setTargetTexture({ 512, 512, true, 2 });
        CameraPass pass(renderer, window->gl());
        pass.render(*camera); // first frame makes the texture and uploads the mesh
        // Waits for the upload and the first draw, so that their cost does not run into the first
        // timed pass.
        window->gl().Finish();

        std::vector<double> ms;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            pass.render(*camera);
            // Blocks until the GL commands are done; without it the clock would stop after their
            // submission.
            window->gl().Finish();
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        std::sort(ms.begin(), ms.end());
        state.counters["median_ms"] = ms[ms.size() / 2];
        // With 200 samples this is index 198, the second slowest. With 100 or fewer it is the
        // slowest one.
        state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
        state.counters["triangles"] = static_cast<double>(mesh->triangleCount());
    }
}

} // namespace

// The library may call the function several times while it looks for an iteration count that fills
// the minimum time. Each call builds its own window, scene and samples.
BENCHMARK_CAPTURE(modelPass, core33, GlFlavor::Core33)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();
BENCHMARK_CAPTURE(modelPass, es30, GlFlavor::Es30)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();
