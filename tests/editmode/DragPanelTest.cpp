// Drags on control handles through the pointer: drops, default blocks, and drags cut short.
#include "controls/DragPanel.h"

#include "controls/AcceleroAngle.h"
#include "controls/DragSetAsNewParent.h"
#include "controls/PanelExtendedFunc.h"
#include "editmode/DragHandleDrags.h"
#include "editmode/DragManager.h"
#include "editmode/pointerManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/support/EditModeScene.h"
#include "tests/support/EditModeWindowsDouble.h"

#include <gtest/gtest.h>

namespace {

using edittest::EditModeScene;
using networkLayer::ctrlType;
using networkLayer::joyCtrlMode;

// Drives whole drags through simulated pointer input and checks where controls end up, with a few
// direct calls to the drag helpers. Each test builds its own scene, takes screen points from world
// corners, drags in several moves and steps the scene before reading parents, groups or blocks. A
// finished drag must leave the manager without a drag and the static scan flag off, which
// expectIdle checks together with a panel's drop markers. Tests that install a window double take
// it out again at their end.
glm::vec2 centreOf(const engine::SceneObject& o)
{
    const auto c = o.rectTransform()->worldCorners();
    return { (c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2 };
}

// Dropped controls become children of this content object, not of the panel itself, so parent
// checks compare against it. The panel must carry a PanelExtendedFunc, since the lookup result is
// used unchecked.
engine::SceneObject* contentOf(engine::SceneObject* panel)
{
    return panel->getComponent<PanelExtendedFunc>()->contentPanel.get();
}

// The state a finished drag has to leave behind: no drag, no scan for a drop target, and the
// panel's markers accepting drops. A marker left off would make the panel refuse the next drop.
void expectIdle(EditModeScene& s, engine::SceneObject* panel)
{
    EXPECT_FALSE(s.drags().dragOn());
    EXPECT_FALSE(pointerManager::scanObject);
    // Passing true includes inactive objects, so a marker left off on a hidden part is found too.
    for (auto* mark : panel->getComponentsInChildren<DragSetAsNewParent>(true))
        EXPECT_TRUE(mark->setNewParentAllowed) << "the panel's markers are on again";
}

TEST(HandleDrags, AButtonDraggedOntoAPanelGoesIntoItOnTheGridAndOutAgain)
{
    EditModeScene s;
    engine::SceneObject* button = s.control(EditModeScene::buttonID);
    engine::SceneObject* panel = s.control(EditModeScene::panelID);
    engine::SceneObject* screen = button->parent();
    // The end point is a few units off the panel's centre, so landing on the grid there has to
    // come from the snap and not from a convenient start.
    s.input().drag(centreOf(*button), centreOf(*panel) + glm::vec2(3.3f, -2.1f), 6);
    s.step();
    ASSERT_EQ(button->parent(), contentOf(panel));
    expectIdle(s, panel);
    float W = 0, H = 0;
    s.settings().GetAllviewSeize(W, H);
    const auto own = button->rectTransform()->worldCorners()[1];
    const auto outer = contentOf(panel)->rectTransform()->worldCorners()[1];
    // 0.02 is a grid step of 20 over 1000. The cell is a share of the main view's size even though
    // the inset is measured from the panel's content.
    EXPECT_NEAR(std::remainder(own.x - outer.x, W * 0.02f), 0, 1e-2);
    EXPECT_NEAR(std::remainder(outer.y - own.y, H * 0.02f), 0, 1e-2);

    // Out again onto empty screen space at the bottom right.
    const glm::vec2 empty = glm::vec2(screen->rectTransform()->worldCorners()[3]) + glm::vec2(-40, 40);
    s.input().drag(centreOf(*button), empty, 6);
    s.step();
    EXPECT_EQ(button->parent(), screen);
    expectIdle(s, panel);
    // The project had no input modes: the button stays without a block.
    EXPECT_EQ(button->getComponent<Edit>()->ctrlData->actionBlockID, -1);
}

TEST(HandleDrags, APlacedControlWithoutABlockGetsTheDefaultBlockAtTheDropEnd)
{
    EditModeScene s;
    // The -1 means the control has no action block, which is the condition for getting a default
    // one.
    auto project = livetest::projectOf({ livetest::control(1, ctrlType::BUTTON, -1) }, {});
    project->type = networkLayer::templateType::KEYBOARD;
    s.load(project);
    s.switchEditMode(true);
    engine::SceneObject* button = s.control(1);
    // A short move within the screen is enough: the block comes from the drop itself, not from a
    // change of parent.
    s.input().drag(centreOf(*button), centreOf(*button) + glm::vec2(60, -30), 4);
    s.step();
    const std::int32_t block = button->getComponent<Edit>()->ctrlData->actionBlockID;
    ASSERT_NE(block, -1);
    // The id on the control must also lead to a block in the manager, otherwise the control would
    // point at nothing.
    auto made = s.manager().getActionBlock(block);
    ASSERT_NE(made, nullptr);
}

TEST(HandleDrags, TheDefaultBlocksModeFollowsTheFirstMatchingRow)
{
    using T = ctrlType;
    // Separate bits, so a row can combine them: K | P is 6.
    constexpr std::int32_t J = 1, P = 2, K = 4;
    struct Case {
        T type;
        std::int32_t bits;
        std::optional<joyCtrlMode> mode;
        bool asks;
    };
    // Rows that share bits differ by type: 1 | 4 gives KEYBOARD for a button, VJOY for a one-axis
    // slider and nothing for inventory blocks. An empty mode means no default block mode applies.
    const Case cases[] {
        { T::BUTTON, K, joyCtrlMode::KEYBOARD, false },
        { T::BUTTON, J | K, joyCtrlMode::KEYBOARD, false },
        { T::BUTTON, J, joyCtrlMode::VJOY, false },
        { T::BUTTON, P, joyCtrlMode::TARVIC, false },
        { T::BUTTON, 0, std::nullopt, false },
        { T::SLIDER_1D, K, std::nullopt, false },
        { T::SLIDER_1D, J | K, joyCtrlMode::VJOY, false },
        { T::INVENTORY_BLOCKS, J | K, std::nullopt, false },
        { T::INVENTORY_BLOCKS, P, joyCtrlMode::TARVIC, false },
        { T::MOUSE_PAD, K | P, joyCtrlMode::MOUSE, true },
        { T::MOUSE_PAD, P, joyCtrlMode::TARVIC, true },
        { T::MOUSE_PAD, J, std::nullopt, false },
        { T::GAUGE, K | P, joyCtrlMode::TARVIC, false },
    };
    for (const Case& c : cases) {
        // Started at the opposite of the expected answer, so a call that leaves the flag unwritten
        // fails.
        bool asks = !c.asks;
        EXPECT_EQ(DragHandleDrags::defaultBlockMode(c.type, c.bits, asks), c.mode)
            << static_cast<int>(c.type) << " bits " << c.bits;
        // The flag is compared only when a mode came back; without one the row makes no demand on
        // it.
        if (c.mode) {
            EXPECT_EQ(asks, c.asks) << static_cast<int>(c.type) << " bits " << c.bits;
        }
    }
}

// A second finger's drag is ignored with its moves and end; edit mode ending or the control
// going ends the drag with the groups and markers back.
TEST(HandleDrags, ADragCutShortEndsAsADropWouldAndASecondFingerIsIgnored)
{
    EditModeScene s;
    engine::SceneObject* button = s.control(EditModeScene::buttonID);
    engine::SceneObject* panel = s.control(EditModeScene::panelID);
    const glm::vec3 panelAt = panel->transform().position();
    // The last argument is the pointer id. The finger with id 0 stays down until the release after
    // edit mode has ended.
    s.input().press(centreOf(*button), 0);
    s.step();
    s.input().move(centreOf(*button) + glm::vec2(40, -20), 0);
    s.step();
    // The target is worked out from the button's present centre, so each move adds to where the
    // last one left it.
    s.input().move(centreOf(*button) + glm::vec2(80, -40), 0);
    s.step();
    ASSERT_TRUE(s.drags().dragOn());
    // A complete drag by pointer 1 over the panel, its press, moves and release, while pointer 0
    // still holds the button.
    s.input().drag(centreOf(*panel), centreOf(*panel) + glm::vec2(100, 100), 4, 1);
    EXPECT_EQ(panel->transform().position(), panelAt) << "the second finger moves nothing";
    EXPECT_TRUE(s.drags().dragOn());
    // The manager must still hold the button; had the second finger's drag been taken, this would
    // be the panel.
    EXPECT_EQ(s.drags().panelRectTransform.get(), button->rectTransform());

    // Edit mode ends with the finger still down, so the drag has to be closed without a release
    // event.
    s.switchEditMode(false);
    EXPECT_FALSE(s.drags().dragOn());
    EXPECT_FALSE(pointerManager::scanObject);
    // The late release belongs to a drag that has already ended and must not upset the second half
    // of the test.
    s.input().release(0);
    s.step();

    s.switchEditMode(true);
    s.input().press(centreOf(*panel), 0);
    s.step();
    s.input().move(centreOf(*panel) + glm::vec2(40, -20), 0);
    s.step();
    s.input().move(centreOf(*panel) + glm::vec2(80, -40), 0);
    s.step();
    ASSERT_TRUE(s.drags().dragOn());
    // Destroys the control in the middle of its own drag. The manager is then left holding a rect
    // that no longer exists and has to let go of it by itself.
    panel->destroy();
    s.step(2);
    EXPECT_FALSE(s.drags().dragOn());
    EXPECT_FALSE(pointerManager::scanObject);
    s.input().release(0);
    s.step();
    // Checked again after the release, which arrives for a control that is gone and must not start
    // or revive a drag.
    EXPECT_FALSE(s.drags().dragOn());
}

} // namespace

namespace {

// Searches inactive children too, so a toggle on a hidden part is still found.
engine::ui::Toggle* toggleOf(engine::SceneObject* control)
{
    return control->getComponentInChildren<engine::ui::Toggle>(true);
}

// Shares run from 0 at the bottom-left to 1 at the top-right: with corners at x 100 and 300, a
// share of 0.8 gives 260. Built from two opposite corners, it holds for rects that are not
// rotated.
glm::vec2 pointIn(const engine::SceneObject& o, glm::vec2 share)
{
    const auto c = o.rectTransform()->worldCorners();
    return { c[0].x + (c[2].x - c[0].x) * share.x, c[0].y + (c[2].y - c[0].y) * share.y };
}

// Toggle groups follow the drop: into a grouped panel joins, onto a screen leaves, and a
// panel moved keeps its own buttons in its group.
TEST(HandleDrags, AToggleJoinsTheGroupOfThePanelItIsDroppedInAndAMovedPanelKeepsItsButtons)
{
    EditModeScene s;
    auto loose = livetest::control(1, ctrlType::TOGGLE_BUTTON, -1);
    loose->anchMin = { 0.02f, 0.02f };
    loose->anchMax = { 0.12f, 0.12f };
    auto panel = livetest::control(2, ctrlType::PANEL, -1);
    panel->anchMin = { 0.3f, 0.3f };
    panel->anchMax = { 0.8f, 0.8f };
    auto inside = livetest::control(3, ctrlType::TOGGLE_BUTTON, -1);
    // Placed inside panel 2 from the start, so it can show what happens to a member when its panel
    // moves.
    inside->onPanelID = 2;
    auto holder = livetest::control(4, ctrlType::PANEL, -1);
    holder->anchMin = { 0.02f, 0.2f };
    holder->anchMax = { 0.25f, 0.95f };
    s.load(livetest::projectOf({ loose, panel, inside, holder }, {}));
    s.switchEditMode(true);
    engine::SceneObject* panelGO = s.control(2);
    engine::ui::ToggleGroup* group = contentOf(panelGO)->getComponent<engine::ui::ToggleGroup>();
    ASSERT_NE(group, nullptr);
    // The group is switched on and given its first member by hand, since the loaded records set up
    // neither here. The loose toggle is left out and has to join through the drop.
    group->setEnabled(true);
    toggleOf(s.control(3))->setGroup(group);

    engine::SceneObject* looseGO = s.control(1);
    s.input().drag(centreOf(*looseGO), pointIn(*panelGO, { 0.8f, 0.8f }), 6);
    s.step();
    ASSERT_EQ(looseGO->parent(), contentOf(panelGO));
    EXPECT_EQ(toggleOf(looseGO)->group(), group);

    // Read before the panel moves, because afterwards its parent is the holder's content.
    engine::SceneObject* screen = panelGO->parent();
    s.input().drag(pointIn(*panelGO, { 0.55f, 0.45f }), pointIn(*s.control(4), { 0.5f, 0.5f }), 6);
    s.step();
    ASSERT_EQ(panelGO->parent(), contentOf(s.control(4)));
    EXPECT_EQ(toggleOf(s.control(3))->group(), group) << "the panel's button stays in its group";
    // The toggle that joined by a drop must keep its group through the panel's move, just like the
    // one assigned by hand.
    EXPECT_EQ(toggleOf(looseGO)->group(), group);

    const glm::vec2 empty = glm::vec2(screen->rectTransform()->worldCorners()[3]) + glm::vec2(-40, 40);
    s.input().drag(centreOf(*looseGO), empty, 6);
    s.step();
    ASSERT_EQ(looseGO->parent(), screen);
    // Leaving for a screen clears the group, otherwise the toggle would still be switched off by
    // buttons of a panel it has left.
    EXPECT_EQ(toggleOf(looseGO)->group(), nullptr);
}

} // namespace

namespace {

// Square-locked types end exactly around their first child, which keeps its place.
TEST(HandleDrags, SquareLockedTypesFitTheirFirstChild)
{
    // The button is the counter-example: it is not square-locked and must keep its size.
    for (ctrlType type : { ctrlType::POV, ctrlType::MULTI_AXIS_SLIDER, ctrlType::PAD8, ctrlType::BUTTON }) {
        EditModeScene s;
        engine::RectTransform* control = nullptr;
        engine::RectTransform* child = nullptr;
        s.scene().build([&] {
            engine::SceneObject* o = s.scene().createUiObject("Control", s.scene().find("Canvas"));
            control = o->rectTransform();
            control->setSizeDelta({ 80, 60 });
            child = s.scene().createUiObject("Child", o)->rectTransform();
            // Larger than its 80 by 60 parent, so a fit has to grow the control on both axes, to
            // 100 by 100.
            child->setSizeDelta({ 100, 100 });
            return 0;
        });
        const glm::vec3 childAt = child->transform().position();
        const bool locked = type != ctrlType::BUTTON;
        EXPECT_EQ(DragHandleDrags::resetSizeOfSquareLockedControls(*control, type), locked);
        EXPECT_EQ(control->rect().size, locked ? glm::vec2(100, 100) : glm::vec2(80, 60));
        // Resizing a parent can carry its children along, so the child's world position is
        // compared and not its local one.
        EXPECT_EQ(child->transform().position(), childAt);
    }
}

} // namespace

namespace {

// A press that reaches a panel's handle under a button drawn above it moves the button;
// the covered panel still takes drops.
TEST(HandleDrags, APressUnderAnotherHandleMovesTheOneOnTop)
{
    EditModeScene s;
    auto panel = livetest::control(2, ctrlType::PANEL, -1);
    panel->anchMin = { 0.1f, 0.1f };
    panel->anchMax = { 0.5f, 0.6f };
    // Lies over panel 2 on the screen but has no onPanelID, so the two are siblings and the press
    // has to choose between them.
    auto button = livetest::control(1, ctrlType::BUTTON, -1);
    button->anchMin = { 0.15f, 0.15f };
    button->anchMax = { 0.3f, 0.3f };
    auto other = livetest::control(3, ctrlType::PANEL, -1);
    other->anchMin = { 0.6f, 0.1f };
    other->anchMax = { 0.9f, 0.6f };
    s.load(livetest::projectOf({ panel, button, other }, {}));
    s.switchEditMode(true);
    engine::SceneObject* panelGO = s.control(2);
    engine::SceneObject* buttonGO = s.control(1);
    // The button's pictures let presses through to the panel below.
    for (auto* g : buttonGO->getComponentsInChildren<engine::ui::Graphic>(true))
        g->setRaycastTarget(false);
    const glm::vec3 panelAt = panelGO->transform().position();
    s.input().drag(centreOf(*buttonGO), centreOf(*s.control(3)), 6);
    s.step();
    EXPECT_EQ(panelGO->transform().position(), panelAt) << "the covered panel stays";
    // Landing in the other panel shows that the drag belonged to the button from the press to the
    // drop.
    EXPECT_EQ(buttonGO->parent(), contentOf(s.control(3)));
    expectIdle(s, panelGO);
}

} // namespace

namespace {

// After a drag a canvas group goes back to the values its part gave it: the tilt control's
// bars keep letting presses through to the control, so it can be moved by them again.
TEST(HandleDrags, CanvasGroupsGetTheirOwnValuesBackAfterADrag)
{
    EditModeScene s;
    auto tilt = livetest::control(1, ctrlType::ACCELERO, -1);
    tilt->anchMin = { 0.1f, 0.2f };
    tilt->anchMax = { 0.4f, 0.5f };
    s.load(livetest::projectOf({ tilt }, {}));
    s.switchEditMode(true);
    engine::SceneObject* control = s.control(1);
    ASSERT_NE(control, nullptr);
    auto* angle = control->getComponent<AcceleroAngle>();
    ASSERT_NE(angle, nullptr);
    engine::SceneObject* bar = angle->sliderX->object();
    auto* group = bar->getComponent<engine::ui::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    // The starting condition of the test: the bar already lets presses through before any drag. If
    // it blocked them, the later checks would prove nothing.
    ASSERT_FALSE(group->blocksRaycasts);

    // The first drag is what could damage the group: restoring a plain "blocks" value at its end
    // would leave the bar catching presses.
    s.input().drag(centreOf(*control), centreOf(*control) + glm::vec2(80, 0), 6);
    s.step();
    EXPECT_FALSE(group->blocksRaycasts) << "the bar lets presses through again";
    EXPECT_FALSE(s.drags().dragOn());

    // Picked up by the bar this time.
    const glm::vec3 before = control->transform().position();
    // The press lands on the bar, so the control moves only if the bar still passes it on.
    s.input().drag(centreOf(*bar), centreOf(*bar) + glm::vec2(0, 60), 6);
    s.step();
    EXPECT_NE(control->transform().position(), before);
}

// The palette window moves by its handle, but never goes into a screen or panel and never
// becomes a control; its entries can be picked up after as before.
TEST(HandleDrags, ThePaletteWindowMovesButNeverChangesParentOrGetsABlock)
{
    EditModeScene s;
    engine::SceneObject* window = s.palette();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->activeInHierarchy());
    engine::SceneObject* area = window->parent();
    engine::SceneObject* title = window->findChild("Title");
    ASSERT_NE(title, nullptr);
    const glm::vec3 before = window->transform().position();
    // Over the project's panel, where a control would go in.
    const glm::vec2 over = centreOf(*s.control(EditModeScene::panelID));
    // Asking for an id uses it up, so with no control made in between the next call must give
    // exactly one more.
    const int IDs = static_cast<int>(s.manager().getNewID());
    // Dragged by the title and dropped over a panel, where an ordinary control would change
    // parent.
    s.input().drag(centreOf(*title), over, 8);
    s.step();
    EXPECT_EQ(window->parent(), area);
    EXPECT_NE(window->transform().position(), before);
    EXPECT_FALSE(s.drags().dragOn());
    EXPECT_FALSE(pointerManager::scanObject);
    EXPECT_FALSE(s.logged("does not have the Edit script"));
    EXPECT_EQ(s.manager().getNewID(), IDs + 1) << "no control was made";

    engine::SceneObject* entry = s.showEntry(ctrlType::BUTTON);
    ASSERT_NE(entry, nullptr);
    engine::SceneObject* screen = s.scene().find("Canvas/allView/Screen1Panel");
    const glm::vec2 empty = glm::vec2(screen->rectTransform()->worldCorners()[0]) + glm::vec2(60, 60);
    s.input().drag(centreOf(*entry), empty, 6);
    s.step();
    // The entry object itself becomes the placed control, so its own parent is checked and not
    // that of a copy.
    EXPECT_EQ(entry->parent(), screen);
}

} // namespace

namespace {

// Every drag begins by closing the 2D-slider edit panel of the control it moves, palette
// drops included; without the windows installed it just goes on.
TEST(HandleDrags, ADragClosesTheTwoAxisSliderPanelOfTheControlItMoves)
{
    EditModeScene s;
    auto windows = std::make_shared<testsupport::EditModeWindowsDouble>();
    // The windows are a shared instance that outlives the scene, so the double has to be taken out
    // at the end or later tests would report to it.
    shell::IEditModeWindows::instance.install(windows);
    engine::SceneObject* button = s.control(EditModeScene::buttonID);
    s.input().drag(centreOf(*button), centreOf(*button) + glm::vec2(60, 40), 6);
    s.step();
    // One close for a drag of six moves: it happens once per drag and not on each move.
    ASSERT_EQ(windows->panelsClosedFor.size(), 1u);
    EXPECT_EQ(windows->panelsClosedFor[0].get(), button);

    engine::SceneObject* entry = s.showEntry(ctrlType::SLIDER_2D);
    ASSERT_NE(entry, nullptr);
    engine::SceneObject* screen = s.scene().find("Canvas/allView/Screen1Panel");
    s.input().drag(
        centreOf(*entry), glm::vec2(screen->rectTransform()->worldCorners()[0]) + glm::vec2(150, 150), 6);
    s.step();
    ASSERT_EQ(entry->parent(), screen);
    // The count goes from 1 to 2, so the palette drop also closes exactly once, for the entry
    // being placed.
    ASSERT_EQ(windows->panelsClosedFor.size(), 2u);
    EXPECT_EQ(windows->panelsClosedFor[1].get(), entry);
    shell::IEditModeWindows::instance.install(nullptr);
}

} // namespace

namespace {

// A panel stacking its children: dragging one of them over another only changes its place in
// the order; a control entering it starts at the origin and is left to the layout.
TEST(HandleDrags, InAStackingPanelADragOnlyReordersAndAnEnteringControlStartsAtTheOrigin)
{
    EditModeScene s;
    auto panel = livetest::control(2, ctrlType::PANEL, -1);
    panel->anchMin = { 0.3f, 0.1f };
    panel->anchMax = { 0.6f, 0.9f };
    panel->panelVerticalStack = true;
    std::vector<std::shared_ptr<networkLayer::templateCtrl>> records { panel };
    // The ids 3, 4 and 5 get child positions 0, 1 and 2, so the first control starts at sibling
    // index 0.
    for (std::int32_t ID : { 3, 4, 5 }) {
        auto button = livetest::control(ID, ctrlType::BUTTON, -1);
        button->onPanelID = 2;
        button->childPos = ID - 3;
        records.push_back(button);
    }
    auto loose = livetest::control(6, ctrlType::BUTTON, -1);
    loose->anchMin = { 0.02f, 0.02f };
    loose->anchMax = { 0.15f, 0.12f };
    records.push_back(loose);
    s.load(livetest::projectOf(records, {}));
    s.switchEditMode(true);
    engine::SceneObject* content = contentOf(s.control(2));
    ASSERT_TRUE(DragManager::parentLaysOutChildren(content));
    engine::SceneObject* first = s.control(3);
    ASSERT_EQ(first->parent(), content);
    ASSERT_EQ(first->siblingIndex(), 0);
    const glm::vec2 size = first->rectTransform()->rect().size;

    // Held over the last one: first takes its place, and stays where the layout puts it.
    const glm::vec2 from = centreOf(*first);
    const glm::vec2 over = centreOf(*s.control(5)) + glm::vec2(7, 0);
    s.input().press(from);
    s.step();
    for (int i = 1; i <= 6; ++i) {
        // The sixth move lands exactly on the target; the earlier ones cross the middle button on
        // the way.
        s.input().move(from + (over - from) * (i / 6.0f));
        s.step();
    }
    ASSERT_TRUE(s.drags().dragOn());
    EXPECT_EQ(first->parent(), content);
    // Already last while the finger is still down: the order changes during the drag, not at the
    // drop.
    EXPECT_EQ(first->siblingIndex(), 2);
    // The finger is 7 units to the right of the column, so equal x values show that the layout
    // places the control.
    EXPECT_NEAR(centreOf(*first).x, centreOf(*s.control(4)).x, 1e-3) << "in the column, not at the finger";
    s.input().release();
    s.step();
    EXPECT_EQ(first->siblingIndex(), 2);
    EXPECT_NEAR(first->rectTransform()->rect().width(), size.x, 1e-3);
    EXPECT_NEAR(first->rectTransform()->rect().height(), size.y, 1e-3);

    // Entering: the position is the origin until the layout's next pass.
    engine::RectTransform* looseRect = s.control(6)->rectTransform();
    s.drags().SetClickedObject(*looseRect, centreOf(*s.control(6)), nullptr);
    // Called on the manager directly with no step afterwards, because the next layout pass would
    // overwrite the position before it could be read.
    s.drags().SetParentDrag(centreOf(*content), *content);
    ASSERT_EQ(looseRect->object()->parent(), content);
    EXPECT_EQ(looseRect->transform().localPosition(), glm::vec3(0));
    s.drags().EndDrag();
}

// A control moved out of a rotated panel takes the panel's rotation onto the screen.
TEST(HandleDrags, AControlMovedOutOfARotatedPanelTakesThePanelsRotation)
{
    EditModeScene s;
    auto panel = livetest::control(2, ctrlType::PANEL, -1);
    panel->anchMin = { 0.3f, 0.2f };
    panel->anchMax = { 0.7f, 0.8f };
    auto button = livetest::control(1, ctrlType::BUTTON, -1);
    button->onPanelID = 2;
    button->anchMin = { 0.3f, 0.3f };
    button->anchMax = { 0.7f, 0.6f };
    s.load(livetest::projectOf({ panel, button }, {}));
    s.switchEditMode(true);
    engine::SceneObject* panelGO = s.control(2);
    // A turn of 30 degrees about z, the axis pointing out of the screen.
    const glm::quat turned = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1));
    // The turn is put on the panel alone; the button inherits it through its parent and would lose
    // it on leaving unless it is carried over.
    panelGO->transform().setLocalRotation(turned);
    s.step();
    engine::SceneObject* buttonGO = s.control(1);
    ASSERT_EQ(buttonGO->parent(), contentOf(panelGO));
    engine::SceneObject* screen = panelGO->parent();
    const glm::vec2 empty = glm::vec2(screen->rectTransform()->worldCorners()[0]) + glm::vec2(60, 60);
    s.input().drag(centreOf(*buttonGO), empty, 6);
    s.step();
    ASSERT_EQ(buttonGO->parent(), screen);
    const glm::quat now = buttonGO->transform().localRotation();
    // A quaternion and its negative are the same rotation, so the size of the dot product is
    // compared: 1 means equal, whichever sign came back.
    EXPECT_NEAR(std::abs(glm::dot(now, turned)), 1.0f, 1e-4);
}

} // namespace

namespace {

// Placed controls whose parts take drags of their own move in edit mode when dragged by those
// parts, as every other control does.
TEST(HandleDrags, ControlsWhosePartsTakeDragsMoveWhenDraggedByThem)
{
    for (ctrlType type :
        { ctrlType::SLIDER_1D, ctrlType::SLIDER_2D, ctrlType::POV, ctrlType::MULTI_AXIS_SLIDER,
            ctrlType::GAUGE, ctrlType::PAD8, ctrlType::INVENTORY_BLOCKS, ctrlType::MOUSE_PAD }) {
        SCOPED_TRACE(static_cast<int>(type));
        // A fresh scene for each type, so a control left over from the last round cannot take the
        // press.
        EditModeScene s;
        auto c = livetest::control(1, type, -1);
        c->anchMin = { 0.2f, 0.2f };
        c->anchMax = { 0.5f, 0.5f };
        s.load(livetest::projectOf({ c }, {}));
        s.switchEditMode(true);
        engine::SceneObject* control = s.control(1);
        ASSERT_NE(control, nullptr);
        engine::SceneObject* screen = control->parent();
        const glm::vec3 before = control->transform().position();
        s.input().drag(centreOf(*control), centreOf(*control) + glm::vec2(100, 60), 6);
        s.step();
        // The pointer travels about 117 units, the length of (100, 60). The lower bound of 50
        // leaves room for the snap and for distance lost before the drag begins.
        EXPECT_GT(glm::length(control->transform().position() - before), 50.0f);
        EXPECT_EQ(control->parent(), screen);
        EXPECT_FALSE(s.drags().dragOn());
    }
}

} // namespace
