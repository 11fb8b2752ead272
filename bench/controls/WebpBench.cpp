// Animated WebP at 512 x 512: one decode step, the frame advance after it (copy into the
// texture, upload and draw under the offscreen driver), and a loop shown by many widgets.
#include "bench/support/MediaBench.h"
#include "controls/WebpManager.h"
#include "controls/WebpPlayerGO.h"
#include "controls/WepPlayer.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/FakePlatform.h"
#include "engine/RectTransform.h"
#include "engine/ui/RawImage.h"
#include "tests/support/media/MediaFixtures.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>
#include <webp/demux.h>

using namespace engine;

namespace {

constexpr int side = 512;
// Used both to encode the clips and to step the engine, so one benchmark step is exactly one clip
// frame: 40 ms, or 25 frames a second.
constexpr int frameMs = 40;

// The clip is encoded once, on the first call, and shared afterwards. Its 24 frames of 40 ms make
// a loop of 960 ms.
const std::shared_ptr<WebPClip>& clip512()
{
    static const std::shared_ptr<WebPClip> clip = std::make_shared<WebPClip>("512",
        std::make_shared<const std::vector<std::uint8_t>>(
            mediatest::encodeAnimatedWebP(side, side, 24, frameMs, [](int n, int x, int y) {
                // The frame number goes into every colour channel, so the whole picture changes
                // from frame to frame. The casts wrap at 256: x = 511 in frame 23 gives 741,
                // stored as 229.
                return Color32 { static_cast<std::uint8_t>(x + n * 10), static_cast<std::uint8_t>(y - n * 6),
                    static_cast<std::uint8_t>((x ^ y) + n), 255 };
            })));
    return clip;
}

using mediabench::reportLatency;

void webpDecodeStep512(benchmark::State& state)
{
    const auto& data = *clip512()->data;
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    // Four bytes per pixel, which the buffer length given to the job below depends on.
    options.color_mode = MODE_RGBA;
    // Decoding stays on the calling thread, so a sample is the cost of one thread's work.
    options.use_threads = 0;
    // Only points at the clip's bytes. They must stay alive as long as the decoder, which holds
    // here because the clip is static.
    WebPData file { data.data(), data.size() };
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&file, &options);
    const std::uint8_t* canvas = nullptr;
    float timestamp = 0;
    bool wrap = false;
    WepPlayer::DecodeWebpJob job;
    // The job returns its results through pointers to these locals, so they must outlive it. The
    // canvas it reports belongs to the decoder and is no longer valid once the decoder is deleted.
    job.bufferPt = &canvas;
    job.timeDelta = &timestamp;
    job.decPointer = decoder;
    // The full canvas in bytes: 512 * 512 * 4 = 1,048,576.
    job.buffLenght = side * side * 4;
    job.webPDecInfosBool = &wrap;
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        job.Execute();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(canvas);
    }
    WebPAnimDecoderDelete(decoder);
    reportLatency(state, ms);
}

void webpFrameAdvance512(benchmark::State& state)
{
    // A small window and picture: the full canvas is still copied and uploaded each frame,
    // while the software rasteriser's fill cost (not the player's) stays out of the figure.
    mediabench::OffscreenScene gl;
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
    // Looping is switched on before the clip starts, since the benchmark runs for longer than the
    // clip's 960 ms.
    player->isLooping = true;
    player->ChangeWebpAnim(clip512());
    player->StartWebpAnim();
    // An untimed first frame, so that the player has its texture before the revision is read
    // below.
    gl.frame(0.0);
    std::vector<double> ms;
    const std::uint64_t before = player->decodedTexture2D->revision();
    for (auto _ : state) {
        // Give the decode job (scheduled by the previous frame) time to end off the clock.
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        // Moves time on by 0.04 s, the length of one clip frame, so each timed frame is due a new
        // picture.
        gl.frame(frameMs / 1000.0);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    reportLatency(state, ms);
    // The rise in the texture's revision over the timed frames. A value near 1 shows that each
    // frame really brought a new picture; a lower one means that some frames had none ready and
    // were cheaper.
    state.counters["copies_per_frame"] = static_cast<double>(player->decodedTexture2D->revision() - before)
        / static_cast<double>(std::max<std::size_t>(1, ms.size()));
}

// 30 buttons showing the same 256 x 256 loop: shared (one decode per frame of the clip)
// against a player of each widget's own.
void loopShownByManyWidgets(benchmark::State& state)
{
    // The argument picks the case: 1 for the shared player, anything else for one player per
    // widget.
    const bool shared = state.range(0) == 1;
    FakePlatform platform;
    platform.setScreenSize({ 1280, 800 });
    Engine engine(platform);
    ui::installUiPasses(engine);
    Scene& scene = engine.scene();
    // Static, so the clip is encoded once for both cases and its cost stays out of the loop.
    static const auto loop = std::make_shared<WebPClip>("loop256",
        std::make_shared<const std::vector<
            std::uint8_t>>(mediatest::encodeAnimatedWebP(256, 256, 12, frameMs, [](int n, int x, int y) {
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
            // Both fields are set before InitWebp is called below, so each widget starts with its
            // clip and sharing mode known.
            w->SynchInactiveLoopClip = shared;
            w->inactiveLoopWebpClip = loop;
            widgets.push_back(w);
        }
    });
    // A step of zero seconds lets the new objects start without moving the animation's time.
    engine.step(0.0);
    for (auto* w : widgets)
        w->InitWebp();
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // One step moves all 30 widgets on by one clip frame, so a sample is the cost for the
        // whole screen and not for one widget.
        engine.step(frameMs / 1000.0);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    reportLatency(state, ms);
}

} // namespace

// Wall time over at least two seconds, so that the samples cover the loop many times, its restart
// included.
BENCHMARK(webpDecodeStep512)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(webpFrameAdvance512)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
// Runs the shared case first and then the separate one, with the argument labelled in the output.
BENCHMARK(loopShownByManyWidgets)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("shared")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();
