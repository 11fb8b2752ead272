// Resumption passes over the started routines.
#include "engine/RoutineScheduler.h"

#include "engine/Component.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"

#include <algorithm>

namespace engine {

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
    entry->id = ++lastId;
    entry->owner = Handle<Component>(owner);
    entry->root = routine.release();
    entry->chain = std::make_shared<RoutineChain>();
    entry->chain->clocks = &clocks;
    entry->chain->leaf = entry->root;
    entry->root.promise().chain = entry->chain;
    Entry* raw = entry.get();
    entries.push_back(std::move(entry));
    RoutineId id = raw->id;
    resume(*raw);
    sweep();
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
    if (Entry* e = find(id))
        e->stopped = true;
    sweep();
}

void RoutineScheduler::stopAll(const Component* owner)
{
    for (auto& e : entries)
        if (e->owner.get() == owner || !e->owner)
            e->stopped = true;
    sweep();
}

bool RoutineScheduler::isRunning(RoutineId id) const
{
    const Entry* e = find(id);
    return e && !e->stopped && !e->chain->finished;
}

bool RoutineScheduler::due(const Entry& entry, bool fixedPass) const
{
    const RoutineWait& wait = entry.chain->wait;
    switch (wait.kind) {
    case RoutineWait::Kind::FixedTick:
        return fixedPass && clocks.fixedTick > wait.after;
    case RoutineWait::Kind::NextFrame:
        return !fixedPass && clocks.frame > wait.after;
    case RoutineWait::Kind::GameTime:
        return !fixedPass && clocks.frame > wait.after && clocks.gameTime >= wait.until;
    case RoutineWait::Kind::Condition:
        if (fixedPass || clocks.frame <= wait.after)
            return false;
        try {
            return !wait.condition || wait.condition();
        } catch (...) {
            // A throwing condition ends its routine like a throwing body.
            Scene::reportException(entry.owner.get(), "routine condition", "the condition threw");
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
    if (!owner || !owner->object()->activeInHierarchy()) {
        entry.stopped = true;
        return;
    }
    entry.running = true;
    entry.chain->wait = RoutineWait {};
    auto leaf = entry.chain->leaf;
    Scene::guarded(owner, "routine", [&] { leaf.resume(); });
    entry.running = false;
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

void RoutineScheduler::sweep()
{
    // Frames go after the loop: destroying one runs destructors of its locals, which may
    // stop other routines.
    std::vector<Routine::Handle> dead;
    std::erase_if(entries, [&](std::unique_ptr<Entry>& e) {
        if (e->running || (!e->stopped && !e->chain->finished && e->owner))
            return false;
        dead.push_back(e->root);
        return true;
    });
    for (auto h : dead)
        h.destroy();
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
    std::vector<RoutineId> ids;
    for (auto& e : entries)
        if (!fixedPass || e->chain->wait.kind == RoutineWait::Kind::FixedTick)
            ids.push_back(e->id);
    for (RoutineId id : ids) {
        // A resume may have started or dropped others; look each up afresh.
        Entry* found = find(id);
        if (!found)
            continue;
        Entry& e = *found;
        if (!e.stopped && !e.chain->finished && due(e, fixedPass))
            resume(e);
    }
    sweep();
}

void RoutineScheduler::stopEverything()
{
    for (auto& e : entries)
        e->stopped = true;
    sweep();
}

} // namespace engine

namespace engine {

bool RoutineScheduler::wantsNextFrame() const
{
    for (auto& e : entries) {
        if (e->stopped || e->chain->finished)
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
        if (!e->stopped && !e->chain->finished && e->chain->wait.kind == RoutineWait::Kind::FixedTick)
            return true;
    return false;
}

std::optional<double> RoutineScheduler::earliestGameTimeWait() const
{
    std::optional<double> earliest;
    for (auto& e : entries)
        if (!e->stopped && !e->chain->finished && e->chain->wait.kind == RoutineWait::Kind::GameTime
            && (!earliest || e->chain->wait.until < *earliest))
            earliest = e->chain->wait.until;
    return earliest;
}

} // namespace engine
