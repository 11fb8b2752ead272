// The work queues: how other threads reach the main thread, and the sequential and setter threads.
#pragma once

#include "engine/Component.h"
#include "link/IWarningBox.h"
#include "link/publishedInstance.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Owns five queues: main-thread actions (per frame, optionally some frames later),
// fixed-tick actions (after some fixed ticks), the sequential queue and the setter queue
// (each drained by its own worker thread, one action at a time, in order), and warning
// texts shown one at a time in a box with an OK button.
//
// Every enqueue call is safe from any thread. A queue owns an action from queuing until it
// has run; nothing removes an action without running it, except stopping the threads,
// which drops what the workers have not taken yet. No call reports an error; the queues
// grow without bound.
//
// Lifecycle, driven by the scene through the component callbacks: construction (the
// threads exist but do not run; the instance is published in MTMStatic), startThreads()
// on the first frame (starts both workers and records the calling thread as the main
// thread), runMainThreadPass() once per frame, runFixedTickPass() once per fixed tick,
// stopThreads() at quit (stop flag, wake-all, join). The destructor stops the threads if
// that has not happened. The pass methods are public so that the manager also runs
// without a scene.
//
// The engine loop sleeps between frames; the manager keeps it in step: queuing from another
// thread wakes it at once, waiting entries ask for the frames and fixed ticks they count,
// and a pass that ran actions marks the frame for redraw, since actions are how values
// from the server reach the screen.
class multiThreadManager : public engine::Component {
public:
    using Action = std::function<void()>;

    struct FrameUpdateArgs {
        int32_t frames = 0;
        Action act;
    };
    struct FAArgs {
        int32_t ticks = 0;
        Action act;
    };

    // The scene's instance; empty before creation and after destruction.
    static inline publishedInstance<multiThreadManager> MTMStatic;

    multiThreadManager();
    ~multiThreadManager() override;
    multiThreadManager(const multiThreadManager&) = delete;
    multiThreadManager& operator=(const multiThreadManager&) = delete;

    // On the main thread after the first frame: runs `act` before returning. Elsewhere, or
    // before the first frame: queues it for the next main-thread pass.
    void enqueueActionOnMainThread(Action act);
    // framesToWait 0 behaves as above; otherwise the action is queued (also from the main
    // thread), counted down in framesToWait passes and run in the pass after them. A
    // negative count runs in the next pass.
    void enqueueActionOnMainThread(Action act, int32_t framesToWait);
    // Never runs at once: with 0 (or a negative number of) ticks the action runs in the next
    // fixed tick.
    void enqueueActionOnFixedUpdate(Action act, int32_t ticks);
    void enqueueActionOnSequentialThread(Action act);
    void enqueueActionOnSequentialSetterThread(Action act);
    // Queues a warning text unless an equal text is waiting or being shown.
    void enqueueWarningDisplay(const std::string& message);

    // The box that shows warnings; main thread only. Without one, a due warning is written
    // to the log and counts as closed at once.
    void setWarningBox(std::shared_ptr<IWarningBox> box);

    void startThreads();
    void runMainThreadPass();
    void runFixedTickPass();
    void stopThreads();

    bool isMainThread() const;

    void awake() override;
    void start() override { startThreads(); }
    void update() override;
    void fixedUpdate() override;
    void onApplicationQuit() override { stopThreads(); }
    void onDestroy() override { stopThreads(); }

private:
    using Lock = std::unique_lock<std::recursive_mutex>;

    // What a pass did: whether any action ran, and the lowest count left (-1: none left).
    struct PassResult {
        bool ran = false;
        int32_t lowestLeft = -1;
    };
    template <typename Entry, int32_t Entry::*Count>
    static PassResult runPass(std::recursive_mutex& mutex, std::vector<Entry>& list);
    // Tells the loop what a new entry waits for (main thread), or wakes it (any other).
    void afterEnqueue(bool countsFrames, int32_t fixedTicksToWait);
    void reportPass(const PassResult& pass, bool fixed);

    void sequentialThread();
    void sequentialSetterThread();
    bool takeWarningToShow(std::string& text);
    void showWarning(const std::string& text);
    void warningClosed();

    std::recursive_mutex executeOnMainThreadLock;
    std::vector<FrameUpdateArgs> ExecuteOnMainThread;
    std::atomic<std::thread::id> mainthread {};
    // The loop to wake; set on the main thread at awake, read by any thread.
    std::atomic<engine::Engine*> loop { nullptr };

    std::recursive_mutex executeOnFixedUpdatesLock;
    std::vector<FAArgs> ExecuteOnFixedUpdates;

    std::thread sequential;
    std::thread sequentialSetter;
    bool stopping = false; // under sequentialListLock for one thread, sequentialSetterListLock for the other
    bool setterStopping = false;

    std::recursive_mutex sequentialListLock;
    std::condition_variable_any sequentialListMonitor;
    std::deque<Action> sequentialList;

    std::recursive_mutex warningsLock;
    std::deque<std::string> warnings;

    std::recursive_mutex displayingMessageLock;
    bool displayingMessage = false;

    std::recursive_mutex sequentialSetterListLock;
    std::condition_variable_any sequentialSetterListMonitor;
    std::deque<Action> sequentialSetterList;
    // The setter action being run, if any; only the setter thread touches it.
    Action sequentialSetterAct;

    std::shared_ptr<IWarningBox> warningBox;
    // Lets a box's closing callback, which the box may keep past this manager's end, tell
    // whether the manager still exists; both live on the main thread.
    std::shared_ptr<multiThreadManager*> self = std::make_shared<multiThreadManager*>(this);
};
