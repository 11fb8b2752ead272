// Resumption passes over the started routines.
#include "engine/RoutineScheduler.h"

#include "engine/Component.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"

#include <algorithm>

namespace engine {

namespace {

// Fewer retired entries than this are never worth a compaction.
constexpr std::size_t kCompactFloor = 16;

// Counts routine bodies and conditions now on the stack. The destructor runs on exceptions too, so
// a throwing condition cannot leave busy above zero, which would block compaction for good.
struct BusyScope {
    int& busy;
    explicit BusyScope(int& b)
        : busy(b)
    {
        ++busy;
    }
    ~BusyScope() { --busy; }
};

} // namespace

RoutineScheduler::RoutineScheduler() = default;

RoutineScheduler::~RoutineScheduler()
{
    stopEverything();
}

RoutineId RoutineScheduler::start(Component* owner, Routine routine)
{
    if (!routine.valid())
        return 0;
    auto entry = std::make_unique<Entry>();
    // Ids begin at 1, which leaves 0 free to mean that no routine is running. New entries take the
    // highest id so far and go to the back, so the list stays sorted for find.
    entry->id = ++lastId;
    entry->owner = Handle<Component>(owner);
    entry->ownerKey = owner;
    entry->root = routine.release();
    entry->chain = std::make_shared<RoutineChain>();
    entry->chain->clocks = &clocks;
    // The root is the first leaf. resume continues chain->leaf rather than the root, so the chain
    // decides which frame goes on.
    entry->chain->leaf = entry->root;
    entry->root.promise().chain = entry->chain;
    // Entries live on the heap: raw stays valid while compactions move the list around it,
    // and a running entry is never compacted away.
    Entry* raw = entry.get();
    entries.push_back(std::move(entry));
    byOwner[owner].push_back(raw->id);
    // Copied before resume and flush: if the routine ends at once, flush may compact the list and
    // free the entry behind raw.
    RoutineId id = raw->id;
    resume(*raw);
    settle(*raw);
    flush();
    return isRunning(id) ? id : 0;
}

RoutineScheduler::Entry* RoutineScheduler::find(RoutineId id) const
{
    auto it = std::lower_bound(entries.begin(), entries.end(), id,
        [](const std::unique_ptr<Entry>& e, RoutineId v) { return e->id < v; });
    return it != entries.end() && (*it)->id == id ? it->get() : nullptr;
}

void RoutineScheduler::stop(RoutineId id)
{
    // A running entry is merely marked here, since settle leaves it alone. Whoever resumed it,
    // start or resumeDue, settles it again once the body has suspended.
    if (Entry* e = find(id); e && !e->retired) {
        e->stopped = true;
        settle(*e);
    }
    flush();
}

void RoutineScheduler::stopAll(const Component* owner)
{
    auto it = byOwner.find(owner);
    if (it == byOwner.end())
        return;
    // Moved out because erasing the map node would destroy the list that the loop below walks.
    const std::vector<RoutineId> ids = std::move(it->second);
    byOwner.erase(it);
    for (RoutineId id : ids) {
        Entry* e = find(id);
        // The address may have been a component before this one: its routines are ownerless
        // by now and end as well.
        if (!e || e->retired || (e->owner && e->owner.get() != owner))
            continue;
        e->stopped = true;
        settle(*e);
    }
    flush();
}

bool RoutineScheduler::isRunning(RoutineId id) const
{
    const Entry* e = find(id);
    return e && live(*e);
}

// Tells whether the entry's wait is over in this kind of pass. Comparisons with wait.after are
// strict: with after at 7, a pass at frame or tick 7 leaves the routine waiting and one at 8 can
// resume it.
bool RoutineScheduler::due(const Entry& entry, bool fixedPass) const
{
    const RoutineWait& wait = entry.chain->wait;
    switch (wait.kind) {
    case RoutineWait::Kind::FixedTick:
        return fixedPass && clocks.fixedTick > wait.after;
    case RoutineWait::Kind::NextFrame:
        return !fixedPass && clocks.frame > wait.after;
    case RoutineWait::Kind::GameTime:
        // Both tests must hold. With after 10 and until 2.0, frame 11 at game time 1.9 still
        // waits, and the first later frame at 2.0 or more resumes.
        return !fixedPass && clocks.frame > wait.after && clocks.gameTime >= wait.until;
    case RoutineWait::Kind::Condition:
        if (fixedPass || clocks.frame <= wait.after)
            return false;
        try {
            // The condition may start or stop routines, and those calls flush. A raised busy keeps
            // that flush from compacting away the entry whose condition is being evaluated.
            BusyScope scope(busy);
            return !wait.condition || wait.condition();
        } catch (...) {
            // A throwing condition ends its routine like a throwing body.
            Scene::reportException(entry.owner.get(), "routine condition", "the condition threw");
            // Setting the flag is enough: resumeDue calls settle on the entry right after due
            // returns, and that retires it.
            const_cast<Entry&>(entry).stopped = true;
            return false;
        }
    case RoutineWait::Kind::None:
        return !fixedPass;
    }
    return false;
}

void RoutineScheduler::resume(Entry& entry)
{
    Component* owner = entry.owner.get();
    // Starting a routine on an inactive object ends here too: the body does not run, and start
    // returns 0.
    if (!owner || !owner->object()->activeInHierarchy()) {
        entry.stopped = true;
        return;
    }
    entry.running = true;
    // Cleared before the body runs, so that the old wait cannot be taken for one set by this
    // resumption.
    entry.chain->wait = RoutineWait {};
    auto leaf = entry.chain->leaf;
    {
        BusyScope scope(busy);
        Scene::guarded(owner, "routine", [&] { leaf.resume(); });
    }
    entry.running = false;
    // An error kept in the root's promise is reported once the chain has finished. The owner is
    // looked up again because the body may have destroyed it; reportException accepts null.
    if (entry.chain->finished && entry.root.promise().error) {
        try {
            std::rethrow_exception(entry.root.promise().error);
        } catch (const std::exception& e) {
            Scene::reportException(entry.owner.get(), "routine", e.what());
        } catch (...) {
            Scene::reportException(entry.owner.get(), "routine", "unknown exception");
        }
    }
}

void RoutineScheduler::settle(Entry& entry)
{
    // The frame of a running entry is on the stack and must not be destroyed. The retired test
    // keeps one frame from being queued twice.
    if (entry.retired || entry.running)
        return;
    if (!entry.stopped && !entry.chain->finished && entry.owner)
        return;
    entry.retired = true;
    ++retiredCount;
    dying.push_back(std::exchange(entry.root, nullptr));
}

void RoutineScheduler::flush()
{
    // Destroying a frame runs destructors of its locals, which may stop (and so retire)
    // other routines: those join the queue of this same call.
    if (flushing)
        return;
    flushing = true;
    while (!dying.empty()) {
        // Swapped into a local list because a destructor may push to dying, which would upset a
        // loop over dying itself.
        std::vector<Routine::Handle> now;
        now.swap(dying);
        for (auto h : now)
            h.destroy();
    }
    flushing = false;
    // With 40 entries, 16 retired reach the floor but not half the list; at 20 it compacts. While
    // a body or condition runs this is put off to a later flush.
    if (busy == 0 && retiredCount >= kCompactFloor && retiredCount * 2 >= entries.size())
        compact();
}

void RoutineScheduler::compact()
{
    std::erase_if(entries, [](const std::unique_ptr<Entry>& e) { return e->retired; });
    retiredCount = 0;
    byOwner.clear();
    // Rebuilt from ownerKey and not from the handle, which reads null once the owner is gone.
    // Erasing above kept the id order that find depends on.
    for (const auto& e : entries)
        byOwner[e->ownerKey].push_back(e->id);
}

void RoutineScheduler::setFrame(double gameTime, long long frame)
{
    clocks.gameTime = gameTime;
    clocks.frame = frame;
}

void RoutineScheduler::runFrame()
{
    resumeDue(false);
}

void RoutineScheduler::runFixedTick()
{
    resumeDue(true);
}

void RoutineScheduler::resumeDue(bool fixedPass)
{
    // Ids are gathered first, so a routine started during this pass is not resumed by it a second
    // time, and changes to the list cannot upset the loop.
    std::vector<RoutineId> ids;
    ids.reserve(entries.size() - retiredCount);
    for (auto& e : entries)
        if (!e->retired && (!fixedPass || e->chain->wait.kind == RoutineWait::Kind::FixedTick))
            ids.push_back(e->id);
    for (RoutineId id : ids) {
        // A resume may have started or dropped others; look each up afresh.
        Entry* e = find(id);
        if (!e || e->retired)
            continue;
        // due comes last because it may run a condition, which a stopped or ownerless routine must
        // not do. Such an entry falls through to settle, which retires it.
        if (live(*e) && e->owner && due(*e, fixedPass))
            resume(*e);
        // An entry found here is on the heap and not retired, so no compaction took it.
        settle(*e);
    }
    flush();
}

void RoutineScheduler::stopEverything()
{
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Entry& e = *entries[i];
        if (e.retired)
            continue;
        e.stopped = true;
        // settle just queues the frame, so no destructor of a routine's locals runs until the
        // whole list has been marked.
        settle(e);
    }
    flush();
}

} // namespace engine

namespace engine {

// Delays and fixed ticks are left out because they have queries of their own; counting them here
// would ask for frames in which nothing is due.
bool RoutineScheduler::wantsNextFrame() const
{
    for (auto& e : entries) {
        if (!live(*e))
            continue;
        auto kind = e->chain->wait.kind;
        if (kind == RoutineWait::Kind::NextFrame || kind == RoutineWait::Kind::Condition
            || kind == RoutineWait::Kind::None)
            return true;
    }
    return false;
}

bool RoutineScheduler::wantsFixedTick() const
{
    for (auto& e : entries)
        if (live(*e) && e->chain->wait.kind == RoutineWait::Kind::FixedTick)
            return true;
    return false;
}

// Empty when no live routine waits on game time. Delays ending at 5.0 and 3.5 give 3.5.
std::optional<double> RoutineScheduler::earliestGameTimeWait() const
{
    std::optional<double> earliest;
    for (auto& e : entries)
        if (live(*e) && e->chain->wait.kind == RoutineWait::Kind::GameTime
            && (!earliest || e->chain->wait.until < *earliest))
            earliest = e->chain->wait.until;
    return earliest;
}

} // namespace engine
