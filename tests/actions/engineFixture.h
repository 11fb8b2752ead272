// Test doubles for running action blocks: a recording command queue, a control registry with
// recording controls, and a work-queue manager driven tick by tick.
#pragma once

#include "actions/IActionControls.h"
#include "actions/IInputCommandSink.h"
#include "actions/IUpdatable.h"
#include "actions/actionServices.h"
#include "actions/model/actionBlock.h"
#include "actions/triggerArgs.h"
#include "connection/commandData.h"
#include "engine/Log.h"
#include "link/multiThreadManager.h"
#include "tests/support/EditFlagsDouble.h"
#include "tests/support/log/LogCapture.h"

#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engineTest {

using namespace networkLayer;

// Stands in for the services that action blocks reach through actionServices and lets a test move
// time by hand. SetUp installs the edit flags, starts the queues and hands over the sink and the
// controls; TearDown takes them away again. Each tick() raises the sink's tick number and then
// runs one fixed-tick pass, so commands appended during that pass are stored with its number.
// Tests then compare the recorded calls and the updates kept by the fake controls.
class RecordingSink : public IInputCommandSink {
public:
    void appendCommand(std::vector<commandData> CDList) override
    {
        // The lock covers both the list and the read of tick, so a call from another thread is
        // stamped with a whole tick number.
        std::lock_guard lock(mutex);
        calls.push_back({ tick, std::move(CDList) });
    }
    struct call {
        int tick;
        std::vector<commandData> commands;
    };
    // Returns a copy, so a test can loop over it without holding the lock while more commands
    // arrive.
    std::vector<call> snapshot()
    {
        std::lock_guard lock(mutex);
        return calls;
    }
    std::size_t count()
    {
        std::lock_guard lock(mutex);
        return calls.size();
    }
    int tick = 0; // set by the test's clock, read under the lock
    std::mutex mutex;
    std::vector<call> calls;
};

// A live control: records every update and may run a callback (its own event) on a noisy one.
class FakeControl : public IUpdatable {
public:
    void SilentUpdate(const UpdatableArgs& args) override { silent.push_back(args); }
    // The update is recorded before the callback runs, so a callback that looks at noisy finds its
    // own update there.
    void NoisyUpdate(const UpdatableArgs& args) override
    {
        noisy.push_back(args);
        if (onNoisy)
            onNoisy(args);
    }
    std::vector<UpdatableArgs> silent;
    std::vector<UpdatableArgs> noisy;
    std::function<void(const UpdatableArgs&)> onNoisy;
    // Empty until a test sets it; the state getters of FakeControls pass that emptiness on.
    std::optional<bool> toggle;
    std::optional<float> slider;
    std::optional<std::array<float, 3>> position;
};

// Main thread only, except controlType, which takes the lock.
class FakeControls : public IActionControls {
public:
    // Adding an ID again replaces and destroys the earlier control, so references returned before
    // are no longer valid. Adding other IDs leaves them valid, because each control has its own
    // heap allocation.
    FakeControl& add(std::int32_t ID, ctrlType type)
    {
        std::lock_guard lock(mutex);
        auto& entry = controls[ID];
        entry.type = type;
        entry.control = std::make_unique<FakeControl>();
        return *entry.control;
    }
    void remove(std::int32_t ID)
    {
        std::lock_guard lock(mutex);
        controls.erase(ID);
    }
    std::optional<ctrlType> controlType(std::int32_t ID) override
    {
        std::lock_guard lock(mutex);
        auto it = controls.find(ID);
        if (it == controls.end())
            return std::nullopt;
        return it->second.type;
    }
    IUpdatable* updatable(std::int32_t ID, updatableComponent component) override
    {
        std::lock_guard lock(mutex);
        auto it = controls.find(ID);
        if (it == controls.end())
            return nullptr;
        it->second.component = component;
        // Kept apart from the entry so that a test can still read it after remove() has erased the
        // control.
        lastComponent[ID] = component;
        return it->second.control.get();
    }
    // A control reached through its object, as setter steps reach it.
    FakeControl& addObject(engine::SceneObject* GO)
    {
        std::lock_guard lock(mutex);
        auto& control = byObject[GO];
        control = std::make_unique<FakeControl>();
        return *control;
    }
    // The object serves as a lookup key by address; nothing is read from it.
    IUpdatable* updatableIn(engine::SceneObject& GO, updatableComponent component) override
    {
        std::lock_guard lock(mutex);
        auto it = byObject.find(&GO);
        if (it == byObject.end())
            return nullptr;
        objectComponent[&GO] = component;
        return it->second.get();
    }
    std::map<engine::SceneObject*, updatableComponent> objectComponent;

    std::optional<bool> toggleState(std::int32_t ID) override
    {
        // An unknown ID and a control without a toggle value both give nullopt.
        return find(ID) ? find(ID)->toggle : std::nullopt;
    }
    std::optional<float> sliderValue(std::int32_t ID) override
    {
        return find(ID) ? find(ID)->slider : std::nullopt;
    }
    std::optional<std::array<float, 3>> slider2DPosition(std::int32_t ID) override
    {
        return find(ID) ? find(ID)->position : std::nullopt;
    }
    std::vector<std::int32_t> controlsUsingActionBlock(std::int32_t) override { return {}; }
    std::map<std::int32_t, updatableComponent> lastComponent;

private:
    // The lock is released on return, so the pointer stays good only while no one removes or
    // replaces the control. The main thread rule above covers that.
    FakeControl* find(std::int32_t ID)
    {
        std::lock_guard lock(mutex);
        auto it = controls.find(ID);
        return it == controls.end() ? nullptr : it->second.control.get();
    }
    struct entry {
        ctrlType type;
        std::unique_ptr<FakeControl> control;
        std::optional<updatableComponent> component;
    };
    std::mutex mutex;
    std::map<std::int32_t, entry> controls;
    std::map<engine::SceneObject*, std::unique_ptr<FakeControl>> byObject;
};

using testsupport::LogCapture;

// The test thread is the main thread; tick() runs one fixed-tick pass.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        shell::IEditFlags::instance.install(editFlags);
        queues.startThreads();
        actionServices::setCommandSink(sink);
        actionServices::setControls(controls);
    }
    void TearDown() override
    {
        // Stopped before the services are cleared, so queue threads are told to end while the sink
        // and controls are still installed.
        queues.stopThreads();
        actionServices::setCommandSink(nullptr);
        actionServices::setControls(nullptr);
        shell::IEditFlags::instance.install(nullptr);
    }
    void tick()
    {
        {
            // The inner scope frees the mutex before the pass. appendCommand takes the same
            // non-recursive mutex, so holding it here would block an action that sends commands.
            std::lock_guard lock(sink->mutex);
            ++sink->tick;
        }
        queues.runFixedTickPass();
    }
    // Runs the event inside fixed tick 0, as a re-run would run: re-runs counted from there
    // land on the tick their wait names.
    void runAtTickZero(
        const std::shared_ptr<actionBlock>& block, actionTrigger trigger, std::shared_ptr<triggerArgs> args)
    {
        {
            std::lock_guard lock(sink->mutex);
            // tick() adds one before the pass, so -1 becomes 0 while the event runs. A command
            // sent three passes later is then recorded with tick 3.
            sink->tick = -1;
        }
        // The block and arguments are captured as shared pointers, which keeps them alive until
        // the queue runs the event.
        queues.enqueueActionOnFixedUpdate([block, trigger, args] { block->execute(trigger, args); }, 0);
        tick();
    }
    std::vector<int> ticksOfCalls()
    {
        // One number per append call, not per command: two calls in tick 3 give 3, 3.
        std::vector<int> ticks;
        for (const auto& c : sink->snapshot())
            ticks.push_back(c.tick);
        return ticks;
    }

    multiThreadManager queues;
    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
    std::shared_ptr<FakeControls> controls = std::make_shared<FakeControls>();
    // Play mode unless a test turns edit mode on.
    std::shared_ptr<testsupport::EditFlagsDouble> editFlags
        = std::make_shared<testsupport::EditFlagsDouble>();
};

} // namespace engineTest
