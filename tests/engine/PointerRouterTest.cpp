/*
 * Checks how raw pointer input turns into events on scene objects, and what code that polls the
 * input sees of it. In the routing tests an injector feeds an engine on a manual clock, a box hit
 * tester maps screen points to objects, and small components write what they receive into one
 * shared journal, whose order is then compared. Presses, moves and releases are queued and
 * delivered by the next engine step, so several in one frame are handled together. The polling
 * tests install no hit tester and read key, mouse and touch state after each step.
 */
#include "engine/Engine.h"
#include "engine/FakePlatform.h"
#include "engine/HitTester.h"
#include "engine/InputInjector.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

// Hit testing over screen rectangles; the last one added lies on top.
class BoxHitTester : public HitTester {
public:
    void add(SceneObject* object, Rect screen) { boxes.push_back({ object->handle(), screen }); }
    SceneObject* hitTest(glm::vec2 p) override
    {
        // Walks from the last box to the first, so the topmost match wins. Boxes whose object is
        // destroyed or inactive are passed over and let the point fall through to those below.
        for (auto it = boxes.rbegin(); it != boxes.rend(); ++it)
            if (it->object && it->object->activeInHierarchy() && it->screen.contains(p))
                return it->object.get();
        return nullptr;
    }

private:
    struct Box {
        Handle<SceneObject> object;
        Rect screen;
    };
    std::vector<Box> boxes;
};

// Writes each pointer event it gets as "label.event", with "!" when cancelled.
class Everything : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerClickHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public DropHandler,
                   public SelectHandler,
                   public DeselectHandler {
public:
    // With hover off, enter and exit are not written, which keeps them out of the journals of
    // tests about presses and drags.
    Everything(Journal& journal, std::string label, bool hover = false)
        : journal(journal)
        , label(std::move(label))
        , hover(hover)
    { }
    void onPointerDown(PointerEvent& e) override { note("down", e); }
    void onPointerUp(PointerEvent& e) override { note("up", e); }
    void onPointerClick(PointerEvent& e) override
    {
        lastClickCount = e.clickCount;
        note("click", e);
    }
    void onPointerEnter(PointerEvent& e) override
    {
        if (hover)
            note("enter", e);
    }
    void onPointerExit(PointerEvent& e) override
    {
        if (hover)
            note("exit", e);
    }
    void onBeginDrag(PointerEvent& e) override { note("beginDrag", e); }
    void onDrag(PointerEvent& e) override { note("drag", e); }
    void onEndDrag(PointerEvent& e) override { note("endDrag", e); }
    void onDrop(PointerEvent& e) override { note("drop", e); }
    // Selection callbacks carry no pointer event, so they are written directly and can never get
    // the "!" mark.
    void onSelect() override { journal.push_back(label + ".select"); }
    void onDeselect() override { journal.push_back(label + ".deselect"); }
    int lastClickCount = 0;

private:
    void note(const char* what, const PointerEvent& e)
    {
        journal.push_back(label + "." + what + (e.cancelled ? "!" : ""));
    }
    Journal& journal;
    std::string label;
    bool hover;
};

// Takes only presses and releases, like a push button.
class UpOnly : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    // Has no click, drag or selection handler, so a press on it adds no such entries to the
    // journal.
    explicit UpOnly(Journal& journal)
        : journal(journal)
    { }
    void onPointerDown(PointerEvent&) override { journal.push_back("button.down"); }
    void onPointerUp(PointerEvent& e) override
    {
        journal.push_back(std::string("button.up") + (e.cancelled ? "!" : ""));
    }

private:
    Journal& journal;
};

// A scroll view: takes drags only.
class DragOnly : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    // Has no press handler, so a press inside the view can go to a button while a drag still finds
    // the view.
    explicit DragOnly(Journal& journal)
        : journal(journal)
    { }
    void onBeginDrag(PointerEvent&) override { journal.push_back("view.beginDrag"); }
    void onDrag(PointerEvent&) override { journal.push_back("view.drag"); }
    void onEndDrag(PointerEvent& e) override
    {
        journal.push_back(std::string("view.endDrag") + (e.cancelled ? "!" : ""));
    }

private:
    Journal& journal;
};

struct RoutingTest : ::testing::Test {
    // Declared before the engine and so destroyed after it: the components hold references to the
    // journal.
    Journal journal;
    FakePlatform platform;
    ManualClock clock;
    Engine engine { platform, clock };
    Scene& scene = engine.scene();
    BoxHitTester hits;
    InputInjector input { engine };
    // a: 0..100 x 0..100, b: 200..300 x 0..100
    SceneObject* a = scene.createObject("a");
    SceneObject* b = scene.createObject("b");
    Everything* ea = a->addComponent<Everything>(journal, "a");
    Everything* eb = b->addComponent<Everything>(journal, "b");

    // Runs a first frame and then clears the journal, so the tests compare only what their own
    // input causes.
    void SetUp() override
    {
        engine.setHitTester(&hits);
        hits.add(a, { { 0, 0 }, { 100, 100 } });
        // A box is given as position and size, so this one spans 200 to 300.
        hits.add(b, { { 200, 0 }, { 100, 100 } });
        engine.step(0.01);
        journal.clear();
    }
    void frame() { engine.step(1.0 / 60.0); }
};

TEST_F(RoutingTest, ReleaseOverTheSameObjectGivesUpThenClick)
{
    // No frame() follows, because tap has delivered its events by the time it returns. Selection
    // comes before the press.
    input.tap({ 50, 50 });
    EXPECT_EQ(journal, (Journal { "a.select", "a.down", "a.up", "a.click" }));
}

TEST_F(RoutingTest, ReleaseGoesToThePressedObjectAfterThePointerLeftIt)
{
    input.press({ 50, 50 });
    frame();
    // Move and release fall into the same frame, and the drag still begins before the release is
    // handled. The object under the pointer gets the drop, between the pressed object's up and end
    // of drag.
    input.move({ 250, 50 });
    input.release({ 250, 50 });
    frame();
    // A drag began (a handles drags) and stayed with a; no click, since the pointer left.
    EXPECT_EQ(
        journal, (Journal { "a.select", "a.down", "a.beginDrag", "a.drag", "a.up", "b.drop", "a.endDrag" }));
}

TEST_F(RoutingTest, DragStartsAtTheThresholdAndEndsAfterUpAndClick)
{
    engine.pointers().setDragThreshold(10);
    input.press({ 50, 50 });
    frame();
    // Five units from the press is below the threshold of 10, so nothing happens. The next move,
    // to 60, is exactly 10 away and starts the drag, so the limit is inclusive.
    input.move({ 55, 50 });
    frame();
    EXPECT_EQ(journal, (Journal { "a.select", "a.down" }));
    input.move({ 60, 50 });
    frame();
    input.move({ 70, 50 });
    // Released over a itself, so a drag does not rule out the click, and a also receives its own
    // drop.
    input.release({ 70, 50 });
    frame();
    EXPECT_EQ(journal,
        (Journal { "a.select", "a.down", "a.beginDrag", "a.drag", "a.drag", "a.up", "a.click", "a.drop",
            "a.endDrag" }));
}

TEST_F(RoutingTest, DragOfAnEnclosingViewTakesThePressFromAButton)
{
    auto* view = scene.createObject("view");
    auto* button = scene.createObject("button", view);
    view->addComponent<DragOnly>(journal);
    button->addComponent<UpOnly>(journal);
    hits.add(button, { { 400, 0 }, { 100, 100 } });
    // The last argument gives two moves, hence two "view.drag" entries. When the view takes over,
    // the button gets an ordinary release without "!" and the drag begins only after that.
    input.drag({ 410, 50 }, { 410, 90 }, 2);
    EXPECT_EQ(journal,
        (Journal { "button.down", "button.up", "view.beginDrag", "view.drag", "view.drag", "view.endDrag" }));
}

TEST_F(RoutingTest, FocusLossCancelsWithUpAndEndDragButNoClick)
{
    auto* button = scene.createObject("button");
    button->addComponent<UpOnly>(journal);
    hits.add(button, { { 400, 0 }, { 100, 100 } });
    // Pointer 1 holds the button while pointer 0 drags a, so the focus loss has to end two
    // different states.
    input.press({ 410, 10 }, 1);
    input.press({ 10, 10 }, 0);
    frame();
    input.move({ 40, 10 }, 0);
    frame();
    input.focusLost();
    frame();
    // Pointer 0 is ended first although pointer 1 was pressed earlier. The cancelled drag gets its
    // end but no drop.
    EXPECT_EQ(journal,
        (Journal { "button.down", "a.select", "a.down", "a.beginDrag", "a.drag", "a.up!", "a.endDrag!",
            "button.up!" }));
    // Nothing is left held: a later release reports nothing.
    journal.clear();
    input.release(0);
    input.release(1);
    frame();
    EXPECT_TRUE(journal.empty());
}

TEST_F(RoutingTest, TwoTouchesAtOnceArePairedByPointer)
{
    input.press({ 10, 10 }, 0);
    input.press({ 210, 10 }, 1);
    frame();
    // There is one selection for all pointers, so the second touch deselected a. Its press is
    // still kept, and a gets its own up and click later.
    input.release({ 210, 10 }, 1);
    frame();
    input.release({ 10, 10 }, 0);
    frame();
    EXPECT_EQ(journal,
        (Journal { "a.select", "a.down", "a.deselect", "b.select", "b.down", "b.up", "b.click", "a.up",
            "a.click" }));
}

TEST_F(RoutingTest, SelectionMovesWithPressesAndClearsOnEmptySpace)
{
    input.tap({ 10, 10 });
    input.tap({ 210, 10 });
    EXPECT_EQ(engine.pointers().selected(), b);
    // Lies between the two boxes, so no object is hit.
    input.tap({ 150, 10 });
    EXPECT_EQ(engine.pointers().selected(), nullptr);
    Journal selection;
    // The search for "select" also finds "deselect", so both kinds are kept in their order.
    for (auto& e : journal)
        if (e.find("select") != std::string::npos)
            selection.push_back(e);
    EXPECT_EQ(selection, (Journal { "a.select", "a.deselect", "b.select", "b.deselect" }));
    // Selecting from code calls the handler at once, without a frame.
    engine.pointers().setSelected(a);
    EXPECT_EQ(journal.back(), "a.select");
}

TEST_F(RoutingTest, PressGoesToTheNearestActiveHandlerUpward)
{
    auto* child = scene.createObject("plain", a);
    auto* grandchild = scene.createObject("inner", child);
    auto* off = grandchild->addComponent<Everything>(journal, "off");
    // The disabled component must be skipped. The search then passes "plain", which has no
    // handler, and ends at a.
    off->setEnabled(false);
    hits.add(grandchild, { { 0, 0 }, { 50, 50 } });
    input.press({ 10, 10 });
    frame();
    EXPECT_EQ(journal, (Journal { "a.select", "a.down" }));
    const PointerEvent* p = engine.pointers().pointer(0);
    ASSERT_TRUE(p);
    // The object that was hit and the object that took the press are recorded separately.
    EXPECT_EQ(p->rawPointerPress.get(), grandchild);
    EXPECT_EQ(p->pointerPress.get(), a);
}

TEST_F(RoutingTest, EnterAndExitFollowThePointerDuringDragsAndTouches)
{
    // A second component on each object writes the hover events, under labels of its own. The
    // first one, created with hover off, leaves them out.
    a->addComponent<Everything>(journal, "ha", true);
    b->addComponent<Everything>(journal, "hb", true);
    input.press({ 10, 10 });
    frame();
    // The press stays with a, but hover follows the pointer to b even while the button is held.
    input.move({ 210, 10 });
    frame();
    input.release({ 210, 10 });
    frame();
    Journal hover;
    for (auto& e : journal)
        if (e.find("enter") != std::string::npos || e.find("exit") != std::string::npos)
            hover.push_back(e);
    EXPECT_EQ(hover, (Journal { "ha.enter", "ha.exit", "hb.enter", "hb.exit" }));
}

// Shows a hidden panel when pressed.
class Opener : public Component, public PointerDownHandler {
public:
    SceneObject* panel = nullptr;
    void onPointerDown(PointerEvent&) override { panel->setActive(true); }
};

// Writes to the journal when it is started. The base class keeps its own journal private, so log
// must be set before the object is first activated, as start uses it unchecked.
class StartWatcher : public Everything {
public:
    using Everything::Everything;
    Journal* log = nullptr;
    void start() override { log->push_back("panel.start"); }
};

TEST_F(RoutingTest, ComponentShownDuringInputGetsStartBeforeItsFirstEvent)
{
    auto* opener = scene.createObject("opener");
    opener->addComponent<Opener>();
    auto* panel = scene.createObject("panel");
    // Hidden before the component is added, so that start cannot run before the press shows the
    // panel.
    panel->setActive(false);
    auto* watcher = panel->addComponent<StartWatcher>(journal, "panel");
    watcher->log = &journal;
    opener->getComponent<Opener>()->panel = panel;
    hits.add(opener, { { 400, 0 }, { 10, 10 } });
    hits.add(panel, { { 500, 0 }, { 10, 10 } });
    // Both presses arrive in one frame. The first shows the panel, so the second already hits it,
    // and start has to run before that press is delivered and not wait for the next frame.
    input.press({ 405, 5 }, 0);
    input.press({ 505, 5 }, 1);
    frame();
    EXPECT_EQ(journal, (Journal { "panel.start", "panel.select", "panel.down" }));
}

TEST_F(RoutingTest, QuickSecondClickCountsTwo)
{
    input.tap({ 10, 10 });
    EXPECT_EQ(ea->lastClickCount, 1);
    input.tap({ 10, 10 });
    EXPECT_EQ(ea->lastClickCount, 2);
    // A second without clicks ends the series, so the next tap counts as one again.
    engine.step(1.0);
    input.tap({ 10, 10 });
    EXPECT_EQ(ea->lastClickCount, 1);
}

TEST_F(RoutingTest, HandlerDestroyedMidPressGetsNothingMore)
{
    input.press({ 10, 10 });
    frame();
    // Destroyed while pressed and selected: the release finds no receiver, and the selection is
    // cleared without a deselect call.
    a->destroy();
    frame();
    input.release({ 10, 10 });
    frame();
    EXPECT_EQ(journal, (Journal { "a.select", "a.down" }));
    EXPECT_EQ(engine.pointers().selected(), nullptr);
}

TEST(PolledInput, EdgesLastOneFrameAndFocusLossReleasesEverything)
{
    FakePlatform platform;
    ManualClock clock;
    Engine engine(platform, clock);
    InputInjector input(engine);
    const Input& in = engine.input();

    input.keyDown(KeyCode::F12);
    // The right mouse pointer shows up as mouse button 1, while pointer 3 below becomes a touch
    // with finger id 3.
    input.press({ 5, 6 }, mouseRightPointer);
    input.press({ 50, 60 }, 3);
    input.scroll({ 0, 2 }, { 7, 8 });
    input.text("ab");
    engine.step(0.01);
    EXPECT_TRUE(in.getKeyDown(KeyCode::F12));
    EXPECT_TRUE(in.getKey(KeyCode::F12));
    EXPECT_TRUE(in.getMouseButtonDown(1));
    // The scroll event came after the press and brought its own position, so the mouse is at (7,
    // 8) and not (5, 6). The touch does not move it.
    EXPECT_EQ(in.mousePosition(), glm::vec2(7, 8));
    EXPECT_EQ(in.mouseScrollDelta(), glm::vec2(0, 2));
    EXPECT_EQ(in.inputString(), "ab");
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches()[0].fingerId, 3);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);

    input.move({ 55, 70 }, 3);
    engine.step(0.01);
    EXPECT_FALSE(in.getKeyDown(KeyCode::F12));
    EXPECT_TRUE(in.getKey(KeyCode::F12));
    EXPECT_TRUE(in.getMouseButton(1));
    EXPECT_FALSE(in.getMouseButtonDown(1));
    EXPECT_EQ(in.mouseScrollDelta(), glm::vec2(0));
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Moved);
    // Movement since the last frame: from (50, 60) to (55, 70).
    EXPECT_EQ(in.touches()[0].deltaPosition, glm::vec2(5, 10));

    // Everything held gets its release edge in the next frame. The touch stays for that one frame
    // as Canceled and is gone in the one after.
    input.focusLost();
    engine.step(0.01);
    EXPECT_TRUE(in.getKeyUp(KeyCode::F12));
    EXPECT_FALSE(in.getKey(KeyCode::F12));
    EXPECT_TRUE(in.getMouseButtonUp(1));
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Canceled);
    engine.step(0.01);
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_FALSE(in.anyKey());

    platform.setHandheld(true);
    platform.setAcceleration({ 0.5f, 0, 0 });
    // Both values are visible without another step.
    EXPECT_TRUE(in.isHandheld());
    EXPECT_EQ(in.acceleration(), glm::vec3(0.5f, 0, 0));
}

TEST(PolledInput, MouseEdgesOfOneFrameSurviveRepeatedEvents)
{
    struct Case {
        const char* name;
        std::vector<InputEvent> events;
        bool down, up, held;
    };
    const glm::vec2 at(10, 10);
    // A repeated release or a cancel after the release must not wipe the edges already seen in the
    // frame. A second press without a release between gives no up edge.
    std::vector<Case> cases {
        { "press, release, cancel",
            { PointerDown { mouseLeftPointer, at }, PointerUp { mouseLeftPointer, at },
                PointerCancel { mouseLeftPointer } },
            true, true, false },
        { "press twice", { PointerDown { mouseLeftPointer, at }, PointerDown { mouseLeftPointer, at } }, true,
            false, true },
        { "press, release, release",
            { PointerDown { mouseLeftPointer, at }, PointerUp { mouseLeftPointer, at },
                PointerUp { mouseLeftPointer, at } },
            true, true, false },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakePlatform platform;
        ManualClock clock;
        Engine engine(platform, clock);
        for (auto& e : c.events)
            engine.pushInput(e);
        engine.step(0.01);
        EXPECT_EQ(engine.input().getMouseButtonDown(0), c.down);
        EXPECT_EQ(engine.input().getMouseButtonUp(0), c.up);
        EXPECT_EQ(engine.input().getMouseButton(0), c.held);
    }
}

TEST(PolledInput, TouchEdgesOfOneFrameAreBothSeen)
{
    // Each case: events of one frame (after a frame that pressed finger 1 when heldBefore),
    // and what a poller sees of finger 1 in that frame and the next.
    struct Case {
        const char* name;
        bool heldBefore;
        std::vector<InputEvent> events;
        // A touch has one phase per frame, and Began wins when it starts and ends in the same
        // frame. The flags below carry what the phase cannot show.
        TouchPhase phase;
        // wentDown and wentUp are edges, and both can be set in one frame. lifted means that the
        // finger is up at the end of the frame: for release then press, wentUp is true but lifted
        // is false. A cancel sets lifted as well.
        bool wentDown, wentUp, lifted, canceled;
        int countNextFrame;
    };
    const glm::vec2 at(10, 10);
    const glm::vec2 to(20, 30);
    std::vector<Case> cases {
        { "press, release", false, { PointerDown { 1, at }, PointerUp { 1, to } }, TouchPhase::Began, true,
            true, true, false, 0 },
        { "press, release, release", false,
            { PointerDown { 1, at }, PointerUp { 1, to }, PointerUp { 1, at } }, TouchPhase::Began, true,
            true, true, false, 0 },
        { "press, cancel", false, { PointerDown { 1, at }, PointerCancel { 1 } }, TouchPhase::Began, true,
            true, true, true, 0 },
        { "press, move", false, { PointerDown { 1, at }, PointerMove { 1, to } }, TouchPhase::Began, true,
            false, false, false, 1 },
        { "held, release", true, { PointerUp { 1, to } }, TouchPhase::Ended, false, true, true, false, 0 },
        { "held, cancel", true, { PointerCancel { 1 } }, TouchPhase::Canceled, false, true, true, true, 0 },
        { "held, release, press", true, { PointerUp { 1, at }, PointerDown { 1, to } }, TouchPhase::Began,
            true, true, false, false, 1 },
        { "held, press again", true, { PointerDown { 1, to } }, TouchPhase::Stationary, false, false, false,
            false, 1 },
        { "press, focus lost", false, { PointerDown { 1, at }, FocusLost {} }, TouchPhase::Began, true, true,
            true, true, 0 },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakePlatform platform;
        ManualClock clock;
        Engine engine(platform, clock);
        // The extra frame uses up the Began phase, so the case starts from a touch that is simply
        // held.
        if (c.heldBefore) {
            engine.pushInput(PointerDown { 1, at });
            engine.step(0.01);
        }
        for (auto& e : c.events)
            engine.pushInput(e);
        engine.step(0.01);
        const Touch* t = engine.input().touch(1);
        // An ASSERT, because the checks below use the pointer. A touch released in this frame must
        // still be reported.
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->phase, c.phase);
        EXPECT_EQ(t->wentDown, c.wentDown);
        EXPECT_EQ(t->wentUp, c.wentUp);
        EXPECT_EQ(t->lifted, c.lifted);
        EXPECT_EQ(t->canceled, c.canceled);
        // Lifted touches disappear now. One that is still held turns Stationary with its edges
        // cleared.
        engine.step(0.01);
        EXPECT_EQ(engine.input().touchCount(), c.countNextFrame);
        if (c.countNextFrame > 0) {
            EXPECT_EQ(engine.input().touch(1)->phase, TouchPhase::Stationary);
            EXPECT_FALSE(engine.input().touch(1)->wentDown);
            EXPECT_FALSE(engine.input().touch(1)->wentUp);
        }
    }
}

} // namespace
