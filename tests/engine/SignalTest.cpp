/*
 * Checks how long a signal's slots live and which emissions reach them. A slot can go with its
 * scoped connection or with the component it is tied to, and a connection can outlast its signal.
 * Further tests change the slots during an emission and use one signal from several threads.
 */
#include "engine/Signal.h"

#include "engine/Scene.h"
#include "engine/SceneObject.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using namespace engine;

namespace {

TEST(Signal, ScopedConnectionDropsWithTheListener)
{
    Signal<int> signal;
    std::vector<int> got;
    {
        ScopedConnection c = signal.connect([&](int v) { got.push_back(v); });
        signal.emit(1);
    }
    signal.emit(2);
    EXPECT_EQ(got, (std::vector<int> { 1 }));
    EXPECT_EQ(signal.slotCount(), 0u);
}

TEST(Signal, ConnectionReadsDisconnectedOnceTheSignalGoes)
{
    Connection c;
    {
        Signal<> signal;
        c = signal.connect([] {});
        EXPECT_TRUE(c.connected());
    }
    EXPECT_FALSE(c.connected());
    // Disconnecting must also be harmless once the signal is gone.
    c.disconnect();
}

TEST(Signal, SlotTiedToAComponentDropsWhenItIsDestroyed)
{
    Scene scene;
    auto* o = scene.createObject("listener");
    auto* owner = o->addComponent<Component>();
    Signal<std::string> signal;
    int calls = 0;
    signal.connect(owner, [&](const std::string&) { ++calls; });
    signal.emit("a");
    o->destroyImmediate();
    signal.emit("b");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(signal.slotCount(), 0u);
}

TEST(Signal, ChangesDuringAnEmissionApplyToTheNextOne)
{
    Signal<> signal;
    std::vector<std::string> got;
    Connection second;
    // Keeps the new connections alive; a temporary would disconnect its slot before the second
    // emission.
    std::vector<ScopedConnection> added;
    signal.connect([&] {
        got.push_back("first");
        second.disconnect();
        added.emplace_back(signal.connect([&] { got.push_back("added"); }));
    });
    second = signal.connect([&] { got.push_back("second"); });
    signal.emit();
    EXPECT_EQ(got, (std::vector<std::string> { "first" }));
    got.clear();
    signal.emit();
    // The second emission connects another "added" slot, which again has to wait, so the word
    // appears once.
    EXPECT_EQ(got, (std::vector<std::string> { "first", "added" }));
}

TEST(Signal, ConnectAndEmitFromSeveralThreads)
{
    Signal<int> signal;
    std::atomic<int> sum { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                ScopedConnection c = signal.connect([&](int v) { sum += v; });
                signal.emit(1);
            }
        });
    for (auto& t : threads)
        t.join();
    // Each of the 4 * 200 emissions reaches at least its own thread's slot. Slots of other threads
    // may be connected too, so only the lower bound is fixed.
    EXPECT_GE(sum.load(), 800);
    EXPECT_EQ(signal.slotCount(), 0u);
}

} // namespace
