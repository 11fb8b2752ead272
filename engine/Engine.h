// The frame loop: runs the scene's stages in order, owns time, input and the hooks.
#pragma once

#include "engine/AssetCatalogue.h"
#include "engine/AutoResetEvent.h"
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
#include <thread>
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
//   9. render         the render pass hook, only when the frame is marked for redraw
// Everything runs on the thread that calls step() (the main thread).
//
// Drawing only what changed, and sleeping between frames:
// - The redraw mark. The render pass runs in the first frame and then only in a frame
//   that something marked with markForRedraw(); on any other frame the previous image
//   stays on screen. The engine and the UI toolkit mark it themselves wherever visible
//   state changes through them: the setters of graphics, texts, images, rect transforms,
//   transforms and canvases, activation and enabling, objects and components coming and
//   going, texture revisions, canvas group alphas, input events, window events and the
//   work queues' actions. Code that changes the screen through those needs nothing more.
//   Code that changes pixels by other means (its own GL drawing) calls markForRedraw().
// - Per-frame work. run() sleeps until input arrives, another thread calls wake() (the
//   work queues do), a routine or a queued action falls due, or something asked for
//   frames. A component that animates in update() (a spring, a fade, a timer on screen,
//   video or WebP playback, a turning model) calls requestFrames() in every update in
//   which it is still moving: the next frame then follows at the display rate and is
//   drawn. Once nothing asks any more, the loop goes back to sleep. A component whose
//   fixedUpdate must run on time while nothing else happens calls requestFixedTick().
//   After a frame that drew, two more frames run, for components that follow a change
//   an update later.
// - Drawing at most at the display rate. A frame runs whenever something wakes the loop,
//   so queued work and input are handled on arrival, but in the loop that run() drives
//   (frame()) a frame draws at most once per interval of the platform's target frame
//   rate: a mark made sooner after the last drawn frame stays set, and everything marked
//   meanwhile is drawn together by the frame the loop runs when the interval is up. A
//   server pushing values faster than the display shows them therefore costs one drawn
//   frame per interval, not one per batch. step() called on its own draws whenever marked.
// Game time, fixed ticks and frame counts stay exact across the sleeps: fixed ticks are
// counted from real time when the loop wakes, and frames count the frames that ran.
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
    // Runs one frame with dt measured on the clock since the previous frame, drawing only
    // when the display interval since the last drawn frame is up (see the class comment).
    void frame();
    // Frames until a quit is requested, then shutdown(). Between frames it waits for
    // what the next frame is due for (waitForNextFrame), at most the platform's target
    // frame rate while frames are wanted. Returns the exit code (0).
    int run();

    // Keeps frames coming: the next frame runs at the display rate and draws. Call it in
    // each update while an animation moves; see the class comment. These requests are
    // for the main thread; other threads queue work or call wake().
    void requestFrames();
    // The next frame runs at the display rate; it draws only if something in it marks
    // the redraw. For work that must run every frame but shows nothing by itself (a
    // countdown of frames, a condition polled each frame). Waiting routines, held pointers
    // and newly enabled components keep frames coming without it.
    void requestNextFrame();
    // The loop wakes for the fixed tick `ticks` ahead of the current one (1: the next one)
    // even when nothing else is due, so work counted in fixed ticks acts on time.
    void requestFixedTick(int ticks = 1);
    // Marks what is on screen as changed: this frame draws, or the next one when called
    // between frames. Marks raised inside the render pass itself are dropped, since that
    // pass already shows what they stand for. Main thread.
    void markForRedraw() { redrawMark.store(true, std::memory_order_relaxed); }
    bool redrawMarked() const { return redrawMark.load(std::memory_order_relaxed); }
    // Render passes run so far (for tests and figures).
    long long renderedFrames() const { return renderedFrames_; }

    // The share of its full size that the screen is drawn at (a reduced resolution level,
    // 0 < share <= 1): root canvases keep the layout of the full size and draw it at this
    // scale, so every text keeps its room and draws at a size in step with the screen.
    void setCanvasShare(float share);
    float canvasShare() const { return canvasShare_; }

    // Ends the wait between frames at once, so a frame starts right away. Any thread; not
    // from a signal handler (there only requestQuit is safe).
    void wake();
    // The clock time by which the next frame must start: at once after input or wake(),
    // one frame interval after the last frame while frames are wanted, the next due fixed
    // tick or routine delay, and at most idleWaitCap seconds (or the maximum delta time, if
    // shorter, so that game time keeps up) after the last frame.
    double nextFrameDue() const;
    // Sleeps until nextFrameDue(), returning early on input, window events or wake().
    void waitForNextFrame();
    // Whether anything wants the next frame at the display rate (rather than a sleep until
    // input, a due tick or the cap).
    bool wantsFrames() const;
    // The longest sleep between frames, so game time and keep-alive work stay fresh.
    static constexpr double idleWaitCap = 0.25;

    // How the loop sleeps on a platform with its own event queue (the window system's):
    // `wait` blocks up to the given seconds or until an event or `wake` arrives; `wake` is
    // called from any thread. Without it the engine waits on its own event.
    struct EventWait {
        std::function<void(double seconds)> wait;
        std::function<void()> wake;
    };
    void setEventWait(EventWait hooks);

    // Asks run() to end after the current frame. Safe from any thread and from a signal
    // handler; from another thread follow it with wake(), or a sleeping loop sees it only
    // when it next wakes (a signal handler cannot: the app's signal watcher wakes it).
    void requestQuit() { quitFlag.store(true, std::memory_order_relaxed); }
    bool quitRequested() const;
    // onApplicationQuit to every component, then the scene goes. Runs once; the destructor
    // runs it too.
    void shutdown();
    bool isShutDown() const { return shutDown; }

    // Queues a raw input event for the next input stage and wakes the loop. Any thread.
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
    double frameInterval() const;
    // The shortest time between two drawn frames of the paced loop; 0 when uncapped.
    double drawInterval() const;
    // Whether a frame starting at `now` may draw.
    bool drawDue(double now) const;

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
    bool inPump { false };

    std::atomic<bool> redrawMark { true };
    long long renderedFrames_ { 0 };
    float canvasShare_ { 1.0f };
    bool lastFrameDrew { false };
    // Set while frame() runs its step: only that loop holds marks back to the display rate.
    bool pacedStep { false };
    bool haveDrawn { false };
    double lastDrawTime { 0.0 };
    // Frames still run after a drawn one, for components that follow a change an update later.
    int settleFrames { 0 };
    // Asked for during the last frame (or since): a next frame at the display rate, and
    // the fixed tick to wake for (0: none), kept until that tick has run.
    bool nextFrameWanted { false };
    long long fixedTickWanted { 0 };
    AutoResetEvent wakeEvent;
    std::atomic<std::thread::id> loopThread {};
    mutable std::mutex eventWaitMutex;
    EventWait eventWait;

    std::mutex inputMutex;
    std::vector<InputEvent> pendingInput;
    std::vector<InputEvent> inputScratch;

    Pass eventPump;
    Pass layoutPass;
    Pass renderPass;
    HitTester* hitTester_ { nullptr };
};

} // namespace engine
