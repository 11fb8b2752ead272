// The work queues' passes, worker loops and warning path.
#include "link/multiThreadManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "link/WorkerException.h"

#include <algorithm>
#include <utility>

multiThreadManager::multiThreadManager()
{
    MTMStatic.publish(this);
}

multiThreadManager::~multiThreadManager()
{
    loop.store(nullptr);
    stopThreads();
    MTMStatic.withdraw(this);
}

void multiThreadManager::awake()
{
    loop.store(engine());
}

void multiThreadManager::update()
{
    runMainThreadPass();
}

void multiThreadManager::fixedUpdate()
{
    runFixedTickPass();
}

void multiThreadManager::afterEnqueue(bool countsFrames, int32_t fixedTicksToWait)
{
    engine::Engine* e = loop.load();
    if (!e)
        return;
    if (!isMainThread()) {
        e->wake();
        return;
    }
    if (countsFrames)
        e->requestNextFrame();
    if (fixedTicksToWait >= 0)
        // Counted down in that many passes, it runs in the pass after them.
        e->requestFixedTick(fixedTicksToWait + 1);
}

void multiThreadManager::reportPass(const PassResult& pass, bool fixed)
{
    engine::Engine* e = isMainThread() ? loop.load() : nullptr;
    if (!e)
        return;
    if (pass.ran)
        e->markForRedraw();
    if (pass.lowestLeft < 0)
        return;
    if (fixed)
        e->requestFixedTick(pass.lowestLeft + 1);
    else
        e->requestNextFrame();
}

bool multiThreadManager::isMainThread() const
{
    std::thread::id main = mainthread.load();
    return main != std::thread::id() && main == std::this_thread::get_id();
}

void multiThreadManager::enqueueActionOnMainThread(Action act)
{
    if (isMainThread()) {
        act();
        return;
    }
    {
        Lock lock(executeOnMainThreadLock);
        ExecuteOnMainThread.push_back({ 0, std::move(act) });
    }
    afterEnqueue(false, -1);
}

void multiThreadManager::enqueueActionOnMainThread(Action act, int32_t framesToWait)
{
    if (framesToWait == 0) {
        enqueueActionOnMainThread(std::move(act));
        return;
    }
    {
        Lock lock(executeOnMainThreadLock);
        ExecuteOnMainThread.push_back({ framesToWait, std::move(act) });
    }
    afterEnqueue(true, -1);
}

void multiThreadManager::enqueueActionOnFixedUpdate(Action act, int32_t ticks)
{
    {
        Lock lock(executeOnFixedUpdatesLock);
        ExecuteOnFixedUpdates.push_back({ ticks, std::move(act) });
    }
    afterEnqueue(false, std::max(ticks, 0));
}

void multiThreadManager::enqueueActionOnSequentialThread(Action act)
{
    Lock lock(sequentialListLock);
    sequentialList.push_back(std::move(act));
    sequentialListMonitor.notify_all();
}

void multiThreadManager::enqueueActionOnSequentialSetterThread(Action act)
{
    Lock lock(sequentialSetterListLock);
    sequentialSetterList.push_back(std::move(act));
    sequentialSetterListMonitor.notify_all();
}

void multiThreadManager::enqueueWarningDisplay(const std::string& message)
{
    Lock lock(sequentialListLock);
    {
        Lock warningsHeld(warningsLock);
        bool known = false;
        for (const std::string& waiting : warnings)
            known = known || waiting == message;
        if (!known)
            warnings.push_back(message);
    }
    // Woken whether or not the text was added, as a repeated text may find the box closed.
    sequentialListMonitor.notify_all();
}

void multiThreadManager::setWarningBox(std::shared_ptr<IWarningBox> box)
{
    warningBox = std::move(box);
}

// Visits every entry once, including entries that a running action appends (the length is
// read again at each step). Due entries leave the list before their action runs, so an
// action that throws ends the pass without running twice; the entries not yet visited
// keep their counts. Kept entries are compacted towards the front as the pass goes, and
// the gap is closed once at the end (or on the way out of a throw), so a pass costs one
// visit per entry rather than one erase per due entry.
template <typename Entry, int32_t Entry::*Count>
multiThreadManager::PassResult multiThreadManager::runPass(
    std::recursive_mutex& mutex, std::vector<Entry>& list)
{
    Lock lock(mutex);
    PassResult result;
    struct Compactor {
        std::vector<Entry>& list;
        size_t kept = 0; // entries [0, kept) stay
        size_t next = 0; // entries [next, size) are not visited yet
        ~Compactor()
        {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept),
                list.begin() + static_cast<std::ptrdiff_t>(next));
        }
    } pass { list };
    while (pass.next < list.size()) {
        size_t at = pass.next++;
        Entry& entry = list[at];
        // A negative count (callers should pass none) is due at once: counted down it would
        // never reach 0, and the action would be lost.
        if (entry.*Count > 0) {
            --(entry.*Count);
            if (result.lowestLeft < 0 || entry.*Count < result.lowestLeft)
                result.lowestLeft = entry.*Count;
            if (at != pass.kept)
                list[pass.kept] = std::move(entry);
            ++pass.kept;
            continue;
        }
        Action act = std::move(entry.act);
        result.ran = true;
        act();
    }
    return result;
}

namespace {

// When an action throws out of a pass, what is left is not known: ask for the next frame
// and tick, which look again.
template <class Report> struct ReportOnThrow {
    Report report;
    bool reported = false;
    ~ReportOnThrow()
    {
        if (!reported)
            report();
    }
};
// Spelled out for compilers without deduction for aggregates (clang before 17).
template <class Report> ReportOnThrow(Report) -> ReportOnThrow<Report>;

} // namespace

void multiThreadManager::runMainThreadPass()
{
    ReportOnThrow guard { [this] { reportPass({ true, 0 }, false); } };
    auto pass
        = runPass<FrameUpdateArgs, &FrameUpdateArgs::frames>(executeOnMainThreadLock, ExecuteOnMainThread);
    guard.reported = true;
    reportPass(pass, false);
}

void multiThreadManager::runFixedTickPass()
{
    ReportOnThrow guard { [this] { reportPass({ true, 0 }, true); } };
    auto pass = runPass<FAArgs, &FAArgs::ticks>(executeOnFixedUpdatesLock, ExecuteOnFixedUpdates);
    guard.reported = true;
    reportPass(pass, true);
}

void multiThreadManager::startThreads()
{
    if (sequential.joinable() || sequentialSetter.joinable())
        return;
    {
        Lock lock(sequentialListLock);
        stopping = false;
    }
    {
        Lock lock(sequentialSetterListLock);
        setterStopping = false;
    }
    sequential = std::thread([this] { sequentialThread(); });
    sequentialSetter = std::thread([this] { sequentialSetterThread(); });
    mainthread.store(std::this_thread::get_id());
}

void multiThreadManager::stopThreads()
{
    {
        Lock lock(sequentialListLock);
        stopping = true;
        sequentialListMonitor.notify_all();
    }
    {
        Lock lock(sequentialSetterListLock);
        setterStopping = true;
        sequentialSetterListMonitor.notify_all();
    }
    if (sequential.joinable())
        sequential.join();
    if (sequentialSetter.joinable())
        sequentialSetter.join();
}

bool multiThreadManager::takeWarningToShow(std::string& text)
{
    Lock warningsHeld(warningsLock);
    if (warnings.empty())
        return false;
    Lock displayingHeld(displayingMessageLock);
    if (displayingMessage)
        return false;
    text = warnings.front();
    // Set here, under both locks, so that no second box can be asked for in between.
    displayingMessage = true;
    return true;
}

void multiThreadManager::sequentialThread()
{
    for (;;) {
        try {
            Action act;
            {
                Lock lock(sequentialListLock);
                if (stopping)
                    return;
                if (!sequentialList.empty()) {
                    act = std::move(sequentialList.front());
                    sequentialList.pop_front();
                }
            }
            if (act) {
                try {
                    act();
                } catch (...) {
                    engine::logError(workerExceptionLine(std::current_exception()));
                }
                act = nullptr;
            }

            std::string text;
            if (takeWarningToShow(text))
                enqueueActionOnMainThread([this, text] { showWarning(text); });

            Lock lock(sequentialListLock);
            sequentialListMonitor.wait(lock, [this] {
                if (stopping || !sequentialList.empty())
                    return true;
                Lock warningsHeld(warningsLock);
                Lock displayingHeld(displayingMessageLock);
                return !warnings.empty() && !displayingMessage;
            });
        } catch (...) {
            std::string line = workerExceptionLine(std::current_exception());
            engine::logError(line);
            engine::logError(line);
        }
    }
}

void multiThreadManager::sequentialSetterThread()
{
    for (;;) {
        try {
            sequentialSetterAct = nullptr;
            {
                Lock lock(sequentialSetterListLock);
                if (setterStopping)
                    return;
                if (!sequentialSetterList.empty()) {
                    sequentialSetterAct = std::move(sequentialSetterList.front());
                    sequentialSetterList.pop_front();
                }
            }
            if (sequentialSetterAct) {
                sequentialSetterAct();
                continue;
            }
            Lock lock(sequentialSetterListLock);
            sequentialSetterListMonitor.wait(
                lock, [this] { return setterStopping || !sequentialSetterList.empty(); });
        } catch (...) {
            engine::logError(workerExceptionLine(std::current_exception()));
        }
    }
}

void multiThreadManager::showWarning(const std::string& text)
{
    std::weak_ptr<multiThreadManager*> alive = self;
    auto onClosed = [alive] {
        if (auto manager = alive.lock())
            (*manager)->warningClosed();
    };
    if (!warningBox) {
        engine::logWarning(text);
        onClosed();
        return;
    }
    warningBox->show(text, std::move(onClosed));
}

void multiThreadManager::warningClosed()
{
    {
        Lock warningsHeld(warningsLock);
        if (!warnings.empty())
            warnings.pop_front();
        Lock displayingHeld(displayingMessageLock);
        displayingMessage = false;
    }
    // The warnings lock is released first: taking the sequential list's lock inside it
    // would reverse the order in which enqueueWarningDisplay takes the two.
    Lock lock(sequentialListLock);
    sequentialListMonitor.notify_all();
}
