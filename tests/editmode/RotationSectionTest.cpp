// The rotation section of the property window: angles both ways, frames, typed text and keeping controls in
// bounds.
#include "controls/Edit.h"
#include "editmode/EditParametersManager.h"
#include "editmode/EditTextPanel.h"
#include "editmode/PropertyWindow.h"
#include "engine/InputEvents.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "shell/DeviceCulture.h"
#include "tests/support/EditModeScene.h"
#include "tests/support/PropertyWindowDoubles.h"
#include "tests/support/log/LogCapture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using edittest::EditModeScene;
using networkLayer::ctrlType;

struct Box {
    glm::vec2 min, max;
};

Box boxOf(const engine::RectTransform& rt)
{
    const auto c = rt.worldCorners();
    Box b { glm::vec2(c[0]), glm::vec2(c[0]) };
    for (const auto& p : c) {
        b.min = glm::min(b.min, glm::vec2(p));
        b.max = glm::max(b.max, glm::vec2(p));
    }
    return b;
}

// Angles compared modulo a turn.
float turnDistance(float a, float b)
{
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

class RotationScene : public EditModeScene {
public:
    explicit RotationScene(std::vector<std::shared_ptr<networkLayer::templateCtrl>> controls = {})
    {
        window_ = editmode::buildPropertyWindow(scene());
        window_.get()->pickerPanel->addComponent<edittest::FakeColorPicker>();
        step();
        if (!controls.empty()) {
            load(livetest::projectOf(std::move(controls), {}));
            switchEditMode(true);
        }
    }
    ~RotationScene() override { Edit::contextualMenuParent = {}; }

    EditParametersManager& rotation() { return *window_.get()->EPM.get(); }
    engine::ui::InputField& field(int axis)
    {
        return *(axis == 0  ? rotation().rotationX
                : axis == 1 ? rotation().rotationY
                            : rotation().rotationZ)
                    .get();
    }
    engine::ui::Slider& slider(int axis)
    {
        return *(axis == 0  ? rotation().rotationSliderX
                : axis == 1 ? rotation().rotationSliderY
                            : rotation().rotationSliderZ)
                    .get();
    }
    void open(engine::SceneObject* control)
    {
        Edit::contextualMenuParent = control->handle();
        window_.get()->ImportOldText();
        step();
    }
    // Types into the field and ends the edit with Enter, as the on-screen keyboard does.
    void type(int axis, const std::string& text)
    {
        engine::ui::InputField& f = field(axis);
        f.activateInputField();
        f.setTextWithoutNotify("");
        f.typeText(text);
        f.pressKey(engine::KeyCode::Enter);
    }
    Box allView() { return boxOf(*scene().find("allView")->rectTransform()); }
    Box canvasBox() { return boxOf(*scene().find("Canvas")->rectTransform()); }

private:
    engine::Handle<EditTextPanel> window_;
};

std::shared_ptr<networkLayer::templateCtrl> placed(
    std::int32_t ID, ctrlType type, glm::vec2 anchMin, glm::vec2 anchMax, std::int32_t onPanel = -1)
{
    auto c = livetest::control(ID, type, -1);
    c->anchMin = { anchMin.x, anchMin.y };
    c->anchMax = { anchMax.x, anchMax.y };
    c->onPanelID = onPanel;
    return c;
}

// The slider shows an angle shifted by half a turn; both directions through the real
// widgets: a slider position writes its angle into the field and onto the control, and a
// typed angle moves the slider.
TEST(RotationSection, SliderPositionsAndAnglesMapBothWays)
{
    RotationScene s;
    engine::SceneObject* button = s.control(EditModeScene::buttonID);
    s.open(button);
    ASSERT_EQ(s.slider(2).value(), 180);
    struct Row {
        float slider, angle;
    };
    for (const Row& r : std::vector<Row> {
             { 180, 0 }, { 0, 180 }, { 270, 90 }, { 90, 270 }, { 225, 45 }, { 179, 359 }, { 360, 180 } }) {
        SCOPED_TRACE(r.slider);
        s.slider(2).setValue(r.slider);
        EXPECT_FLOAT_EQ(EditParametersManager::Angles.z, r.angle);
        EXPECT_EQ(s.field(2).text(), documents::formatFloat(r.angle));
        EXPECT_LT(turnDistance(button->transform().localEulerAngles().z, r.angle), 1e-3f);
    }
    for (const Row& r : std::vector<Row> { { 180, 0 }, { 270, 90 }, { 90, 270 }, { 225, 45 }, { 200, 20 } }) {
        SCOPED_TRACE(r.angle);
        s.type(2, documents::formatFloat(r.angle));
        EXPECT_NEAR(s.slider(2).value(), r.slider, 1e-3f);
    }
}

// Typing 45 into Z turns the control about its own axis and puts the Z slider at 225; in
// world mode under a turned parent the same 45 is the world angle, and switching frames
// refills the fields with the angles of the new frame.
TEST(RotationSection, FortyFiveOnZInTheLocalAndTheWorldFrame)
{
    RotationScene s({ placed(1, ctrlType::PANEL, { 0.3f, 0.3f }, { 0.6f, 0.6f }),
        placed(2, ctrlType::BUTTON, { 0.4f, 0.4f }, { 0.6f, 0.6f }, 1) });
    engine::SceneObject* panel = s.control(1);
    engine::SceneObject* button = s.control(2);
    ASSERT_TRUE(panel && button);

    s.open(button);
    s.type(2, "45");
    EXPECT_NEAR(button->transform().localEulerAngles().z, 45, 1e-3f);
    EXPECT_NEAR(s.slider(2).value(), 225, 1e-3f);
    EXPECT_NEAR(s.slider(0).value(), 180, 1e-3f);

    panel->transform().setLocalEulerAngles({ 0, 0, 30 });
    s.rotation().globalRotation->setIsOn(true);
    EXPECT_FALSE(s.rotation().localRotation->isOn());
    // The button's own 45 under the panel's 30.
    EXPECT_NEAR(std::stof(s.field(2).text()), 75, 1e-3f);
    s.type(2, "45");
    EXPECT_NEAR(engine::Transform::quatToEuler(button->transform().rotation()).z, 45, 1e-3f);
    EXPECT_NEAR(button->transform().localEulerAngles().z, 15, 1e-3f);
    EXPECT_NEAR(s.slider(2).value(), 225, 1e-3f);

    s.rotation().localRotation->setIsOn(true);
    EXPECT_NEAR(std::stof(s.field(2).text()), 15, 1e-3f);
}

// Text that is no "en-US" float changes nothing and stays in its field; the other fields
// still apply. Under a comma-decimal device too: angles never follow the device.
TEST(RotationSection, TypedTextThatIsNoEnUsFloatChangesNothing)
{
    RotationScene s;
    shell::setDeviceDecimalSeparator(",");
    engine::SceneObject* button = s.control(EditModeScene::buttonID);
    s.open(button);
    s.type(2, "30");
    for (const char* text : { "4,5", "NaN", "Infinity", "1e40", "", "abc", "4.5.1" }) {
        SCOPED_TRACE(text);
        s.type(2, text);
        EXPECT_EQ(s.field(2).text(), text);
        EXPECT_NEAR(button->transform().localEulerAngles().z, 30, 1e-3f);
        EXPECT_NEAR(s.slider(2).value(), 210, 1e-3f);
    }
    s.type(2, " -4.5e1 ");
    EXPECT_NEAR(button->transform().localEulerAngles().z, 315, 1e-3f);
    shell::setDeviceDecimalSeparator(".");
}

// Nothing typed while the fields are filled from the control reaches it: opening the
// window for a turned control leaves its angles as they were.
TEST(RotationSection, LoadingWritesTheFieldsWithoutApplyingThem)
{
    RotationScene s;
    engine::SceneObject* button = s.control(EditModeScene::buttonID);
    const glm::quat turned = engine::Transform::eulerToQuat({ 10, 20, 30 });
    button->transform().setLocalRotation(turned);
    s.open(button);
    EXPECT_NEAR(std::stof(s.field(0).text()), 10, 1e-3f);
    EXPECT_NEAR(std::stof(s.field(1).text()), 20, 1e-3f);
    EXPECT_NEAR(std::stof(s.field(2).text()), 30, 1e-3f);
    EXPECT_NEAR(s.slider(1).value(), 200, 1e-3f);
    EXPECT_GT(std::fabs(glm::dot(button->transform().localRotation(), turned)), 1 - 1e-6f);
}

// A wide control at the right edge of the main view, turned by the slider, is moved left
// until its drag zone is inside, keeping its size; its rectangle is then folded into
// anchors. Landed templates have no "Drag Zone": their drag handle's object stands in.
TEST(RotationSection, ATurnedWideControlAtTheRightEdgeIsMovedBackIn)
{
    for (ctrlType type : { ctrlType::BUTTON, ctrlType::SLIDER_1D, ctrlType::MULTI_SWITCH_RENDERER }) {
        SCOPED_TRACE(static_cast<int>(type));
        RotationScene s({ placed(1, type, { 0.7f, 0.3f }, { 1, 0.7f }) });
        engine::SceneObject* control = s.control(1);
        ASSERT_TRUE(control);
        s.open(control);
        engine::RectTransform* zone = EditParametersManager::dragZoneRectTransform.get();
        ASSERT_TRUE(zone);
        const glm::vec2 size = control->rectTransform()->rect().size;
        const glm::vec2 anchorMin = control->rectTransform()->anchorMin();

        // Clockwise, so that the top right corner (the switch's strip included) goes out.
        s.slider(2).setValue(180 - 20);
        const Box view = s.allView();
        const Box b = boxOf(*zone);
        EXPECT_LE(b.max.x, view.max.x + 1e-2f);
        EXPECT_GT(b.max.x, view.max.x - 1);
        EXPECT_LT(control->rectTransform()->anchorMin().x, anchorMin.x);
        EXPECT_NEAR(control->rectTransform()->rect().size.x, size.x, 1e-2f);
        EXPECT_NEAR(control->rectTransform()->rect().size.y, size.y, 1e-2f);
        EXPECT_EQ(control->rectTransform()->offsetMin(), glm::vec2(0));
        EXPECT_EQ(control->rectTransform()->offsetMax(), glm::vec2(0));
    }
}

// Bounds differ by type: a panel may use the whole canvas (over the top bar), any other
// control stays inside the main view; a control without a record uses the canvas and says so.
TEST(RotationSection, APanelRoamsTheCanvasWhereOtherControlsStayInTheMainView)
{
    RotationScene s({ placed(1, ctrlType::PANEL, { 0.3f, 0.9f }, { 0.5f, 1 }),
        placed(2, ctrlType::BUTTON, { 0.6f, 0.9f }, { 0.8f, 1 }) });
    const Box view = s.allView();
    const Box canvas = s.canvasBox();
    ASSERT_GT(canvas.max.y, view.max.y);

    engine::SceneObject* panel = s.control(1);
    s.open(panel);
    s.slider(2).setValue(180 + 10);
    const Box p = boxOf(*EditParametersManager::dragZoneRectTransform.get());
    EXPECT_GT(p.max.y, view.max.y + 1);
    EXPECT_LE(p.max.y, canvas.max.y + 1e-2f);

    engine::SceneObject* button = s.control(2);
    s.open(button);
    s.slider(2).setValue(180 + 10);
    const Box b = boxOf(*EditParametersManager::dragZoneRectTransform.get());
    EXPECT_LE(b.max.y, view.max.y + 1e-2f);
    EXPECT_GT(b.max.y, view.max.y - 1);

    engine::SceneObject* loose = s.scene().createUiObject("Loose", s.scene().find("allView"));
    loose->rectTransform()->setAnchors({ 0.5f, 0.5f }, { 0.5f, 0.5f });
    loose->rectTransform()->setSizeDelta({ 400, 100 });
    loose->rectTransform()->setAnchoredPosition({ canvas.max.x / 2 - 150, 0 });
    testsupport::LogCapture log;
    s.open(loose);
    s.slider(2).setValue(180 + 30);
    EXPECT_TRUE(log.contains("Fail to get edited ctrl data."));
    EXPECT_LE(boxOf(*loose->rectTransform()).max.x, canvas.max.x + 1e-2f);
}

// An edge that lands on the bound stays there: moving the slider again turns nothing into
// a further move, and a control already inside is not touched (no folding either).
TEST(RotationSection, AnEdgeOnTheBoundStaysAndAControlInsideIsLeftAlone)
{
    RotationScene s({ placed(1, ctrlType::BUTTON, { 0.7f, 0.45f }, { 1, 0.55f }),
        placed(2, ctrlType::BUTTON, { 0.2f, 0.2f }, { 0.3f, 0.3f }) });
    engine::SceneObject* edge = s.control(1);
    s.open(edge);
    s.slider(2).setValue(180 + 15);
    const Box first = boxOf(*edge->rectTransform());
    const glm::vec2 anchorMin = edge->rectTransform()->anchorMin();
    s.rotation().verifyBounds();
    EXPECT_EQ(edge->rectTransform()->anchorMin(), anchorMin);
    EXPECT_NEAR(boxOf(*edge->rectTransform()).max.x, first.max.x, 1e-3f);

    engine::SceneObject* inside = s.control(2);
    inside->rectTransform()->setOffsetMin({ 3, 0 });
    inside->rectTransform()->setOffsetMax({ 3, 0 });
    s.open(inside);
    s.slider(2).setValue(180 + 40);
    EXPECT_EQ(inside->rectTransform()->offsetMin(), glm::vec2(3, 0));
    EXPECT_EQ(inside->rectTransform()->anchorMin(), glm::vec2(0.2f, 0.2f));
}

// The shift goes on top of the offsets the rectangle had: a stacked panel's child (laid out
// by its panel, offsets not zero) keeps its size when it is moved back in.
TEST(RotationSection, AStackedChildKeepsItsSizeWhenMovedBackIn)
{
    auto panel = placed(1, ctrlType::PANEL, { 0.5f, 0.3f }, { 1, 0.7f });
    panel->panelHorizontalStack = true;
    RotationScene s({ panel, placed(2, ctrlType::BUTTON, { 0, 0 }, { 0.3f, 0.3f }, 1),
        placed(3, ctrlType::BUTTON, { 0, 0 }, { 0.3f, 0.3f }, 1) });
    s.step(2);
    engine::SceneObject* last = s.control(3);
    ASSERT_TRUE(last);
    // Put it flush with the view's right edge, as a wide stack ends there.
    engine::RectTransform* rt = last->rectTransform();
    const float over = s.allView().max.x - boxOf(*rt).max.x;
    rt->setOffsetMin(rt->offsetMin() + glm::vec2(over, 0));
    rt->setOffsetMax(rt->offsetMax() + glm::vec2(over, 0));
    ASSERT_NE(rt->offsetMax() - rt->offsetMin(), glm::vec2(0));
    const glm::vec2 size = rt->rect().size;

    s.open(last);
    s.slider(2).setValue(180 + 30);
    EXPECT_NEAR(rt->rect().size.x, size.x, 1e-2f);
    EXPECT_NEAR(rt->rect().size.y, size.y, 1e-2f);
    EXPECT_LE(boxOf(*rt).max.x, s.allView().max.x + 1e-2f);
}

// A parent seen edge-on gives no point to measure against: no correction, and nothing that
// is not finite reaches the rectangle.
TEST(RotationSection, AnEdgeOnParentMakesNoCorrection)
{
    RotationScene s({ placed(1, ctrlType::PANEL, { 0.5f, 0.5f }, { 1, 1 }),
        placed(2, ctrlType::BUTTON, { 0, 0 }, { 1, 1 }, 1) });
    engine::SceneObject* panel = s.control(1);
    engine::SceneObject* button = s.control(2);
    panel->transform().setLocalEulerAngles({ 0, 90, 0 });
    s.open(button);
    s.rotation().globalRotation->setIsOn(true);
    // In world space the button shows the panel's turn: undo it, then turn it on Z.
    s.slider(1).setValue(180);
    s.slider(2).setValue(180 + 45);
    engine::RectTransform* rt = button->rectTransform();
    for (glm::vec2 v : { rt->offsetMin(), rt->offsetMax(), rt->anchorMin(), rt->anchorMax() }) {
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    }
    EXPECT_EQ(rt->offsetMin(), glm::vec2(0));
    EXPECT_EQ(rt->anchorMax(), glm::vec2(1, 1));
    // Turned to face the screen again, it reaches past the view, and stays so.
    const Box b = boxOf(*rt);
    EXPECT_GT(b.max.x, s.allView().max.x + 1);
    EXPECT_GT(b.max.y, s.allView().max.y + 1);
}

// The drag zone: the nearest "Drag Zone" (breadth-first), else the drag handle's object,
// else the control itself, which model holders and switch positions always use.
TEST(RotationSection, TheDragZoneIsFoundByNameThenByHandleThenIsTheControl)
{
    RotationScene s({ placed(1, ctrlType::MULTI_SWITCH_RENDERER, { 0.1f, 0.1f }, { 0.4f, 0.4f }) });
    engine::Scene& scene = s.scene();
    engine::SceneObject* root = scene.createUiObject("Root", scene.find("Canvas"));
    engine::SceneObject* underA = scene.createUiObject("Drag Zone", scene.createUiObject("A", root));
    engine::SceneObject* underB = scene.createUiObject("B", root);
    scene.createUiObject("Drag Zone", underB);
    scene.createUiObject("Drag Zone", scene.createUiObject("C", underA));
    engine::SceneObject* nearest = scene.createUiObject("Drag Zone", root);
    EXPECT_EQ(EditParametersManager::dragZoneOf(*root, ctrlType::BUTTON), nearest->rectTransform());
    nearest->destroy();
    s.step();
    EXPECT_EQ(EditParametersManager::dragZoneOf(*root, ctrlType::BUTTON), underA->rectTransform());
    for (ctrlType own : { ctrlType::MESH_HOLDER, ctrlType::MULTI_SWITCH_POSITION })
        EXPECT_EQ(EditParametersManager::dragZoneOf(*root, own), root->rectTransform());

    engine::SceneObject* renderer = s.control(1);
    ASSERT_TRUE(renderer);
    EXPECT_EQ(EditParametersManager::dragZoneOf(*renderer, ctrlType::MULTI_SWITCH_RENDERER),
        renderer->findChild("DragArea")->rectTransform());
    engine::SceneObject* bare = scene.createUiObject("Bare", scene.find("Canvas"));
    EXPECT_EQ(EditParametersManager::dragZoneOf(*bare, ctrlType::BUTTON), bare->rectTransform());
}

// What the section sets lives on the scene object only; a save takes it into the record
// and a reload brings it back, where the section shows it again.
TEST(RotationSection, ATurnIsSavedAndComesBackOnReload)
{
    RotationScene s;
    s.open(s.control(EditModeScene::buttonID));
    s.type(0, "10");
    s.type(1, "20");
    s.type(2, "45");
    auto project = s.manager().getCurrentTemplate();
    ASSERT_TRUE(project);
    s.load(project);
    s.switchEditMode(true);
    engine::SceneObject* button = s.control(EditModeScene::buttonID);
    ASSERT_TRUE(button);
    const glm::vec3 angles = button->transform().localEulerAngles();
    EXPECT_NEAR(angles.x, 10, 1e-2f);
    EXPECT_NEAR(angles.y, 20, 1e-2f);
    EXPECT_NEAR(angles.z, 45, 1e-2f);
    s.open(button);
    EXPECT_NEAR(s.slider(2).value(), 225, 1e-2f);
}

} // namespace
