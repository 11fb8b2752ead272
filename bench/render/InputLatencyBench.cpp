// Latency of a touch on an idle panel: from an SDL finger-down pushed by another thread while
// the loop sleeps between frames to the pointer handler of the widget under the finger.
// Run it under a display (xvfb-run) to measure SDL's real event wait; with the offscreen
// driver SDL polls its queue every millisecond instead.
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/PointerEvent.h"
#include "engine/RectTransform.h"
#include "engine/render/SdlFrontEnd.h"
#include "engine/ui/CanvasSet.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiPasses.h"

#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

using namespace engine;
using Steady = std::chrono::steady_clock;

namespace {

// Notes when a press reaches it.
struct PressProbe : Component, PointerDownHandler {
    // Raw clock ticks, written by the pointer handler and polled by touchWhileIdle. Zero means no
    // press has arrived yet, so it has to be reset before each touch.
    std::atomic<Steady::rep> pressedAt { 0 };
    void onPointerDown(PointerEvent&) override { pressedAt.store(Steady::now().time_since_epoch().count()); }
};

void pushFinger(Uint32 type, float x, float y)
{
    SDL_Event event {};
    event.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = 1;
    // SDL finger coordinates are fractions of the window, so 0.5, 0.5 is its centre, at 640, 400
    // in a window of 1280x800.
    event.tfinger.x = x;
    event.tfinger.y = y;
    event.tfinger.pressure = 1;
    // SDL copies the event into its queue and allows pushes from any thread, so a local event sent
    // from the finger thread is enough.
    SDL_PushEvent(&event);
}

void touchWhileIdle(benchmark::State& state)
{
    // Has to run before the window is created, since SDL picks its video driver then. The last
    // argument 0 keeps a driver the caller has already set.
    if (!std::getenv("DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    render::WindowOptions options;
    options.width = 1280;
    options.height = 800;
    auto front = render::SdlFrontEnd::create(options);
    if (!front) {
        state.SkipWithError("no window");
        return;
    }
    Engine engine(front->platform());
    ui::installUiPasses(engine);
    front->attach(engine);
    front->setPainter(
        [&engine](render::DrawList& list, glm::ivec2) { ui::collectDrawCommands(engine.scene(), list); });
    PressProbe* probe = nullptr;
    engine.scene().build([&] {
        SceneObject* canvas = engine.scene().createUiObject("Canvas");
        canvas->addComponent<Canvas>();
        engine.scene().createObject("EventSystem")->addComponent<ui::EventSystem>();
        SceneObject* pad = engine.scene().createUiObject("Pad", canvas);
        // Corner anchors with a zero size delta stretch the pad over the whole canvas, so the
        // touch at the centre lands on it.
        pad->rectTransform()->setAnchors({ 0, 0 }, { 1, 1 });
        pad->rectTransform()->setSizeDelta({ 0, 0 });
        pad->addComponent<ui::Image>();
        probe = pad->addComponent<PressProbe>();
    });
    auto turn = [&] {
        engine.waitForNextFrame();
        engine.frame();
    };
    // Runs at least 3 turns, then goes on until the engine wants no more frames, with 200 turns as
    // the limit. Each touch thus starts from an idle loop.
    auto settle = [&] {
        for (int i = 0; i < 200 && (engine.wantsFrames() || i < 3); ++i)
            turn();
    };

    std::mt19937 random(7);
    std::vector<double> ms;
    long sleptFrames = 0;
    for (auto _ : state) {
        settle();
        probe->pressedAt.store(0);
        // The finger lands at some moment inside the loop's sleep.
        const auto delay = std::chrono::microseconds(2000 + random() % 30000);
        // Written by the finger thread and read only after the join. The delay before it is 2 ms
        // plus 0 to 29.999 ms, and the fixed seed repeats the same delays on each run.
        std::atomic<Steady::rep> pushedAt { 0 };
        std::thread finger([&] {
            std::this_thread::sleep_for(delay);
            // Taken before the push, so the cost of queueing the event counts as latency.
            pushedAt.store(Steady::now().time_since_epoch().count());
            pushFinger(SDL_FINGERDOWN, 0.5f, 0.5f);
        });
        const long long before = engine.time().frameCount();
        // The limit of 100 turns makes a lost press end in an error instead of a hang.
        for (int i = 0; i < 100 && probe->pressedAt.load() == 0; ++i)
            turn();
        // The join comes before the early return below, because destroying a joinable thread
        // terminates the program and the thread uses locals by reference.
        finger.join();
        sleptFrames += engine.time().frameCount() - before;
        if (probe->pressedAt.load() == 0) {
            state.SkipWithError("the press never arrived");
            return;
        }
        ms.push_back(std::chrono::duration<double, std::milli>(
            Steady::duration(probe->pressedAt.load() - pushedAt.load()))
                         .count());
        // Lifts the finger and lets one turn handle it, so that the next finger-down is a new
        // press.
        pushFinger(SDL_FINGERUP, 0.5f, 0.5f);
        turn();
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["max_ms"] = ms.back();
    state.counters["frames_per_touch"] = double(sleptFrames) / double(ms.size());
}

} // namespace

// The time the library reports also holds the settling and the random delay; the latency itself is
// in the counters.
BENCHMARK(touchWhileIdle)->Unit(benchmark::kMillisecond)->Iterations(200)->UseRealTime();
