// A 300-entry picker: first show until its grid is laid out, and a re-show from the cache.
#include "engine/Canvas.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/FakePlatform.h"
#include "engine/ui/UiPasses.h"
#include "shell/PrefabManager.h"
#include "shell/SelectorScript.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

// Times a picker being built, shown again and left idle, on a fake platform that needs no window.
// Each benchmark makes its own scene with a canvas, a PrefabManager and 300 key names, and moves
// time on only through frames. The first-show benchmark instantiates and destroys a picker in each
// iteration, while the others show one before the loop and keep using it. The two re-show
// benchmarks differ in whether the frame after the call is on the clock.
struct PickerScene {
    engine::FakePlatform platform;
    engine::ManualClock clock;
    // The engine is built from platform and clock, so both must stay declared above it.
    engine::Engine engine { platform, clock };
    std::vector<std::string> keys;

    PickerScene()
    {
        platform.setScreenSize({ 1920, 1080 });
        engine::ui::installUiPasses(engine);
        engine.scene().build([&] {
            engine.scene().createUiObject("Canvas")->addComponent<engine::Canvas>();
            engine.scene().createObject("PrefabManagerGO")->addComponent<shell::PrefabManager>();
            return 0;
        });
        engine.step(1.0 / 60);
        for (int i = 0; i < 300; ++i)
            keys.push_back("Key " + std::to_string(i));
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            engine.step(1.0 / 60);
    }
};

// Building the rows and the two frames until the grid is chosen and laid out.
void BM_PickerFirstShow(benchmark::State& state)
{
    PickerScene s;
    for (auto _ : state) {
        auto* picker = s.engine.scene()
                           .build([&] {
                               return shell::PrefabManager::PMStatic->SelectorLargeShadingPanel.instantiate(
                                   s.engine.scene());
                           })
                           ->getComponent<shell::SelectorScript>();
        picker->loadSelector(
            "Select key", s.keys, std::string("Key 5"), [](std::vector<std::string>) {}, nullptr,
            shell::SelectorScript::selectionMode::SINGLE);
        s.frames(3);
        if (!picker->initialized)
            state.SkipWithError("the grid was not laid out");
        // Destroying the picker and stepping once off the clock lets the next iteration build a
        // new one without paying for the old.
        state.PauseTiming();
        picker->object()->destroy();
        s.frames(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PickerFirstShow)->Unit(benchmark::kMillisecond);

// The cached key picker shown again with a new key and callback, and the frame that shows it.
void BM_PickerReshowFromCache(benchmark::State& state)
{
    PickerScene s;
    // This first show and its three frames happen before the loop, so building the rows is not
    // measured; the pointer is kept to close the picker in each iteration.
    auto* picker = shell::showKeySelector(s.engine.scene(), s.keys, "Key 5", [](std::vector<std::string>) {});
    s.frames(3);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        picker->CancelClick();
        s.frames(1);
        state.ResumeTiming();
        // The increment comes before the remainder, so the keys run from Key 1 to Key 299, then
        // Key 0 when n is 300. No show asks for the key of the show before it.
        shell::showKeySelector(
            s.engine.scene(), s.keys, "Key " + std::to_string(++n % 300), [](std::vector<std::string>) {});
        s.frames(1);
    }
}
BENCHMARK(BM_PickerReshowFromCache)->Unit(benchmark::kMillisecond);

void BM_PickerReshowCallOnly(benchmark::State& state)
{
    PickerScene s;
    auto* picker = shell::showKeySelector(s.engine.scene(), s.keys, "Key 5", [](std::vector<std::string>) {});
    s.frames(3);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        picker->CancelClick();
        s.frames(1);
        state.ResumeTiming();
        shell::showKeySelector(
            s.engine.scene(), s.keys, "Key " + std::to_string(++n % 300), [](std::vector<std::string>) {});
        // The clock stops before the frame, so only the call itself is timed, yet the picker still
        // gets a frame before it is cancelled.
        state.PauseTiming();
        s.frames(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PickerReshowCallOnly)->Unit(benchmark::kMillisecond);

// For comparison: a frame with the picker shown and nothing changing.
void BM_PickerSteadyFrame(benchmark::State& state)
{
    PickerScene s;
    shell::showKeySelector(s.engine.scene(), s.keys, "Key 5", [](std::vector<std::string>) {});
    s.frames(3);
    for (auto _ : state)
        s.frames(1);
}
BENCHMARK(BM_PickerSteadyFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
