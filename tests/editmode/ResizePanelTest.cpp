// The resize handle through pointer drags: minimum sizes, aspect, lock ratio, grid, panels' children.
#include "editmode/ResizePanel.h"

#include "controls/DragPanel.h"
#include "controls/PanelExtendedFunc.h"
#include "editmode/ResizeHandles.h"
#include "engine/Canvas.h"
#include "engine/Scene.h"
#include "engine/ui/GraphicRaycaster.h"
#include "shell/WindowOrder.h"
#include "tests/support/EditModeScene.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using edittest::EditModeScene;
using networkLayer::ctrlType;
using Mode = ResizePanel::minSizeMode;

// Values that must not get into a size or an anchor. The tables below pass them as ratios, view
// sizes and grid steps and expect the axis or rule concerned to be skipped.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Averages two opposite corners, lower left and upper right. The result is in screen pixels, so it
// can be used directly as a pointer position.
glm::vec2 centreOf(const engine::SceneObject& o)
{
    const auto c = o.rectTransform()->worldCorners();
    return { (c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2 };
}

engine::SceneObject* handleOf(engine::SceneObject* control)
{
    return control->findChild(editmode::resizeHandleName);
}

// Gives null both for a control without a handle and for a handle without the component, so
// callers assert on the result before using it.
ResizePanel* resizerOf(engine::SceneObject* control)
{
    engine::SceneObject* h = handleOf(control);
    return h ? h->getComponent<ResizePanel>() : nullptr;
}

// The size in the control's own units, which does not change with the canvas scale; positions such
// as topLeftOf are in screen pixels instead.
glm::vec2 sizeOf(const engine::SceneObject* control)
{
    return control->rectTransform()->rect().size;
}

// Corner 1 is the upper left one. A resize from the lower-right handle must leave it where it was,
// so the tests measure it before and after.
glm::vec2 topLeftOf(const engine::SceneObject* control)
{
    return glm::vec2(control->rectTransform()->worldCorners()[1]);
}

// Screen pixels per unit of the control's own space.
float pixelsPerUnit(const engine::SceneObject* control)
{
    // A control 150 units wide that covers 300 pixels gives 2. The width must not be zero, and the
    // control must face the screen for the corners to show its full width.
    const auto c = control->rectTransform()->worldCorners();
    return (c[2].x - c[0].x) / control->rectTransform()->rect().width();
}

// Gives the control an exact size in the middle of its parent.
void place(engine::SceneObject* control, glm::vec2 size, glm::vec2 at = glm::vec2(0))
{
    auto* rt = control->rectTransform();
    // With both anchors on one point the size delta is the size itself and the anchored position
    // is the offset from the parent's middle, so the two setters below give exact values whatever
    // the parent's size.
    rt->setAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(at);
}

// Drags the control's resize handle by `grow` in the control's own units: right widens, down
// heightens.
void pull(EditModeScene& s, engine::SceneObject* control, glm::vec2 grow, int steps = 4)
{
    // The scale is read before the drag changes the control. Screen y points up while a positive
    // `grow.y` means taller, hence the sign change: growing by (30, 20) at 2 pixels per unit moves
    // the pointer by (60, -40).
    const float k = pixelsPerUnit(control);
    const glm::vec2 from = centreOf(*handleOf(control));
    s.input().drag(from, from + glm::vec2(grow.x, -grow.y) * k, steps);
    s.step();
}

// The default tolerance suits sizes in the control's units. Callers that compare positions in
// screen pixels pass 0.5 instead.
void expectNear(glm::vec2 got, glm::vec2 want, const char* what, float tolerance = 0.05f)
{
    EXPECT_NEAR(got.x, want.x, tolerance) << what << ": width";
    EXPECT_NEAR(got.y, want.y, tolerance) << what << ": height";
}

// A NaN or infinity left in one of these four values would spoil later layout even where the size
// just measured looks right, so the drag tests check them separately.
void expectFiniteAnchors(const engine::SceneObject* control, const char* what)
{
    const auto* rt = control->rectTransform();
    for (glm::vec2 v : { rt->anchorMin(), rt->anchorMax(), rt->sizeDelta(), rt->anchoredPosition() })
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << what;
}

// A scene with one control of the given type alone on screen 1, grid off.
struct OneControl {
    EditModeScene s;
    engine::SceneObject* control { nullptr };

    // When a record is passed in, its own type and ID count and `type` is not read. Callers use
    // this to set fields such as the lock ratio before the project is loaded.
    explicit OneControl(ctrlType type, std::shared_ptr<networkLayer::templateCtrl> record = nullptr)
    {
        if (!record)
            record = livetest::control(1, type, -1);
        s.load(livetest::projectOf({ record }, {}));
        s.switchEditMode(true);
        // The grid switch is static and may be left on by an earlier test. With it off, the size
        // follows the pointer exactly and the expected numbers can be plain sums.
        shell::HardwareManager::gridOn = false;
        control = s.control(record->ID);
    }
};

TEST(ResizeHandle, EveryPlacedControlHasOneWiredToItsDragHandle)
{
    EditModeScene s;
    for (std::int32_t ID : { EditModeScene::buttonID, EditModeScene::panelID }) {
        engine::SceneObject* control = s.control(ID);
        ResizePanel* resizer = resizerOf(control);
        ASSERT_NE(resizer, nullptr) << ID;
        // The link has to point from the drag handle to this very resizer, because a drag of the
        // control's body ends with the minimum size check that uses the resizer's settings.
        EXPECT_EQ(control->getComponent<DragPanel>()->associatedResizePanel.get(), resizer);
        EXPECT_EQ(control->child(control->childCount() - 1), handleOf(control)) << "drawn above the control";
        EXPECT_TRUE(handleOf(control)->activeInHierarchy());
    }
    s.switchEditMode(false);
    EXPECT_FALSE(handleOf(s.control(EditModeScene::buttonID))->activeInHierarchy()) << "edit mode only";
}

TEST(ResizeHandle, OneTableOfPulls)
{
    struct Row {
        const char* what;
        ctrlType type;
        Mode mode;
        // In POINT mode this is the smallest width and height. In SLOPE mode the y value caps the
        // height asked for by the line height = 110 - width.
        glm::vec2 minimum;
        glm::vec2 start;
        // In the control's units, positive to the right and downwards. The top-left corner stays,
        // so without a rule or limit the wanted size is start plus grow.
        glm::vec2 grow;
        glm::vec2 want;
        // Ties the change in height to the change in width, not the whole height to the whole
        // width: from 150 x 80 with ratio 2, widening by 40 adds 40 / 2 = 20 and gives 190 x 100,
        // although 190 / 2 would be 95.
        bool lockRatio { false };
        float templateRatio { 2.5f };
        // The larger of the two pulls becomes the change in width, and the height changes by that
        // times `ratio`. Pulling 100 x 100 by (10, 80) with ratio 0.5 adds 80 to the width and 40
        // to the height, giving 180 x 140.
        bool preserveAspect { false };
        float ratio { 0 };
    };
    // The SLOPE rows follow 110 - width: width 40 needs height 70, width 10 would need 100 but is
    // capped at the minimum height of 90, and width 130 gives -20, which becomes 0. In the last
    // lock-ratio row, -50 / 0.1 asks for 500 less height and stops at 0. An infinite template
    // ratio counts as unusable, not as a height change of zero, so the height still follows the
    // pointer.
    const Row rows[] {
        { "POINT shrinks to its minimum and no further", ctrlType::BUTTON, Mode::POINT, { 100, 60 },
            { 150, 80 }, { -300, -300 }, { 100, 60 } },
        { "POINT below its minimum cannot shrink", ctrlType::BUTTON, Mode::POINT, { 100, 60 }, { 80, 50 },
            { -30, -30 }, { 80, 50 } },
        { "POINT below its minimum can grow", ctrlType::BUTTON, Mode::POINT, { 100, 60 }, { 80, 50 },
            { 30, 20 }, { 110, 70 } },
        { "SLOPE at width 40 allows heights down to 70", ctrlType::SLIDER_1D, Mode::SLOPE, { 120, 90 },
            { 40, 150 }, { 0, -300 }, { 40, 70 } },
        { "SLOPE at width 10 allows heights down to 90", ctrlType::SLIDER_1D, Mode::SLOPE, { 120, 90 },
            { 10, 150 }, { 0, -300 }, { 10, 90 } },
        { "SLOPE at width 130 allows heights down to 0", ctrlType::SLIDER_1D, Mode::SLOPE, { 120, 90 },
            { 130, 150 }, { 0, -300 }, { 130, 0 } },
        { "SLOPE never takes the width below 0", ctrlType::SLIDER_1D, Mode::SLOPE, { 120, 90 }, { 130, 150 },
            { -400, 0 }, { 0, 150 } },
        { "lock ratio 2: widening by 40 heightens by 20", ctrlType::BUTTON, Mode::POINT, { 0, 0 },
            { 150, 80 }, { 40, 0 }, { 190, 100 }, true, 2 },
        { "preserve aspect follows the width when pulled further right", ctrlType::BUTTON, Mode::POINT,
            { 0, 0 }, { 100, 100 }, { 60, 10 }, { 160, 130 }, false, 2.5f, true, 0.5f },
        { "preserve aspect follows the height when pulled further down", ctrlType::BUTTON, Mode::POINT,
            { 0, 0 }, { 100, 100 }, { 10, 80 }, { 180, 140 }, false, 2.5f, true, 0.5f },
        { "lock ratio with a zero template ratio leaves the height to the pointer", ctrlType::BUTTON,
            Mode::POINT, { 0, 0 }, { 150, 80 }, { 40, 10 }, { 190, 90 }, true, 0 },
        { "lock ratio with a NaN template ratio leaves the height to the pointer", ctrlType::BUTTON,
            Mode::POINT, { 0, 0 }, { 150, 80 }, { 40, 10 }, { 190, 90 }, true, kNaN },
        { "lock ratio with an infinite template ratio leaves the height to the pointer", ctrlType::BUTTON,
            Mode::POINT, { 0, 0 }, { 150, 80 }, { 40, 10 }, { 190, 90 }, true, kInf },
        { "lock ratio never takes the height below 0", ctrlType::BUTTON, Mode::POINT, { 0, 0 }, { 150, 80 },
            { -50, 0 }, { 100, 0 }, true, 0.1f },
        { "a NaN aspect ratio is not applied", ctrlType::BUTTON, Mode::POINT, { 0, 0 }, { 100, 100 },
            { 30, 20 }, { 130, 120 }, false, 2.5f, true, kNaN },
    };
    for (const Row& row : rows) {
        auto record = livetest::control(1, row.type, -1);
        // The ratio settings belong to the record and go in before loading, while the mode,
        // minimum and aspect belong to the resizer, which exists only once the control has been
        // loaded.
        record->lockRatio = row.lockRatio;
        record->templateRatio = row.templateRatio;
        OneControl one(row.type, record);
        ResizePanel* resizer = resizerOf(one.control);
        ASSERT_NE(resizer, nullptr) << row.what;
        resizer->mode = row.mode;
        resizer->minSizeSet = row.minimum;
        resizer->preserveAspect = row.preserveAspect;
        resizer->ratio = row.ratio;
        place(one.control, row.start);
        // A frame runs after placing so that the handle has moved to the new corner before its
        // position is read for the drag.
        one.s.step();
        const glm::vec2 corner = topLeftOf(one.control);
        pull(one.s, one.control, row.grow);
        expectNear(sizeOf(one.control), row.want, row.what);
        // Checks that the growth went right and down: a size spread around the middle would give
        // the same width and height but move this corner.
        expectNear(topLeftOf(one.control), corner, row.what, 0.5f);
        expectFiniteAnchors(one.control, row.what);
        EXPECT_FALSE(resizer->isActive) << row.what;
    }
}

TEST(ResizeHandle, APaletteEntryDoesNotResize)
{
    EditModeScene s;
    // The entry's category has to be showing for the entry to be found and for the pointer to
    // reach its handle.
    s.showCategoryOf(ctrlType::BUTTON);
    engine::SceneObject* entry = s.paletteEntry(ctrlType::BUTTON);
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(handleOf(entry), nullptr);
    // The parent is noted before the pull, since dropping the entry as a new control would move it
    // out of the palette's list.
    engine::SceneObject* list = entry->parent();
    const glm::vec2 before = sizeOf(entry);
    pull(s, entry, { 80, 60 });
    expectNear(sizeOf(entry), before, "palette entry");
    EXPECT_EQ(entry->parent(), list) << "nor is it dropped";
}

// The grid rule alone, on a view of 1000 x 600 with a step of 20 thousandths: steps of 20 across
// and 12 down, halves to the even step; a divisor that is not finite and positive skips the axis.
TEST(ResizeHandle, TheSizeChangeSnapsToTheGridWithHalvesToEven)
{
    struct Row {
        glm::vec2 change;
        float ratio, width, height;
        glm::vec2 want;
    };
    // A change of 30 is 1.5 steps of 20 and rounds to 2 steps, 40; 50 is 2.5 steps and also rounds
    // to 2, while 70 is 3.5 and rounds to 4, giving 80. A bad ratio spoils both axes, so (33, 19)
    // comes back unchanged, but a bad width or height affects its own axis: with width 0 the
    // result is (33, 24).
    const Row rows[] {
        { { 10, 6 }, 0.02f, 1000, 600, { 0, 0 } },
        { { 30, 18 }, 0.02f, 1000, 600, { 40, 24 } },
        { { 50, 30 }, 0.02f, 1000, 600, { 40, 24 } },
        { { 70, 42 }, 0.02f, 1000, 600, { 80, 48 } },
        { { -30, -18 }, 0.02f, 1000, 600, { -40, -24 } },
        { { 33, 19 }, 0.02f, 1000, 600, { 40, 24 } },
        { { 33, 19 }, -0.02f, 1000, 600, { 33, 19 } },
        { { 33, 19 }, 0, 1000, 600, { 33, 19 } },
        { { 33, 19 }, 0.02f, 0, 600, { 33, 24 } },
        { { 33, 19 }, 0.02f, 1000, kNaN, { 40, 19 } },
        { { 33, 19 }, kInf, 1000, 600, { 33, 19 } },
    };
    for (const Row& row : rows) {
        const glm::vec2 got = ResizePanel::snapSizeChangeToGrid(row.change, row.ratio, row.width, row.height);
        EXPECT_NEAR(got.x, row.want.x, 1e-3f)
            << row.change.x << " ratio " << row.ratio << " view " << row.width;
        EXPECT_NEAR(got.y, row.want.y, 1e-3f)
            << row.change.y << " ratio " << row.ratio << " view " << row.height;
    }
}

TEST(ResizeHandle, WithTheGridOnTheSizeStaysOnTheGrid)
{
    OneControl one(ctrlType::BUTTON);
    shell::HardwareManager::gridOn = true;
    shell::HardwareManager::gridStep = 20;
    // Without a minimum the grid alone decides the size, so a limit cannot push the result off a
    // grid line.
    resizerOf(one.control)->minSizeSet = glm::vec2(0);
    place(one.control, { 153, 77 });
    one.s.step();
    pull(one.s, one.control, { 47, 31 });
    float W = 0, H = 0;
    // The grid step is a share of the whole view, so the expected spacing is computed from its
    // size: a step of 20 thousandths is the factor 0.02 below.
    one.s.settings().GetAllviewSeize(W, H);
    const glm::vec2 size = sizeOf(one.control);
    // std::remainder measures the distance to the nearest multiple, from either side. A size just
    // under a grid line gives a value near 0, where fmod would give almost a full step.
    EXPECT_NEAR(std::remainder(size.x, W * 0.02f), 0, 0.05f) << size.x;
    EXPECT_NEAR(std::remainder(size.y, H * 0.02f), 0, 0.05f) << size.y;
    // Zero is a multiple of the step as well, so this rules out a control that collapsed or did
    // not grow.
    EXPECT_GT(size.x, 153);
    expectFiniteAnchors(one.control, "grid");
}

// The grid switched on after the drag began, or a negative step: the grid fields cannot be used,
// so the size simply follows the pointer.
TEST(ResizeHandle, AGridThatCannotBeUsedLeavesTheSizeToThePointer)
{
    for (const bool midDrag : { true, false }) {
        OneControl one(ctrlType::BUTTON);
        resizerOf(one.control)->minSizeSet = glm::vec2(0);
        place(one.control, { 150, 80 });
        if (!midDrag) {
            shell::HardwareManager::gridOn = true;
            shell::HardwareManager::gridStep = -20;
        }
        one.s.step();
        const float k = pixelsPerUnit(one.control);
        const glm::vec2 from = centreOf(*handleOf(one.control));
        one.s.input().press(from);
        one.s.step();
        // This first move starts the drag with the grid still off, so the later switch happens in
        // the middle of a running drag.
        one.s.input().move(from + glm::vec2(20, 0) * k);
        one.s.step();
        if (midDrag) {
            shell::HardwareManager::gridOn = true;
            shell::HardwareManager::gridStep = 20;
        }
        // Offsets count from the press, not from the previous move: 150 + 33 = 183 wide and, as -7
        // is downwards, 80 + 7 = 87 high. The earlier move by 20 must not be added to this.
        one.s.input().move(from + glm::vec2(33, -7) * k);
        one.s.step();
        one.s.input().release();
        one.s.step();
        expectNear(sizeOf(one.control), { 183, 87 }, midDrag ? "grid on mid-drag" : "negative step");
        expectFiniteAnchors(one.control, "grid");
        // The step is static, so a usable value is put back for the next round and the tests after
        // it.
        shell::HardwareManager::gridStep = 20;
    }
}

TEST(ResizeHandle, TheMinimumCheckGrowsARectangleBelowItsMinimum)
{
    struct Row {
        const char* what;
        Mode mode;
        glm::vec2 start;
        glm::vec2 want;
    };
    // At width 40 the line asks for 110 - 40 = 70. At width 10 it asks for 100, and here that is
    // applied in full, unlike in a drag, where the minimum height of 90 caps it. At width 130 the
    // line is below zero, so a height of 10 is left alone.
    const Row rows[] {
        { "POINT adds what is missing", Mode::POINT, { 80, 50 }, { 100, 60 } },
        { "POINT leaves a large enough one", Mode::POINT, { 150, 80 }, { 150, 80 } },
        { "SLOPE raises the height to the line", Mode::SLOPE, { 40, 30 }, { 40, 70 } },
        { "SLOPE uses the line beyond the minimum height", Mode::SLOPE, { 10, 30 }, { 10, 100 } },
        { "SLOPE leaves a wide one", Mode::SLOPE, { 130, 10 }, { 130, 10 } },
        { "SLOPE leaves one at its minimum height", Mode::SLOPE, { 40, 95 }, { 40, 95 } },
        { "another mode does nothing", static_cast<Mode>(7), { 10, 10 }, { 10, 10 } },
    };
    for (const Row& row : rows) {
        OneControl one(ctrlType::BUTTON);
        place(one.control, row.start);
        const glm::vec2 corner = topLeftOf(one.control);
        ResizePanel::checkMinSize(*one.control->rectTransform(), row.mode, { 100, 60 }, -1, 110);
        // SLOPE rows need the minimum of 120 x 90, so the rectangle is put back to its start and
        // checked again; the first call's effect on it is discarded. Placing it at the same spot
        // keeps the measured corner valid.
        if (row.mode == Mode::SLOPE) {
            place(one.control, row.start);
            ResizePanel::checkMinSize(*one.control->rectTransform(), row.mode, { 120, 90 }, -1, 110);
        }
        expectNear(sizeOf(one.control), row.want, row.what);
        expectNear(topLeftOf(one.control), corner, row.what, 0.5f);
    }
}

TEST(ResizeHandle, AMovedControlIsGrownToItsHandlesMinimumWhenTheDragEnds)
{
    OneControl one(ctrlType::BUTTON);
    // The minimum is set on the resizer although the resizer is not what gets dragged: the end of
    // a move looks it up there.
    resizerOf(one.control)->minSizeSet = { 100, 60 };
    place(one.control, { 50, 30 });
    one.s.step();
    const float k = pixelsPerUnit(one.control);
    // Pressed left of the handle, which covers most of so small a control.
    const glm::vec2 from = topLeftOf(one.control) + glm::vec2(4, -4) * k;
    // This drag starts on the control's body, so it moves the control instead of resizing it. The
    // 50 x 30 control must still end at exactly 100 x 60, its minimum.
    one.s.input().drag(from, from + glm::vec2(60, -40) * k, 4);
    one.s.step();
    const glm::vec2 size = sizeOf(one.control);
    EXPECT_NEAR(size.x, 100, 0.05f);
    EXPECT_NEAR(size.y, 60, 0.05f);
    expectFiniteAnchors(one.control, "moved");
}

// A panel on screen 1 with two buttons in its content, grid off.
struct PanelWithChildren {
    EditModeScene s;
    engine::SceneObject* panel { nullptr };
    engine::SceneObject* left { nullptr };
    engine::SceneObject* right { nullptr };

    explicit PanelWithChildren(bool autoresize, bool rightLocksRatio = false,
        std::vector<std::shared_ptr<networkLayer::templateCtrl>> others = {})
    {
        auto p = livetest::control(1, ctrlType::PANEL, -1);
        p->autoresizeChildren = autoresize;
        auto a = livetest::control(2, ctrlType::BUTTON, -1);
        // The panel link in the record is what puts this button into the panel's content when the
        // project loads.
        a->onPanelID = 1;
        auto b = livetest::control(3, ctrlType::BUTTON, -1);
        b->onPanelID = 1;
        b->lockRatio = rightLocksRatio;
        // Matches the right button's 120 x 60 from the start, so a lock-ratio result can be told
        // from a correction of an uneven starting shape.
        b->templateRatio = 2;
        others.insert(others.begin(), { p, a, b });
        s.load(livetest::projectOf(others, {}));
        s.switchEditMode(true);
        shell::HardwareManager::gridOn = false;
        panel = s.control(1);
        left = s.control(2);
        right = s.control(3);
        // With no minimum of its own, the panel can be held open only by its children, which is
        // the limit some of the tests measure.
        resizerOf(panel)->minSizeSet = glm::vec2(0);
        // Left of the middle: the edit menu covers the screen's right side.
        place(panel, { 400, 300 }, { -200, 0 });
        // From the content's top-left corner: (20, 20) 100 x 50 and (250, 150) 120 x 60.
        left->rectTransform()->setInsetAndSizeFromParentEdge(engine::RectTransform::Edge::Left, 20, 100);
        left->rectTransform()->setInsetAndSizeFromParentEdge(engine::RectTransform::Edge::Top, 20, 50);
        right->rectTransform()->setInsetAndSizeFromParentEdge(engine::RectTransform::Edge::Left, 250, 120);
        right->rectTransform()->setInsetAndSizeFromParentEdge(engine::RectTransform::Edge::Top, 150, 60);
        // Runs after both insets are in place, because it works on the finished rectangle. The
        // inset calls alone would leave the buttons tied to the panel's left and top edges with
        // fixed sizes.
        s.manager().SetAnchor(*left->rectTransform());
        s.manager().SetAnchor(*right->rectTransform());
        s.step();
    }
};

TEST(ResizeHandle, APanelWithoutChildResizingKeepsItsChildrenAndCannotCutThemOff)
{
    PanelWithChildren p(false);
    const glm::vec2 leftAt = topLeftOf(p.left), rightAt = topLeftOf(p.right);
    pull(p.s, p.panel, { 100, 40 });
    expectNear(sizeOf(p.panel), { 500, 340 }, "grown");
    expectNear(sizeOf(p.right), { 120, 60 }, "right child after growing");
    expectNear(topLeftOf(p.right), rightAt, "right child after growing", 0.5f);

    // The pull asks for 100 x -60, but the panel stops at the far edges of the right button: 250 +
    // 120 = 370 wide and 150 + 60 = 210 high. The left button ends at 120 and 70, so it does not
    // set the limit.
    pull(p.s, p.panel, { -400, -400 });
    expectNear(sizeOf(p.panel), { 370, 210 }, "the right-most and lowest child's edges");
    expectNear(sizeOf(p.right), { 120, 60 }, "right child keeps its size");
    expectNear(sizeOf(p.left), { 100, 50 }, "left child keeps its size");
    expectNear(topLeftOf(p.right), rightAt, "right child keeps its place", 0.5f);
    expectNear(topLeftOf(p.left), leftAt, "left child keeps its place", 0.5f);
}

TEST(ResizeHandle, APanelWithChildResizingScalesItsChildrenAndALockRatioChildKeepsItsRatio)
{
    PanelWithChildren p(true, true);
    // Doubles the panel from 400 x 300 to 800 x 600. The free button goes from 100 x 50 to 200 x
    // 100; the lock-ratio one becomes 240 wide and takes its height from that, 240 / 2 = 120.
    pull(p.s, p.panel, { 400, 300 });
    expectNear(sizeOf(p.panel), { 800, 600 }, "panel");
    expectNear(sizeOf(p.left), { 200, 100 }, "the free child scales", 0.1f);
    expectNear(sizeOf(p.right), { 240, 120 }, "the lock-ratio child: width / 2", 0.1f);
    expectFiniteAnchors(p.right, "lock-ratio child");
}

// The record's panel link is not what decides: a panel loaded into a panel that lays out its
// children and then moved out onto the screen keeps its own children like any other.
TEST(ResizeHandle, WhetherAControlSitsOnALaidOutPanelIsAskedOfTheScene)
{
    auto stack = livetest::control(9, ctrlType::PANEL, -1);
    stack->panelVerticalStack = true;
    stack->anchMin = { 0.0f, 0.0f };
    stack->anchMax = { 0.1f, 0.1f };
    PanelWithChildren p(false, false, { stack });
    // Makes sure the other panel really lays out its children; otherwise pointing the record at it
    // below would prove nothing.
    ASSERT_TRUE(p.s.control(9)->getComponent<PanelExtendedFunc>()->autoLayoutActive());
    // Changes the record alone, while the panel's parent in the scene stays the screen. The pull
    // that follows would leave 100 x 50 if the children no longer limited it, so 370 x 210 shows
    // that the scene was asked.
    p.s.manager().getControlData(p.panel)->onPanelID = 9;
    pull(p.s, p.panel, { -300, -250 });
    expectNear(sizeOf(p.panel), { 370, 210 }, "the children still hold the panel open");
    expectNear(sizeOf(p.right), { 120, 60 }, "right child keeps its size");
}

// A window over the controls, as the app's windows are: its own canvas and raycaster.
engine::SceneObject* makeWindow(EditModeScene& s, const char* name, bool dragHandle)
{
    engine::SceneObject* window = nullptr;
    s.scene().build([&] {
        window = s.scene().createUiObject(name, s.scene().find("Canvas"));
        window->addComponent<engine::ui::Image>();
        auto* canvas = window->addComponent<engine::Canvas>();
        canvas->setSortingOrder(shell::windowOrder::window);
        // A canvas nested in another one sorts with its parent unless it overrides the sorting, so
        // the order set above takes effect through this.
        canvas->setOverrideSorting(true);
        window->addComponent<engine::ui::GraphicRaycaster>();
        // The drag handle is optional because the tests compare resizing with and without one;
        // parenting is switched off so that dragging the window does not drop it into a control.
        if (dragHandle)
            window->addComponent<DragPanel>()->allowSetParent = false;
        place(window, { 300, 200 });
        return 0;
    });
    return window;
}

TEST(ResizeHandle, ARectangleWithoutARecordResizesOnlyAsThePropertyWindowInHeight)
{
    for (const char* name : { "TextEditPanel", "SomeWindow" }) {
        EditModeScene s;
        shell::HardwareManager::gridOn = false;
        engine::SceneObject* bare = makeWindow(s, "Bare", false);
        // A rectangle without a drag handle gets no resize handle from this function, which is why
        // the test further down builds its own by hand.
        EXPECT_EQ(editmode::addResizeHandle(*bare, ctrlType::NULL_), nullptr) << "no drag handle: none";
        engine::SceneObject* window = makeWindow(s, name, true);
        s.scene().build([&] { return editmode::addResizeHandle(*window, ctrlType::NULL_); });
        resizerOf(window)->minSizeSet = glm::vec2(0);
        s.step();
        pull(s, window, { 50, 40 });
        // The object's name decides: both windows are built alike and pulled by (50, 40), yet
        // "TextEditPanel" grows to 300 x 240 and the other keeps 300 x 200. The width stays at 300
        // in both.
        const bool property = std::string(name) == "TextEditPanel";
        expectNear(sizeOf(window), property ? glm::vec2(300, 240) : glm::vec2(300, 200), name);
    }
}

// Also on a rectangle without a drag handle: a handle that finds none is no palette entry's.
TEST(ResizeHandle, TheHeightOnlyOptionResizesAnyRectangleWithoutARecordInHeight)
{
    for (const bool dragHandle : { true, false }) {
        EditModeScene s;
        shell::HardwareManager::gridOn = false;
        engine::SceneObject* window = makeWindow(s, "Window", dragHandle);
        s.scene().build([&] {
            engine::SceneObject* o = s.scene().createUiObject(editmode::resizeHandleName, window);
            // Both anchors sit on the window's lower-right corner, so the handle stays there while
            // the height changes.
            o->rectTransform()->setAnchors({ 1, 0 }, { 1, 0 });
            o->rectTransform()->setSizeDelta({ 20, 20 });
            // The raycaster finds graphics, so without an image the handle would not receive the
            // press.
            o->addComponent<engine::ui::Image>();
            o->addComponent<ResizePanel>()->heightOnly = true;
            return 0;
        });
        s.step();
        // Pulls right and up at once: the 50 to the right is ignored, and 200 - 40 leaves a height
        // of 160.
        pull(s, window, { 50, -40 });
        expectNear(sizeOf(window), { 300, 160 }, dragHandle ? "height only" : "height only, no drag handle");
    }
}

// A handle whose target is a hat switch, three-axis slider or 8-way pad first fits the target
// to the rectangle two levels above the handle: its size, with the target's centre on that
// rectangle's top-left corner.
TEST(ResizeHandle, ASquareLockedTargetIsFittedToTheRectangleTwoLevelsUpAtThePress)
{
    // The button is the counter-example: it goes through the same press and must keep its 240 x
    // 240.
    for (ctrlType type : { ctrlType::POV, ctrlType::MULTI_AXIS_SLIDER, ctrlType::PAD8, ctrlType::BUTTON }) {
        OneControl one(type);
        place(one.control, { 240, 240 }, { -300, 0 });
        engine::SceneObject* frame = makeWindow(one.s, "Frame", false);
        place(frame, { 300, 200 }, { 100, 0 });
        ResizePanel* resizer = nullptr;
        one.s.scene().build([&] {
            // The holder between frame and handle makes the frame the rectangle two levels up. It
            // has the frame's size but a different centre is not needed, since it is the frame's
            // corner that is measured.
            engine::SceneObject* holder = one.s.scene().createUiObject("Holder", frame);
            place(holder, { 300, 200 });
            engine::SceneObject* o = one.s.scene().createUiObject("Handle", holder);
            place(o, { 20, 20 });
            o->addComponent<engine::ui::Image>();
            resizer = o->addComponent<ResizePanel>();
            // The target is set by hand and lies outside the handle's own parents, so the
            // rectangle being fitted and the rectangle it is fitted to are clearly different
            // objects.
            resizer->targetRectTrans = one.control->rectTransform();
            return 0;
        });
        one.s.step();
        const glm::vec2 corner = topLeftOf(frame);
        const glm::vec2 before = sizeOf(one.control);
        engine::PointerEvent press;
        press.position = centreOf(*resizer->object());
        // The handler is called directly, without a move or a release, so the size checked below
        // comes from the press alone.
        resizer->OnPointerDown(press);
        const bool fits = type != ctrlType::BUTTON;
        expectNear(sizeOf(one.control), fits ? glm::vec2(300, 200) : before, "fitted size");
        if (fits)
            expectNear(centreOf(*one.control), corner, "fitted place", 0.5f);
        EXPECT_TRUE(resizer->isActive);
    }
}

// Seen edge-on, the control's plane takes no pointer: that press starts no resize and its moves
// change nothing.
TEST(ResizeHandle, APointerThatDoesNotMapOntoTheControlResizesNothing)
{
    OneControl one(ctrlType::BUTTON);
    place(one.control, { 150, 80 });
    one.s.step();
    ResizePanel* resizer = resizerOf(one.control);
    engine::PointerEvent e;
    // The position is taken while the control still faces the screen, so the press would be a good
    // one if the control were not turned afterwards.
    e.position = centreOf(*handleOf(one.control));
    one.control->transform().setLocalEulerAngles({ 0, 90, 0 });
    // The handlers are called by hand in the order of a real drag, because a raycast would not
    // reach a control that is turned edge-on.
    resizer->OnPointerDown(e);
    resizer->OnBeginDrag(e);
    e.position += glm::vec2(60, -40);
    resizer->OnDrag(e);
    resizer->OnEndDrag(e);
    EXPECT_FALSE(resizer->isActive);
    one.control->transform().setLocalEulerAngles({ 0, 0, 0 });
    expectNear(sizeOf(one.control), { 150, 80 }, "edge-on press");

    // Upright again, the press maps but a move that does not map is skipped.
    resizer->OnPointerDown(e);
    one.control->transform().setLocalEulerAngles({ 0, 90, 0 });
    // The press before this was accepted, so a resize is running. The move lands on a plane seen
    // edge-on and is dropped whole, which keeps the last good size instead of using a position
    // that could not be computed.
    e.position += glm::vec2(30, -30);
    resizer->OnDrag(e);
    // Turned upright before the drag ends, so the end of the drag works on a control that can be
    // mapped again and still must not apply the skipped move.
    one.control->transform().setLocalEulerAngles({ 0, 0, 0 });
    resizer->OnEndDrag(e);
    expectNear(sizeOf(one.control), { 150, 80 }, "edge-on move");
    expectFiniteAnchors(one.control, "edge-on");
}

} // namespace
