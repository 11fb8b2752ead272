// Cost of a headless frame, of routing a tap, of the routines pass and of the named-part search;
// of frames over a deep chain of rects, and of stopping one component's routines among many.
#include "engine/Engine.h"
#include "engine/FakePlatform.h"
#include "engine/HitTester.h"
#include "engine/InputInjector.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

class Ticker : public Component,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerClickHandler {
public:
    int updates = 0;
    int presses = 0;
    void update() override { ++updates; }
    void onPointerDown(PointerEvent&) override { ++presses; }
    void onPointerUp(PointerEvent&) override { }
    void onPointerClick(PointerEvent&) override { }
};

// A panel-like tree: screens of rows of controls, each control with a few parts.
SceneObject* buildTree(Scene& scene, int controls)
{
    return scene.build([&] {
        auto* root = scene.createUiObject("Canvas");
        SceneObject* row = nullptr;
        for (int i = 0; i < controls; ++i) {
            if (i % 10 == 0)
                row = scene.createUiObject("Row", root);
            auto* control = scene.createUiObject("Control", row);
            control->addComponent<Ticker>();
            scene.createUiObject("Background", control);
            scene.createUiObject("Label", control);
        }
        return root;
    });
}

void FrameStep(benchmark::State& state)
{
    FakePlatform platform;
    ManualClock clock;
    Engine engine(platform, clock);
    buildTree(engine.scene(), static_cast<int>(state.range(0)));
    for (auto _ : state)
        engine.step(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FrameStep)->Arg(100)->Arg(1000)->Arg(5000);

Routine everyFrame(int* ticks)
{
    while (true) {
        ++*ticks;
        co_await nextFrame();
    }
}

// Frames with many routines running, each resumed once per frame.
void RoutineFrame(benchmark::State& state)
{
    FakePlatform platform;
    ManualClock clock;
    Engine engine(platform, clock);
    auto* host = engine.scene().createObject("host")->addComponent<Ticker>();
    int ticks = 0;
    for (int i = 0; i < state.range(0); ++i)
        host->startRoutine(everyFrame(&ticks));
    for (auto _ : state)
        engine.step(1.0 / 60.0);
    benchmark::DoNotOptimize(ticks);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(RoutineFrame)->Arg(100)->Arg(1000)->Arg(5000);

// An idle frame over a chain of rects, each stretched inside the one before: every rect is
// read each frame, so the frame grows with the depth times the cost of one rect.
void DeepRectChainFrame(benchmark::State& state)
{
    FakePlatform platform;
    ManualClock clock;
    Engine engine(platform, clock);
    engine.scene().build([&] {
        SceneObject* at = engine.scene().createUiObject("Canvas");
        at->rectTransform()->setSizeDelta({ 1280, 800 });
        for (int i = 0; i < state.range(0); ++i) {
            at = engine.scene().createUiObject("Panel", at);
            at->rectTransform()->setAnchors(glm::vec2(0.01f), glm::vec2(0.99f));
            at->rectTransform()->setSizeDelta(glm::vec2(0));
        }
        return 0;
    });
    engine.step(1.0 / 60.0);
    for (auto _ : state)
        engine.step(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(DeepRectChainFrame)->Arg(100)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Stopping the routines of one component while N others each run one: the cost of a stop
// should not follow N.
void StopOneOwnerAmongMany(benchmark::State& state)
{
    FakePlatform platform;
    ManualClock clock;
    Engine engine(platform, clock);
    int ticks = 0;
    for (int i = 0; i < state.range(0); ++i)
        engine.scene().createObject("host")->addComponent<Ticker>()->startRoutine(everyFrame(&ticks));
    auto* mine = engine.scene().createObject("mine")->addComponent<Ticker>();
    for (auto _ : state) {
        mine->startRoutine(everyFrame(&ticks));
        mine->stopAllRoutines();
    }
    benchmark::DoNotOptimize(ticks);
}
BENCHMARK(StopOneOwnerAmongMany)->Arg(1000)->Arg(10000);

class DeepestHit : public HitTester {
public:
    SceneObject* target = nullptr;
    SceneObject* hitTest(glm::vec2) override { return target; }
};

void TapRouting(benchmark::State& state)
{
    FakePlatform platform;
    ManualClock clock;
    Engine engine(platform, clock);
    SceneObject* leaf = engine.scene().createObject("root");
    leaf->addComponent<Ticker>();
    for (int i = 0; i < 12; ++i)
        leaf = engine.scene().createObject("level", leaf);
    DeepestHit hits;
    hits.target = leaf;
    engine.setHitTester(&hits);
    for (auto _ : state) {
        engine.pointers().handle(PointerDown { 0, { 1, 1 } });
        engine.pointers().handle(PointerUp { 0, { 1, 1 } });
    }
}
BENCHMARK(TapRouting);

void FindPart(benchmark::State& state)
{
    Scene scene;
    auto* root = buildTree(scene, 1000);
    scene.createObject("Wanted", root->child(root->childCount() - 1)->child(9));
    for (auto _ : state)
        benchmark::DoNotOptimize(root->findPart("Wanted"));
}
BENCHMARK(FindPart);

} // namespace
