// Callbacks that edit the tree they are being called from: removals, additions, reparenting
// and destroys in the middle of the scene's own walks.
#include "Recorder.h"
#include "engine/Engine.h"
#include "engine/FakePlatform.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"

#include <gtest/gtest.h>

using namespace engine;
using enginetest::Journal;
using enginetest::only;
using enginetest::Recorder;

namespace {

struct MutationTest : ::testing::Test {
    // Declared before the engine so that it is destroyed after it, since components may still
    // write to it during shutdown.
    Journal journal;
    FakePlatform platform;
    ManualClock clock;
    Engine engine { platform, clock };
    Scene& scene = engine.scene();

    Recorder* rec(SceneObject* o, const std::string& label)
    {
        return o->addComponent<Recorder>(journal, label);
    }
};

// With a, b and c in the list, b wakes at index 1. Removing a moves c down to that index, so a
// walk that simply went on to index 2 would miss c.
TEST_F(MutationTest, ComponentListEditedDuringWakeUpStillWakesEveryComponentOnce)
{
    // Each case edits the component list of "o" from b's awake; every component left on
    // the object must get exactly one awake and one onEnable.
    struct Case {
        const char* name;
        std::function<void(SceneObject&, Recorder* a, Journal&)> edit;
        Journal woken;
    };
    std::vector<Case> cases {
        { "an earlier one removed",
            [](SceneObject& o, Recorder* a, Journal&) { o.removeComponentImmediate(a); },
            { "a.awake", "b.awake", "c.awake" } },
        { "one added", [](SceneObject& o, Recorder*, Journal& j) { o.addComponent<Recorder>(j, "d"); },
            { "a.awake", "b.awake", "d.awake", "c.awake" } },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        Recorder* a = nullptr;
        SceneObject* o = nullptr;
        scene.build([&] {
            o = scene.createObject("o");
            a = rec(o, "a");
            auto* b = rec(o, "b");
            rec(o, "c");
            // The edit is carried out from the wake-up at the end of the build, when all three
            // components are on the object.
            b->hook = [&, o, done = false](const std::string& cb) mutable {
                if (cb == "awake" && !done) {
                    done = true;
                    c.edit(*o, a, journal);
                }
            };
        });
        EXPECT_EQ(only(journal, "awake"), c.woken);
        for (int i = 0; i < o->componentCount(); ++i)
            EXPECT_TRUE(o->component(i)->isActiveAndEnabled()) << i;
        // Each case builds its own "o", so the old one goes before the next begins.
        o->destroyImmediate();
    }
}

// The move takes "moved" out of the root's children before the walk gets to it. It must still wake
// exactly once, although it is now a root object itself.
TEST_F(MutationTest, ObjectMovedOutDuringWakeUpIsStillWoken)
{
    auto* root = scene.createObject("root");
    // Switched off before any component is added, so nothing wakes until the activation below.
    root->setActive(false);
    auto* a = scene.createObject("a", root);
    auto* moved = scene.createObject("moved", root);
    auto* mover = rec(a, "mover");
    rec(moved, "moved");
    mover->hook = [moved](const std::string& cb) {
        if (cb == "awake")
            moved->setParent(nullptr);
    };
    EXPECT_TRUE(journal.empty());
    // The first activation wakes the tree; the mover takes "moved" out of it meanwhile.
    root->setActive(true);
    EXPECT_EQ(only(journal, "awake"), (Journal { "mover.awake", "moved.awake" }));
    EXPECT_EQ(only(journal, "onEnable"), (Journal { "mover.onEnable", "moved.onEnable" }));
}

// The hardest case for the update walk, because the component being called sits inside the tree
// that it destroys. With the immediate form, the peer on the same object and the grandchild must
// not be called after that.
TEST_F(MutationTest, ChildDestroyingItsParentDuringUpdate)
{
    // Deferred: the whole tree finishes the frame; immediate: nothing of it runs further.
    for (bool immediate : { false, true }) {
        SCOPED_TRACE(immediate ? "immediate" : "deferred");
        journal.clear();
        auto* parent = scene.createObject("parent");
        auto* child = scene.createObject("child", parent);
        auto* killer = rec(child, "killer");
        rec(child, "peer");
        rec(scene.createObject("grandchild", child), "grandchild");
        auto parentHandle = parent->handle();
        // The destroy sends onDisable and onDestroy through this same hook, so anything but update
        // returns early and the parent is destroyed once.
        killer->hook = [&, parent](const std::string& cb) {
            if (cb != "update")
                return;
            if (immediate) {
                parent->destroyImmediate();
            } else {
                parent->destroy();
                EXPECT_EQ(parent->childCount(), 1);
            }
        };
        engine.step(0.01);
        EXPECT_FALSE(parentHandle);
        auto updates = only(journal, "update");
        if (immediate)
            EXPECT_EQ(updates, (Journal { "killer.update" }));
        else
            EXPECT_EQ(updates, (Journal { "killer.update", "peer.update", "grandchild.update" }));
        // One each for killer, peer and grandchild in both cases; the parent has no component of
        // its own.
        EXPECT_EQ(only(journal, "onDestroy").size(), 3u);
    }
}

// Creating things on an object that is being destroyed does return usable pointers, but they never
// wake and go along with it. Both handles are therefore empty after the step.
TEST_F(MutationTest, AdditionsToADyingObjectGetNoCallbacksAndLeaveNoLiveHandles)
{
    auto* dying = scene.createObject("dying");
    auto* r = rec(dying, "r");
    Handle<SceneObject> addedChild;
    Handle<Component> addedComponent;
    r->hook = [&](const std::string& cb) {
        if (cb == "onDestroy") {
            addedChild = scene.createObject("late", dying)->handle();
            // Both new labels begin with "late", and the check below looks for that at position 0
            // only. The entry "r.lateUpdate" contains the word too, but further in, so it does not
            // count.
            rec(addedChild.get(), "lateChild");
            addedComponent = rec(dying, "lateComponent")->handle();
        }
    };
    dying->destroy();
    engine.step(0.01);
    EXPECT_FALSE(addedChild);
    EXPECT_FALSE(addedComponent);
    // Nothing woke only to vanish without an onDestroy.
    for (auto& e : journal)
        EXPECT_EQ(e.rfind("late", 0), std::string::npos) << e;
    EXPECT_EQ(scene.rootCount(), 0);
}

// Once its destruction is under way, a tree's membership is fixed. Letting "inside" out would save
// an object already on its way out, and letting "outside" in would destroy one that nobody asked
// to destroy.
TEST_F(MutationTest, ReparentingIntoOrOutOfADyingTreeIsRefused)
{
    auto* dying = scene.createObject("dying");
    auto* inside = scene.createObject("inside", dying);
    auto* outside = scene.createObject("outside");
    auto* r = rec(dying, "r");
    r->hook = [&](const std::string& cb) {
        if (cb == "onDestroy") {
            inside->setParent(nullptr);
            outside->setParent(dying);
        }
    };
    auto insideHandle = inside->handle();
    auto outsideHandle = outside->handle();
    std::vector<std::string> logged;
    auto previous = setLogSink([&](LogLevel, std::string_view line) { logged.emplace_back(line); });
    dying->destroy();
    engine.step(0.01);
    setLogSink(std::move(previous));
    // The child went with its parent; the outsider stays, live and in the scene.
    EXPECT_FALSE(insideHandle);
    // An ASSERT, because the next check dereferences the object.
    ASSERT_TRUE(outsideHandle);
    EXPECT_EQ(outside->parent(), nullptr);
    EXPECT_EQ(scene.rootObjects(), (std::vector<SceneObject*> { outside }));
    // One line for each refused move.
    EXPECT_EQ(logged.size(), 2u);
}

struct Resizer : Component {
    // Empty until a test sets it, so size changes before that do nothing.
    std::function<void()> onResize;
    void onRectTransformDimensionsChange() override
    {
        if (onResize)
            onResize();
    }
};

TEST_F(MutationTest, WindowDestroyedDuringLayoutIsNotDrawn)
{
    auto* canvas = scene.createUiObject("canvas");
    auto* window = scene.createUiObject("window", canvas);
    // Anchors at 0 and 1 stretch the window over its parent, so resizing the canvas resizes the
    // window too and triggers the callback.
    window->rectTransform()->setAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
    auto* resizer = window->addComponent<Resizer>();
    std::vector<std::string> drawn;
    engine.setRenderPass([&](Engine& e) {
        // Cleared on each pass, so the list shows the last frame only.
        drawn.clear();
        e.scene().forEachObject([&](SceneObject& o) { drawn.push_back(o.name()); });
    });
    // A first frame settles the initial layout. The callback is set afterwards, or an initial size
    // change could destroy the window too early.
    engine.step(0.01);
    resizer->onResize = [window] { window->destroy(); };
    canvas->rectTransform()->setSizeDelta(glm::vec2(300.0f, 200.0f));
    auto handle = window->handle();
    // The destroy requested by the size change must be carried out before this frame's render
    // pass, which then finds the canvas alone.
    engine.step(0.01);
    EXPECT_FALSE(handle);
    EXPECT_EQ(drawn, (std::vector<std::string> { "canvas" }));
}

} // namespace
