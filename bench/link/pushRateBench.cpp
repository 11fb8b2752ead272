// Frames drawn and CPU spent while a server pushes value batches faster or slower than the display.
#include "engine/Engine.h"
#include "engine/HeadlessPlatform.h"
#include "engine/SceneObject.h"
#include "link/multiThreadManager.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

double processCpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The real loop at the platform's 60 frames a second, with a render pass that fills a
// 1280x800 image as a stand-in for drawing, while a reader thread queues one batch of
// setters on the main thread `range(0)` times a second for two seconds.
void BM_DrawnFramesAtPushRate(benchmark::State& state)
{
    const int rate = static_cast<int>(state.range(0));
    for (auto _ : state) {
        engine::HeadlessPlatform platform({ 1280, 800 });
        engine::Engine loop(platform);
        std::vector<uint32_t> image(1280 * 800);
        uint32_t shown = 0;
        std::atomic<uint32_t> applied { 0 };
        loop.setRenderPass([&](engine::Engine&) {
            shown = applied.load();
            for (auto& px : image)
                px = shown;
            benchmark::DoNotOptimize(image.data());
        });
        multiThreadManager* manager = nullptr;
        loop.scene().build([&] {
            manager = loop.scene().createObject("MultiThreadManagerGO")->addComponent<multiThreadManager>();
        });
        for (int i = 0; i < 6; ++i)
            loop.frame();
        const long long drawnBefore = loop.renderedFrames();
        const double cpuBefore = processCpuSeconds();
        const auto started = std::chrono::steady_clock::now();
        constexpr double seconds = 2.0;
        std::thread reader([&] {
            const auto gap = std::chrono::duration<double>(1.0 / rate);
            for (int k = 1; k <= static_cast<int>(seconds * rate); ++k) {
                std::this_thread::sleep_until(started + k * gap);
                manager->enqueueActionOnMainThread(
                    [&applied, k] { applied.store(static_cast<uint32_t>(k)); });
            }
            loop.requestQuit();
            loop.wake();
        });
        loop.run();
        reader.join();
        const double elapsed
            = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        state.SetIterationTime(elapsed);
        state.counters["drawn_per_s"] = static_cast<double>(loop.renderedFrames() - drawnBefore) / elapsed;
        state.counters["cpu_per_s"] = (processCpuSeconds() - cpuBefore) / elapsed;
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(BM_DrawnFramesAtPushRate)
    ->Arg(60)
    ->Arg(250)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace
