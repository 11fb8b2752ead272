// Cost of a 720p clip: decoding and converting a frame on one thread, and the main thread's
// share of showing it (swap into the texture, upload and draw under the offscreen driver).
#include "bench/support/MediaBench.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/RectTransform.h"
#include "engine/ui/RawImage.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"
#include "tests/support/media/MediaFixtures.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>

using namespace engine;

namespace {

constexpr int width = 1280, height = 720, fps = 30;

// Made once at start: moving gradients, so every frame differs as a real clip's do.
const VideoClip::Bytes& clip720()
{
    static const VideoClip::Bytes bytes = std::make_shared<const std::vector<std::uint8_t>>(
        mediatest::encodeWebm(width, height, 90, fps, [](int n, int x, int y) {
            return Color32 { static_cast<std::uint8_t>(x + n * 8), static_cast<std::uint8_t>(y + n * 4),
                static_cast<std::uint8_t>((x + y) / 8), 255 };
        }));
    return bytes;
}

using mediabench::reportLatency;

void decodeAndConvert720p(benchmark::State& state)
{
    std::string error;
    auto decoder = VideoDecoder::open(clip720(), error);
    if (!decoder) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<std::uint8_t> rgba;
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        double pts = 0.0;
        if (decoder->next(rgba, pts, error) != VideoDecoder::Step::Frame) {
            decoder->seek(0.0);
            decoder->next(rgba, pts, error);
        }
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(rgba.data());
    }
    reportLatency(state, ms);
}

void mainThreadShare720p(benchmark::State& state)
{
    mediabench::OffscreenScene gl;
    if (!gl.open(width, height)) {
        state.SkipWithError("no GL context");
        return;
    }
    Engine& engine = *gl.engine;
    Scene& scene = engine.scene();
    VideoPlayer* player = nullptr;
    ui::RawImage* image = nullptr;
    scene.build([&] {
        SceneObject* root = scene.createObject("Canvas");
        root->addComponent<Canvas>();
        SceneObject* picture = scene.createUiObject("Video", root);
        picture->rectTransform()->setAnchors({ 0, 0 }, { 1, 1 });
        picture->rectTransform()->setSizeDelta({ 0, 0 });
        image = picture->addComponent<ui::RawImage>();
        player = scene.createObject("player")->addComponent<VideoPlayer>();
    });
    player->setClip(std::make_shared<VideoClip>("720p", clip720(), width, height, 3.0));
    player->setLooping(true);
    player->play();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!player->isPlaying() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        engine.step(0.0);
    }
    image->setTexture(player->targetTexture());
    std::vector<double> ms;
    const long long shownBefore = player->framesShown();
    for (auto _ : state) {
        // The worker's decode runs beside the main thread and is measured on its own above.
        state.PauseTiming();
        while (!player->isDecodeAheadFull())
            std::this_thread::yield();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        gl.frame(1.0 / fps);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    reportLatency(state, ms);
    state.counters["frames_shown_per_step"] = static_cast<double>(player->framesShown() - shownBefore)
        / static_cast<double>(std::max<std::size_t>(1, ms.size()));
}

} // namespace

BENCHMARK(decodeAndConvert720p)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(mainThreadShare720p)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
