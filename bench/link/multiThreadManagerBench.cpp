// Cost of a main-thread pass over many actions, and how fast the sequential thread wakes.
#include "link/multiThreadManager.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// Queues 10,000 main-thread actions and runs them in one pass; the figure is per round.
void BM_QueueAndRunMainThreadActions(benchmark::State& state)
{
    multiThreadManager manager; // threads not started: every enqueue queues
    const int count = static_cast<int>(state.range(0));
    int64_t ran = 0;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i)
            manager.enqueueActionOnMainThread([&ran] { ++ran; });
        manager.runMainThreadPass();
    }
    benchmark::DoNotOptimize(ran);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_QueueAndRunMainThreadActions)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same pass when each of the actions waits one frame first: one countdown visit each.
void BM_PassOverWaitingActions(benchmark::State& state)
{
    multiThreadManager manager;
    const int count = static_cast<int>(state.range(0));
    int64_t ran = 0;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i)
            manager.enqueueActionOnMainThread([&ran] { ++ran; }, 1);
        manager.runMainThreadPass();
        manager.runMainThreadPass();
    }
    benchmark::DoNotOptimize(ran);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PassOverWaitingActions)->Arg(10000)->Unit(benchmark::kMicrosecond);

// From enqueueActionOnSequentialThread to the first statement of the action, with the
// thread asleep on its monitor before each enqueue.
void BM_SequentialWakeUpLatency(benchmark::State& state)
{
    multiThreadManager manager;
    manager.startThreads();
    std::vector<double> samples;
    samples.reserve(100000);
    std::atomic<std::chrono::steady_clock::time_point::rep> startedAt { 0 };
    for (auto _ : state) {
        // Give the thread time to go back to sleep, outside the measured time.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        startedAt.store(0);
        auto enqueued = std::chrono::steady_clock::now();
        manager.enqueueActionOnSequentialThread(
            [&startedAt] { startedAt.store(std::chrono::steady_clock::now().time_since_epoch().count()); });
        std::chrono::steady_clock::time_point::rep at;
        while ((at = startedAt.load()) == 0) { }
        auto latency
            = std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(at)) - enqueued;
        double seconds = std::chrono::duration<double>(latency).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1e6);
    }
    if (!samples.empty()) {
        std::sort(samples.begin(), samples.end());
        state.counters["p50_us"] = samples[samples.size() / 2];
        state.counters["p99_us"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
    }
    manager.stopThreads();
}
BENCHMARK(BM_SequentialWakeUpLatency)->UseManualTime()->Iterations(5000)->Unit(benchmark::kMicrosecond);

} // namespace
