// Keeps the started routines and resumes each when what it waits for has come.
#pragma once

#include "engine/Handle.h"
#include "engine/Routine.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;

using RoutineId = std::uint64_t;

// A routine belongs to a component and ends with it: it is dropped, unresumed, when the
// component is destroyed or its object leaves the active hierarchy. Disabling the
// component alone does not stop it.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs routine at once up to its first wait; returns 0 when it already finished.
    RoutineId start(Component* owner, Routine routine);
    // Ends a routine without resuming it; its frame (and locals) go at once, or, when it
    // is the one running, as soon as it suspends.
    void stop(RoutineId id);
    void stopAll(const Component* owner);
    bool isRunning(RoutineId id) const;
    std::size_t count() const { return entries.size() - retiredCount; }

    // Engine side: the clocks at the start of each frame and fixed tick, the routines
    // stage of a frame, and the pass after each fixed tick.
    void setFrame(double gameTime, long long frame);
    void setFixedTick(long long fixedTick) { clocks.fixedTick = fixedTick; }
    void runFrame();
    void runFixedTick();
    void stopEverything();

    // What the waiting routines need of the loop's sleep: a frame as soon as the display
    // allows (next frame, conditions, jobs), a fixed tick, the earliest game time a delay ends.
    bool wantsNextFrame() const;
    bool wantsFixedTick() const;
    std::optional<double> earliestGameTimeWait() const;

private:
    struct Entry {
        RoutineId id;
        Handle<Component> owner;
        // The owner's address when it started, the key of its entry in byOwner.
        const Component* ownerKey { nullptr };
        Routine::Handle root;
        std::shared_ptr<RoutineChain> chain;
        bool stopped { false };
        bool running { false };
        // Its frame is gone (or queued to go); the entry waits for the next compaction.
        bool retired { false };
    };

    // The entry with that id, or null; retired entries are found too. Entries stay in id
    // order (ids only grow and compaction keeps the order), so this is a binary search.
    Entry* find(RoutineId id) const;
    bool live(const Entry& entry) const { return !entry.retired && !entry.stopped && !entry.chain->finished; }
    bool due(const Entry& entry, bool fixedPass) const;
    // Resumes every due routine of the frame pass or the fixed-tick pass.
    void resumeDue(bool fixedPass);
    void resume(Entry& entry);
    // Retires the entry when it has ended (stopped, finished, or its owner gone) and is not
    // the one running.
    void settle(Entry& entry);
    // Destroys the frames of retired entries, then compacts once retired entries are half
    // the list, so that a stop costs the same in a list of ten or of ten thousand.
    void flush();
    void compact();

    RoutineClocks clocks;
    std::vector<std::unique_ptr<Entry>> entries;
    // Ids started by each owner, so that stopping one component's routines does not scan
    // everyone's. Ids of retired entries linger until the next compaction rebuilds it.
    std::unordered_map<const Component*, std::vector<RoutineId>> byOwner;
    std::vector<Routine::Handle> dying;
    std::size_t retiredCount { 0 };
    bool flushing { false };
    // Routine bodies or conditions on the stack: an entry must not go from under them.
    mutable int busy { 0 };
    RoutineId lastId { 0 };
};

} // namespace engine
