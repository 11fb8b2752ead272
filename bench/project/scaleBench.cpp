// How load and frame times grow with the number of controls and with the nesting of panels,
// through the real project manager in a headless live scene.
#include "engine/Clock.h"
#include "tests/controls/LiveScene.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <map>

namespace {

using networkLayer::ctrlType;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The main thread's own CPU time: on a busy machine the wall clock also counts the time the
// thread waited for a core.
double threadCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// N buttons on screen 1, each in a cell of its own.
std::shared_ptr<networkLayer::template_> buttons(std::int32_t n)
{
    std::vector<std::shared_ptr<networkLayer::templateCtrl>> controls;
    std::vector<std::shared_ptr<networkLayer::actionBlock>> blocks;
    for (std::int32_t id = 1; id <= n; ++id) {
        auto c = livetest::control(id, ctrlType::BUTTON, id);
        const float x = static_cast<float>(id % 100) / 100.0f;
        const float y = static_cast<float>(id / 100 % 100) / 100.0f;
        c->anchMin = { x, y };
        c->anchMax = { x + 0.01f, y + 0.01f };
        c->childPos = id;
        controls.push_back(c);
        blocks.push_back(livetest::buttonBlock(id, 1));
    }
    return livetest::projectOf(std::move(controls), std::move(blocks), "Buttons");
}

// A chain of panels, each inside the one before, with a button in the innermost.
std::shared_ptr<networkLayer::template_> nestedPanels(std::int32_t depth)
{
    std::vector<std::shared_ptr<networkLayer::templateCtrl>> controls;
    for (std::int32_t id = 1; id <= depth + 1; ++id) {
        auto c = livetest::control(id, id <= depth ? ctrlType::PANEL : ctrlType::BUTTON, -1);
        c->anchMin = { 0.01f, 0.01f };
        c->anchMax = { 0.99f, 0.99f };
        if (id > 1) {
            c->screen = -1;
            c->onPanelID = id - 1;
        }
        controls.push_back(c);
    }
    return livetest::projectOf(std::move(controls), {}, "Nested");
}

struct Figures {
    double load { 0 };
    double first { 0 };
    double later { 0 };
    double loadCpu { 0 };
    double firstCpu { 0 };
    std::size_t built { 0 };
};

// One load of the project into a fresh scene: the load call, the frame after it, and the
// slowest of the ten frames after the activation frames have settled. An expected count of
// zero checks nothing.
Figures measure(
    const std::shared_ptr<networkLayer::template_>& project, std::size_t expected, benchmark::State& state)
{
    livetest::LiveScene scene;
    Figures f;
    auto start = Clock::now();
    double cpu = threadCpuMs();
    scene.manager().loadSpecifiedTemplate(project, true);
    f.load = msSince(start);
    f.loadCpu = threadCpuMs() - cpu;
    start = Clock::now();
    cpu = threadCpuMs();
    scene.step();
    f.first = msSince(start);
    f.firstCpu = threadCpuMs() - cpu;
    scene.step(4);
    for (int i = 0; i < 10; ++i) {
        start = Clock::now();
        scene.step();
        f.later = std::max(f.later, msSince(start));
    }
    f.built = scene.manager().allGOList.size();
    if (expected != 0 && f.built != expected)
        state.SkipWithError("the project was not built as expected");
    return f;
}

// Figures of each size, kept so that the largest size can report its ratio to the smallest.
std::map<std::int64_t, Figures>& seen()
{
    static std::map<std::int64_t, Figures> figures;
    return figures;
}

void report(benchmark::State& state, const Figures& f, std::int64_t smallest)
{
    state.counters["load_ms"] = f.load;
    state.counters["first_frame_ms"] = f.first;
    state.counters["later_frame_ms"] = f.later;
    state.counters["load_cpu_ms"] = f.loadCpu;
    state.counters["first_frame_cpu_ms"] = f.firstCpu;
    seen()[state.range(0)] = f;
    auto base = seen().find(smallest);
    if (state.range(0) != smallest && base != seen().end() && base->second.load > 0
        && base->second.first > 0) {
        state.counters["load_ratio"] = f.load / base->second.load;
        state.counters["first_frame_ratio"] = f.first / base->second.first;
        state.counters["load_cpu_ratio"] = f.loadCpu / base->second.loadCpu;
        state.counters["first_frame_cpu_ratio"] = f.firstCpu / base->second.firstCpu;
    }
}

// The best of three loads, each figure on its own: the machine's other work only adds.
Figures bestOf(
    const std::shared_ptr<networkLayer::template_>& project, std::size_t expected, benchmark::State& state)
{
    Figures best = measure(project, expected, state);
    for (int i = 1; i < 3; ++i) {
        const Figures f = measure(project, expected, state);
        best.load = std::min(best.load, f.load);
        best.first = std::min(best.first, f.first);
        best.later = std::min(best.later, f.later);
        best.loadCpu = std::min(best.loadCpu, f.loadCpu);
        best.firstCpu = std::min(best.firstCpu, f.firstCpu);
    }
    return best;
}

void BM_LoadButtons(benchmark::State& state)
{
    const auto n = static_cast<std::int32_t>(state.range(0));
    const auto project = buttons(n);
    Figures f;
    for (auto _ : state) {
        state.PauseTiming();
        f = bestOf(project, static_cast<std::size_t>(n), state);
        state.ResumeTiming();
    }
    report(state, f, 1000);
}
BENCHMARK(BM_LoadButtons)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Depth 100 and 1,000 as a document may ask; the loader keeps what it allows.
void BM_LoadNestedPanels(benchmark::State& state)
{
    const auto depth = static_cast<std::int32_t>(state.range(0));
    const auto project = nestedPanels(depth);
    Figures f;
    for (auto _ : state) {
        state.PauseTiming();
        f = bestOf(project, 0, state);
        state.ResumeTiming();
    }
    state.counters["controls_built"] = static_cast<double>(f.built);
    report(state, f, 32);
}
BENCHMARK(BM_LoadNestedPanels)->Arg(32)->Arg(100)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
