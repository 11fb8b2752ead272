// Server feedback: a batch from hand-over to the last queued control update while frames run at 60 Hz, and
// merging a large burst.
#include "actions/IActionControls.h"
#include "actions/IUpdatable.h"
#include "actions/actionServices.h"
#include "actions/controlManager.h"
#include "actions/setterQueue.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "link/multiThreadManager.h"
#include "project/ProjectSetterTargets.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <condition_variable>
#include <thread>

using namespace networkLayer;
using clock_type = std::chrono::steady_clock;

namespace {

// Two benchmarks time the path of setter commands. The first sends batches through controlManager
// to TimedTargets, which passes them to the real ProjectSetterTargets and stamps its return; the
// updates then reach SliderDouble objects, found through SliderLookup, while the benchmark loop
// runs frames. The loop advances the shared frameNumber before each main-thread pass, and sliders
// and wrapper copy it, so a value's arrival can be checked against the frame its batch was queued
// in. The second benchmark needs no scene and times one large enqueueSetters call on a setterQueue
// alone.
std::atomic<std::int64_t> frameNumber { 0 };

// A slider that notes the frame its last update arrived in.
class SliderDouble : public IUpdatable {
public:
    void SilentUpdate(const UpdatableArgs& u) override
    {
        value = u.updateFloat1;
        frame = frameNumber.load();
    }
    void NoisyUpdate(const UpdatableArgs& u) override { SilentUpdate(u); }
    // Lies outside the values the benchmark sends, which start at 0, so a slider that was never
    // updated counts as wrong.
    float value = -1;
    std::int64_t frame = -1;
};

// Finds sliders by scene object only and returns null for an object it does not hold. The other
// queries answer with nothing, so an update can arrive only through updatableIn.
class SliderLookup : public IActionControls {
public:
    std::unordered_map<engine::SceneObject*, SliderDouble*> sliders;
    std::optional<ctrlType> controlType(std::int32_t) override { return std::nullopt; }
    IUpdatable* updatable(std::int32_t, updatableComponent) override { return nullptr; }
    IUpdatable* updatableIn(engine::SceneObject& GO, updatableComponent) override
    {
        auto it = sliders.find(&GO);
        return it == sliders.end() ? nullptr : it->second;
    }
    std::optional<bool> toggleState(std::int32_t) override { return std::nullopt; }
    std::optional<float> sliderValue(std::int32_t) override { return std::nullopt; }
    std::vector<std::int32_t> controlsUsingActionBlock(std::int32_t) override { return {}; }
    std::optional<std::array<float, 3>> slider2DPosition(std::int32_t) override { return std::nullopt; }
};

// Notes when a batch's last step has been queued (applySetters has returned) and in which frame.
class TimedTargets : public ISetterTargets {
public:
    explicit TimedTargets(std::shared_ptr<project::RegistryViewSlot> views)
        : inner(std::move(views))
    { }
    void applySetters(const setterBatch& SCList, const std::optional<asio::ip::address>& local) override
    {
        const auto started = clock_type::now();
        // Runs outside the lock, so the frame loop can go on checking done while a long batch is
        // being applied.
        inner.applySetters(SCList, local);
        std::lock_guard lock(mutex);
        queuedAt = clock_type::now();
        startedAt = started;
        // Read after the inner call has returned, so the whole batch was queued by this frame at
        // the latest.
        queuedInFrame = frameNumber.load();
        done = true;
    }
    project::ProjectSetterTargets inner;
    std::mutex mutex;
    clock_type::time_point startedAt, queuedAt;
    std::int64_t queuedInFrame = 0;
    bool done = false;
};

// 500 blocks, each with one enabled SET_VALUE_AXIS setter and one slider; the 100 targets of
// a batch (joysticks 1 to 4, axes X to SL1, three hats' worth left over) are each followed by
// five blocks.
void SetterBatchToAppliedValue(benchmark::State& state)
{
    engine::Scene scene;
    multiThreadManager queues;
    queues.startThreads();
    auto lookup = std::make_shared<SliderLookup>();
    actionServices::setControls(lookup);
    // Sized once and never grown, because the lookup keeps pointers to the elements.
    std::vector<SliderDouble> sliders(500);
    auto view = std::make_shared<project::RegistryView>();
    // Maps k to one of 32 joystick and axis pairs: k = 13 gives joystick 1 + (13 / 8) % 4 = 2 and
    // axis number 1 + 13 % 8 = 6. Blocks and commands both use it, so each block's pair occurs in
    // every batch.
    auto target = [](int k) { return std::pair { 1 + (k / 8) % 4, axis(1 + k % 8) }; };
    for (int i = 0; i < 500; ++i) {
        auto block = std::make_shared<actionBlock>();
        block->ID = i;
        setter s;
        s.type = setterType::SET_VALUE_AXIS;
        s.enableSetter = true;
        std::tie(s.joyid1, s.jaxis1) = target(i % 32);
        block->setters.push_back(s);
        view->blocks.push_back(block);
        engine::SceneObject* GO = scene.createObject("slider");
        view->entries.push_back({ i, ctrlType::SLIDER_1D, i, GO });
        lookup->sliders[GO] = &sliders[i];
    }
    auto views = std::make_shared<project::RegistryViewSlot>();
    views->store(view);
    auto timed = std::make_shared<TimedTargets>(views);
    ISetterTargets::instance.install(timed);
    controlManager manager;

    std::vector<double> handOverMs, applyMs;
    std::int64_t late = 0;
    const auto framePeriod = std::chrono::microseconds(16667);
    auto nextFrame = clock_type::now();
    float v = 0;
    for (auto _ : state) {
        // Differs from the value of the batch before, so a slider that missed its update still
        // holds the old value and is counted.
        v = v >= 1 ? 0 : v + 0.01f;
        setterBatch batch;
        for (int k = 0; k < 100; ++k) {
            auto c = std::make_shared<setterCommand>();
            c->type = setterType::SET_VALUE_AXIS;
            // 100 commands over 32 pairs repeat some: pairs 0 to 3 come four times, the others
            // three. All carry the same v, so it does not matter which repeat takes effect.
            std::tie(c->joyid, c->jaxis) = target(k % 32);
            c->value = v;
            c->silentUpdate = true;
            batch.push_back(c);
        }
        {
            std::lock_guard lock(timed->mutex);
            // Must be cleared before the hand-over; otherwise the frame loop could take the last
            // batch's done for this one and stop early.
            timed->done = false;
        }
        const auto handedOver = clock_type::now();
        manager.enqueueSetters(std::move(batch));
        // Frames at 60 Hz until the batch has been queued and one frame has run after it.
        for (;;) {
            std::this_thread::sleep_until(nextFrame);
            // Advances from the planned time, not from now, so a late frame does not shift the
            // ones after it.
            nextFrame += framePeriod;
            ++frameNumber;
            queues.runMainThreadPass();
            std::lock_guard lock(timed->mutex);
            // A batch queued during frame 41 ends the loop at frame 42, after a full pass that
            // began with all its updates waiting.
            if (timed->done && frameNumber.load() > timed->queuedInFrame)
                break;
        }
        std::int64_t expectedFrame;
        {
            std::lock_guard lock(timed->mutex);
            const double ms = std::chrono::duration<double, std::milli>(timed->queuedAt - handedOver).count();
            handOverMs.push_back(ms);
            applyMs.push_back(
                std::chrono::duration<double, std::milli>(timed->queuedAt - timed->startedAt).count());
            // Manual time is given in seconds. It covers hand-over to queued and leaves out the
            // wait for the closing frame.
            state.SetIterationTime(ms / 1000);
            expectedFrame = timed->queuedInFrame + 1;
        }
        // Both value and frame must match, so an update that arrives a frame early counts too, and
        // each slider adds at most one per batch.
        for (const SliderDouble& s : sliders)
            if (s.value != v || s.frame != expectedFrame)
                ++late;
    }
    // Stopped before the targets and controls it works with are withdrawn.
    manager.stopThreads();
    ISetterTargets::instance.install(nullptr);
    actionServices::setControls(nullptr);
    queues.stopThreads();

    // Sorts the caller's list in place and picks by rank: with 200 samples, 50 gives index 100 and
    // 99 gives index 198. The min keeps 100 inside the list.
    auto percentile = [](std::vector<double>& v, std::size_t per100) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[std::min(v.size() - 1, v.size() * per100 / 100)];
    };
    state.counters["median_ms"] = percentile(handOverMs, 50);
    state.counters["p99_ms"] = percentile(handOverMs, 99);
    // Of which the setter thread's own work, gathering and queuing the 500 updates.
    state.counters["apply_median_ms"] = percentile(applyMs, 50);
    state.counters["apply_p99_ms"] = percentile(applyMs, 99);
    state.counters["late_or_wrong_values"] = static_cast<double>(late);
}
BENCHMARK(SetterBatchToAppliedValue)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

// 100,000 records of distinct targets handed over while one record is pending.
void DistinctTargetsIntoAPendingList(benchmark::State& state)
{
    setterBatch burst;
    for (int k = 0; k < 100000; ++k) {
        auto c = std::make_shared<setterCommand>();
        c->type = setterType::TARVIC_SET_VALUE_AXIS;
        c->EMTag = "tag" + std::to_string(k);
        c->EMValue = "0.5;0.5";
        burst.push_back(c);
    }
    std::unique_ptr<setterQueue> queue;
    for (auto _ : state) {
        state.PauseTiming();
        queue = std::make_unique<setterQueue>();
        // Makes the queue non-empty, so the burst meets a pending list.
        queue->enqueueSetters({ std::make_shared<setterCommand>() });
        // Copies the shared pointers, not the commands, so the burst can be handed over again in
        // the next iteration.
        setterBatch copy = burst;
        state.ResumeTiming();
        queue->enqueueSetters(std::move(copy));
        benchmark::DoNotOptimize(queue->pendingCount());
        state.PauseTiming();
        // Destroyed while timing is paused, so freeing the pending list is not measured.
        queue.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(DistinctTargetsIntoAPendingList)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
