// The 3D model widget headless: taps and their releases, gestures, zoom, auto rotation, lights and hits.
#include "controls/MeshRendererQEV.h"

#include "controls/DragPanel.h"
#include "controls/Edit.h"
#include "controls/MainView.h"
#include "controls/ScreenManager.h"
#include "controls/SwapRenderingMode.h"
#include "tests/controls/ModelFixture.h"

#include <glm/gtc/quaternion.hpp>

using namespace controltest;
using engine::SceneObject;

namespace {

// The tests drive one widget through simulated input and fixed frames of 1/60 s, then compare its
// state, the block lookups and the button commands that reached the sink. The widget is 400 x 300
// around this point, and its model is a unit box scaled by 100, so it covers 50 pixels to each
// side of the centre. A point at (-150, 120) from the centre is therefore inside the widget but
// beside the model. Commands arrive from a work queue, so they are read through a bounded wait,
// while widget state can be checked straight after a step.
const glm::vec2 centre { 640, 400 };
using Buttons = std::vector<std::pair<int, bool>>;

// Each test starts with model 7 under the centre and two frames already run. A model's ID is also
// the joystick button its block sends, so a 7 in the commands names the model that was tapped.
class MeshRendererQEVSuite : public ::testing::Test {
protected:
    void SetUp() override
    {
        widget = ui.addWidget(centre);
        model = ui.addModel(*widget, 7, box(glm::vec3(-0.5f), glm::vec3(0.5f)));
        ui.step(2);
    }
    // The angle carries no sign: it tells how far the models have turned from the identity
    // rotation, not which way.
    float turned() const
    {
        const glm::quat q = widget->meshHolderListRT->transform().rotation();
        return glm::degrees(glm::angle(q));
    }

    ModelScene ui;
    ::MeshRendererQEV* widget { nullptr };
    SceneObject* model { nullptr };
};
using MeshRendererQEV = MeshRendererQEVSuite;

TEST_F(MeshRendererQEV, TapPressesTheModelsBlockAtOnceAndReleasesATenthOfASecondLater)
{
    ui.input().tap(centre);
    EXPECT_EQ(ui.buttons(1), (Buttons { { 7, true } }));
    ui.step(4); // 0.067 s after the tap
    EXPECT_TRUE(widget->requestReleased);
    // Seven frames in all make 0.117 s, just past the tenth of a second after which the release is
    // due.
    ui.step(3);
    EXPECT_FALSE(widget->requestReleased);
    EXPECT_EQ(ui.buttons(2), (Buttons { { 7, true }, { 7, false } }));
}

TEST_F(MeshRendererQEV, EveryPressGetsItsReleaseForTheModelTapped)
{
    // Placed 120 to the side, the second box covers 70 to 170 pixels from the centre and leaves a
    // gap to the first, which ends at 50.
    SceneObject* other = ui.addModel(*widget, 8, box(glm::vec3(-0.5f), glm::vec3(0.5f)), { 120, 0, 0 });
    ui.step();
    ASSERT_TRUE(other);
    const glm::vec2 otherPoint = centre + glm::vec2(120, 0);
    const glm::vec2 empty = centre + glm::vec2(-150, 120);
    struct Row {
        const char* name;
        std::function<void()> after;
        Buttons expected;
    };
    const Row rows[] = {
        { "a second tap on another model releases the first at once", [&] { ui.input().tap(otherPoint); },
            { { 7, true }, { 7, false }, { 8, true }, { 8, false } } },
        { "a miss within 0.1 s still releases the model", [&] { ui.input().tap(empty); },
            { { 7, true }, { 7, false } } },
        { "a go-to-screen that hides the widget releases at once",
            [&] { widget->object()->setActive(false); }, { { 7, true }, { 7, false } } },
        { "edit mode beginning meanwhile still lets the release go once it ends",
            [&] {
                ui.buttons(1); // the press has gone out before edit mode begins
                Edit::editMode = true;
                ui.step(10);
                Edit::editMode = false;
                ui.step(40);
            },
            { { 7, true }, { 7, false } } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The row that hides the widget leaves it inactive, so it is shown again and given a frame
        // before the next tap.
        widget->object()->setActive(true);
        ui.step();
        {
            // The queue's thread may still be writing to the sink, so its list is cleared under
            // its lock.
            std::lock_guard lock(ui.sink->mutex);
            ui.sink->commands.clear();
        }
        ui.input().tap(centre);
        row.after();
        ui.step(10); // every release owed is due by now
        // The whole list is compared, so a release sent twice or in the wrong order fails as
        // surely as a missing one.
        EXPECT_EQ(ui.buttons(row.expected.size()), row.expected);
    }
}

TEST_F(MeshRendererQEV, GoToScreenOfATappedModelSwitchesScreens)
{
    ScreenManager* screens = nullptr;
    ui.scene().build([&] { screens = controls::buildMainView(ui.scene()); });
    ASSERT_TRUE(screens);
    ui.step(2);
    // On screen 1, which the switch hides: the release is owed at once.
    widget->object()->setParent(screens->screen[0].get(), false);
    ui.step();
    auto* holder = model->getComponent<MeshHolderScript>();
    holder->ScreenNavToggle = true;
    holder->ToScreen = 3;
    ui.input().tap(centre);
    EXPECT_TRUE(screens->isScreenActive(3));
    EXPECT_FALSE(widget->object()->activeInHierarchy());
    // No frame is stepped between the tap and this check, so the release must come from hiding the
    // widget and not from the 0.1 s delay.
    EXPECT_EQ(ui.buttons(2), (Buttons { { 7, true }, { 7, false } }));
}

TEST_F(MeshRendererQEV, TapOnEmptySpaceSendsNothingAndLogsTheErrorLater)
{
    ui.input().tap(centre + glm::vec2(-150, 120));
    // Two frames are 0.033 s, too early for the message; the eight that follow bring the total to
    // 0.167 s.
    ui.step(2);
    EXPECT_FALSE(ui.logged("Error: ctrlData not defined"));
    ui.step(8);
    EXPECT_TRUE(ui.logged("Error: ctrlData not defined"));
    EXPECT_EQ(ui.project.blockLookups, 0);
    EXPECT_EQ(widget->ctrlData, nullptr);
}

TEST_F(MeshRendererQEV, SlowTwoPixelDragTurnsTheModelsAndIsNoTap)
{
    // With the automatic rotation off, only the drag can turn the models.
    widget->animationOn = false;
    ui.input().press(centre);
    ui.step();
    // Ten moves of 2 pixels end 20 pixels from the start, still over the model. The lift would
    // therefore hit it if the slow drag were taken for a tap.
    for (int i = 1; i <= 10; ++i) {
        ui.input().move(centre + glm::vec2(2.0f * i, 0));
        ui.step();
    }
    ui.input().release();
    ui.step(10);
    EXPECT_GT(turned(), 1.0f);
    EXPECT_EQ(ui.project.blockLookups, 0);
    EXPECT_FALSE(widget->requestReleased);
}

TEST_F(MeshRendererQEV, FingersMovingApartZoomAndStayAPinch)
{
    const glm::vec3 listAt = widget->meshHolderListRT->transform().localPosition();
    const glm::vec2 a = centre - glm::vec2(50, 0), b = centre + glm::vec2(50, 0);
    ui.input().press(a, 0);
    ui.input().press(b, 1);
    ui.step();
    for (int i = 1; i <= 5; ++i) {
        ui.input().move(a - glm::vec2(2.0f * i, 0), 0);
        ui.input().move(b + glm::vec2(2.0f * i, 0), 1);
        ui.step();
    }
    // The fingers start 100 pixels apart and end at 120. The 20 pixels gained take 2 degrees off
    // the starting 60, or 0.1 degree per pixel.
    EXPECT_NEAR(widget->fieldOfView(), 58.0f, 0.01f);
    EXPECT_TRUE(widget->zoomMode);
    // Together again, side by side: still a zoom, never a pan.
    ui.input().move(a - glm::vec2(5, 0), 0);
    ui.input().move(b + glm::vec2(5, 0), 1);
    ui.step();
    // The gap is now 110 pixels, 10 more than at the start, which gives 60 - 1 = 59 degrees.
    EXPECT_NEAR(widget->fieldOfView(), 59.0f, 0.01f);
    EXPECT_EQ(widget->meshHolderListRT->transform().localPosition(), listAt);
    ui.input().release(0);
    ui.input().release(1);
    ui.step();
    EXPECT_EQ(ui.project.blockLookups, 0);
    EXPECT_FALSE(widget->zoomMode);
}

// Left and middle buttons are held together but only the middle pointer is moved. Counted as two
// fingers, the growing distance between them would zoom; as one pointer they pan the list by 6 x 4
// = 24 units and leave the field of view at 60.
TEST_F(MeshRendererQEV, TwoMouseButtonsMoveAsOnePointer)
{
    const glm::vec3 listAt = widget->meshHolderListRT->transform().localPosition();
    ui.input().press(centre, engine::mouseLeftPointer);
    ui.input().press(centre, engine::mouseMiddlePointer);
    ui.step();
    for (int i = 1; i <= 6; ++i) {
        ui.input().move(centre + glm::vec2(0, 4.0f * i), engine::mouseMiddlePointer);
        ui.step();
    }
    EXPECT_NEAR(widget->fieldOfView(), 60.0f, 0.001f);
    EXPECT_NEAR(widget->meshHolderListRT->transform().localPosition().y, listAt.y + 24.0f, 0.01f);
}

// Both scrolls are far larger than the range, so the result must be exactly the limit: upwards
// ends at the widest view, downwards at the narrowest.
TEST_F(MeshRendererQEV, ScrollKeepsTheFieldOfViewInRange)
{
    ui.input().scroll({ 0, 500 }, centre);
    ui.step();
    EXPECT_FLOAT_EQ(widget->fieldOfView(), ::MeshRendererQEV::maxFieldOfView);
    ui.input().scroll({ 0, -1000 }, centre);
    ui.step();
    EXPECT_FLOAT_EQ(widget->fieldOfView(), ::MeshRendererQEV::minFieldOfView);
}

TEST_F(MeshRendererQEV, AutoRotationResumesAfterTheDelay)
{
    widget->rotationSpeedX = 90;
    widget->animationDelay = 2;
    // A tap beside the model counts as user input and holds the rotation back without pressing a
    // block.
    ui.input().tap(centre + glm::vec2(-150, 120));
    const float before = turned();
    ui.step(90); // 1.5 s
    EXPECT_NEAR(turned(), before, 0.001f);
    // Now 2.5 s after the tap, half a second past the delay. The bound of 10 degrees only asks for
    // a clear turn, not an exact one.
    ui.step(60);
    EXPECT_GT(turned(), before + 10.0f);
}

// One call changes the material, the saved record and the widget's extra light together. Going
// back to Opaque must undo the light and the record value as well.
TEST_F(MeshRendererQEV, FadeModelSwitchesTheXRayLight)
{
    auto* material = model->getComponent<engine::MeshRenderer>()->material.get();
    auto record = ui.project.getControlData(*model);
    SwapRenderingMode::ChangeRenderMode(*material, SwapRenderingMode::BlendMode::Fade, record.get(), widget);
    EXPECT_TRUE(widget->xRayLight->enabled());
    EXPECT_EQ(record->meshMaterial, 1);
    SwapRenderingMode::ChangeRenderMode(
        *material, SwapRenderingMode::BlendMode::Opaque, record.get(), widget);
    EXPECT_FALSE(widget->xRayLight->enabled());
    EXPECT_EQ(record->meshMaterial, 0);
}

TEST_F(MeshRendererQEV, AThirdFingerIsNotFollowedAndItsLiftTapsNothing)
{
    // The fingers land 0, 20 and 40 pixels right of the centre, all on the model, so lifting the
    // third would press its block if it were followed.
    for (int finger = 0; finger < 3; ++finger)
        ui.input().press(centre + glm::vec2(finger * 20, 0), finger);
    ui.step();
    EXPECT_EQ(widget->pointerIDList, (std::vector<int> { 0, 1 }));
    ui.input().release(0);
    ui.input().release(1);
    ui.step();
    EXPECT_EQ(ui.project.blockLookups, 1); // the two followed fingers made one tap
    ui.input().release(2);
    ui.step();
    EXPECT_EQ(ui.project.blockLookups, 1);
}

TEST_F(MeshRendererQEV, ACancelledTouchIsNoTap)
{
    ui.input().press(centre);
    ui.step();
    ui.input().cancel();
    // Long enough for a delayed press or release to show up, had the cancelled touch been taken as
    // a tap.
    ui.step(10);
    EXPECT_EQ(ui.project.blockLookups, 0);
    EXPECT_FALSE(widget->pointerDown);
    EXPECT_TRUE(widget->pointerIDList.empty());
}

TEST_F(MeshRendererQEV, PaletteEntryDoesNotBlockPointerHits)
{
    for (bool paletteEntry : { true, false }) {
        auto* entry = widget->object()->addComponent<DragPanel>();
        entry->isTemplate = paletteEntry;
        widget->BlockRayCast();
        EXPECT_EQ(widget->canvasGroup->blocksRaycasts, !paletteEntry);
        // Removed at once, so that the next round finds only its own DragPanel on the widget.
        widget->object()->removeComponentImmediate(entry);
    }
}

TEST_F(MeshRendererQEV, HitsFollowTheMirroredScale)
{
    // The box lies at mesh x 0.5..1.5; scaled by -100 it covers 50..150 px left of the centre.
    model->getComponent<engine::MeshFilter>()->mesh = box({ 0.5f, -0.5f, -0.5f }, { 1.5f, 0.5f, 0.5f });
    // The first frames have already run, so the collider is given the new mesh explicitly, along
    // with the filter.
    model->getComponent<engine::MeshCollider>()->setSharedMesh(
        model->getComponent<engine::MeshFilter>()->mesh);
    EXPECT_EQ(widget->GameObjectHit(centre + glm::vec2(-100, 0)), model);
    EXPECT_EQ(widget->ctrlData->ID, 7);
    // Without the mirroring the box would lie here, on the right. The miss also clears the record
    // left by the hit before it.
    EXPECT_EQ(widget->GameObjectHit(centre + glm::vec2(100, 0)), nullptr);
    EXPECT_EQ(widget->ctrlData, nullptr);
}

TEST_F(MeshRendererQEV, EditModeSelectsThePartUnderThePointerElseTheModel)
{
    auto* edit = widget->object()->addComponent<Edit>();
    edit->ctrlData = std::make_shared<networkLayer::templateCtrl>();
    edit->ctrlData->type = networkLayer::ctrlType::MESH_RENDERER;
    // Empty space selects the model even when another target was set.
    edit->targetedContexMenuParent = engine::Handle<SceneObject>(model);
    engine::PointerEvent press;
    press.position = centre;
    edit->SetContextualMenuParent(press);
    EXPECT_EQ(Edit::contextualMenuParent.get(), model);
    // 150 pixels to the right is beyond the model's edge at 50, so nothing is under the pointer.
    press.position = centre + glm::vec2(150, 0);
    edit->SetContextualMenuParent(press);
    EXPECT_EQ(Edit::contextualMenuParent.get(), widget->object());
    // The selection is static and would otherwise outlive this scene with a handle to one of its
    // objects.
    Edit::contextualMenuParent = {};
}

// The pool hands out 10 first and 11 next. The camera's mask holds just the widget's own layer, so
// a model has to be on that same layer to be drawn.
TEST_F(MeshRendererQEV, LayerComesFromThePoolAndGoesBackWhenDestroyed)
{
    EXPECT_EQ(widget->meshLayer, 10);
    EXPECT_EQ(model->layer(), 10);
    EXPECT_EQ(widget->portalCamera->cullingMask, engine::layerBit(10));
    ::MeshRendererQEV* second = ui.addWidget({ 200, 200 }, { 100, 100 });
    ui.step();
    EXPECT_EQ(second->meshLayer, 11);
    widget->object()->destroy();
    ui.step();
    EXPECT_EQ(ui.project.pool.freeLayers().front(), 10);
}

TEST_F(MeshRendererQEV, RenderTextureFollowsTheRectangleAndNeverGoesEmpty)
{
    EXPECT_EQ(widget->portalCamera->pixelWidth(), 400);
    EXPECT_EQ(widget->portalCamera->pixelHeight(), 300);
    // A rectangle without width leaves the camera with no target, and a hit test finds nothing
    // even at the centre, where the model is. Giving the rectangle a size again brings the target
    // back at the new size.
    widget->rectTransform()->setSizeDelta({ 0, 120 });
    ui.step();
    EXPECT_FALSE(widget->portalCamera->targetDescription());
    EXPECT_EQ(widget->GameObjectHit(centre), nullptr);
    widget->rectTransform()->setSizeDelta({ 200, 120 });
    ui.step();
    EXPECT_EQ(widget->portalCamera->pixelWidth(), 200);
    EXPECT_EQ(widget->portalCamera->pixelHeight(), 120);
}

} // namespace

namespace {

// Takes the selection through the real pointer routing, where the earlier test calls Edit
// directly. The point beside the model must give the widget.
TEST_F(MeshRendererQEV, ARightClickInEditModeSelectsThePartUnderThePointerElseTheWidget)
{
    auto* edit = widget->object()->addComponent<Edit>();
    edit->ctrlData = std::make_shared<networkLayer::templateCtrl>();
    edit->ctrlData->type = networkLayer::ctrlType::MESH_RENDERER;
    // Named in the template: a miss still selects the widget itself.
    edit->targetedContexMenuParent = &ui.canvas();
    ui.step();
    Edit::editMode = true;
    for (auto [at, selected] :
        { std::pair { centre, model }, std::pair { centre + glm::vec2(-150, 120), widget->object() } }) {
        ui.input().press(at, -2);
        ui.step();
        ui.input().release(-2);
        ui.step();
        EXPECT_EQ(Edit::contextualMenuParent.get(), selected);
    }
    // Edit mode is static too, so it is switched off before the next test.
    Edit::editMode = false;
}

} // namespace
