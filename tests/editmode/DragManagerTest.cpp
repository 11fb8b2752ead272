// The drag manager over the edit-mode scene: grid snap, moves, re-parenting and the end of a drag.
#include "editmode/DragManager.h"

#include "controls/PanelExtendedFunc.h"
#include "engine/RectTransform.h"
#include "tests/support/EditModeScene.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using edittest::EditModeScene;
using shell::HardwareManager;

// Calls the drag manager directly to check grid snapping and the pickup, move, re-parent and end
// of a drag. Snap tests build their own view and child rects, while drag tests use controls of the
// scene and pair SetClickedObject with EndDrag. The grid switch and step are static settings
// shared between tests, so the fixture puts them back when it goes. Expected positions are
// multiples of a cell, which is step / 1000 of the main view's size on that axis.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

// Top-left corner of `rect` measured from its parent's top-left: x rightwards, y downwards.
glm::vec2 insetFromTopLeft(const engine::RectTransform& rect)
{
    // Corner 1 is the top-left one. World y grows upwards, so the y term below is outer minus own,
    // which makes a child under the top edge come out positive.
    const glm::vec3 own = rect.worldCorners()[1];
    const glm::vec3 outer = rect.parentRect()->worldCorners()[1];
    return { own.x - outer.x, outer.y - own.y };
}

glm::vec2 screenCentre(const engine::RectTransform& rect)
{
    // The midpoint of the diagonal corners 0 and 2 is the centre whatever the pivot or rotation.
    const auto c = rect.worldCorners();
    return { (c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2 };
}

class Drags : public ::testing::Test {
protected:
    EditModeScene s;
    // Bound from the scene, so it has to stay declared after it.
    DragManager& drags { s.drags() };

    ~Drags() override
    {
        // Tests overwrite these statics, even with NaN. Fixed values are written back here, not
        // ones saved at the start.
        HardwareManager::gridOn = true;
        HardwareManager::gridStep = 20;
    }

    // A parent rect of the given size under the canvas, with one centre-pivot child placed
    // `inset` from the parent's top-left, sized `size`.
    engine::RectTransform* placed(glm::vec2 parentSize, glm::vec2 inset, glm::vec2 size)
    {
        engine::RectTransform* child = nullptr;
        s.scene().build([&] {
            engine::SceneObject* parent = s.scene().createUiObject("Holder", s.scene().find("Canvas"));
            parent->rectTransform()->setSizeDelta(parentSize);
            engine::SceneObject* c = s.scene().createUiObject("Child", parent);
            child = c->rectTransform();
            // Each call fixes position and size on one axis only, so both are needed to place the
            // child.
            child->setInsetAndSizeFromParentEdge(engine::RectTransform::Edge::Left, inset.x, size.x);
            child->setInsetAndSizeFromParentEdge(engine::RectTransform::Edge::Top, inset.y, size.y);
            return 0;
        });
        return child;
    }
    // The main view the grid is measured in, of the given size.
    void viewOf(glm::vec2 size)
    {
        // The 1 by 1 child is a throwaway; its parent is the view wanted. Settings then measure
        // the grid on that rect, so this must run before a snap.
        engine::RectTransform* view = placed(size, glm::vec2(0), glm::vec2(1))->parentRect();
        s.settings().allviewRT = engine::Handle<engine::RectTransform>(view);
    }
};

TEST_F(Drags, SnapsEdgesAndSizesToTheGridOfTheMainViewRoundingHalvesToEven)
{
    struct Case {
        const char* name;
        glm::vec2 view;
        float step;
        glm::vec2 inset, size;
        glm::vec2 wantInset, wantSize;
    };
    // In the plain case a step of 20 gives cells of 1000 * 0.02 = 20 by 600 * 0.02 = 12. Then 113
    // / 20 = 5.65 rounds to 6 cells, 120, and 47 / 12 = 3.9 to 4 cells, 48; the size 204 by 95
    // becomes 10 by 8 cells, 200 by 96.
    const Case cases[] {
        { "a plain case", { 1000, 600 }, 20, { 113, 47 }, { 204, 95 }, { 120, 48 }, { 200, 96 } },
        // Step 31.25 of 1024 is exactly 32: 48 and 80 are exact halves (1.5 and 2.5 steps).
        { "half below", { 1024, 1024 }, 31.25f, { 48, 0 }, { 64, 64 }, { 64, 0 }, { 64, 64 } },
        { "half above", { 1024, 1024 }, 31.25f, { 80, 0 }, { 64, 64 }, { 64, 0 }, { 64, 64 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        viewOf(c.view);
        HardwareManager::gridStep = c.step;
        engine::RectTransform* rect = placed(c.view, c.inset, c.size);
        float ratio = 0, W = 0, H = 0;
        EXPECT_TRUE(DragManager::SnapToGrid(*rect, ratio, W, H));
        EXPECT_FLOAT_EQ(ratio, c.step / 1000);
        EXPECT_EQ(glm::vec2(W, H), c.view);
        const glm::vec2 inset = insetFromTopLeft(*rect);
        EXPECT_NEAR(inset.x, c.wantInset.x, 1e-3);
        EXPECT_NEAR(inset.y, c.wantInset.y, 1e-3);
        EXPECT_NEAR(rect->rect().width(), c.wantSize.x, 1e-3);
        EXPECT_NEAR(rect->rect().height(), c.wantSize.y, 1e-3);
    }
}

TEST_F(Drags, AStepOrViewThatCannotBeUsedLeavesTheRectWhereItIs)
{
    struct Case {
        const char* name;
        float step;
        glm::vec2 view;
    };
    const Case cases[] { { "step 0", 0, { 1000, 600 } }, { "step -5", -5, { 1000, 600 } },
        { "step NaN", nan, { 1000, 600 } }, { "step infinite", inf, { 1000, 600 } },
        { "empty view", 20, { 0, 0 } } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        viewOf(c.view);
        HardwareManager::gridStep = c.step;
        // The rect has a parent of its own, apart from the view, so the empty-view case still has
        // a real inset and size to keep.
        engine::RectTransform* rect = placed({ 1000, 600 }, { 113, 47 }, { 204, 95 });
        float ratio = 0, W = 0, H = 0;
        EXPECT_FALSE(DragManager::SnapToGrid(*rect, ratio, W, H));
        // Exact comparison, because a refused snap must not write the rect at all.
        EXPECT_EQ(insetFromTopLeft(*rect), glm::vec2(113, 47));
        EXPECT_EQ(rect->rect().size, glm::vec2(204, 95));
    }
}

// A move follows the finger keeping the grab offset: exactly with the grid off or
// unusable, on the grid with it on.
TEST_F(Drags, AMoveKeepsTheGrabOffsetAndSnapsOnlyWithAUsableGrid)
{
    struct Case {
        const char* name;
        bool grid;
        float step;
    };
    const Case cases[] { { "grid off", false, 20 }, { "grid on", true, 20 }, { "NaN step", true, nan },
        { "negative step", true, -5 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HardwareManager::gridOn = c.grid;
        HardwareManager::gridStep = c.step;
        engine::RectTransform* button = s.control(EditModeScene::buttonID)->rectTransform();
        // Grabbed off centre on purpose: a move that centred the button under the finger would
        // shift it by 42 instead of 37.
        const glm::vec2 grab = screenCentre(*button) + glm::vec2(5, -3);
        const glm::vec2 before = insetFromTopLeft(*button);
        drags.SetClickedObject(*button, grab, nullptr);
        EXPECT_TRUE(drags.dragOn());
        engine::PointerEvent move;
        move.position = grab + glm::vec2(37, -21);
        drags.Drag(move, nullptr);
        const glm::vec2 after = insetFromTopLeft(*button);
        ASSERT_TRUE(std::isfinite(after.x) && std::isfinite(after.y));
        // The same test for a usable step that the manager is expected to apply; the other cases
        // must follow the finger exactly.
        if (c.grid && std::isfinite(c.step) && c.step > 0) {
            float W = 0, H = 0;
            s.settings().GetAllviewSeize(W, H);
            const float cell = c.step / 1000 * W;
            // std::remainder gives the signed distance to the nearest multiple, so a position just
            // under a grid line reads as nearly 0 and not as nearly a full cell.
            EXPECT_NEAR(std::remainder(after.x, cell), 0, 1e-2) << after.x;
        } else {
            EXPECT_NEAR(after.x - before.x, 37, 1e-3);
            // The finger moved by -21 in upward y, which is 21 more in the downward inset.
            EXPECT_NEAR(after.y - before.y, 21, 1e-3);
        }
        drags.EndDrag();
        EXPECT_FALSE(drags.dragOn());
    }
}

TEST_F(Drags, AReparentingEndsOnTheGridAndNeverPutsAControlIntoItself)
{
    engine::SceneObject* panel = s.control(EditModeScene::panelID);
    engine::SceneObject* content = panel->getComponent<PanelExtendedFunc>()->contentPanel.get();
    ASSERT_NE(content, nullptr);
    engine::RectTransform* button = s.control(EditModeScene::buttonID)->rectTransform();

    // Refused for the whole drag while the handle does not allow it.
    drags.SetClickedObject(*button, screenCentre(*button), nullptr);
    // Changed while the drag is already running, so the flag has to be honoured at the moment of
    // the re-parent.
    drags.allowSetParent = false;
    drags.SetParentDrag(screenCentre(*content->rectTransform()), *content);
    EXPECT_NE(button->object()->parent(), content);
    drags.allowSetParent = true;

    // Dropped at an off-grid point of the panel: the move after the re-parent is snapped too.
    const glm::vec2 into = screenCentre(*content->rectTransform()) + glm::vec2(7.3f, -4.1f);
    drags.SetParentDrag(into, *content);
    ASSERT_EQ(button->object()->parent(), content);
    float W = 0, H = 0;
    s.settings().GetAllviewSeize(W, H);
    const glm::vec2 cell = glm::vec2(W, H) * (HardwareManager::gridStep / 1000);
    // The inset is now measured from the content panel, the new parent, though the cells still
    // come from the main view.
    const glm::vec2 inset = insetFromTopLeft(*button);
    EXPECT_NEAR(std::remainder(inset.x, cell.x), 0, 1e-2) << inset.x;
    EXPECT_NEAR(std::remainder(inset.y, cell.y), 0, 1e-2) << inset.y;
    drags.EndDrag();

    // The panel dragged over its own content stays where it is.
    engine::SceneObject* screen = panel->parent();
    drags.SetClickedObject(*panel->rectTransform(), screenCentre(*panel->rectTransform()), nullptr);
    drags.SetParentDrag(screenCentre(*content->rectTransform()), *content);
    EXPECT_EQ(panel->parent(), screen);
    // The button now sits inside the content, so this is a deeper descendant of the panel.
    // Accepting it would close a loop in the hierarchy just as the direct content would.
    drags.SetParentDrag(screenCentre(*button), *button->object());
    EXPECT_EQ(panel->parent(), screen);
    drags.EndDrag();
    EXPECT_FALSE(drags.dragOn());
}

} // namespace
