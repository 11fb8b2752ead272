// Animated WebP at 512 x 512: one decode step, the frame advance after it (copy into the
// texture, upload and draw under the offscreen driver), and a loop shown by many widgets.
#include "controls/WebpManager.h"
#include "controls/WebpPlayerGO.h"
#include "controls/WepPlayer.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/FakePlatform.h"
#include "engine/RectTransform.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/GlWindow.h"
#include "engine/ui/CanvasSet.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiPasses.h"
#include "tests/support/media/MediaFixtures.h"

#include <webp/demux.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

using namespace engine;

namespace {

constexpr int side = 512;
constexpr int frameMs = 40;

const std::shared_ptr<WebPClip>& clip512()
{
    static const std::shared_ptr<WebPClip> clip = std::make_shared<WebPClip>("512",
        std::make_shared<const std::vector<std::uint8_t>>(
            mediatest::encodeAnimatedWebP(side, side, 24, frameMs, [](int n, int x, int y) {
                return Color32 { static_cast<std::uint8_t>(x + n * 10), static_cast<std::uint8_t>(y - n * 6),
                    static_cast<std::uint8_t>((x ^ y) + n), 255 };
            })));
    return clip;
}

void report(benchmark::State& state, std::vector<double>& ms)
{
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

void webpDecodeStep512(benchmark::State& state)
{
    const auto& data = *clip512()->data;
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    options.color_mode = MODE_RGBA;
    options.use_threads = 0;
    WebPData file { data.data(), data.size() };
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&file, &options);
    const std::uint8_t* canvas = nullptr;
    float timestamp = 0;
    bool wrap = false;
    WepPlayer::DecodeWebpJob job;
    job.bufferPt = &canvas;
    job.timeDelta = &timestamp;
    job.decPointer = decoder;
    job.buffLenght = side * side * 4;
    job.webPDecInfosBool = &wrap;
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        job.Execute();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(canvas);
    }
    WebPAnimDecoderDelete(decoder);
    report(state, ms);
}

struct GlScene {
    std::unique_ptr<render::GlWindow> window;
    std::unique_ptr<render::GlRenderer> renderer;
    FakePlatform platform;
    std::unique_ptr<Engine> engine;
    render::DrawList list;

    bool open(int w, int h)
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        render::WindowOptions options;
        options.width = w;
        options.height = h;
        options.hidden = true;
        options.vsync = false;
        window = render::GlWindow::create(options);
        if (!window)
            return false;
        renderer = std::make_unique<render::GlRenderer>(window->gl(), [](std::string_view name, render::FontStyle style, int size) {
            return ui::FontLibrary::instance().font(name, static_cast<ui::FontStyle>(static_cast<int>(style)), size);
        });
        platform.setScreenSize({ w, h });
        engine = std::make_unique<Engine>(platform);
        ui::installUiPasses(*engine);
        return true;
    }
    void frame(double dt)
    {
        engine->step(dt);
        list.clear();
        ui::collectDrawCommands(engine->scene(), list);
        renderer->render(list, window->drawableSize(), render::Color(0, 0, 0, 1));
        window->gl().Finish();
    }
};

void webpFrameAdvance512(benchmark::State& state)
{
    // A small window and picture: the full canvas is still copied and uploaded each frame,
    // while the software rasteriser's fill cost (not the player's) stays out of the figure.
    GlScene gl;
    if (!gl.open(64, 64)) {
        state.SkipWithError("no GL context");
        return;
    }
    Scene& scene = gl.engine->scene();
    WepPlayer* player = nullptr;
    scene.build([&] {
        SceneObject* root = scene.createObject("Canvas");
        root->addComponent<Canvas>();
        SceneObject* picture = scene.createUiObject("Webp", root);
        picture->rectTransform()->setSizeDelta({ 16, 16 });
        player = scene.createObject("player")->addComponent<WepPlayer>();
        player->rawImage = picture->addComponent<ui::RawImage>();
    });
    player->isLooping = true;
    player->ChangeWebpAnim(clip512());
    player->StartWebpAnim();
    gl.frame(0.0);
    std::vector<double> ms;
    const std::uint64_t before = player->decodedTexture2D->revision();
    for (auto _ : state) {
        // Give the decode job (scheduled by the previous frame) time to end off the clock.
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        gl.frame(frameMs / 1000.0);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    report(state, ms);
    state.counters["copies_per_frame"]
        = static_cast<double>(player->decodedTexture2D->revision() - before) / static_cast<double>(std::max<std::size_t>(1, ms.size()));
}

// 30 buttons showing the same 256 x 256 loop: shared (one decode per frame of the clip)
// against a player of each widget's own.
void loopShownByManyWidgets(benchmark::State& state)
{
    const bool shared = state.range(0) == 1;
    FakePlatform platform;
    platform.setScreenSize({ 1280, 800 });
    Engine engine(platform);
    ui::installUiPasses(engine);
    Scene& scene = engine.scene();
    static const auto loop = std::make_shared<WebPClip>("loop256",
        std::make_shared<const std::vector<std::uint8_t>>(mediatest::encodeAnimatedWebP(
            256, 256, 12, frameMs, [](int n, int x, int y) {
                return Color32 { static_cast<std::uint8_t>(x + n * 10), static_cast<std::uint8_t>(y), 90, 255 };
            })));
    std::vector<WebpPlayerGO*> widgets;
    scene.build([&] {
        scene.createObject("WebpManager")->addComponent<WebpManager>();
        SceneObject* root = scene.createObject("Canvas");
        root->addComponent<Canvas>();
        for (int i = 0; i < 30; ++i) {
            SceneObject* picture = scene.createUiObject("Webp", root);
            picture->addComponent<ui::RawImage>();
            picture->addComponent<ui::AspectRatioFitter>();
            auto* w = picture->addComponent<WebpPlayerGO>();
            w->SynchInactiveLoopClip = shared;
            w->inactiveLoopWebpClip = loop;
            widgets.push_back(w);
        }
    });
    engine.step(0.0);
    for (auto* w : widgets)
        w->InitWebp();
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine.step(frameMs / 1000.0);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    report(state, ms);
}

} // namespace

BENCHMARK(webpDecodeStep512)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(webpFrameAdvance512)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(loopShownByManyWidgets)->Arg(1)->Arg(0)->ArgName("shared")->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
