// The frame loop: runs the scene's stages in order, owns time, input and the hooks.
#pragma once

#include "engine/AssetCatalogue.h"
#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/InputEvents.h"
#include "engine/PointerRouter.h"
#include "engine/RoutineScheduler.h"
#include "engine/Scene.h"
#include "engine/Signal.h"
#include "engine/Time.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class HitTester;
class Platform;

// One frame, step(dt), runs these stages in this order:
//   1. starts         start() of components enabled since the last frame
//   2. input          the event pump hook, then every pushed input event: polled input
//                     state, pointer routing, inputReceived
//   3. fixed ticks    0..n fixedUpdate passes (and fixed-tick routines) to catch up
//                     with game time; the frame's time is capped by maximumDeltaTime
//   4. update
//   5. routines       routines waiting for the next frame or a game-time delay
//   6. late update
//   7. destroys       objects and components destroyed during the frame go
//   8. layout         root canvases, then the layout pass hook, then size-changed callbacks;
//                     destroys asked for in this stage go at its end
//   9. render         the render pass hook
// Everything runs on the thread that calls step() (the main thread).
class Engine {
public:
    using Pass = std::function<void(Engine&)>;

    explicit Engine(Platform& platform);
    Engine(Platform& platform, Clock& clock);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine most recently made and not yet gone; the panel has exactly one.
    static Engine* current();

    Scene& scene() { return scene_; }
    Platform& platform() { return platform_; }
    Clock& clock() { return clock_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    // Polled input state of the current frame.
    const Input& input() const { return input_; }
    // Pointer routing: drag threshold, selection, per-pointer state.
    PointerRouter& pointers() { return pointers_; }
    // Built-in and loaded assets by kind and name.
    AssetCatalogue& assets() { return assets_; }
    // The started routines (Component::startRoutine is the usual way in).
    RoutineScheduler& routines() { return routines_; }

    // Runs one frame that advances real time by dt seconds (negative or NaN counts as 0).
    void step(double dt);
    // Runs one frame with dt measured on the clock since the previous frame.
    void frame();
    // Frames until a quit is requested, keeping the platform's target frame rate; then
    // shutdown(). Returns the exit code (0).
    int run();

    // Asks run() to end after the current frame. Safe from any thread and from a signal handler.
    void requestQuit() { quitFlag.store(true, std::memory_order_relaxed); }
    bool quitRequested() const;
    // onApplicationQuit to every component, then the scene goes. Runs once; the destructor
    // runs it too.
    void shutdown();
    bool isShutDown() const { return shutDown; }

    // Queues a raw input event for the next input stage. Any thread.
    void pushInput(InputEvent event);
    // Every input event, after polled state and pointer routing saw it (text input,
    // keys for focused fields, shortcuts).
    Signal<const InputEvent&> inputReceived;

    // Hook points; each replaces the previous one, an empty function removes it.
    // Pumps the window system's events into pushInput at the start of the input stage.
    void setEventPump(Pass pump) { eventPump = std::move(pump); }
    // Lays out the UI (layout groups, fitters) after the root canvases are sized.
    void setLayoutPass(Pass pass) { layoutPass = std::move(pass); }
    // Draws the frame.
    void setRenderPass(Pass pass) { renderPass = std::move(pass); }
    // What pointer routing asks for the object under a point; null routes nothing. Not owned.
    void setHitTester(HitTester* tester) { hitTester_ = tester; }
    HitTester* hitTester() const { return hitTester_; }

private:
    void advanceTime(double dt);
    void runInputStage();
    void runFixedTicks();
    void runLayoutStage();

    Platform& platform_;
    std::unique_ptr<Clock> ownedClock;
    Clock& clock_;
    Time time_;
    Input input_;
    PointerRouter pointers_;
    RoutineScheduler routines_;
    AssetCatalogue assets_;
    Scene scene_;
    double startTime { 0.0 };
    long long fixedTicks { 0 };
    double lastFrameTime { 0.0 };
    bool haveLastFrame { false };
    std::atomic<bool> quitFlag { false };
    bool shutDown { false };
    bool inStep { false };

    std::mutex inputMutex;
    std::vector<InputEvent> pendingInput;
    std::vector<InputEvent> inputScratch;

    Pass eventPump;
    Pass layoutPass;
    Pass renderPass;
    HitTester* hitTester_ { nullptr };
};

} // namespace engine
