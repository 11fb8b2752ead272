// Test doubles of the seams the live controls reach: the project manager, server warnings,
// the control's edit bridge and a recording command sink.
#pragma once

#include "actions/IInputCommandSink.h"
#include "actions/model/actionBlock.h"
#include "controls/ControlEditTarget.h"
#include "controls/LiveControlProject.h"
#include "controls/ServerWarnings.h"
#include "documents/templateCtrl.h"
#include "engine/Component.h"
#include "engine/PointerEvent.h"
#include "engine/SceneObject.h"
#include "tests/support/MeshLayerPool.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace controltest {

// Registers records by object and blocks by ID; installs itself while it lives.
class FakeControlProject : public LiveControlProject {
public:
    FakeControlProject() { instance = this; }
    // Clears the pointer only while it still names this object. If a second double was built
    // later, it has taken over instance and stays installed when this one goes; the earlier one is
    // not put back when the later one goes.
    ~FakeControlProject() override
    {
        if (instance == this)
            instance = nullptr;
    }

    // The returned record is the one stored in the map, so a test can go on editing it and later
    // lookups see the change. Registering the same object again replaces its record; IDs are not
    // checked for duplicates.
    std::shared_ptr<networkLayer::templateCtrl> registerControl(engine::SceneObject& object, std::int32_t ID,
        networkLayer::ctrlType type, std::int32_t actionBlockID = -1)
    {
        auto record = std::make_shared<networkLayer::templateCtrl>();
        record->ID = ID;
        record->type = type;
        record->actionBlockID = actionBlockID;
        records[&object] = record;
        return record;
    }
    std::shared_ptr<networkLayer::templateCtrl> getControlData(engine::SceneObject& object)
    {
        auto it = records.find(&object);
        return it == records.end() ? nullptr : it->second;
    }

    // Never answers null: a null or unregistered object gets a fresh default record. That record
    // is not stored, so writes to it are lost and the next call builds another.
    std::shared_ptr<networkLayer::templateCtrl> recordOf(engine::SceneObject* GO) override
    {
        auto record = GO ? getControlData(*GO) : nullptr;
        return record ? record : std::make_shared<networkLayer::templateCtrl>();
    }
    std::shared_ptr<const networkLayer::actionBlock> actionBlockOf(std::int32_t ID) override
    {
        // Counted before the search, so lookups of unknown IDs count too.
        ++blockLookups;
        auto it = blocks.find(ID);
        return it == blocks.end() ? nullptr : it->second;
    }
    // Scans the records in the map's key order, which is by object address, so of two controls
    // with the same ID the lower address wins. GO and ctrl are left untouched when it answers
    // false.
    bool controlWithID(
        std::int32_t ID, engine::SceneObject*& GO, std::shared_ptr<networkLayer::templateCtrl>& ctrl) override
    {
        for (const auto& [object, record] : records)
            if (record->ID == ID) {
                GO = const_cast<engine::SceneObject*>(object);
                ctrl = record;
                return true;
            }
        return false;
    }
    // The result follows object addresses, not the order of registration, so tests should not rely
    // on its sequence.
    std::vector<engine::SceneObject*> controlsOfType(networkLayer::ctrlType type) override
    {
        std::vector<engine::SceneObject*> out;
        for (const auto& [object, record] : records)
            if (record->type == type)
                out.push_back(const_cast<engine::SceneObject*>(object));
        return out;
    }
    void anchorAllControls() override { }
    engine::Signal<bool>& projectLoaded() override { return loaded; }
    std::optional<std::pair<std::string, std::string>> loadedProjectKey() override { return std::nullopt; }
    // The pool has 22 layers, 10 to 31; a 23rd request without a return gets layer 10 again.
    std::int32_t AvailableMeshLayer() override { return pool.take(); }
    void FreedMeshLayer(std::int32_t layer) override { pool.give(layer); }

    // The keys are plain pointers that own nothing, and no entry is dropped when its object dies.
    // Registered objects must stay alive while controlWithID or controlsOfType may hand them out.
    std::map<const engine::SceneObject*, std::shared_ptr<networkLayer::templateCtrl>> records;
    std::map<std::int32_t, std::shared_ptr<networkLayer::actionBlock>> blocks;
    MeshLayerPool pool;
    engine::Signal<bool> loaded;
    int blockLookups { 0 };
};

class FakeServerWarnings : public ServerWarnings {
public:
    FakeServerWarnings() { instance = this; }
    ~FakeServerWarnings() override
    {
        if (instance == this)
            instance = nullptr;
    }
    void sendWarning(const std::string& message,
        const std::vector<networkLayer::TCPLayer::deviceType>& destination,
        networkLayer::commands::warningType type) override
    {
        sent.push_back({ message, destination, type });
    }
    struct Warning {
        std::string message;
        std::vector<networkLayer::TCPLayer::deviceType> destination;
        networkLayer::commands::warningType type;
    };
    std::vector<Warning> sent;
};

// Stands for a control's Edit component: counts the presses handed to it.
class FakeEditTarget : public engine::Component, public ControlEditTarget {
public:
    void OnPointerDown(engine::PointerEvent&) override { ++presses; }
    void OnPointerUp(engine::PointerEvent&) override { ++releases; }
    int presses { 0 };
    int releases { 0 };
};

// Collects what action blocks hand to the command queue, from any thread.
class RecordingCommandSink : public networkLayer::IInputCommandSink {
public:
    // The whole batch goes in under one lock, so waitFor and snapshot never see part of it.
    void appendCommand(std::vector<networkLayer::commandData> CDList) override
    {
        std::lock_guard lock(mutex);
        for (auto& c : CDList)
            commands.push_back(std::move(c));
        changed.notify_all();
    }
    // Counts all commands recorded so far, not new ones: with 2 already there, waitFor(3) needs
    // one more and waitFor(2) returns at once. Answers false if the count is still short after ten
    // seconds.
    bool waitFor(std::size_t count)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), [&] { return commands.size() >= count; });
    }
    // Returns a copy made under the lock, which a test can read while other threads keep
    // appending.
    std::vector<networkLayer::commandData> snapshot()
    {
        std::lock_guard lock(mutex);
        return commands;
    }
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<networkLayer::commandData> commands;
};

} // namespace controltest

#include "engine/PeriodicTimer.h"

namespace controltest {

// Periodic timers that fire only when a test says so, on the thread that asks. A timer may
// outlive this object (its cell goes with the scene); it then leaves a list that is still there.
class ManualTimers {
public:
    class Timer : public engine::PeriodicTimer {
    public:
        Timer(std::shared_ptr<std::vector<Timer*>> list, Handler h)
            : list(std::move(list))
            , handler(std::move(h))
        { }
        ~Timer() override { std::erase(*list, this); }
        // Only sets the flag; no clock runs, and the handler is called from fireRunning alone.
        void start() override { running_ = true; }
        void stop() override { running_ = false; }
        bool running() const override { return running_; }
        std::shared_ptr<std::vector<Timer*>> list;
        Handler handler;
        bool running_ { false };
    };

    // The returned function holds the list itself rather than this object, so it can still make
    // timers after this object is gone. The requested interval is ignored.
    engine::PeriodicTimer::Factory factory()
    {
        auto list = timers;
        return [list](std::chrono::milliseconds, engine::PeriodicTimer::Handler handler) {
            auto timer = std::make_unique<Timer>(list, std::move(handler));
            // The list keeps a plain pointer while the caller owns the timer; the timer's
            // destructor takes the pointer out again.
            list->push_back(timer.get());
            return timer;
        };
    }
    // Fires every running timer once.
    void fireRunning()
    {
        // Walks a copy because a handler may create timers, and growing the list would invalidate
        // the loop. New timers wait for the next call. The running flag is read at each timer's
        // turn: if A's handler stops B, which comes after it, B does not fire.
        const auto now = *timers;
        for (Timer* t : now)
            if (t->running_)
                t->handler();
    }

    std::shared_ptr<std::vector<Timer*>> timers = std::make_shared<std::vector<Timer*>>();
};

} // namespace controltest
