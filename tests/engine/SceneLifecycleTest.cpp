/*
 * Checks the order in which the scene and engine deliver callbacks to components, from waking
 * through the frame stages to destruction and shutdown. Recorder components append
 * "label.callback" to a shared journal, and tests compare it with the exact sequence expected. A
 * recorder's ignore list keeps chosen callbacks out of the journal, while its hook lets a test act
 * from inside a callback, for instance to destroy or add something mid-frame. Creation and
 * activation take effect at once outside a build and at the end of the outermost build inside one,
 * so tests often clear the journal after set-up.
 */
#include "Recorder.h"
#include "engine/Engine.h"
#include "engine/FakePlatform.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"

#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace engine;
using enginetest::Journal;
using enginetest::only;
using enginetest::Recorder;

namespace {

struct LifecycleTest : ::testing::Test {
    // Before the engine: components write to it while the engine shuts down.
    Journal journal;
    FakePlatform platform;
    ManualClock clock;
    Engine engine { platform, clock };
    // Bound to the engine's own scene, so it has to be declared after the engine.
    Scene& scene = engine.scene();

    Recorder* rec(SceneObject* o, const std::string& label)
    {
        return o->addComponent<Recorder>(journal, label);
    }
};

// The components are added out of order on purpose: the expected order comes from the tree, not
// from the time of adding. An object's components go first, in the order they were added, then
// each child's subtree. Each awake is followed directly by the same component's onEnable.
TEST_F(LifecycleTest, BuiltTreeWakesOnlyWhenCompleteInPreOrder)
{
    scene.build([&] {
        auto* root = scene.createObject("root");
        rec(root, "root1");
        auto* a = scene.createObject("a", root);
        auto* b = scene.createObject("b", root);
        rec(b, "b");
        rec(scene.createObject("a1", a), "a1");
        rec(a, "a");
        rec(root, "root2");
        EXPECT_TRUE(journal.empty());
    });
    EXPECT_EQ(journal,
        (Journal { "root1.awake", "root1.onEnable", "root2.awake", "root2.onEnable", "a.awake", "a.onEnable",
            "a1.awake", "a1.onEnable", "b.awake", "b.onEnable" }));
}

TEST_F(LifecycleTest, NestedBuildsWaitForTheOutermost)
{
    scene.build([&] {
        auto* root = scene.createObject("root");
        // If the end of this inner build woke anything, "inner" would come before "root", whose
        // component does not exist yet.
        scene.build([&] { rec(scene.createObject("inner", root), "inner"); });
        EXPECT_TRUE(journal.empty());
        rec(root, "root");
    });
    EXPECT_EQ(journal, (Journal { "root.awake", "root.onEnable", "inner.awake", "inner.onEnable" }));
}

TEST_F(LifecycleTest, ReenablingDuringABuildEnablesWhenTheBuildEnds)
{
    auto* r = rec(scene.createObject("o"), "r");
    journal.clear();
    scene.build([&] {
        // Disabling takes effect at once even inside a build; only the enabling is held back until
        // the build ends.
        r->setEnabled(false);
        r->setEnabled(true);
        EXPECT_EQ(journal, (Journal { "r.onDisable" }));
    });
    EXPECT_EQ(journal, (Journal { "r.onDisable", "r.onEnable" }));
}

TEST_F(LifecycleTest, AddingToALiveObjectWakesAtOnce)
{
    auto* o = scene.createObject("o");
    rec(o, "r");
    EXPECT_EQ(journal, (Journal { "r.awake", "r.onEnable" }));
}

// Waking needs an active object, not an enabled component. The child therefore gets nothing until
// its activation, while "disabled" gets its awake but no onEnable, and no start in the frame that
// follows.
TEST_F(LifecycleTest, InactiveObjectWakesAtFirstActivation)
{
    SceneObject* child = nullptr;
    scene.build([&] {
        auto* root = scene.createObject("root");
        child = scene.createObject("child", root);
        child->setActive(false);
        rec(child, "child");
        auto* disabled = rec(root, "disabled");
        disabled->setEnabled(false);
    });
    // A disabled component still wakes; it is only not enabled.
    EXPECT_EQ(journal, (Journal { "disabled.awake" }));
    journal.clear();
    engine.step(0.01);
    EXPECT_TRUE(journal.empty());
    // No build is open here, so waking happens inside setActive.
    child->setActive(true);
    EXPECT_EQ(journal, (Journal { "child.awake", "child.onEnable" }));
}

TEST_F(LifecycleTest, StartRunsOnceBeforeFirstUpdateAndFixedTick)
{
    rec(scene.createObject("a"), "a");
    journal.clear();
    // Exactly one fixed tick. Start comes ahead of it and not merely ahead of update, since the
    // fixed pass runs first in a frame.
    engine.step(0.02);
    // Only 0.01 s has built up since that tick, so this frame has no fixed pass.
    engine.step(0.01);
    EXPECT_EQ(journal,
        (Journal { "a.start", "a.fixedUpdate", "a.update", "a.lateUpdate", "a.update", "a.lateUpdate" }));
}

// The newcomer wakes inside addComponent, but the update pass already under way does not pick it
// up. Its start opens the next frame, ahead of the spawner's update.
TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame)
{
    auto* host = scene.createObject("host");
    auto* spawner = rec(host, "spawner");
    journal.clear();
    spawner->ignore = { "start", "lateUpdate", "fixedUpdate" };
    // The flag lives in the hook itself, hence mutable. Without it the second frame would add
    // another component.
    spawner->hook = [&, done = false](const std::string& cb) mutable {
        if (cb == "update" && !done) {
            done = true;
            auto* late = rec(host, "late");
            late->ignore = { "lateUpdate", "fixedUpdate" };
        }
    };
    engine.step(0.01);
    engine.step(0.01);
    EXPECT_EQ(journal,
        (Journal { "spawner.update", "late.awake", "late.onEnable", "late.start", "spawner.update",
            "late.update" }));
}

// The stages keep their list of components between frames; each change to the tree or to
// what is enabled must show in the next stage, in hierarchy order.
TEST_F(LifecycleTest, UpdatesFollowTheTreeAsItChanges)
{
    SceneObject *a, *b, *c;
    scene.build([&] {
        a = scene.createObject("a");
        b = scene.createObject("b");
        c = scene.createObject("c");
        // Waking waits for the end of the build, so the ignore lists are in place before the first
        // callback.
        for (auto [o, name] : { std::pair { a, "a" }, { b, "b" }, { c, "c" } })
            rec(o, name)->ignore = { "awake", "onEnable", "start", "lateUpdate", "fixedUpdate", "onDisable",
                "onDestroy", "onParentChanged" };
    });
    auto frame = [&] {
        journal.clear();
        engine.step(0.01);
        return journal;
    };
    EXPECT_EQ(frame(), (Journal { "a.update", "b.update", "c.update" }));
    b->setAsFirstSibling();
    EXPECT_EQ(frame(), (Journal { "b.update", "a.update", "c.update" }));
    // As a child of c, b now updates after it, since parents come before their children.
    b->setParent(c);
    EXPECT_EQ(frame(), (Journal { "a.update", "c.update", "b.update" }));
    // Disabling a component affects that component alone, so b, a child of the object, goes on
    // updating.
    c->getComponent<Recorder>()->setEnabled(false);
    EXPECT_EQ(frame(), (Journal { "a.update", "b.update" }));
    // Deactivating the object, by contrast, silences its whole subtree, b included.
    c->setActive(false);
    EXPECT_EQ(frame(), (Journal { "a.update" }));
    c->setActive(true);
    c->getComponent<Recorder>()->setEnabled(true);
    // This object is live, so awake and onEnable are recorded before the ignore list is set;
    // frame() clears them away. Added to a, "a2" updates right after "a" and ahead of the other
    // objects.
    rec(a, "a2")->ignore = { "awake", "onEnable", "start", "lateUpdate", "fixedUpdate" };
    EXPECT_EQ(frame(), (Journal { "a.update", "a2.update", "c.update", "b.update" }));
    a->destroyImmediate();
    EXPECT_EQ(frame(), (Journal { "c.update", "b.update" }));
}

// An object is active in the hierarchy only if it and all its ancestors are switched on. Switching
// the root off leaves the child's own flag alone, which is why switching it on again brings the
// child back but not "off". The component disabled by hand gets neither callback.
TEST_F(LifecycleTest, DeactivationCascadesToActiveDescendantsOnly)
{
    SceneObject *root, *child, *off;
    Recorder* disabled;
    scene.build([&] {
        root = scene.createObject("root");
        rec(root, "root");
        child = scene.createObject("child", root);
        rec(child, "child");
        off = scene.createObject("off", child);
        off->setActive(false);
        rec(off, "off");
        disabled = rec(child, "disabled");
        disabled->setEnabled(false);
    });
    journal.clear();
    root->setActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(journal, (Journal { "root.onDisable", "child.onDisable" }));
    journal.clear();
    root->setActive(true);
    EXPECT_EQ(journal, (Journal { "root.onEnable", "child.onEnable" }));
    EXPECT_FALSE(off->activeInHierarchy());
}

TEST_F(LifecycleTest, DisabledComponentGetsNoTicks)
{
    auto* o = scene.createObject("o");
    auto* r = rec(o, "r");
    r->ignore = { "awake", "onEnable", "start", "lateUpdate" };
    journal.clear();
    r->setEnabled(false);
    engine.step(0.05);
    EXPECT_EQ(journal, (Journal { "r.onDisable" }));
    journal.clear();
    r->setEnabled(true);
    // The 0.05 s frame above used up two ticks and left 0.01 s, so this makes 0.03 s: one tick.
    // Ticks that passed while the component was disabled are not made up for.
    engine.step(0.02);
    EXPECT_EQ(journal, (Journal { "r.fixedUpdate", "r.update" }));
}

// Types that keep some per-frame hooks of the base class: the stages leave them out after a
// first call, and must not drop or reorder the components that have the hook.
struct OnlyUpdate : Component {
    explicit OnlyUpdate(Journal& journal, std::string label)
        : journal(journal)
        , label(std::move(label))
    { }
    void update() override { journal.push_back(label + ".update"); }
    Journal& journal;
    std::string label;
};
struct OnlyLate : Component {
    explicit OnlyLate(Journal& journal, std::string label)
        : journal(journal)
        , label(std::move(label))
    { }
    void lateUpdate() override { journal.push_back(label + ".lateUpdate"); }
    Journal& journal;
    std::string label;
};
// Overrides nothing; placed between the others to show that leaving it out does not shift its
// neighbours.
struct NoHooks : Component { };
// Of a type that leaves update to the base, with an update of its own.
struct UpdatingNoHooks : NoHooks {
    explicit UpdatingNoHooks(Journal& journal)
        : journal(journal)
    { }
    void update() override { journal.push_back("e.update"); }
    Journal& journal;
};

TEST_F(LifecycleTest, StagesCallOnlyWhatATypeOverridesInTreeOrder)
{
    auto* root = scene.createObject("root");
    root->addComponent<NoHooks>();
    auto* a = root->addComponent<OnlyUpdate>(journal, "a");
    root->addComponent<NoHooks>();
    auto* b = scene.createObject("b", root)->addComponent<OnlyLate>(journal, "b");
    scene.createObject("c", root)->addComponent<NoHooks>();
    const Journal frame { "a.update", "b.lateUpdate" };
    // Several frames are needed: the first is where the stages find out which hooks a type lacks,
    // and the later ones run on what they found.
    for (int i = 0; i < 3; ++i) {
        journal.clear();
        engine.step(0.02);
        EXPECT_EQ(journal, frame) << "frame " << i;
    }
    // Hooks come back with the components after a disable, and a newcomer joins in order.
    a->setEnabled(false);
    b->object()->setActive(false);
    journal.clear();
    engine.step(0.02);
    EXPECT_TRUE(journal.empty());
    a->setEnabled(true);
    b->object()->setActive(true);
    scene.createObject("d", root)->addComponent<OnlyUpdate>(journal, "d");
    root->addComponent<NoHooks>();
    // NoHooks has been left out of the update stage by now, so this fails if that finding were
    // applied to types derived from it.
    scene.createObject("e", root)->addComponent<UpdatingNoHooks>(journal);
    for (int i = 0; i < 2; ++i) {
        journal.clear();
        engine.step(0.02);
        // Though b comes before d and e in the tree, it is last here because the update stage
        // finishes the whole tree before late update begins.
        EXPECT_EQ(journal, (Journal { "a.update", "d.update", "e.update", "b.lateUpdate" })) << "frame " << i;
    }
}

// Destroy only marks the object; the removal follows late update. It then takes two passes from
// the top down: every onDisable in the tree comes before the first onDestroy.
TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrame)
{
    auto* root = scene.createObject("root");
    auto* child = scene.createObject("child", root);
    auto* killer = rec(root, "killer");
    auto* victim = rec(child, "victim");
    journal.clear();
    killer->ignore = victim->ignore = { "start", "fixedUpdate" };
    // Handles test false once their target is gone, whereas the raw pointers must not be used
    // after the step.
    Handle<SceneObject> rootHandle = root->handle();
    Handle<Component> victimHandle = victim->handle();
    killer->hook = [&](const std::string& cb) {
        if (cb == "update") {
            root->destroy();
            // The handler runs on with everything in place.
            EXPECT_TRUE(root->isDestroyPending());
            EXPECT_EQ(root->childCount(), 1);
            EXPECT_TRUE(rootHandle);
        }
    };
    engine.step(0.01);
    EXPECT_FALSE(rootHandle);
    EXPECT_FALSE(victimHandle);
    EXPECT_EQ(scene.rootCount(), 0);
    // Everything still updated this frame, then went after late update.
    EXPECT_EQ(journal,
        (Journal { "killer.update", "victim.update", "killer.lateUpdate", "victim.lateUpdate",
            "killer.onDisable", "victim.onDisable", "killer.onDestroy", "victim.onDestroy" }));
}

// The render pass comes after the frame's pending destroys are carried out, so an object destroyed
// in update is no longer found by the walk that draws.
TEST_F(LifecycleTest, DestroyedWindowIsNotDrawnInTheSameFrame)
{
    auto* window = scene.createObject("window");
    auto* closer = rec(scene.createObject("closer"), "closer");
    closer->hook = [&](const std::string& cb) {
        if (cb == "update")
            window->destroy();
    };
    std::vector<std::string> drawn;
    engine.setRenderPass(
        [&](Engine& e) { e.scene().forEachObject([&](SceneObject& o) { drawn.push_back(o.name()); }); });
    engine.step(0.01);
    EXPECT_EQ(drawn, (std::vector<std::string> { "closer" }));
}

TEST_F(LifecycleTest, NestedStepIsRefused)
{
    int frames = 0;
    auto* r = rec(scene.createObject("o"), "r");
    r->hook = [&](const std::string& cb) {
        if (cb == "update") {
            ++frames;
            // If this call were accepted it would run update again, which would call step again,
            // without end.
            engine.step(0.01);
        }
    };
    auto previous = setLogSink([](LogLevel, std::string_view) {});
    engine.step(0.01);
    setLogSink(std::move(previous));
    EXPECT_EQ(frames, 1);
    // The refused call does not count as a frame either.
    EXPECT_EQ(engine.time().frameCount(), 1);
}

TEST_F(LifecycleTest, ImmediateDestroyAndRemoval)
{
    auto* o = scene.createObject("o");
    auto* keep = rec(o, "keep");
    auto* gone = rec(o, "gone");
    Handle<Recorder> goneHandle(gone);
    journal.clear();
    // Unlike destroy, this runs onDisable and onDestroy before it returns and clears the handle at
    // once, leaving the other component alone.
    o->removeComponentImmediate(gone);
    EXPECT_EQ(journal, (Journal { "gone.onDisable", "gone.onDestroy" }));
    EXPECT_FALSE(goneHandle);
    EXPECT_EQ(o->componentCount(), 1);

    Handle<Recorder> keepHandle(keep);
    auto h = o->handle();
    o->destroyImmediate();
    EXPECT_FALSE(h);
    EXPECT_FALSE(keepHandle);
}

TEST_F(LifecycleTest, DestroyedComponentDuringFrameGoesAtFrameEnd)
{
    auto* o = scene.createObject("o");
    auto* r = rec(o, "r");
    Handle<Recorder> h(r);
    // Called between frames, the destroy still waits, here for the end of the next step.
    r->destroy();
    EXPECT_TRUE(h);
    engine.step(0.01);
    EXPECT_FALSE(h);
    EXPECT_EQ(o->componentCount(), 0);
}

// An exception is caught around the single callback, so the next object still gets its update. The
// one log line names the callback, the object and the exception's text.
TEST_F(LifecycleTest, ThrowingCallbackIsLoggedAndTheFrameGoesOn)
{
    std::vector<std::string> lines;
    auto previous = setLogSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    auto* o = scene.createObject("thrower");
    auto* bad = rec(o, "bad");
    auto* good = rec(scene.createObject("other"), "good");
    journal.clear();
    bad->ignore = good->ignore = { "start", "fixedUpdate", "lateUpdate" };
    bad->hook = [](const std::string& cb) {
        if (cb == "update")
            throw std::runtime_error("boom");
    };
    engine.step(0.01);
    // Restored before the ASSERT below, which leaves the test on failure and would otherwise keep
    // a sink that refers to a dead local.
    setLogSink(std::move(previous));
    EXPECT_EQ(journal, (Journal { "bad.update", "good.update" }));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("update"), std::string::npos);
    EXPECT_NE(lines[0].find("thrower"), std::string::npos);
    EXPECT_NE(lines[0].find("boom"), std::string::npos);
}

// Three passes over the tree, each from the top down. Every component hears of the quit while the
// whole scene is still enabled and in place.
TEST_F(LifecycleTest, QuitDeliversApplicationQuitThenTearsDown)
{
    scene.build([&] {
        auto* root = scene.createObject("root");
        rec(root, "root");
        rec(scene.createObject("child", root), "child");
    });
    journal.clear();
    engine.shutdown();
    EXPECT_EQ(journal,
        (Journal { "root.onApplicationQuit", "child.onApplicationQuit", "root.onDisable", "child.onDisable",
            "root.onDestroy", "child.onDestroy" }));
    EXPECT_EQ(scene.rootCount(), 0);
}

TEST_F(LifecycleTest, RunEndsOnQuitRequest)
{
    auto* r = rec(scene.createObject("o"), "r");
    int frames = 0;
    r->hook = [&](const std::string& cb) {
        // The count goes up only on update, because && skips its right side for other callbacks.
        if (cb == "update" && ++frames == 3)
            platform.requestQuit();
    };
    // Run shuts the engine down itself before returning, so onApplicationQuit is already in the
    // journal.
    EXPECT_EQ(engine.run(), 0);
    EXPECT_EQ(frames, 3);
    EXPECT_TRUE(engine.isShutDown());
    EXPECT_EQ(only(journal, "onApplicationQuit").size(), 1u);
}

TEST_F(LifecycleTest, FixedTicksCatchUpWithGameTimeUpToTheCap)
{
    auto* r = rec(scene.createObject("o"), "r");
    int ticks = 0;
    // Teardown can call the hook after this test's locals are gone, so it touches them only in a
    // callback that belongs to a frame.
    r->hook = [&](const std::string& cb) {
        if (cb == "fixedUpdate")
            ++ticks;
    };
    struct Case {
        double dt;
        int ticks;
    };
    // 0.05 s is two 0.02 s ticks with 0.01 s left over, which the next 0.01 s completes.
    for (Case c :
        { Case { 0.05, 2 }, Case { 0.01, 1 }, Case { 0.005, 0 }, Case { 0.015, 1 }, Case { 10.0, 16 } }) {
        ticks = 0;
        engine.step(c.dt);
        EXPECT_EQ(ticks, c.ticks) << "dt " << c.dt;
    }
    EXPECT_NEAR(engine.time().deltaTime(), 1.0 / 3.0, 1e-9);
    // The cap applies to game time only; the unscaled delta keeps the real length of the frame.
    EXPECT_NEAR(engine.time().unscaledDeltaTime(), 10.0, 1e-9);
}

TEST_F(LifecycleTest, TimeScaleSlowsGameTimeAndFixedTicks)
{
    engine.time().setTimeScale(0.5);
    auto* r = rec(scene.createObject("o"), "r");
    int ticks = 0;
    double seenDelta = 0;
    r->hook = [&](const std::string& cb) {
        if (cb == "fixedUpdate") {
            ++ticks;
            seenDelta = engine.time().deltaTime();
        }
    };
    // Half speed turns 0.08 s into 0.04 s of game time. That is two ticks of the usual length: the
    // scale changes how often ticks come, not how long each is.
    engine.step(0.08);
    EXPECT_EQ(ticks, 2);
    // Inside a fixed pass deltaTime gives the tick length, not the frame's 0.04 s.
    EXPECT_DOUBLE_EQ(seenDelta, 0.02);
    EXPECT_DOUBLE_EQ(engine.time().time(), 0.04);
    EXPECT_DOUBLE_EQ(engine.time().unscaledTime(), 0.08);
    EXPECT_EQ(engine.time().frameCount(), 1);
}

TEST_F(LifecycleTest, NonFiniteTimeSettingsAreIgnored)
{
    auto* r = rec(scene.createObject("o"), "r");
    int ticks = 0;
    r->hook = [&](const std::string& cb) {
        if (cb == "fixedUpdate")
            ++ticks;
    };
    // Each bad value is offered to all three setters. The frame below then behaves as with the
    // defaults: scale 1, and 0.04 s split into two ticks of 0.02 s.
    for (double bad : { std::nan(""), HUGE_VAL }) {
        engine.time().setTimeScale(bad);
        engine.time().setMaximumDeltaTime(bad);
        engine.time().setFixedDeltaTime(bad);
    }
    ticks = 0;
    engine.step(0.04);
    EXPECT_DOUBLE_EQ(engine.time().time(), 0.04);
    EXPECT_EQ(ticks, 2);
}

} // namespace
