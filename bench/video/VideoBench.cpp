// Cost of a 720p clip: decoding and converting a frame on one thread, and the main thread's
// share of showing it (swap into the texture, upload and draw under the offscreen driver);
// and what clips claiming frames beyond the size caps cost before they are refused.
#include "bench/support/MediaBench.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/RectTransform.h"
#include "engine/ui/RawImage.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"
#include "tests/support/media/MediaFixtures.h"
#include "tests/support/media/PeakResident.h"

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

// Opening and decoding a clip whose frames claim 8192 x 8192: the peak resident growth
// (the goal is under 16 MiB; a decoder that sets up one such frame costs about 100 MiB).
void oversizedClipPeakResident(benchmark::State& state, std::vector<std::uint8_t> (*make)())
{
    const VideoClip::Bytes bytes = std::make_shared<const std::vector<std::uint8_t>>(make());
    std::int64_t peak = 0;
    for (auto _ : state) {
        const std::int64_t growth = mediatest::peakResidentGrowth([&] {
            std::string error;
            auto decoder = VideoDecoder::open(bytes, error);
            std::vector<std::uint8_t> rgba;
            double pts = 0.0;
            for (int i = 0; decoder && i < 4; ++i)
                if (decoder->next(rgba, pts, error) != VideoDecoder::Step::Frame)
                    break;
        });
        if (growth < 0) {
            state.SkipWithError("the peak resident size cannot be reset here");
            return;
        }
        peak = std::max(peak, growth);
    }
    state.counters["peak_growth_MiB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
    state.counters["file_KB"] = static_cast<double>(bytes->size()) / 1024.0;
}

} // namespace

BENCHMARK_CAPTURE(oversizedClipPeakResident, keyFrame8192, &mediatest::oversizedKeyFrameWebm)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(oversizedClipPeakResident, after320x240, &mediatest::oversizedSecondFrameWebm)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(decodeAndConvert720p)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(mainThreadShare720p)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
