// Resident memory across project loads that each build a 600 x 600 model view: the slope per load.
#include "documents/resources/resource.h"
#include "engine/Engine.h"
#include "engine/FakePlatform.h"
#include "engine/MemoryReturn.h"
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

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

using namespace engine;
using namespace engine::render;

double residentMiB()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Least-squares slope of y over its index.
double slope(const std::vector<double>& y)
{
    const double n = static_cast<double>(y.size());
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < y.size(); ++i) {
        const double x = static_cast<double>(i);
        sx += x;
        sy += y[i];
        sxx += x * x;
        sxy += x * y[i];
    }
    const double d = n * sxx - sx * sx;
    return d == 0 ? 0 : (n * sxy - sx * sy) / d;
}

// One load: the model view's objects are built, its camera draws the two frames a load shows,
// then the next load's clear destroys it all. Between loads the project's own records come and
// go, as small blocks of the heap.
void oneLoad(
    Scene& scene, CameraPass& pass, const std::shared_ptr<Mesh>& mesh, std::vector<std::string>& records)
{
    SceneObject* view = nullptr;
    Camera* camera = nullptr;
    std::shared_ptr<RenderTexture> shown;
    scene.build([&] {
        view = scene.createObject("ModelView");
        SceneObject* rig = scene.createObject("CameraRig", view);
        rig->transform().setLocalPosition({ 0, 0, -3 });
        camera = scene.createObject("Camera", rig)->addComponent<Camera>();
        scene.createObject("MainLight", rig)->addComponent<Light>();
        SceneObject* list = scene.createObject("Models", view);
        SceneObject* model = scene.createObject("Model", list);
        model->addComponent<MeshFilter>()->mesh = mesh;
        model->addComponent<MeshRenderer>();
        camera->drawRoot = list->handle();
        camera->lightRoot = rig->handle();
    });
    // The widget's image holds the target as the model view's raw image does.
    auto connection = camera->targetTextureChanged.connect(
        camera, [&shown](const std::shared_ptr<RenderTexture>& texture) { shown = texture; });
    camera->setTargetTexture({ 600, 600, true, 2 });
    records.clear();
    for (int i = 0; i < 4000; ++i)
        records.push_back(std::string(64 + i % 64, 'r'));
    pass.render(*camera);
    pass.render(*camera);
    shown.reset();
    view->destroyImmediate();
}

void modelReloadMemory(benchmark::State& state)
{
    // As the app does first thing in main.
    returnLargeFreedBlocksToSystem();
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowOptions options;
    options.width = 64;
    options.height = 64;
    options.hidden = true;
    options.vsync = false;
    auto window = GlWindow::create(options);
    if (!window) {
        state.SkipWithError("no GL context");
        return;
    }
    networkLayer::resource record;
    record.type = networkLayer::resourceType::MESH_CTM;
    record.name = "bench";
    record.data = fixtures::ctm(16, { fixtures::CtmMethod::Raw, 1, false, 0, true });
    if (!record.postProcess() || !record.holderMesh) {
        state.SkipWithError("mesh did not decode");
        return;
    }
    GlRenderer renderer(window->gl());
    FakePlatform platform;
    Engine engine(platform);
    CameraPass pass(renderer, window->gl());
    std::vector<std::string> records;
    constexpr int loads = 50;
    for (auto _ : state) {
        // A few loads first, so that the driver's own one-off allocations are made.
        for (int i = 0; i < 5; ++i)
            oneLoad(engine.scene(), pass, record.holderMesh, records);
        window->gl().Finish();
        const double before = residentMiB();
        std::vector<double> afterEach;
        for (int i = 0; i < loads; ++i) {
            oneLoad(engine.scene(), pass, record.holderMesh, records);
            window->gl().Finish();
            afterEach.push_back(residentMiB());
        }
        state.counters["slope_kB_per_load"] = slope(afterEach) * 1024.0;
        state.counters["growth_MiB"] = afterEach.back() - before;
        state.counters["resident_MiB"] = afterEach.back();
    }
}

} // namespace

BENCHMARK(modelReloadMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
