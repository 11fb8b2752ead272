// The macro editor's sub-windows: one plot redraw, and the setter editor opened on 100 setters
// up to its first laid-out frame.
#include "actions/model/cubicValueModifier.h"
#include "actions/model/deadZoneValueModifier.h"
#include "actions/model/invertAxisZoneValueModifier.h"
#include "actions/model/linearValueModifier.h"
#include "editors/AxisPlot.h"
#include "editors/EditorTemplates.h"
#include "editors/SettersWindowScript.h"
#include "engine/Canvas.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/FakePlatform.h"
#include "engine/ui/UiPasses.h"
#include "shell/PrefabManager.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// A new 512 x 256 texture, the frame, the axes and 510 segments of a four-curve chain,
// uploaded, and its sprite.
void BM_PlotRedraw(benchmark::State& state)
{
    editors::AxisPlot::Chain chain;
    chain.push_back(std::make_unique<networkLayer::linearValueModifier>());
    chain.push_back(std::make_unique<networkLayer::cubicValueModifier>());
    chain.push_back(std::make_unique<networkLayer::deadZoneValueModifier>());
    chain.push_back(std::make_unique<networkLayer::invertAxisZoneValueModifier>());
    for (auto _ : state) {
        auto sprite = editors::AxisPlot::makePlotSprite(512, 256, &chain);
        benchmark::DoNotOptimize(sprite);
    }
}
BENCHMARK(BM_PlotRedraw)->Unit(benchmark::kMillisecond);

struct EditorScene {
    engine::FakePlatform platform;
    engine::ManualClock clock;
    engine::Engine engine { platform, clock };

    EditorScene()
    {
        platform.setScreenSize({ 1920, 1080 });
        engine::ui::installUiPasses(engine);
        engine.scene().build([&] {
            engine.scene().createUiObject("Canvas")->addComponent<engine::Canvas>();
            engine.scene().createObject("PrefabManagerGO")->addComponent<shell::PrefabManager>();
            return 0;
        });
        editors::installEditorTemplates(*shell::PrefabManager::PMStatic.get());
        engine.step(1.0 / 60);
    }
};

// The window made, loaded with 100 setters of several types (100 rows), and the frame that
// lays them out; then closed, and the frame that removes it.
void BM_SetterEditorOpen100(benchmark::State& state)
{
    EditorScene s;
    auto block = std::make_shared<networkLayer::actionBlock>();
    for (int i = 0; i < 100; ++i) {
        networkLayer::setter st;
        st.type = static_cast<networkLayer::setterType>(i % 10);
        st.joyid1 = 1 + i % 4;
        st.jbutton = 1 + i;
        block->setters.push_back(st);
    }
    for (auto _ : state) {
        auto* window = s.engine.scene()
                           .build([&] {
                               return shell::PrefabManager::PMStatic->SettersShadingPanel.instantiate(
                                   s.engine.scene());
                           })
                           ->getComponent<editors::SettersWindowScript>();
        window->loadWindow(block, networkLayer::ctrlType::TOGGLE_BUTTON);
        s.engine.step(1.0 / 60);
        state.PauseTiming();
        if (window->rows().size() != 100)
            state.SkipWithError("the rows were not made");
        window->CancelClick();
        s.engine.step(1.0 / 60);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SetterEditorOpen100)->Unit(benchmark::kMillisecond);

} // namespace
