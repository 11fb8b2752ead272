// A skin pick (read a complete skin, repaint 1,000 skinned widgets) and decoding the built-in sprites.
#include "engine/Canvas.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/FakePlatform.h"
#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiPasses.h"
#include "shell/ProjectAssets.h"
#include "shell/SkinSpriteHolder.h"
#include "shell/UISkin.h"
#include "shell/WidgetBuilders.h"

#include <benchmark/benchmark.h>

namespace {

using shell::UISkin;
using Type = UISkin::skinType;

// 1,000 widgets under "Canvas", in turn buttons, window backgrounds, texts, toggle
// buttons, check boxes, input fields and sliders.
struct SkinnedPanel {
    engine::FakePlatform platform;
    engine::ManualClock clock;
    // The engine is built from platform and clock, so both must stay declared above it.
    engine::Engine engine { platform, clock };

    SkinnedPanel()
    {
        platform.setScreenSize({ 1920, 1080 });
        engine::ui::installUiPasses(engine);
        shell::loadBuiltInSprites(engine.assets());
        auto& scene = engine.scene();
        scene.build([&] {
            engine::SceneObject* canvas = scene.createUiObject("Canvas");
            canvas->addComponent<engine::Canvas>();
            for (int i = 0; i < 1000; ++i) {
                engine::SceneObject* o = nullptr;
                Type type {};
                // 1,000 is 142 rounds of seven plus six, so remainders 0 to 5 get 143 widgets each
                // and the slider gets 142.
                switch (i % 7) {
                case 0:
                    o = shell::widgets::button(scene, "Button", canvas, "OK")->object();
                    type = Type::WINDOW_BUTTON_OK;
                    break;
                case 1:
                    o = shell::widgets::shading(scene, "Back", canvas, glm::vec4(1));
                    type = Type::WINDOW_BACKGROUND;
                    break;
                case 2:
                    o = shell::widgets::text(
                        scene, "Text", canvas, "text", 20, engine::ui::TextAnchor::MiddleLeft)
                            ->object();
                    type = Type::WINDOW_TEXT;
                    break;
                case 3:
                // Both toggle kinds are built alike, with a background as target graphic, a
                // checkmark child and a label; only the skin type chosen below tells them apart.
                case 4: {
                    o = shell::widgets::shading(scene, "Toggle", canvas, glm::vec4(1));
                    auto* toggle = o->addComponent<engine::ui::Toggle>();
                    toggle->setTargetGraphic(o->getComponent<engine::ui::Image>());
                    toggle->setGraphic(shell::widgets::shading(scene, "Checkmark", o, glm::vec4(1))
                                           ->getComponent<engine::ui::Image>());
                    shell::widgets::text(scene, "Label", o, "row", 20, engine::ui::TextAnchor::MiddleLeft);
                    type = i % 7 == 3 ? Type::WINDOW_TOGGLE_BUTTON : Type::WINDOW_CHECK_BOX;
                    break;
                }
                case 5:
                    o = shell::widgets::inputField(scene, "Field", canvas)->object();
                    type = Type::WINDOW_INPUT_FIELD;
                    break;
                default:
                    o = shell::widgets::slider(scene, "Slider", canvas)->object();
                    type = Type::WINDOW_SLIDER;
                    break;
                }
                // Only the widget's own object gets a UISkin here, so the checkmarks and labels
                // added above do not raise the count of 1,000.
                o->addComponent<UISkin>()->type = type;
            }
            return 0;
        });
        engine.step(1.0 / 60);
    }
};

void BM_SkinPick(benchmark::State& state)
{
    // Counted, not printed: a clean pick logs nothing.
    int logLines = 0;
    // The sink is set before the panel is built, so lines logged during setup are counted along
    // with those of the picks.
    engine::setLogSink([&](engine::LogLevel, std::string_view) { ++logLines; });
    SkinnedPanel panel;
    auto& lookups = shell::ProjectAssets::current();
    // Both skins are fetched before the loop and stay owned by these two variables, so the loop
    // times loadXml on documents already in memory.
    auto green = lookups.getResourceXml("greenHUDSkin");
    auto white = lookups.getResourceXml("whiteFlatSkin");
    bool flip = false;
    for (auto _ : state) {
        // flip turns true on the first pass, so the order is green, white, green and so on. Two
        // picks in a row never load the same skin, so each one has a change to apply.
        UISkin::loadXml((flip = !flip) ? green.get() : white.get());
        // This makes the compiler treat memory as read here, so the writes of the pick cannot be
        // dropped.
        benchmark::ClobberMemory();
    }
    state.counters["logLines"] = logLines;
    // The sink refers to the local logLines, so it must be replaced before this function returns.
    engine::setLogSink({});
}
BENCHMARK(BM_SkinPick)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_DecodeBuiltInSprites(benchmark::State& state)
{
    // This catalogue is the source of the raw assets and is made once, outside the timing.
    engine::AssetCatalogue builtIn;
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration starts from an empty catalogue holding only raw assets and SpriteBorders,
        // so no sprite decoded earlier can be found and reused.
        engine::AssetCatalogue assets { engine::AssetCatalogue::Empty {} };
        for (auto& [name, raw] : builtIn.all<engine::RawAsset>())
            assets.add(name, raw);
        assets.add("SpriteBorders", builtIn.find<engine::TextAsset>("SpriteBorders"));
        // The clock runs from here to the end of the loop body, so freeing this iteration's
        // catalogue is timed as well as the decoding.
        state.ResumeTiming();
        benchmark::DoNotOptimize(shell::loadBuiltInSprites(assets));
    }
}
BENCHMARK(BM_DecodeBuiltInSprites)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
