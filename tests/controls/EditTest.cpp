// The control event bridge: the road of a press to the link, the checks, stuck input, edit mode.
#include "actions/actionBlockRunner.h"
#include "controls/DragPanel.h"
#include "controls/LiveControlProject.h"
#include "controls/Slider2D.h"
#include "controls/sliderExtendedFunctions.h"
#include "controls/toggleButtonExtendedFunctions.h"
#include "engine/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "shell/PrefabManager.h"
#include "tests/controls/LiveScene.h"

#include <algorithm>
#include <chrono>

using namespace livetest;
using networkLayer::ctrlType;

namespace {

// Presses controls in a loaded project and checks which commands arrive at the link. Commands
// travel over other threads, so a test either waits for a known number of them or drains the
// queues before it counts.
class Bridge : public ::testing::Test {
protected:
    // Presses (and later releases) the centre of a control with the left button.
    void press(engine::SceneObject* GO)
    {
        s.input().press(uitest::UiScene::centreOf(*GO));
        s.step();
    }
    // Separate from the press, so that a test can wait for the link or change the scene while the
    // button is held.
    void release()
    {
        s.input().release();
        s.step();
    }
    // The (button, status) pairs that reached the link.
    std::vector<std::pair<int, bool>> buttons()
    {
        std::vector<std::pair<int, bool>> out;
        for (const auto& c : s.link->snapshot())
            out.emplace_back(c.command.jbutton, c.command.status);
        return out;
    }
    // Lets the sequential and command threads drain: a marker press from control 99 goes
    // after everything queued so far.
    void drain()
    {
        // Raised directly on the marker block, past the controls and their checks, so it gets
        // through whatever the test has done to the scene.
        networkLayer::actionBlockRunner::raise(
            marker, networkLayer::actionTrigger::PRESSED, networkLayer::triggerArgs::getButtonArgs(true, 99));
        auto isMarker = [](const sentCommand& c) { return c.command.sendingCtrlID == 99; };
        std::unique_lock lock(s.link->mutex);
        ASSERT_TRUE(s.link->changed.wait_for(
            lock, std::chrono::seconds(10), [&] { return std::ranges::any_of(s.link->sent, isMarker); }));
        // Taken out again under the same lock, so the marker neither shows in a test's results nor
        // satisfies the next drain.
        std::erase_if(s.link->sent, isMarker);
    }

    LiveScene s;
    // Uses block and button number 99, which none of the tests' projects use.
    std::shared_ptr<networkLayer::actionBlock> marker = buttonBlock(99, 99);
};

TEST_F(Bridge, PressAndReleaseOfAPushButtonReachTheLinkInOrder)
{
    // Control 1 runs block 10, which works button 3. The expected pairs therefore hold 3, not the
    // control's or the block's ID.
    s.load(projectOf({ control(1, ctrlType::BUTTON, 10) }, { buttonBlock(10, 3) }));
    engine::SceneObject* button = s.control(1);
    ASSERT_TRUE(button);
    press(button);
    // The press must have arrived before the release is made, so that the two travel as separate
    // commands.
    ASSERT_TRUE(s.link->waitFor(1));
    release();
    ASSERT_TRUE(s.link->waitFor(2));
    const auto sent = s.link->snapshot();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].sendingCtrlID, 1);
    EXPECT_EQ(sent[0].command.joyid, 1);
    EXPECT_EQ(buttons(), (std::vector<std::pair<int, bool>> { { 3, true }, { 3, false } }));
    // Both events come from block 10, yet each command carries a block value of its own.
    EXPECT_NE(sent[0].block, sent[1].block);
}

TEST_F(Bridge, EditModeSendsNothing)
{
    s.load(projectOf({ control(1, ctrlType::BUTTON, 10) }, { buttonBlock(10, 3) }));
    Edit::editMode = true;
    press(s.control(1));
    release();
    Edit::editMode = false;
    // A block run that was held back by edit mode would go on once play mode returns. These frames
    // give it time to do so, and an empty result then means that nothing had been queued at all.
    s.step(15);
    drain();
    EXPECT_TRUE(buttons().empty());
}

// The project holds only block 10. A control with no block, or with one the project lacks, is
// passed over silently, while a missing record is logged as an error.
TEST_F(Bridge, ChecksDropEventsWithoutRecordOrBlock)
{
    struct row {
        const char* what;
        std::int32_t blockID;
        bool dropRecord;
        bool logs;
    } rows[] = {
        { "no block", -1, false, false },
        { "a block ID the project lacks", 77, false, false },
        { "no record", 10, true, true },
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // A fresh scene for each row, so that a line logged in one row cannot count in another.
        LiveScene scene;
        scene.load(projectOf({ control(1, ctrlType::BUTTON, r.blockID) }, { buttonBlock(10, 3) }));
        engine::SceneObject* button = scene.control(1);
        // Taken away after loading, so the control stands on the screen as usual but has no record
        // when the press comes.
        if (r.dropRecord)
            button->getComponent<Edit>()->ctrlData = nullptr;
        scene.input().press(uitest::UiScene::centreOf(*button));
        scene.step();
        scene.input().release();
        scene.step(2);
        EXPECT_EQ(scene.logged("Error: ctrlData not defined"), r.logs);
        // A dropped press must not leave a release owed, or one could be sent later for a press
        // that never went out.
        EXPECT_FALSE(button->getComponent<Edit>()->pushReleaseOwed());
    }
}

// A toggle that is normally on reports the opposite of a plain one: its first click sends false
// and its second true.
TEST_F(Bridge, ToggleSendsItsLogicalState)
{
    auto plain = control(1, ctrlType::TOGGLE_BUTTON, 10);
    auto inverted = control(2, ctrlType::TOGGLE_BUTTON, 20);
    // Moved to an area of its own, so that each click lands on the toggle it is meant for.
    inverted->anchMin = { 0.5f, 0.5f };
    inverted->anchMax = { 0.7f, 0.7f };
    inverted->toggleNormallyOn = true;
    s.handOverEachRun();
    s.load(projectOf({ plain, inverted }, { buttonBlock(10, 1), buttonBlock(20, 2) }));
    drain();
    // Loading sends nothing: the first frame's report stays away from the bridge.
    EXPECT_TRUE(buttons().empty());
    // Each toggle is clicked twice, in turn, so both directions are seen and the order across the
    // two controls is checked as well.
    for (engine::SceneObject* GO : { s.control(1), s.control(2), s.control(1), s.control(2) })
        ASSERT_TRUE(s.clickObject(*GO));
    s.step();
    drain();
    EXPECT_EQ(buttons(),
        (std::vector<std::pair<int, bool>> { { 1, true }, { 2, false }, { 1, false }, { 2, true } }));
}

// The control must send its own release when it can no longer receive the real one, and must not
// send a second when the pointer comes up afterwards.
TEST_F(Bridge, HeldButtonIsReleasedWhenItsScreenGoesOrEditModeComesOn)
{
    struct row {
        const char* what;
        std::function<void(LiveScene&)> between;
    } rows[] = {
        { "screen switched away", [](LiveScene& l) { l.screens().ChangeActiveScreenIndex(2); } },
        { "edit mode on", [](LiveScene&) { Edit::editMode = true; } },
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        LiveScene scene;
        scene.load(projectOf({ control(1, ctrlType::BUTTON, 10) }, { buttonBlock(10, 3) }));
        scene.input().press(uitest::UiScene::centreOf(*scene.control(1)));
        scene.step();
        // The press has to be at the link before the screen or the mode changes, so that a release
        // is really due.
        ASSERT_TRUE(scene.link->waitFor(1));
        r.between(scene);
        scene.step();
        scene.input().release();
        scene.step();
        // In edit mode the block run waits for play mode, checking every 10 fixed ticks.
        Edit::editMode = false;
        scene.step(15);
        ASSERT_TRUE(scene.link->waitFor(2));
        // A few more frames give a surplus release the chance to arrive. Exactly two commands may
        // be there: the press and one release.
        scene.step(3);
        const auto sent = scene.link->snapshot();
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_FALSE(sent[1].command.status);
    }
}

TEST_F(Bridge, ADragHandleOnAPartHandsItsPressAndReleaseToTheControlOnce)
{
    s.load(projectOf({ control(1, ctrlType::BUTTON, 10) }, { buttonBlock(10, 3) }));
    engine::SceneObject* button = s.control(1);
    // A handle covering the control on a part of its own takes the press instead of the root.
    engine::SceneObject* zone = s.scene().createUiObject("Drag Zone", button);
    // Stretched over the whole button with no margins, so the centre that the test presses lies on
    // the handle.
    zone->rectTransform()->setAnchors(glm::vec2(0), glm::vec2(1));
    zone->rectTransform()->setOffsetMin(glm::vec2(0));
    zone->rectTransform()->setOffsetMax(glm::vec2(0));
    zone->addComponent<engine::ui::Image>()->setColor(glm::vec4(1, 1, 1, 0.5f));
    zone->addComponent<DragPanel>();
    s.step();
    press(button);
    // Waited for: a release in the same batch of the command queue would merge into the press.
    ASSERT_TRUE(s.link->waitFor(1));
    release();
    // Draining, instead of waiting for a second command, also brings out a third one, should the
    // handle and the control both report the release.
    drain();
    EXPECT_EQ(buttons(), (std::vector<std::pair<int, bool>> { { 3, true }, { 3, false } }));
    EXPECT_FALSE(button->getComponent<Edit>()->pushReleaseOwed());
}

// The same pad is tried twice, first below a "Content" object and then directly below the
// control's root. Only the second may reach the link.
TEST_F(Bridge, OnlyA2DPadOnADirectChildIsBound)
{
    s.load(projectOf({ control(1, ctrlType::SLIDER_2D, 10) }, { axisBlock(10) }));
    for (bool direct : { false, true }) {
        SCOPED_TRACE(direct ? "direct child" : "grandchild");
        engine::SceneObject* root = s.scene().createUiObject("Pad control", &s.canvas());
        auto* edit = root->addComponent<Edit>();
        edit->ctrlData = control(7, ctrlType::SLIDER_2D, 10);
        engine::SceneObject* parent = direct ? root : s.scene().createUiObject("Content", root);
        auto* pad = s.scene().createUiObject("Pad", parent)->addComponent<Slider2D>();
        // The bridge gets a frame to bind its parts before the pad reports a value.
        s.step();
        // The link keeps what it has received over both passes, so each pass is measured against
        // the count at its start.
        const std::size_t before = s.link->snapshot().size();
        pad->OnValueChanged.emit(0.25f, 0.75f);
        if (direct) {
            EXPECT_TRUE(s.link->waitFor(before + 1));
        } else {
            // That nothing arrives cannot be waited for. The marker has to pass through the queues
            // first, and then the count must be unchanged.
            drain();
            EXPECT_EQ(s.link->snapshot().size(), before);
        }
        // Removes the first pad before the second is built, so that only one is there at a time.
        root->destroy();
        s.step();
    }
}

// Each bridge binds its own parts only: a slider and a toggle placed in nested panels are
// listened to by their own bridges alone, not by every panel around them, and drive their own
// blocks.
TEST_F(Bridge, APanelDoesNotBindThePartsOfControlsPlacedOnIt)
{
    // Panel 1 holds panel 4, which holds slider 2 and toggle 3. Both panels have block 20, so if
    // one of them listened to a part, its own ID would turn up among the senders.
    auto outer = control(1, ctrlType::PANEL, 20);
    auto inner = control(4, ctrlType::PANEL, 20, -1);
    inner->onPanelID = 1;
    auto slider = control(2, ctrlType::SLIDER_1D, 10, -1);
    slider->onPanelID = 4;
    auto toggle = control(3, ctrlType::TOGGLE_BUTTON, 30, -1);
    toggle->onPanelID = 4;
    s.load(projectOf({ outer, inner, slider, toggle }, { axisBlock(20), axisBlock(10), buttonBlock(30, 4) }));
    ASSERT_TRUE(s.control(2) && s.control(3));
    ASSERT_TRUE(s.control(2)->isChildOf(s.control(1)));
    auto* sliderPart = s.control(2)->getComponent<sliderExtendedFunctions>();
    auto* togglePart = s.control(3)->getComponentInChildren<toggleButtonExtendedFunctions>(true);
    // One listener for each part, although two panels lie around it.
    EXPECT_EQ(sliderPart->OnValueChanged.slotCount(), 1u);
    EXPECT_EQ(togglePart->OnValueChanged.slotCount(), 1u);
    sliderPart->OnValueChanged.emit(0.75f);
    togglePart->OnValueChanged.emit(true);
    drain();
    std::vector<std::int32_t> senders;
    for (const auto& c : s.link->snapshot())
        senders.push_back(c.sendingCtrlID);
    // The two parts run different blocks, so the test leaves open which command comes first.
    std::ranges::sort(senders);
    EXPECT_EQ(senders, (std::vector<std::int32_t> { 2, 3 }));
}

TEST_F(Bridge, EditModePickHandsTheIDAndOpensNoMenu)
{
    s.load(projectOf({ control(1, ctrlType::BUTTON, 10) }, { buttonBlock(10, 3) }));
    Edit::editMode = true;
    Edit::pickMode = true;
    std::vector<std::int32_t> picked;
    // The callback holds a reference to the local list, so it has to be cleared before the test
    // ends.
    Edit::setPickCallback([&](std::int32_t ID) { picked.push_back(ID); });
    press(s.control(1));
    release();
    Edit::pickMode = false;
    Edit::setPickCallback(nullptr);
    // Press and release together hand over the ID once, not twice.
    EXPECT_EQ(picked, std::vector<std::int32_t> { 1 });
    EXPECT_EQ(s.scene().find("ContextualMenu"), nullptr);
}

} // namespace

namespace {

class ContextMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        s.load(projectOf({ control(1, ctrlType::BUTTON, -1) }, {}));
        auto menu = std::make_shared<shell::ObjectTemplate>();
        menu->name = "menu";
        menu->build = [](engine::Scene& scene) {
            engine::SceneObject* m = scene.createUiObject("menu");
            // A fixed size and a pivot at the top left make it possible to work out where the menu
            // would lie for a given click.
            m->rectTransform()->setSizeDelta({ 200, 300 });
            m->rectTransform()->setPivot({ 0, 1 });
            m->rectTransform()->setAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
            return m;
        };
        edit = s.control(1)->getComponent<Edit>();
        edit->menuCont = menu;
        Edit::editMode = true;
    }
    // The drag state a test sets is a local object, gone by now. Without the reset the next test
    // would be left with a pointer to it.
    void TearDown() override { IDragState::instance = nullptr; }
    void rightClick(glm::vec2 at)
    {
        // -2 stands for the right button, and the release must name the same one.
        s.input().press(at, -2);
        s.step();
        s.input().release(-2);
        s.step(2);
    }
    int menus()
    {
        // A menu already marked for destruction may still be among the canvas's children, so it is
        // not counted.
        int n = 0;
        for (engine::SceneObject* child : s.canvas().children())
            n += child->name() == "ContextualMenu" && !child->isDestroyPending();
        return n;
    }

    LiveScene s;
    Edit* edit { nullptr };
};

// Reports a drag that is always under way.
struct DragOn : IDragState {
    bool dragOn() override { return true; }
};

TEST_F(ContextMenu, OneMenuPerRightClickNoneDuringADrag)
{
    const glm::vec2 at = uitest::UiScene::centreOf(*s.control(1));
    rightClick(at);
    EXPECT_EQ(menus(), 1);
    EXPECT_EQ(Edit::contextualMenuParent.get(), s.control(1));
    // A second click on the same spot must not leave two menus open.
    rightClick(at);
    EXPECT_EQ(menus(), 1);
    // The old menu goes first, so the count of 0 below can only mean that the drag kept a new one
    // from opening.
    s.scene().find("ContextualMenu")->destroy();
    s.step();
    DragOn drag;
    IDragState::instance = &drag;
    rightClick(at);
    EXPECT_EQ(menus(), 0);
}

TEST_F(ContextMenu, StaysOnTheCanvasNearItsEdges)
{
    // Move the button to the bottom-right corner and click near that corner.
    engine::RectTransform* rt = s.control(1)->rectTransform();
    // On the 1280 by 800 canvas this puts the button at x 1152 to 1280 and y 0 to 80, so the click
    // at (1270, 10) falls on it.
    rt->setAnchors({ 0.9f, 0.0f }, { 1.0f, 0.1f });
    rt->setOffsetMin(glm::vec2(0));
    rt->setOffsetMax(glm::vec2(0));
    s.step();
    // Hung from this point by its top left corner, the 200 by 300 menu would reach to x 1470 and
    // down to y -290. It has to be moved left and up to fit.
    rightClick({ 1270, 10 });
    engine::SceneObject* menu = s.scene().find("ContextualMenu");
    ASSERT_TRUE(menu);
    const auto corners = menu->rectTransform()->worldCorners();
    for (const auto& c : corners) {
        // Half a unit of slack on each side allows for rounding when the menu lies exactly on an
        // edge.
        EXPECT_GE(c.x, -0.5f);
        EXPECT_LE(c.x, 1280.5f);
        EXPECT_GE(c.y, -0.5f);
        EXPECT_LE(c.y, 800.5f);
    }
}

} // namespace
