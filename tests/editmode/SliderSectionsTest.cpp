// The slider, gauge, tilt, two-axis and three-axis sections of the property window, through its widgets.
#include "editmode/SliderSections.h"

#include "controls/AcceleroAngle.h"
#include "controls/MultiAxisSlider.h"
#include "controls/Slider2D.h"
#include "controls/slider2DEditPanel.h"
#include "controls/sliderExtendedFunctions.h"
#include "editmode/AcceleroEditData.h"
#include "editmode/EditTextPanel.h"
#include "editmode/EditWindows.h"
#include "editmode/MultiAxisEditData.h"
#include "editmode/PropertyWindow.h"
#include "editmode/Slider1DEditData.h"
#include "editmode/Slider2DEditData.h"
#include "editmode/SlidingPanels.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "project/ResourcesManager.h"
#include "project/controlImageTable.h"
#include "shell/DeviceCulture.h"
#include "shell/ToggleSelectorScript.h"
#include "tests/support/EditModeScene.h"
#include "tests/support/PropertyWindowDoubles.h"
#include "tests/support/ResourceDoubles.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace {

using networkLayer::ctrlType;
using networkLayer::texturetype;

// One control for each section under test. The fixture creates them under these IDs, and tests
// look them up by ID again after every reload.
constexpr std::int32_t kSlider = 10, kGauge = 11, kTilt = 12, kPad = 13, kAxes = 14;

// The separator a test sets is put back for the next.
struct Separator {
    // The separator is a setting shared by the whole process, so it is changed for the life of
    // this object only. The destructor puts back a point and not the previous value, and it also
    // runs when a failed assertion leaves the test early.
    explicit Separator(const char* s) { shell::setDeviceDecimalSeparator(s); }
    ~Separator() { shell::setDeviceDecimalSeparator("."); }
};

// The fixture is itself the scene, so tests call load, step and control directly. The usual path
// is openFor to select a control and fill its section, then type, flip or press on a widget, and
// last a look at the control's component or, after saveAndReload, at what the project kept.
class SliderSections : public ::testing::Test, public edittest::EditModeScene {
public:
    SliderSections()
    {
        // Some scenes already have the pickers; a second set is not created, since the helpers
        // find the object by its name.
        if (!scene().find("ResourcesManagerGO"))
            ResourcesManager::create(scene());
        // Two images are enough for a pick always to differ from what a slot holds.
        for (const char* name : { "cherry", "apple" }) {
            auto r = std::make_shared<networkLayer::resource>();
            r->name = name;
            r->type = networkLayer::resourceType::IMAGE_PNG;
            r->sprite = resourcetest::namedSprite(name);
            manager().allResources.insert(name, r);
        }
        // The sections are added to an existing window, so the window is built first. All this
        // happens before the project is loaded and before a control is selected.
        window_ = engine::Handle<EditTextPanel>(editmode::buildPropertyWindow(scene()));
        editmode::buildSliderSections(*window_.get());
        picker_ = window_.get()->pickerPanel->addComponent<edittest::FakeColorPicker>();
        std::vector<std::shared_ptr<networkLayer::templateCtrl>> controls;
        for (auto [ID, type] : { std::pair { kSlider, ctrlType::SLIDER_1D }, { kGauge, ctrlType::GAUGE },
                 { kTilt, ctrlType::ACCELERO }, { kPad, ctrlType::SLIDER_2D },
                 { kAxes, ctrlType::MULTI_AXIS_SLIDER } }) {
            // Side by side, so that none covers another.
            auto c = livetest::control(ID, type, -1);
            // The count before adding gives the position: the first control starts at 0.01 and the
            // fifth at 0.57, ending at 0.69. Each is 0.12 wide at a spacing of 0.14, which leaves
            // a gap of 0.02.
            const float left = 0.01f + 0.14f * static_cast<float>(controls.size());
            c->anchMin = { left, 0.1f };
            c->anchMax = { left + 0.12f, 0.45f };
            controls.push_back(c);
        }
        load(livetest::projectOf(controls, {}));
        step();
    }
    // Runs before the scene base is destroyed, so the static selection does not go on naming a
    // control of a scene that is gone.
    ~SliderSections() override { Edit::contextualMenuParent = {}; }

    EditTextPanel& window() { return *window_.get(); }
    edittest::FakeColorPicker& picker() { return *picker_; }

    // Selecting alone shows nothing: ImportOldText reads the control's values into the fields.
    // Tests call this again for the same control to see values they have changed behind the
    // window's back.
    void openFor(std::int32_t ID)
    {
        Edit::contextualMenuParent = control(ID)->handle();
        window().ImportOldText();
        step();
    }
    // A part of the section shown (two sections name their fields alike), else of the window.
    engine::SceneObject* widget(const std::string& name)
    {
        for (const auto* section : { &window().slider1DParam, &window().gaugeParam, &window().acceleroParam,
                 &window().slider2DParam, &window().multiaxisParam })
            if (engine::SceneObject* o = section->get(); o && o->activeSelf())
                if (engine::SceneObject* part = o->findPart(name))
                    return part;
        return window().object()->findPart(name);
    }
    // Text typed into a section's field, then its edit ends.
    void type(const std::string& field, const std::string& text)
    {
        auto* f = widget(field)->getComponent<engine::ui::InputField>();
        f->setText(text);
        // Setting the text does not end the edit, so the event is raised by hand with the same
        // text, as leaving the field would do.
        f->onEndEdit.invoke(text);
    }
    std::string shown(const std::string& field)
    {
        return widget(field)->getComponent<engine::ui::InputField>()->text();
    }
    // Raises the click event directly, without a pointer, so it works for buttons that are covered
    // or scrolled away. What it cannot show is that a user could reach the button.
    void press(const std::string& button)
    {
        widget(button)->getComponent<engine::ui::Button>()->onClick.invoke();
    }
    void flip(const std::string& toggle, bool on)
    {
        widget(toggle)->getComponent<engine::ui::Toggle>()->setIsOn(on);
    }

    // Chooses `name` in the open resource picker and confirms.
    testing::AssertionResult choose(const std::string& name)
    {
        auto* pickers = scene().find("ResourcesManagerGO")->getComponent<ResourcesManager>();
        // A frame passes after the press that opened the picker, before its rows are looked for.
        step();
        engine::SceneObject* rows = pickers->selectPanelGO.get();
        if (!rows || !pickers->imageSelectWindow->activeSelf())
            return testing::AssertionFailure() << "no picker open";
        for (engine::SceneObject* r : rows->children())
            if (auto* row = r->getComponent<shell::ToggleSelectorScript>(); row && row->text == name) {
                // The row is clicked with the pointer, and a miss is returned as the failure, so
                // the caller's ASSERT_TRUE reports why. Choosing takes effect only with the
                // confirming button afterwards.
                if (auto ok = clickObject(*r); !ok)
                    return ok;
                step();
                return click(*pickers->imageSelectWindow.get(), "SelectButton");
            }
        return testing::AssertionFailure() << "no row " << name;
    }
    // Saves the project, then loads what was saved.
    void saveAndReload()
    {
        const std::string bytes = manager().getCurrentTemplate()->ToXmlText();
        pugi::xml_document document;
        // A failed ASSERT here returns from this helper only; the calling test carries on with its
        // next line.
        ASSERT_TRUE(document.load_string(bytes.c_str()));
        std::shared_ptr<networkLayer::template_> back = networkLayer::template_::FromXml(&document);
        ASSERT_NE(back, nullptr);
        // Loading replaces the controls, so component and image pointers fetched earlier must not
        // be used afterwards. Tests look them up again by ID.
        load(back);
        step();
    }
    std::shared_ptr<networkLayer::templateCtrl> record(std::int32_t ID)
    {
        return manager().getControlData(control(ID));
    }
    // The slot is looked up through the type in the control's record. Callers take front() of the
    // result, so the slot has to exist for that type.
    std::vector<engine::ui::Image*> images(std::int32_t ID, texturetype slot)
    {
        return project::controlImages(control(ID), record(ID)->type, slot);
    }

private:
    engine::Handle<EditTextPanel> window_;
    edittest::FakeColorPicker* picker_ { nullptr };
};

// A missing image and an image without a sprite both give an empty name, so callers can compare
// names without testing for null first.
std::string spriteOf(const engine::ui::Image* image)
{
    return image && image->sprite() ? image->sprite()->name() : "";
}

// The rest point is typed in percent, stored as a fraction and clamped to 0 to 1: 12.5 gives
// 0.125, 150 gives 1 and -20 gives 0. The force is stored as typed, negative or huge. Text that
// does not parse with the separator in force leaves the old value, so "4,5" is refused under a
// point and gives 4.5 under a comma.
TEST_F(SliderSections, TheOneAxisRestPointAndForceTakeWhatParsesInTheDevicesCulture)
{
    openFor(kSlider);
    auto* slider = control(kSlider)->getComponentInChildren<sliderExtendedFunctions>(true);
    struct Case {
        const char* separator;
        const char* field;
        const char* typed;
        float centre, force;
    };
    // Each row starts from a rest point of 0.5 and a force of 20.
    const std::vector<Case> cases {
        { ".", "springCenter", "150", 1, 20 },
        { ".", "springCenter", "-20", 0, 20 },
        { ".", "springCenter", "12.5", 0.125f, 20 },
        { ".", "springCenter", "abc", 0.5f, 20 },
        { ".", "springCenter", "NaN", 0.5f, 20 },
        { ".", "springCenter", "", 0.5f, 20 },
        { ".", "springForce", "-3", 0.5f, -3 },
        { ".", "springForce", "1e30", 0.5f, 1e30f },
        { ".", "springForce", "4,5", 0.5f, 20 },
        { ",", "springForce", "4,5", 0.5f, 4.5f },
        { ",", "springForce", "4.5", 0.5f, 20 },
        { ",", "springCenter", "12,5", 0.125f, 20 },
        { ",", "springCenter", "12.5", 0.5f, 20 },
    };
    for (const Case& c : cases) {
        // Made anew for each row and gone at the end of it, so the part after the loop runs with a
        // point again.
        Separator separator(c.separator);
        // Both values are reset and both are checked, so a row also shows that typing in one field
        // leaves the other alone.
        slider->springCenterX = 0.5f;
        slider->springForce = 20;
        type(c.field, c.typed);
        EXPECT_FLOAT_EQ(slider->springCenterX, c.centre) << c.separator << " " << c.field << " " << c.typed;
        EXPECT_FLOAT_EQ(slider->springForce, c.force) << c.separator << " " << c.field << " " << c.typed;
        EXPECT_EQ(shown(c.field), c.typed) << "the field keeps what was typed";
    }

    type("springCenter", "50");
    flip("springToCenter", true);
    EXPECT_TRUE(slider->springToCenter);
    // Written straight to the component; the field shows it only after the section is opened
    // again.
    slider->springForce = 2.5f;
    openFor(kSlider);
    EXPECT_EQ(shown("springCenter"), "50");
    slider->springCenterX = 0.125f;
    openFor(kSlider);
    EXPECT_EQ(shown("springCenter"), "12.5") << "percent as a number, not rounded";
    EXPECT_EQ(shown("springForce"), "2.5");
    EXPECT_TRUE(widget("springToCenter")->getComponent<engine::ui::Toggle>()->isOn());
    // Stays in force to the end of the test. Only the display changes: the stored 2.5 and 0.125
    // now read "2,5" and "12,5".
    Separator comma(",");
    openFor(kSlider);
    EXPECT_EQ(shown("springForce"), "2,5");
    EXPECT_EQ(shown("springCenter"), "12,5");
}

TEST_F(SliderSections, TheOneAxisSwatchesShowTheColoursAndOpenNoPicker)
{
    // Two different colours on two parts, so that swapped swatches would be noticed. They are set
    // before the section opens, since that is when the swatches are filled.
    images(kSlider, texturetype::FOREGROUND).front()->setColor({ 1, 0, 0, 1 });
    images(kSlider, texturetype::HANDLE_1).front()->setColor({ 0, 0, 1, 1 });
    openFor(kSlider);
    EXPECT_EQ(
        widget("buttonImageFillColor")->getComponent<engine::ui::Image>()->color(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(
        widget("buttonImageHandleColor")->getComponent<engine::ui::Image>()->color(), glm::vec4(0, 0, 1, 1));
    // On this section the swatch only displays: after the press no colour has been handed to the
    // picker and its panel is still closed.
    press("buttonImageFillColor");
    EXPECT_TRUE(picker().assigned.empty());
    EXPECT_FALSE(window().pickerPanel->activeSelf());
}

TEST_F(SliderSections, TheTiltSectionShowsAndStoresBothAxesWithOneSmoothingWeight)
{
    auto* tilt = control(kTilt)->getComponentInChildren<AcceleroAngle>(true);
    // Only the X side is given values, so the Z toggle still being off shows that the two axes are
    // not mixed up. The single smoothing field shows the X weight and, when typed into, writes the
    // same weight to both axes.
    tilt->InvertX = true;
    tilt->rangeX = 30;
    tilt->smoothX = 0.25f;
    openFor(kTilt);
    EXPECT_TRUE(widget("invertX")->getComponent<engine::ui::Toggle>()->isOn());
    EXPECT_FALSE(widget("invertZ")->getComponent<engine::ui::Toggle>()->isOn());
    EXPECT_EQ(shown("rangeX"), "30");
    EXPECT_EQ(shown("smooth"), "0.25");

    type("smooth", "0.75");
    EXPECT_FLOAT_EQ(tilt->smoothX, 0.75f);
    EXPECT_FLOAT_EQ(tilt->smoothZ, 0.75f);
    struct Case {
        const char* separator;
        const char* field;
        const char* typed;
        // A pointer to a member lets each row name the component's field that its text box should
        // write.
        float AcceleroAngle::*value;
        float expected;
    };
    const std::vector<Case> cases {
        { ".", "rangeZ", "0", &AcceleroAngle::rangeZ, 0 },
        { ".", "rangeZ", "-45", &AcceleroAngle::rangeZ, -45 },
        { ".", "centerZ", "x", &AcceleroAngle::centerZ, 7 },
        { ".", "centerX", "Infinity", &AcceleroAngle::centerX, 7 },
        { ".", "rangeX", "2.5", &AcceleroAngle::rangeX, 2.5f },
        { ",", "rangeX", "2,5", &AcceleroAngle::rangeX, 2.5f },
        { ",", "centerX", "2.5", &AcceleroAngle::centerX, 7 },
    };
    for (const Case& c : cases) {
        Separator separator(c.separator);
        // No row types a 7, so finding 7 afterwards means that the text was refused. Zero,
        // negative and fractional values are taken over unchanged, without clamping.
        tilt->*c.value = 7;
        type(c.field, c.typed);
        EXPECT_FLOAT_EQ(tilt->*c.value, c.expected) << c.separator << " " << c.field << " " << c.typed;
    }
    flip("invertZ", true);
    flip("invertX", false);
    EXPECT_TRUE(tilt->InvertZ);
    EXPECT_FALSE(tilt->InvertX);
}

TEST_F(SliderSections, TheTwoAxisRestPointIsClampedShownWholeAndReadAgainByThePad)
{
    openFor(kPad);
    Slider2D* pad = project::slider2DPadOf(control(kPad));
    struct Case {
        const char* separator;
        const char* field;
        const char* typed;
        float x, y;
    };
    // The pad follows the same percent rule as the one-axis slider, and the axis that was not
    // typed into has to stay at 0.5.
    const std::vector<Case> cases {
        { ".", "springCenterX", "150", 1, 0.5f },
        { ".", "springCenterX", "-20", 0, 0.5f },
        { ".", "springCenterY", "25", 0.5f, 0.25f },
        { ".", "springCenterY", "abc", 0.5f, 0.5f },
        { ",", "springCenterX", "12.5", 0.5f, 0.5f },
        { ",", "springCenterX", "12,5", 0.125f, 0.5f },
    };
    for (const Case& c : cases) {
        Separator separator(c.separator);
        // Goes through the setters because the rest point is private to the pad, unlike its force,
        // which is a plain field.
        pad->setSpringCenterX(0.5f);
        pad->setSpringCenterY(0.5f);
        type(c.field, c.typed);
        EXPECT_FLOAT_EQ(pad->springCenterX(), c.x) << c.separator << " " << c.field << " " << c.typed;
        EXPECT_FLOAT_EQ(pad->springCenterY(), c.y) << c.separator << " " << c.field << " " << c.typed;
    }
    // 0.25 and 0.125 are exact in binary, so 0.125 is exactly 12.5 percent and only the rounding
    // rule decides that the field reads 13. The one-axis section shows the same value as 12.5.
    pad->setSpringCenterX(0.25f);
    pad->setSpringCenterY(0.125f);
    pad->springForce = 3.5f;
    openFor(kPad);
    EXPECT_EQ(shown("springCenterX"), "25");
    EXPECT_EQ(shown("springCenterY"), "13") << "whole percent, half away from zero";
    EXPECT_EQ(shown("springForce2D"), "3.5");

    type("springForce2D", "-8");
    EXPECT_FLOAT_EQ(pad->springForce, -8);
    // Each toggle is paired with the pad's field it controls and is tried in both directions.
    for (auto [toggle, field] : { std::pair { "slidingPanelOn", &Slider2D::slidingPanelOn },
             { "autoCenterX", &Slider2D::autoCenterOnClickX },
             { "autoCenterY", &Slider2D::autoCenterOnClickY } }) {
        flip(toggle, true);
        EXPECT_TRUE(pad->*field) << toggle;
        flip(toggle, false);
        EXPECT_FALSE(pad->*field) << toggle;
    }
}

TEST_F(SliderSections, SwitchingTheSpringOnGlidesTheHandleBackToTheRestPoint)
{
    openFor(kPad);
    Slider2D* pad = project::slider2DPadOf(control(kPad));
    pad->springForce = 20;
    // The handle goes to the top-right corner and stays there with the spring off.
    pad->setSpringToCenter(true);
    pad->setSpringCenterX(1);
    pad->setSpringCenterY(1);
    // 120 frames are 2 s at 60 a second, time enough for the handle to settle in the corner before
    // the spring is switched off.
    step(120);
    pad->setSpringToCenter(false);
    const glm::vec2 away = pad->handlePosition();
    // The rest point moves to the middle while the spring is off. The handle must not follow,
    // which the ten frames and the unchanged position confirm.
    type("springCenterX", "50");
    type("springCenterY", "50");
    step(10);
    EXPECT_EQ(pad->handlePosition(), away) << "no spring, no glide";
    // Makes sure that the handle is well away from the middle; otherwise the return checked below
    // could pass without any movement.
    ASSERT_GT(pad->positionX, 0.9f);

    // The toggle has to make the pad take up the rest point typed meanwhile: the handle travels
    // from near 1 to 0.5 on both axes within the next 120 frames.
    flip("springToCenter2D", true);
    EXPECT_TRUE(pad->springToCenter());
    step(120);
    EXPECT_NE(pad->handlePosition(), away);
    EXPECT_TRUE(pad->atCentre());
    EXPECT_FLOAT_EQ(pad->positionX, 0.5f);
    EXPECT_FLOAT_EQ(pad->positionY, 0.5f);
}

TEST_F(SliderSections, AColourButtonPointsThePickerAtItsPartAndAnAxisRowMovesLast)
{
    openFor(kAxes);
    // The row is fetched before the press, so the check that it has become the last child is made
    // on the same object, wherever it stood before.
    engine::SceneObject* row = widget("axis2FillColorButtonRow");
    ASSERT_NE(row, nullptr);
    press("axis2FillColorButton");
    EXPECT_EQ(row, row->parent()->child(row->parent()->childCount() - 1)) << "drawn last";
    picker().pick({ 0, 1, 0, 1 });
    EXPECT_EQ(images(kAxes, texturetype::AXIS_FULL_2).front()->color(), glm::vec4(0, 1, 0, 1));
    // The neighbouring axis must not take the colour, or the button would be painting more than
    // its own part.
    EXPECT_NE(images(kAxes, texturetype::AXIS_FULL_1).front()->color(), glm::vec4(0, 1, 0, 1));

    // This one button stands for three parts, so a single pick has to reach the zero mark of every
    // axis.
    press("ZerosColorButton");
    picker().pick({ 1, 0, 1, 1 });
    for (texturetype slot : { texturetype::AXIS_ZERO_1, texturetype::AXIS_ZERO_2, texturetype::AXIS_ZERO_3 })
        EXPECT_EQ(images(kAxes, slot).front()->color(), glm::vec4(1, 0, 1, 1)) << static_cast<int>(slot);

    openFor(kGauge);
    press("colorButtonFill");
    picker().pick({ 0, 0, 1, 1 });
    openFor(kTilt);
    // The X side of the tilt control is its second axis: the background of X is slot AXIS_EMPTY_2
    // and that of Z is AXIS_EMPTY_1.
    press("colorButtonBackgroundX");
    picker().pick({ 1, 1, 0, 1 });
    // One save covers all three controls, so the axes' colour picked at the start must still be
    // there after the other two sections have been opened.
    saveAndReload();
    EXPECT_EQ(images(kGauge, texturetype::FOREGROUND).front()->color(), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(images(kTilt, texturetype::AXIS_EMPTY_2).front()->color(), glm::vec4(1, 1, 0, 1));
    EXPECT_EQ(images(kAxes, texturetype::AXIS_ZERO_3).front()->color(), glm::vec4(1, 0, 1, 1));
}

// Each image button through the resource picker, then a save and a reload: the record's slot
// and the image painted from it hold the pick, and no other slot of the control does.
TEST_F(SliderSections, EachImagePickSurvivesSaveAndReloadInTheFactorysSlot)
{
    struct Case {
        std::int32_t ID;
        const char* button;
        std::vector<texturetype> slots;
    };
    using S = texturetype;
    // Each button is listed with the slots it has to fill, which is one slot for all but the last
    // row; that row fills the three zero marks with one pick.
    const std::vector<Case> cases {
        { kSlider, "buttonImageHandleColorImage", { S::HANDLE_1 } },
        { kSlider, "buttonImageFillColorImage", { S::FOREGROUND } },
        { kSlider, "buttonImageBackgroundColorImage", { S::BACKGROUND } },
        { kGauge, "colorButtonFillImage", { S::FOREGROUND } },
        { kGauge, "colorButtonBackgroundImage", { S::BACKGROUND } },
        { kTilt, "colorButtonFillZImage", { S::AXIS_FULL_1 } },
        { kTilt, "colorButtonBackgroundZImage", { S::AXIS_EMPTY_1 } },
        { kTilt, "colorButtonFillXImage", { S::AXIS_FULL_2 } },
        { kTilt, "colorButtonBackgroundXImage", { S::AXIS_EMPTY_2 } },
        { kPad, "handle2DButtonImage", { S::HANDLE_1 } },
        { kPad, "dragAreaButtonImage", { S::FOREGROUND } },
        { kPad, "backgroud2DButtonImage", { S::BACKGROUND } },
        { kAxes, "handleColorButtonImage", { S::HANDLE_1 } },
        { kAxes, "backgroundColorButtonImage", { S::BACKGROUND } },
        { kAxes, "axis3BackgroundButtonImage", { S::AXIS_EMPTY_3 } },
        { kAxes, "axis1FillColorButtonImage", { S::AXIS_FULL_1 } },
        { kAxes, "ZerosColorButtonImage", { S::AXIS_ZERO_1, S::AXIS_ZERO_2, S::AXIS_ZERO_3 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The picks alternate, so that each differs from what the slot held.
        const std::string pick
            = spriteOf(images(c.ID, c.slots.front()).front()) == "cherry" ? "apple" : "cherry";
        openFor(c.ID);
        press(c.button);
        ASSERT_TRUE(choose(pick));
        saveAndReload();
        // Goes through every part of the control's type and not just the picked ones, so a pick
        // that lands in an additional slot fails as surely as one that is missing.
        for (const auto& part : project::controlImageTable::partsOf(record(c.ID)->type)) {
            const bool picked = std::find(c.slots.begin(), c.slots.end(), part->slot) != c.slots.end();
            const auto slot = record(c.ID)->textures.find(part->slot);
            // A slot absent from the record counts as not named, which is what the parts outside
            // the pick are expected to be.
            const bool named = slot != record(c.ID)->textures.end() && slot->second.name == pick;
            EXPECT_EQ(named, picked) << "slot " << static_cast<int>(part->slot);
            for (engine::ui::Image* image : project::imagesOfPart(control(c.ID), *part))
                EXPECT_EQ(spriteOf(image) == pick, picked) << "slot " << static_cast<int>(part->slot);
        }
        // Reset for the next pick of this control.
        for (texturetype slot : c.slots)
            record(c.ID)->textures.erase(slot);
        // Without this reset a later row would fail. If the handle kept "cherry" and the fill was
        // then given "cherry" too, the handle would hold the pick without being among that row's
        // slots.
        saveAndReload();
    }
}

TEST_F(SliderSections, TheSlidingPanelButtonsFollowEditModeTheirClicksAndADragStart)
{
    auto windows = std::make_shared<editmode::EditWindows>();
    shell::IEditModeWindows::instance.install(windows);
    // Declared after `windows`, so it is destroyed first: the shared instance lets go of the
    // windows before the local pointer does, on an early exit as well.
    struct Uninstall {
        ~Uninstall() { shell::IEditModeWindows::instance.install(nullptr); }
    } uninstall;
    auto* edit = control(kPad)->getComponent<slider2DEditPanel>();
    ASSERT_NE(edit, nullptr);
    // Off and then on, so that entering edit mode is a real change whatever mode the scene started
    // in, and the buttons are set up by it.
    switchEditMode(false);
    switchEditMode(true);
    struct State {
        bool panel, image, showButton, hideButton;
        bool operator==(const State&) const = default;
    };
    const auto state = [&] {
        // The image may be missing, so it is tested before its enabled flag is read; a missing one
        // counts as not shown.
        return State { edit->panelToEnable->activeSelf(), edit->img.get() && edit->img->enabled(),
            edit->showPanelBtn->activeSelf(), edit->hidePanelBtn->activeSelf() };
    };
    EXPECT_EQ(state(), (State { false, false, true, false })) << "in edit mode: the show button";
    ASSERT_TRUE(clickObject(*edit->showPanelBtn.get()));
    EXPECT_EQ(state(), (State { true, true, false, true }));
    ASSERT_TRUE(clickObject(*edit->hidePanelBtn.get()));
    EXPECT_EQ(state(), (State { false, false, true, false }));
    // Opened again before the mode changes, to show that leaving edit mode closes an open panel
    // and that coming back does not reopen it but offers the show button.
    edit->enable();
    switchEditMode(false);
    EXPECT_EQ(state(), (State { false, false, false, false })) << "out of edit mode: nothing";
    switchEditMode(true);
    EXPECT_EQ(state(), (State { false, false, true, false }));

    // As a drag of the slider begins, or of a panel holding it.
    edit->enable();
    // An empty holder stands for a control that has no slider beneath it.
    engine::SceneObject* holder = scene().createUiObject("Holder", scene().find("Canvas"));
    editmode::closeSlidingPanel(*holder);
    EXPECT_EQ(state(), (State { true, true, false, true })) << "a control without a slider is left alone";
    control(kPad)->setParent(holder);
    // The slider is switched off while the call runs, which shows that it is found below the
    // holder even when inactive.
    control(kPad)->setActive(false);
    editmode::closeSlidingPanel(*holder);
    control(kPad)->setActive(true);
    EXPECT_EQ(state(), (State { false, false, true, false }));
}

// A drag of the two-axis slider in edit mode begins by closing its open sliding panel.
TEST_F(SliderSections, DraggingTheTwoAxisSliderClosesItsOpenSlidingPanel)
{
    auto windows = std::make_shared<editmode::EditWindows>();
    shell::IEditModeWindows::instance.install(windows);
    struct Uninstall {
        ~Uninstall() { shell::IEditModeWindows::instance.install(nullptr); }
    } uninstall;
    auto* edit = control(kPad)->getComponent<slider2DEditPanel>();
    ASSERT_NE(edit, nullptr);
    switchEditMode(false);
    switchEditMode(true);
    // Opened by the call instead of a click, and asserted to be open, so that the drag below has
    // something to close.
    edit->enable();
    ASSERT_TRUE(edit->panelToEnable->activeSelf());
    const glm::vec3 before = control(kPad)->transform().localPosition();
    // The press lands on the middle of the slider and moves by 80 and 40 in six steps. The
    // position is compared afterwards, so that a closed panel cannot be credited to a drag that
    // never moved the control.
    const glm::vec2 from = centreOf(*control(kPad));
    input().drag(from, from + glm::vec2(80, 40), 6);
    step();
    EXPECT_NE(control(kPad)->transform().localPosition(), before) << "the slider was dragged";
    EXPECT_FALSE(edit->panelToEnable->activeSelf());
    EXPECT_TRUE(edit->showPanelBtn->activeSelf());
}

} // namespace

namespace {

// Every widget of a section used after its control was destroyed: nothing is written, no
// picker opens.
TEST_F(SliderSections, AfterItsControlIsGoneASectionTouchesNothing)
{
    const std::pair<std::int32_t, const char*> sections[] { { kSlider, "slider1DParam" },
        { kGauge, "gaugeParam" }, { kTilt, "acceleroParam" }, { kPad, "slider2DParam" },
        { kAxes, "multiaxisParam" } };
    auto* pickers = scene().find("ResourcesManagerGO")->getComponent<ResourcesManager>();
    for (const auto& [ID, name] : sections) {
        SCOPED_TRACE(name);
        openFor(ID);
        // Taken while the control still exists, because the section's widgets are to be used after
        // it has gone.
        engine::SceneObject* section = widget(name);
        ASSERT_NE(section, nullptr);
        control(ID)->destroy();
        // A frame passes between the destruction and the use of the widgets, so the section is
        // dealing with a control that is gone for good.
        step();
        for (auto* f : section->getComponentsInChildren<engine::ui::InputField>(true)) {
            f->setText("5");
            f->onEndEdit.invoke("5");
        }
        // Each toggle is set to the opposite of its present state, so every one of them reports a
        // change.
        for (auto* t : section->getComponentsInChildren<engine::ui::Toggle>(true))
            t->setIsOn(!t->isOn());
        for (auto* b : section->getComponentsInChildren<engine::ui::Button>(true))
            b->onClick.invoke();
        // The list of assigned colours is not cleared between sections, so it has to be still
        // empty after the last one.
        EXPECT_TRUE(picker().assigned.empty());
        EXPECT_FALSE(pickers->imageSelectWindow->activeSelf());
    }
}

} // namespace

namespace {

// Values typed into each section are in the project after a save and a reload.
TEST_F(SliderSections, TypedValuesSurviveSaveAndReload)
{
    // Values go into four controls before a single save, so opening the next section must not lose
    // what was typed into the one before.
    openFor(kSlider);
    flip("springToCenter", true);
    type("springCenter", "30");
    type("springForce", "7");
    openFor(kTilt);
    flip("invertX", true);
    // Zero is a value like any other here and must come back as 0, not be dropped in favour of a
    // default.
    type("rangeZ", "0");
    type("centerZ", "-5");
    type("rangeX", "40");
    type("centerX", "3");
    type("smooth", "0.5");
    openFor(kPad);
    flip("springToCenter2D", true);
    type("springForce2D", "9");
    // Different values for the two axes, 20 and 80 percent, so that an exchange of X and Y would
    // show; they return as 0.2 and 0.8.
    type("springCenterX", "20");
    type("springCenterY", "80");
    flip("autoCenterX", true);
    flip("slidingPanelOn", true);
    openFor(kAxes);
    // The one-axis section has a toggle and a force field of the same names. The multi-axis ones
    // are reached because that section is now the one shown, and the slider's own force is checked
    // to be still 7.
    flip("springToCenter", true);
    type("springForce", "11");
    saveAndReload();

    // Every component is looked up afresh, since the reload has replaced the controls.
    auto* slider = control(kSlider)->getComponentInChildren<sliderExtendedFunctions>(true);
    EXPECT_TRUE(slider->springToCenter);
    EXPECT_FLOAT_EQ(slider->springCenterX, 0.3f);
    EXPECT_FLOAT_EQ(slider->springForce, 7);
    auto* tilt = control(kTilt)->getComponentInChildren<AcceleroAngle>(true);
    EXPECT_TRUE(tilt->InvertX);
    // Left untouched above, like the pad's second centring switch, so its being off shows that the
    // setting of one axis did not spill over to the other.
    EXPECT_FALSE(tilt->InvertZ);
    EXPECT_FLOAT_EQ(tilt->rangeZ, 0);
    EXPECT_FLOAT_EQ(tilt->centerZ, -5);
    EXPECT_FLOAT_EQ(tilt->rangeX, 40);
    EXPECT_FLOAT_EQ(tilt->centerX, 3);
    EXPECT_FLOAT_EQ(tilt->smoothX, 0.5f);
    EXPECT_FLOAT_EQ(tilt->smoothZ, 0.5f);
    Slider2D* pad = project::slider2DPadOf(control(kPad));
    EXPECT_TRUE(pad->springToCenter());
    EXPECT_FLOAT_EQ(pad->springForce, 9);
    EXPECT_FLOAT_EQ(pad->springCenterX(), 0.2f);
    EXPECT_FLOAT_EQ(pad->springCenterY(), 0.8f);
    EXPECT_TRUE(pad->autoCenterOnClickX);
    EXPECT_FALSE(pad->autoCenterOnClickY);
    EXPECT_TRUE(pad->slidingPanelOn);
    auto* axes = control(kAxes)->getComponentInChildren<MultiAxisSlider>(true);
    EXPECT_TRUE(axes->springToCenter);
    EXPECT_FLOAT_EQ(axes->springForce, 11);
}

} // namespace
