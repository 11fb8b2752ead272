// The frame loop's stages and its time keeping.
#include "engine/Engine.h"

#include "engine/Canvas.h"
#include "engine/Log.h"
#include "engine/Platform.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace engine {

namespace {

std::atomic<Engine*>& currentEngine()
{
    static std::atomic<Engine*> engine { nullptr };
    return engine;
}

template <class F> void guardedPass(const char* name, F&& fn)
{
    try {
        fn();
    } catch (const std::exception& e) {
        logError(std::string("Exception in the ") + name + ": " + e.what());
    } catch (...) {
        logError(std::string("Exception in the ") + name + ": unknown exception");
    }
}

// The root canvases below `object`, in hierarchy order: on each path down, the first
// object with a canvas. Nothing below a canvas can be a root, so the walk stops there and
// a frame does not visit every widget to find the few roots.
void collectRootCanvases(SceneObject& object, std::vector<Handle<Canvas>>& roots)
{
    if (!object.activeInHierarchy())
        return;
    if (auto* canvas = object.getComponent<Canvas>()) {
        if (canvas->isActiveAndEnabled())
            roots.emplace_back(canvas);
        return;
    }
    for (int i = 0; i < object.childCount(); ++i)
        collectRootCanvases(*object.child(i), roots);
}

} // namespace

Engine::Engine(Platform& platform)
    : platform_(platform)
    , ownedClock(std::make_unique<SystemClock>())
    , clock_(*ownedClock)
    , input_(platform)
    , pointers_(*this)
    , scene_(this)
{
    startTime = clock_.now();
    currentEngine().store(this);
}

Engine::Engine(Platform& platform, Clock& clock)
    : platform_(platform)
    , clock_(clock)
    , input_(platform)
    , pointers_(*this)
    , scene_(this)
{
    startTime = clock_.now();
    currentEngine().store(this);
}

Engine::~Engine()
{
    shutdown();
    Engine* self = this;
    currentEngine().compare_exchange_strong(self, nullptr);
}

Engine* Engine::current()
{
    return currentEngine().load();
}

bool Engine::quitRequested() const
{
    return quitFlag.load(std::memory_order_relaxed) || platform_.quitRequested();
}

void Engine::advanceTime(double dt)
{
    if (!std::isfinite(dt) || dt < 0.0)
        dt = 0.0;
    double capped = std::min(dt, time_.maximumDeltaTime_);
    time_.unscaledDeltaTime_ = dt;
    time_.deltaTime_ = capped * time_.timeScale_;
    time_.smoothDeltaTime_ = time_.frameCount_ == 0
        ? time_.deltaTime_
        : time_.smoothDeltaTime_ + (time_.deltaTime_ - time_.smoothDeltaTime_) * 0.2;
    ++time_.frameCount_;
    time_.time_ += time_.deltaTime_;
    time_.unscaledTime_ += dt;
    time_.realtime_ = clock_.now() - startTime;
    routines_.setFrame(time_.time_, time_.frameCount_);
}

void Engine::step(double dt)
{
    if (shutDown)
        return;
    if (inStep) {
        logError("Engine::step called from inside a frame; ignored");
        return;
    }
    inStep = true;
    loopThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    // Requests hold for the wait after the frame that makes them; a fixed tick asked for
    // stays until it has run.
    nextFrameWanted = false;
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave { inStep };
    // Drawn frames are paced from the start of one to the start of the next, so the time a
    // frame takes to draw does not add to the interval.
    const double started = clock_.now();
    advanceTime(dt);
    scene_.runStarts();
    runInputStage();
    runFixedTicks();
    scene_.runUpdate();
    routines_.runFrame();
    scene_.runLateUpdate();
    scene_.runDeferredDestroys();
    runLayoutStage();
    // Destroys asked for by layout callbacks go before drawing too, or the frame would
    // show an object its own code already closed.
    scene_.runDeferredDestroys();
    const bool marked = redrawMarked() || time_.frameCount_ == 1;
    // A mark too soon after the last drawn frame waits, still set, for the frame at the end
    // of the interval, which then shows everything marked in between.
    lastFrameDrew = marked && (!pacedStep || drawDue(started));
    if (lastFrameDrew) {
        if (renderPass) {
            guardedPass("render pass", [&] { renderPass(*this); });
            ++renderedFrames_;
        }
        haveDrawn = true;
        lastDrawTime = started;
        redrawMark.store(false, std::memory_order_relaxed);
    }
    if (fixedTickWanted != 0 && fixedTicks >= fixedTickWanted)
        fixedTickWanted = 0;
    // A couple of frames after a change, for components that follow it an update later
    // (layout groups counting children, selectables following their groups).
    settleFrames = lastFrameDrew ? 2 : std::max(settleFrames - 1, 0);
}

void Engine::runInputStage()
{
    if (eventPump) {
        // Events pumped here are taken just below; they need not wake the wait.
        inPump = true;
        guardedPass("event pump", [&] { eventPump(*this); });
        inPump = false;
    }
    {
        std::lock_guard lock(inputMutex);
        inputScratch.swap(pendingInput);
    }
    input_.beginFrame();
    // Hover, press and typing change looks in many ways; any input event draws its frame.
    if (!inputScratch.empty())
        markForRedraw();
    for (auto& event : inputScratch) {
        input_.apply(event);
        guardedPass("pointer routing", [&] { pointers_.handle(event); });
        guardedPass("input listeners", [&] { inputReceived.emit(event); });
    }
    inputScratch.clear();
}

void Engine::runFixedTicks()
{
    double step = time_.fixedDeltaTime_;
    // Even with the frame capped, a tiny step could ask for thousands of ticks; past the
    // cap the backlog is dropped rather than stalling the frame.
    int cap = static_cast<int>(std::ceil(time_.maximumDeltaTime_ / step)) + 1;
    int ran = 0;
    while (time_.fixedTime_ + step <= time_.time_ + 1e-9) {
        if (ran == cap) {
            time_.fixedTime_ = time_.time_;
            break;
        }
        time_.fixedTime_ += step;
        time_.inFixedStep = true;
        routines_.setFixedTick(++fixedTicks);
        scene_.runFixedUpdate();
        routines_.runFixedTick();
        time_.inFixedStep = false;
        ++ran;
    }
}

void Engine::runLayoutStage()
{
    glm::vec2 screen(platform_.screenSize());
    std::vector<Handle<Canvas>> roots;
    for (int i = 0; i < scene_.rootCount(); ++i)
        collectRootCanvases(*scene_.rootObject(i), roots);
    for (auto& c : roots)
        if (auto* canvas = c.get())
            Scene::guarded(canvas, "applyScreen", [&] { canvas->applyScreen(screen); });
    if (layoutPass)
        guardedPass("layout pass", [&] { layoutPass(*this); });
    scene_.runRectChanges();
}

void Engine::frame()
{
    double now = clock_.now();
    double dt = haveLastFrame ? now - lastFrameTime : 0.0;
    lastFrameTime = now;
    haveLastFrame = true;
    pacedStep = true;
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave { pacedStep };
    step(dt);
}

int Engine::run()
{
    // TARVIC_FRAME_STATS=1 logs every 10 s how many frames ran and how many drew.
    const char* statsSetting = std::getenv("TARVIC_FRAME_STATS");
    const bool stats = statsSetting && *statsSetting && *statsSetting != '0';
    double statsFrom = clock_.now();
    long long framesFrom = time_.frameCount_, drawnFrom = renderedFrames_;
    while (!quitRequested()) {
        frame();
        if (stats && clock_.now() - statsFrom >= 10.0) {
            logInfo("frames in the last 10 s: " + std::to_string(time_.frameCount_ - framesFrom) + " ran, "
                + std::to_string(renderedFrames_ - drawnFrom) + " drawn");
            statsFrom = clock_.now();
            framesFrom = time_.frameCount_;
            drawnFrom = renderedFrames_;
        }
        if (!quitRequested())
            waitForNextFrame();
    }
    shutdown();
    return 0;
}

void Engine::requestFrames()
{
    markForRedraw();
    nextFrameWanted = true;
}

void Engine::requestNextFrame()
{
    nextFrameWanted = true;
}

void Engine::requestFixedTick(int ticks)
{
    long long target = fixedTicks + std::max(ticks, 1);
    if (fixedTickWanted == 0 || target < fixedTickWanted)
        fixedTickWanted = target;
}

bool Engine::wantsFrames() const
{
    return nextFrameWanted || redrawMarked() || settleFrames > 0 || scene_.hasPendingStarts()
        || routines_.wantsNextFrame() || pointers_.anyPressed();
}

double Engine::frameInterval() const
{
    int fps = platform_.targetFrameRate();
    if (fps > 0)
        return 1.0 / fps;
    // No cap of our own: a frame that drew was paced by the swap; one that did not must
    // still wait for the display's next frame, or the loop would spin.
    if (lastFrameDrew)
        return 0.0;
    int refresh = platform_.resolution().refreshRate;
    return 1.0 / (refresh > 0 ? refresh : 60);
}

double Engine::drawInterval() const
{
    const int fps = platform_.targetFrameRate();
    return fps > 0 ? 1.0 / fps : 0.0;
}

bool Engine::drawDue(double now) const
{
    // The slack keeps a frame that the loop woke for exactly at the end of the interval
    // from missing it by rounding, without letting two frames through in one interval.
    constexpr double slack = 1e-4;
    return !haveDrawn || now >= lastDrawTime + drawInterval() - slack;
}

double Engine::nextFrameDue() const
{
    if (!haveLastFrame)
        return clock_.now();
    const double base = lastFrameTime;
    double due = base + (wantsFrames() ? frameInterval() : std::min(idleWaitCap, time_.maximumDeltaTime_));
    // A mark that the last frame held back (it came too soon after the frame before that
    // drew) is drawn as soon as the interval is up, not a whole interval after that frame.
    if (haveDrawn && redrawMarked() && lastDrawTime + drawInterval() > base)
        due = std::min(due, lastDrawTime + drawInterval());
    // Game time runs at timeScale against real time; stopped, nothing in it falls due.
    const double scale = time_.timeScale_;
    auto realTimeFor = [&](double gameTime) { return base + (gameTime - time_.time_) / scale; };
    if (scale > 0.0) {
        if (fixedTickWanted != 0) {
            const double ticksAhead = static_cast<double>(fixedTickWanted - fixedTicks);
            due = std::min(due, realTimeFor(time_.fixedTime_ + ticksAhead * time_.fixedDeltaTime_));
        }
        if (auto until = routines_.earliestGameTimeWait())
            due = std::min(due, realTimeFor(*until));
        if (routines_.wantsFixedTick())
            due = std::min(due, realTimeFor(time_.fixedTime_ + time_.fixedDeltaTime_));
    }
    return std::max(due, base);
}

void Engine::waitForNextFrame()
{
    const double due = nextFrameDue();
    EventWait hooks;
    {
        std::lock_guard lock(eventWaitMutex);
        hooks = eventWait;
    }
    if (!hooks.wait) {
        clock_.sleepUntil(due, wakeEvent);
        return;
    }
    // A wake from this thread (or one whose window event has been pumped) is pending here.
    if (wakeEvent.waitFor(std::chrono::seconds(0)))
        return;
    const double seconds = due - clock_.now();
    if (seconds > 0.0)
        hooks.wait(seconds);
    // Whatever woke the wait is served by the frame that starts now.
    wakeEvent.reset();
}

void Engine::setEventWait(EventWait hooks)
{
    std::lock_guard lock(eventWaitMutex);
    eventWait = std::move(hooks);
}

void Engine::setCanvasShare(float share)
{
    const float checked = std::isfinite(share) ? std::clamp(share, 0.01f, 1.0f) : 1.0f;
    if (checked == canvasShare_)
        return;
    canvasShare_ = checked;
    markForRedraw();
}

void Engine::wake()
{
    wakeEvent.set();
    if (loopThread.load(std::memory_order_relaxed) == std::this_thread::get_id())
        return;
    std::lock_guard lock(eventWaitMutex);
    if (eventWait.wake)
        eventWait.wake();
}

void Engine::shutdown()
{
    if (shutDown)
        return;
    shutDown = true;
    scene_.quit();
    routines_.stopEverything();
}

void Engine::pushInput(InputEvent event)
{
    {
        std::lock_guard lock(inputMutex);
        pendingInput.push_back(std::move(event));
    }
    // inPump is the loop thread's own flag; other threads never read it.
    if (loopThread.load(std::memory_order_relaxed) != std::this_thread::get_id() || !inPump)
        wake();
}

} // namespace engine
