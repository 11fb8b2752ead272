// The resource reload's main-thread steps over a mixed list of 200 records, and opening the image picker over
// 1,000 images.
#include "engine/Canvas.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/FakePlatform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiPasses.h"
#include "project/ResourcesManager.h"
#include "project/templateGlobalManager.h"
#include "shell/PrefabManager.h"
#include "tests/resources/Fixtures.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

using networkLayer::resource;
using networkLayer::resourceType;

struct Scene {
    engine::FakePlatform platform;
    engine::ManualClock clock;
    engine::Engine engine { platform, clock };
    templateGlobalManager* manager { nullptr };
    ResourcesManager* pickers { nullptr };
    engine::ui::Image* target { nullptr };

    Scene()
    {
        platform.setScreenSize({ 1280, 800 });
        engine::ui::installUiPasses(engine);
        auto& scene = engine.scene();
        scene.build([&] {
            engine::SceneObject* canvas = scene.createUiObject("Canvas");
            canvas->addComponent<engine::Canvas>();
            scene.createObject("EventSystem")->addComponent<engine::ui::EventSystem>();
            scene.createObject("PrefabManagerGO")->addComponent<shell::PrefabManager>();
            manager = scene.createObject("templateGlobalManagerGO")->addComponent<templateGlobalManager>();
            target = scene.createUiObject("Target", canvas)->addComponent<engine::ui::Image>();
            return 0;
        });
        pickers = ResourcesManager::create(scene);
        // One fixed tick per frame, so a frame holds exactly one reload step.
        engine.time().setFixedDeltaTime(1.0 / 60.0);
        engine.step(1.0 / 60.0);
    }
    ~Scene() { engine.shutdown(); }
};

std::shared_ptr<resource> record(std::string name, resourceType type, const fixtures::Bytes* bytes)
{
    auto r = std::make_shared<resource>();
    r->name = std::move(name);
    r->type = type;
    if (bytes)
        r->data = *bytes;
    return r;
}

// 200 records, 50 of each: 512 x 512 PNGs, 20,000-triangle CTM meshes, small WebPs, colours.
std::vector<std::shared_ptr<resource>> mixedList()
{
    static const fixtures::Bytes png = fixtures::photoPng(512, 512);
    static const fixtures::Bytes ctm = fixtures::ctm(100, { fixtures::CtmMethod::Mg2, 1, true, 0, true });
    static const fixtures::Bytes webp = fixtures::animatedWebp(64, 64, 4);
    std::vector<std::shared_ptr<resource>> list;
    for (int i = 0; i < 50; ++i) {
        list.push_back(record("image" + std::to_string(i), resourceType::IMAGE_PNG, &png));
        list.push_back(record("mesh" + std::to_string(i), resourceType::MESH_CTM, &ctm));
        list.push_back(record("anim" + std::to_string(i), resourceType::WEBP, &webp));
        list.push_back(record("colour" + std::to_string(i), resourceType::COLOR, nullptr));
    }
    return list;
}

// Each iteration is one whole reload; the counters give its longest and median step.
void BM_ReloadStepsOf200MixedRecords(benchmark::State& state)
{
    Scene s;
    std::vector<double> longest, medians;
    for (auto _ : state) {
        state.PauseTiming();
        auto list = mixedList();
        state.ResumeTiming();
        std::vector<double> steps;
        auto t0 = std::chrono::steady_clock::now();
        s.manager->clearAndAppendResources(std::move(list));
        steps.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        while (s.manager->isReloadingResources()) {
            t0 = std::chrono::steady_clock::now();
            s.engine.step(1.0 / 60.0);
            steps.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        std::sort(steps.begin(), steps.end());
        longest.push_back(steps.back());
        medians.push_back(steps[steps.size() / 2]);
    }
    state.counters["longest_step_ms"] = *std::max_element(longest.begin(), longest.end());
    std::sort(medians.begin(), medians.end());
    state.counters["median_step_ms"] = medians[medians.size() / 2];
}
BENCHMARK(BM_ReloadStepsOf200MixedRecords)->Unit(benchmark::kMillisecond)->Iterations(3);

// Rows built, sorted and laid out: the opening call and the layout pass of the next frame.
void BM_OpenImagePickerOver1000Images(benchmark::State& state)
{
    Scene s;
    for (int i = 0; i < 1000; ++i) {
        // Names out of order, so the sort has work to do.
        const std::string name = "img" + std::to_string((i * 7919) % 1000);
        auto r = record(name, resourceType::IMAGE_PNG, nullptr);
        s.manager->allResources.insert(name, r);
    }
    for (auto _ : state) {
        // The rows of the last opening go first, untimed: this measures the opening alone.
        state.PauseTiming();
        s.pickers->CancelButtonPressed();
        s.pickers->Clear(s.pickers->imageSelectPanel.get());
        s.engine.step(1.0 / 60.0);
        state.ResumeTiming();
        s.pickers->activateWindow(s.target, 20);
        s.engine.step(1.0 / 60.0);
    }
}
BENCHMARK(BM_OpenImagePickerOver1000Images)->Unit(benchmark::kMillisecond);

} // namespace
