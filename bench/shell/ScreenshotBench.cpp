// An F12 screenshot at 1920x1080 on the offscreen driver: the main thread's share (render and
// read back, hand over) and the whole picture until its file is written.
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/render/SdlFrontEnd.h"
#include "engine/ui/CanvasSet.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/UiPasses.h"
#include "shell/HardwareManager.h"
#include "shell/PrefabManager.h"
#include "shell/WidgetBuilders.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

// Puts fifty buttons in a hidden window and times HardwareManager's screenshot calls against it.
// The constructor points output at its own folder, opens the window, ties an engine to it and
// assigns hm only after that, so a null hm tells both benchmarks that no window came up. One
// benchmark stops the clock around finishScreenshots and the other leaves it running, so their
// difference is the cost of finishing a picture.
struct CaptureScene {
    std::unique_ptr<engine::render::SdlFrontEnd> window;
    std::unique_ptr<engine::Engine> engine;
    shell::HardwareManager* hm { nullptr };
    std::filesystem::path folder;

    ~CaptureScene()
    {
        // Pending pictures are finished first because their folder is deleted next; hm is null
        // when the constructor returned early.
        if (hm)
            hm->finishScreenshots();
        std::error_code e;
        std::filesystem::remove_all(folder, e);
    }

    CaptureScene()
    {
        // The final 0 keeps a driver already set in the environment, so offscreen is only the
        // default.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // The pictures go to a folder of this run, not the user's data folder.
        folder = std::filesystem::temp_directory_path()
            / ("tarvic-screenshot-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        setenv("TARVIC_DATA_DIR", folder.c_str(), 1);
        engine::render::WindowOptions options;
        options.width = 1920;
        options.height = 1080;
        options.hidden = true;
        options.vsync = false;
        options.highDpi = false;
        window = engine::render::SdlFrontEnd::create(
            options, [](std::string_view name, engine::render::FontStyle style, int size) {
                // The cast goes through int, so both FontStyle enums must keep the same numeric
                // values.
                return engine::ui::FontLibrary::instance().font(
                    name, static_cast<engine::ui::FontStyle>(static_cast<int>(style)), size);
            });
        if (!window)
            return;
        engine = std::make_unique<engine::Engine>(window->platform());
        engine::ui::installUiPasses(*engine);
        window->attach(*engine);
        // The painter holds this, so the scene must stay at the address where it was built.
        window->setPainter([this](engine::render::DrawList& list, glm::ivec2) {
            engine::ui::collectDrawCommands(engine->scene(), list);
        });
        auto& scene = engine->scene();
        scene.build([&] {
            engine::SceneObject* canvas = scene.createUiObject("Canvas");
            canvas->addComponent<engine::Canvas>();
            for (int i = 0; i < 50; ++i) {
                auto* b = shell::widgets::button(scene, "Button", canvas, "Button " + std::to_string(i));
                // Ten columns by five rows: button 37 is in column 7 of row 3, giving x = 1050 -
                // 700 = 350 and y = 360 - 300 = 60.
                b->object()->rectTransform()->setAnchoredPosition(
                    { (i % 10) * 150 - 700, (i / 10) * 120 - 300 });
            }
            return 0;
        });
        hm = shell::HardwareManager::create(scene);
        hm->captureScreen
            = [this](glm::ivec2) { return std::optional<engine::render::Image>(window->captureScreen()); };
        // One frame runs before any timing, so its first-time work is not charged to a screenshot.
        engine->step(1.0 / 60);
        shell::HardwareManager::screenWidth = 1920;
        shell::HardwareManager::screenHeight = 1080;
    }
};

void BM_ScreenshotMainThread(benchmark::State& state)
{
    CaptureScene s;
    if (!s.hm) {
        state.SkipWithError("no offscreen window");
        return;
    }
    for (auto _ : state) {
        s.hm->takeScreenshot();
        // Finishing off the clock keeps a picture from one iteration from overlapping the next
        // capture.
        state.PauseTiming();
        s.hm->finishScreenshots();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ScreenshotMainThread)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ScreenshotUntilWritten(benchmark::State& state)
{
    CaptureScene s;
    if (!s.hm) {
        state.SkipWithError("no offscreen window");
        return;
    }
    for (auto _ : state) {
        s.hm->takeScreenshot();
        s.hm->finishScreenshots();
    }
}
BENCHMARK(BM_ScreenshotUntilWritten)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
