// Layout and hit testing of a canvas with 500 widgets in nested layout groups.
#include "engine/Canvas.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/FakePlatform.h"
#include "engine/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasSet.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPasses.h"

#include <benchmark/benchmark.h>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace engine::ui;

// 167 rows of a button (with its label), a text and a slider: 501 widgets, each row a
// horizontal group inside one vertical group.
struct Panel {
    engine::FakePlatform platform;
    engine::ManualClock clock;
    // The engine is built from platform and clock, so both must stay declared above it.
    engine::Engine engine { platform, clock };
    // Holds the value text of each row at the row's index, without the button labels; the
    // text-change benchmarks pick their widget from here.
    std::vector<Text*> texts;
    engine::SceneObject* canvas { nullptr };

    Panel()
    {
        platform.setScreenSize({ 1920, 1080 });
        installUiPasses(engine);
        auto& scene = engine.scene();
        scene.build([&] {
            canvas = scene.createUiObject("Canvas");
            canvas->addComponent<engine::Canvas>();
            scene.createObject("EventSystem")->addComponent<EventSystem>();
            engine::SceneObject* column = scene.createUiObject("Column", canvas);
            // Anchors from 0 to 1 with a zero size delta stretch the column over the whole canvas,
            // so the rows share the full screen size.
            column->rectTransform()->setAnchors(glm::vec2(0), glm::vec2(1));
            column->rectTransform()->setSizeDelta(glm::vec2(0));
            auto* vertical = column->addComponent<VerticalLayoutGroup>();
            vertical->setSpacing(1);
            for (int row = 0; row < 167; ++row) {
                engine::SceneObject* r = scene.createUiObject("Row", column);
                auto* horizontal = r->addComponent<HorizontalLayoutGroup>();
                horizontal->setSpacing(4);
                engine::SceneObject* b = scene.createUiObject("Button", r);
                b->addComponent<Button>()->setTargetGraphic(b->addComponent<Image>());
                auto* label = scene.createUiObject("Label", b)->addComponent<Text>();
                label->setText("Button " + std::to_string(row));
                // The label is stretched over its button in the same way; it sits outside the
                // row's horizontal group, being a child of the button.
                label->object()->rectTransform()->setAnchors(glm::vec2(0), glm::vec2(1));
                auto* text = scene.createUiObject("Text", r)->addComponent<Text>();
                text->setText("Value " + std::to_string(row));
                texts.push_back(text);
                engine::SceneObject* s = scene.createUiObject("Slider", r);
                s->addComponent<Image>();
                s->addComponent<Slider>();
            }
            return 0;
        });
        // Three frames let the first layout settle, so the benchmarks start from a panel with
        // nothing left over from building.
        for (int i = 0; i < 3; ++i)
            engine.step(1.0 / 60.0);
    }
};

// The baseline for the benchmarks that change a text: the same engine step with no change made
// before it.
void BM_CleanFrame(benchmark::State& state)
{
    Panel panel;
    for (auto _ : state)
        panel.engine.step(1.0 / 60.0);
}
BENCHMARK(BM_CleanFrame)->Unit(benchmark::kMicrosecond);

void BM_FrameAfterOneTextChange(benchmark::State& state)
{
    Panel panel;
    int n = 0;
    for (auto _ : state) {
        // Rows are taken in turn, and n keeps growing, so the new string always differs from the
        // old one: row 0 goes from "Value 0" to "Changed 0" and, at n = 167, to "Changed 167".
        panel.texts[static_cast<std::size_t>(n % 167)]->setText("Changed " + std::to_string(n));
        ++n;
        panel.engine.step(1.0 / 60.0);
    }
}
BENCHMARK(BM_FrameAfterOneTextChange)->Unit(benchmark::kMicrosecond);

void BM_LayoutPassAfterOneTextChange(benchmark::State& state)
{
    Panel panel;
    int n = 0;
    for (auto _ : state) {
        panel.texts[static_cast<std::size_t>(n % 167)]->setText("Changed " + std::to_string(n));
        ++n;
        // Calling the pass directly leaves out the rest of the engine step, so comparing this with
        // BM_FrameAfterOneTextChange separates layout from the other work of a frame.
        LayoutRebuilder::runPass();
    }
}
BENCHMARK(BM_LayoutPassAfterOneTextChange)->Unit(benchmark::kMicrosecond);

void BM_TenRaycasts(benchmark::State& state)
{
    Panel panel;
    // The fixed seed repeats the same ten points on every run with the same standard library, so
    // results can be compared.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(0, 1920), y(0, 1080);
    std::vector<glm::vec2> points;
    for (int i = 0; i < 10; ++i)
        points.emplace_back(x(random), y(random));
    for (auto _ : state)
        for (const auto& p : points)
            benchmark::DoNotOptimize(raycastAll(panel.engine.scene(), p));
}
BENCHMARK(BM_TenRaycasts)->Unit(benchmark::kMicrosecond);

void BM_TenRaycastsInAFreshFrame(benchmark::State& state)
{
    // The canvases are gathered once per frame; this includes that gathering.
    Panel panel;
    for (auto _ : state) {
        // One invalidation for ten raycasts: the first gathers the canvases again and the other
        // nine use that result.
        CanvasSet::invalidate();
        // The points lie on one line at y = 500, with x from 100 to 1450 in steps of 150.
        for (int i = 0; i < 10; ++i)
            benchmark::DoNotOptimize(
                raycastAll(panel.engine.scene(), { 100.0f + static_cast<float>(i) * 150, 500 }));
    }
}
BENCHMARK(BM_TenRaycastsInAFreshFrame)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

void BM_CollectDrawCommands(benchmark::State& state)
{
    // What the render pass pays each frame: gathering the canvases again after layout and
    // emitting every widget.
    Panel panel;
    engine::render::DrawList list;
    for (auto _ : state) {
        CanvasSet::invalidate();
        // Without the clear, the commands of earlier iterations would pile up and the list would
        // keep growing.
        list.clear();
        collectDrawCommands(panel.engine.scene(), list);
        benchmark::DoNotOptimize(list.commands().data());
    }
}
BENCHMARK(BM_CollectDrawCommands)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

void BM_UiLayoutPassOnACleanFrame(benchmark::State& state)
{
    // The UI's own share of a clean frame: nothing is marked, so nothing is rebuilt.
    Panel panel;
    // Only the UI pass runs here, whereas BM_CleanFrame times the whole engine step.
    for (auto _ : state)
        runUiLayoutPass(panel.engine);
}
BENCHMARK(BM_UiLayoutPassOnACleanFrame)->Unit(benchmark::kMicrosecond);

} // namespace
