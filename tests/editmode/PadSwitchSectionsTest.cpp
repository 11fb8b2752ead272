// The hat, eight-way pad, mouse-pad and switch sections of the property window over loaded controls.
#include "editmode/PadSwitchSections.h"

#include "controls/DragPanel.h"
#include "controls/MousePad.h"
#include "controls/MultiSwitchRenderer.h"
#include "controls/POV.h"
#include "controls/Pad8.h"
#include "editmode/EditTextPanel.h"
#include "editmode/ManageSwitchChildPositionsEditPanel.h"
#include "editmode/MousePadEditData.h"
#include "editmode/MuiltiSwitchEditPanelScript.h"
#include "editmode/POVEditData.h"
#include "editmode/PadEditData.h"
#include "editmode/PropertyWindow.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "project/ResourcesManager.h"
#include "project/controlImageTable.h"
#include "shell/DeviceCulture.h"
#include "shell/ToggleSelectorScript.h"
#include "tests/support/EditModeScene.h"
#include "tests/support/PropertyWindowDoubles.h"
#include "tests/support/ResourceDoubles.h"

#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using edittest::EditModeScene;
using edittest::FakeColorPicker;
using networkLayer::ctrlType;
using networkLayer::texturetype;

// The IDs must stay distinct, since control() looks controls up by them. The three positions take
// 14, 15 and 16, counted up from firstPositionID, so the second mouse pad goes to 17 to stay clear
// of them.
constexpr std::int32_t hatID = 10, padID = 11, mouseID = 12, switchID = 13, otherMouseID = 17;
// Positions 14, 15 and 16 of the switch, with blocks 24 to 26 pressing joystick buttons 1 to 3.
constexpr std::int32_t firstPositionID = 14;

// (joystick button, pressed) as the link saw them.
using Sent = std::vector<std::pair<std::int32_t, bool>>;

// A scene with the property window, a picker the test answers itself and the image window. The
// order of use is to construct it, call loadControls, select with openFor, then drive a section
// through editor() or switchSection(). The accessors look controls and components up on each call,
// so after a reload they give the new ones, while a pointer a test kept from before does not.
class Sections : public EditModeScene {
public:
    Sections()
    {
        // The window has to exist first, because the pad and switch sections are built into it and
        // the fake picker is added to its pickerPanel. A colour operation of a section then ends
        // up at that picker, where the test supplies the colour with pick().
        window_ = engine::Handle<EditTextPanel>(editmode::buildPropertyWindow(scene()));
        editmode::buildPadAndSwitchSections(*window_.get());
        picker_ = window_->pickerPanel->addComponent<FakeColorPicker>();
        images_ = ResourcesManager::create(scene());
        step();
        // With the comma as separator a dead zone of 0.25 reads "0,25" in its field and "12,75" is
        // accepted as a number. The setting lies outside this object, so the destructor has to put
        // the point back for the tests that follow.
        shell::setDeviceDecimalSeparator(",");
    }
    ~Sections() override
    {
        // Separator and selection both live outside the scene. Left as they are, the next test
        // would start with a comma culture and a selection pointing at a control of the scene
        // being torn down.
        shell::setDeviceDecimalSeparator(".");
        Edit::contextualMenuParent = {};
    }

    // The hat, pad and mouse pad, and the switch in the mode asked for.
    void loadControls(bool toggleGroup = true)
    {
        // The -1 is the action block ID and means that the control has none. In this project just
        // the three switch positions have blocks, so whatever the link receives comes from the
        // switch.
        auto hat = livetest::control(hatID, ctrlType::POV, -1);
        hat->povOuter = { 0.9f, 0.1f, 0.1f, 1 };
        hat->povMiddle = { 0.1f, 0.9f, 0.1f, 1 };
        hat->povInner = { 0.1f, 0.1f, 0.9f, 1 };
        hat->handleColor = { 0.5f, 0.5f, 0.1f, 1 };
        auto pad = livetest::control(padID, ctrlType::PAD8, -1);
        // The anchored rectangles touch at most and do not overlap: this pad takes 0.55 to 0.95
        // across and 0.05 to 0.45 up, the mouse pads and the switch start at 0.5 up. A press aimed
        // at the pad therefore meets none of those.
        pad->anchMin = { 0.55f, 0.05f };
        pad->anchMax = { 0.95f, 0.45f };
        auto mouse = livetest::control(mouseID, ctrlType::MOUSE_PAD, -1);
        mouse->anchMin = { 0.1f, 0.5f };
        mouse->anchMax = { 0.4f, 0.9f };
        mouse->mouseAbsolute = true;
        auto sw = livetest::control(switchID, ctrlType::MULTI_SWITCH_RENDERER, -1);
        sw->anchMin = { 0.6f, 0.5f };
        sw->anchMax = { 0.9f, 0.9f };
        // True makes the switch hold its shown position pressed; false makes it momentary, so that
        // a tap presses and releases the next position.
        sw->MultiSwitchAsToggleGroupe = toggleGroup;
        // A second mouse pad in relative mode with labels of its own.
        auto other = livetest::control(otherMouseID, ctrlType::MOUSE_PAD, -1);
        other->anchMin = { 0.4f, 0.5f };
        other->anchMax = { 0.6f, 0.9f };
        other->mouseButtonLeftText = "Other";
        std::vector<std::shared_ptr<networkLayer::templateCtrl>> controls { hat, pad, mouse, sw, other };
        std::vector<std::shared_ptr<networkLayer::actionBlock>> blocks;
        // For i = 0 this gives control 14 with block 24, joystick button 1 and label "P1"; for i =
        // 2 control 16, block 26, button 3 and "P3". onMultiSwitchRendererID ties a position to
        // its switch and childPos sets its place in the list, so labels, numbers and buttons all
        // start in the same order.
        for (std::int32_t i = 0; i < 3; ++i) {
            auto p = livetest::control(firstPositionID + i, ctrlType::MULTI_SWITCH_POSITION, 24 + i, -1);
            p->onMultiSwitchRendererID = switchID;
            p->childPos = i;
            p->anchMin = { 0, 0 };
            p->anchMax = { 1, 1 };
            p->text = "P" + std::to_string(i + 1);
            controls.push_back(p);
            blocks.push_back(testsupport::buttonBlock(24 + i, i + 1));
        }
        handOverEachRun();
        load(livetest::projectOf(controls, blocks));
    }

    // Selects a control as the context menu would. contextualMenuParent must be set before
    // ImportOldText, because the sections take their target from it while they fill. The step lets
    // a frame pass before the test looks at the result.
    void openFor(std::int32_t ID)
    {
        Edit::contextualMenuParent = control(ID)->handle();
        window().ImportOldText();
        step();
    }
    // Dereferences without a check, so the section must have been built and must carry an E; a
    // wrong type shows up as a crash here and not as a failed expectation.
    template <class E> E& editor(const EditTextPanel::Section& section)
    {
        return *section.get()->getComponent<E>();
    }
    EditTextPanel& window() { return *window_.get(); }
    FakeColorPicker& picker() { return *picker_; }
    ResourcesManager& images() { return *images_; }
    MultiSwitchRenderer& renderer() { return *control(switchID)->getComponent<MultiSwitchRenderer>(); }
    MuiltiSwitchEditPanelScript& switchSection()
    {
        return editor<MuiltiSwitchEditPanelScript>(window().MultiSwitchRendererParam);
    }
    // The labels of the switch's positions, in their order, and of the section's rows.
    std::vector<std::string> positionLabels()
    {
        // The true also takes in inactive objects. Positions that are not shown are inactive, so
        // without it they would be missing from the list.
        std::vector<std::string> out;
        for (auto* p :
            renderer().multiSwitchPosListRT->object()->getComponentsInChildren<MultiSwitchPsotionScript>(
                true))
            out.push_back(p->MSPText->text());
        return out;
    }
    // Rows that a rebuild has replaced can remain among the children until their destruction is
    // carried out. Counting them would give six rows instead of three right after a move, so rows
    // pending destruction are left out.
    std::vector<ManageSwitchChildPositionsEditPanel*> rows()
    {
        std::vector<ManageSwitchChildPositionsEditPanel*> out;
        for (engine::SceneObject* r : switchSection().ContentPanelTrans->children())
            if (!r->isDestroyPending())
                out.push_back(r->getComponent<ManageSwitchChildPositionsEditPanel>());
        return out;
    }
    std::vector<std::string> rowLabels()
    {
        std::vector<std::string> out;
        for (auto* r : rows())
            out.push_back(r->textCP->text());
        return out;
    }
    // Reduces the link's snapshot to button and state. Nothing is cleared between calls, so an
    // expected list holds the whole history of the test and not just the latest commands.
    Sent sent()
    {
        Sent out;
        for (const auto& c : link->snapshot())
            out.emplace_back(c.command.jbutton, c.command.status);
        return out;
    }

private:
    // Nothing here deletes these three: the window, the picker component and the image manager
    // belong to the scene, and the pointers are good for as long as it lives.
    engine::Handle<EditTextPanel> window_;
    FakeColorPicker* picker_ { nullptr };
    ResourcesManager* images_ { nullptr };
};

// ---- Hat switch.

TEST(HatSection, SwatchesShowTheFourPartsAndEachOperationAimsAtItsPart)
{
    Sections s;
    s.loadControls();
    s.openFor(hatID);
    auto& hat = s.editor<POVEditData>(s.window().POVParam);
    // The section keeps the hat it edits in a static handle, shared by all instances of
    // POVEditData. This confirms that opening pointed it at the selected hat before any operation
    // goes through it.
    ASSERT_EQ(POVEditData::povScript.get(), s.control(hatID)->getComponentInChildren<POV>(true));

    // Member pointers let one loop drive the four parts. The slot connects them: it finds the live
    // image through controlImage and must also be the slot which the image operation hands to the
    // image window.
    struct Row {
        texturetype slot;
        engine::Handle<engine::ui::Image> POVEditData::*swatch;
        void (POVEditData::*colour)();
        void (POVEditData::*image)();
    };
    const Row table[] = {
        { texturetype::HANDLE_1, &POVEditData::handleColorButton, &POVEditData::SethandleColor,
            &POVEditData::ImageSwapHandle },
        { texturetype::FOREGROUND, &POVEditData::centerZoneColorButton, &POVEditData::SetCenterColor,
            &POVEditData::ImageSwapCenter },
        { texturetype::MIDDLEGROUND, &POVEditData::middleZoneColorButton, &POVEditData::SetMiddleColor,
            &POVEditData::ImageSwapMiddle },
        { texturetype::BACKGROUND, &POVEditData::outerZoneColorButton, &POVEditData::SetOuterColor,
            &POVEditData::ImageSwapOuter },
    };
    // The parts differ, so a swatch showing another part's colour would fail.
    EXPECT_EQ(hat.outerZoneColorButton->color(), glm::vec4(0.9f, 0.1f, 0.1f, 1));
    EXPECT_EQ(hat.centerZoneColorButton->color(), glm::vec4(0.1f, 0.1f, 0.9f, 1));
    // Taken before the loop so that the image window's ctrl can be compared by pointer: it must
    // hold this very record, not an equal copy.
    const auto record = s.manager().getControlData(s.control(hatID));
    for (const Row& r : table) {
        SCOPED_TRACE(static_cast<int>(r.slot));
        engine::ui::Image* part = project::controlImage(s.control(hatID), ctrlType::POV, r.slot);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ((hat.*r.swatch)->color(), part->color()) << "the swatch shows the part at open";

        (hat.*r.colour)();
        const glm::vec4 picked { 0.2f, 0.3f, 0.4f, 1 };
        s.picker().pick(picked);
        // part was fetched before the pick and is read straight after it with no step between, so
        // a change that waited for the next frame would fail here.
        EXPECT_EQ(part->color(), picked) << "the pick colours the part at once";
        (hat.*r.colour)(); // the same swatch again closes the picker

        (hat.*r.image)();
        EXPECT_EQ(s.images().ctrl, record);
        // Cancelling leaves the target list filled, so a size of one on the second and later turns
        // also shows that each operation replaces the previous target instead of adding to it.
        ASSERT_EQ(s.images().targetList.size(), 1u);
        EXPECT_EQ(s.images().targetList[0].TT, r.slot);
        EXPECT_EQ(s.images().targetList[0].img.get(), part);
        s.images().CancelButtonPressed();
    }
    // A save reads the picked colours back into the record.
    std::vector<std::int32_t> blocks;
    // Builds a record from the live control, as a save does. The block list is filled by the call
    // if at all and is not looked at here.
    auto saved = s.manager().getDataOfControl(*s.manager().getFullControlData(s.control(hatID)), blocks);
    for (const documents::Color& c :
        { saved->povOuter, saved->povMiddle, saved->povInner, saved->handleColor })
        EXPECT_EQ(c, (documents::Color { 0.2f, 0.3f, 0.4f, 1 }));
}

TEST(HatSection, AnOuterRingPickFillsTheRecordsBackgroundSlotAndShowsAtOnce)
{
    Sections s;
    s.loadControls();
    auto sprite = resourcetest::namedSprite("stone");
    auto stone = std::make_shared<networkLayer::resource>();
    stone->name = "stone";
    stone->type = networkLayer::resourceType::IMAGE_PNG;
    stone->sprite = sprite;
    // The key and the resource's own name are both "stone". It has to be registered before the
    // image window opens, since the window's list is where the test looks for it.
    s.manager().allResources.insert("stone", stone);
    s.openFor(hatID);
    s.editor<POVEditData>(s.window().POVParam).ImageSwapOuter();
    s.step();
    // Chosen and confirmed in the image window, as a user does.
    engine::SceneObject* row = nullptr;
    // Children without a ToggleSelectorScript are passed over by the null check in the condition,
    // so other objects in the panel do no harm.
    for (auto* r : s.images().selectPanelGO->children())
        if (auto* entry = r->getComponent<shell::ToggleSelectorScript>(); entry && entry->text == "stone")
            row = r;
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(s.clickObject(*row));
    s.step();
    ASSERT_TRUE(s.click(*s.images().imageSelectWindow.get(), "SelectButton"));
    // Both ends are checked: the record must name the resource, which is what a save would keep,
    // and the live image must use the same sprite object, compared by pointer.
    EXPECT_EQ(s.manager().getControlData(s.control(hatID))->textures[texturetype::BACKGROUND].name, "stone");
    EXPECT_EQ(s.control(hatID)->findPart("POV")->getComponent<engine::ui::Image>()->sprite(), sprite);
}

// ---- Eight-way pad.

TEST(PadSection, OpensOnThePadsValuesWithoutWritingBackAndTakesOnlyNumbers)
{
    Sections s;
    s.loadControls();
    Pad8* pad = s.control(padID)->getComponentInChildren<Pad8>(true);
    // The values go onto the component and not into the record, so the section can show them only
    // if it reads the live pad when it opens.
    pad->deadZone = 0.25f;
    pad->autocenter = true;
    s.openFor(padID);
    auto& section = s.editor<PadEditData>(s.window().PadParam);
    EXPECT_TRUE(section.autoCenterToggle->isOn());
    EXPECT_EQ(section.deadZoneInputField->text(), "0,25") << "in the device's culture";

    // Text, then the dead zone it leaves.
    const std::pair<const char*, float> table[]
        = { { "0,5", 0.5f }, { "x", 0.5f }, { "", 0.5f }, { "-3", -3 }, { "1e40", -3 }, { "12,75", 12.75f } };
    // The order of the rows matters, because a refused text expects the value of the row before
    // it. "x" and the empty text keep 0.5; "-3" is taken, so negative numbers are allowed; "1e40"
    // lies beyond the largest float, about 3.4e38, and keeps -3.
    for (const auto& [text, expected] : table) {
        section.deadZoneInputField->setText(text);
        section.SetDeadZone();
        EXPECT_FLOAT_EQ(pad->deadZone, expected) << text;
    }
    section.autoCenterToggle->setIsOn(false);
    EXPECT_FALSE(pad->autocenter) << "the toggle writes at once";
}

TEST(PadSection, AutoCentreActsAtTheNextPressAndASaveAndReloadGivesTheTemplatesValue)
{
    Sections s;
    s.loadControls();
    s.openFor(padID);
    auto& section = s.editor<PadEditData>(s.window().PadParam);
    Pad8* pad = s.control(padID)->getComponentInChildren<Pad8>(true);
    // Read before any edit, because it is what the reload at the end must bring back.
    const bool templateValue = pad->autocenter;
    section.autoCenterToggle->setIsOn(!templateValue);
    ASSERT_EQ(pad->autocenter, !templateValue);
    // Whatever the template held, the flag ends up on: from false it went to true and stays there,
    // from true it went to false and comes back. The press below needs it on.
    section.autoCenterToggle->setIsOn(true);

    s.window().ForceClose();
    // Controls do not react to touches while editing, so edit mode has to end before the press.
    s.switchEditMode(false);
    // Pressed off the middle: an auto-centring pad brings its middle under the finger.
    const glm::vec2 before = pad->restingMiddle();
    engine::RectTransform* area = pad->rectTransform();
    // The middle of the pad's rectangle is turned from local into world coordinates and then moved
    // by 30 and 20, so the press lands on the pad but off its centre. Pressed exactly in the
    // middle, an auto-centring pad would have nowhere to move.
    const glm::vec2 corner = glm::vec2(area->transform().transformPoint(glm::vec3(area->rect().center(), 0)))
        + glm::vec2(30, 20);
    s.input().press(corner, 0);
    s.step();
    EXPECT_NE(glm::vec2(pad->middleRectrans->transform().localPosition()), before);
    // The finger is lifted before the load, so no press is still held when the controls are
    // replaced.
    s.input().release(0);
    s.step();

    s.load(s.manager().getCurrentTemplate());
    // The load makes the controls again from their records, so the component has to be looked up
    // anew; pad belonged to the control from before.
    Pad8* reloaded = s.control(padID)->getComponentInChildren<Pad8>(true);
    EXPECT_EQ(reloaded->autocenter, templateValue) << "the flag lives on the component only";
}

// ---- Mouse pad.

TEST(MousePadSection, OpeningWritesNothingAndEachLabelFollowsItsField)
{
    Sections s;
    s.loadControls();
    MousePad* pad = s.control(mouseID)->getComponent<MousePad>();
    ASSERT_TRUE(pad->absolute);
    // What a save reads back of the pad: its mode and the five labels.
    const auto readBack = [&](std::int32_t ID) {
        std::vector<std::int32_t> blocks;
        auto r = s.manager().getDataOfControl(*s.manager().getFullControlData(s.control(ID)), blocks);
        return std::make_tuple(r->mouseAbsolute, r->mouseButtonLeftText, r->mouseButtonMiddleText,
            r->mouseButtonRightText, r->mouseButtonX1Text, r->mouseButtonX2Text);
    };
    const auto before = readBack(mouseID), otherBefore = readBack(otherMouseID);
    // If both pads read back alike, values written into the wrong one would go unnoticed. They
    // differ at least in the left label, "Other" on the second pad.
    ASSERT_NE(before, otherBefore);
    // Filling for one pad after the other writes into neither.
    s.openFor(otherMouseID);
    // The fields still hold the other pad's values when this second filling starts. A change
    // callback acting during it could write one pad's label into the other, which the two
    // read-backs below would show.
    s.openFor(mouseID);
    auto& section = s.editor<MousePadEditData>(s.window().MousePadParam);
    EXPECT_FALSE(section.loading);
    EXPECT_TRUE(section.absoluteToggle->isOn());
    EXPECT_EQ(readBack(mouseID), before);
    EXPECT_EQ(readBack(otherMouseID), otherBefore);

    const engine::Handle<engine::ui::InputField> MousePadEditData::*fields[]
        = { &MousePadEditData::IFLeftButton, &MousePadEditData::IFMiddleButton,
              &MousePadEditData::IFRightButton, &MousePadEditData::IFX1Button,
              &MousePadEditData::IFX2Button };
    const engine::Handle<engine::ui::Button> MousePad::*buttons[] = { &MousePad::LeftButton,
        &MousePad::MiddleButton, &MousePad::RightButton, &MousePad::X1Button, &MousePad::X2Button };
    for (int i = 0; i < 5; ++i) {
        // The i-th field belongs to the i-th button, in the order left, middle, right, X1, X2 in
        // both arrays. The true finds the label even when it is inactive.
        engine::ui::Text* label
            = (pad->*buttons[i])->object()->getComponentInChildren<engine::ui::Text>(true);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ((section.*fields[i])->text(), label->text()) << "filled from the button";
        // Stands for typing letter by letter: for i = 2 the field goes through "F2", "Fi2" and
        // "Fir2", and the label must follow at each stage, not just at the end.
        for (const char* typed : { "F", "Fi", "Fir" }) {
            (section.*fields[i])->setText(typed + std::to_string(i));
            EXPECT_EQ(label->text(), typed + std::to_string(i));
        }
    }
    section.absoluteToggle->setIsOn(false);
    EXPECT_FALSE(pad->absolute);
}

TEST(MousePadSection, ColoursAndImagesReachTheirParts)
{
    Sections s;
    s.loadControls();
    s.openFor(mouseID);
    auto& section = s.editor<MousePadEditData>(s.window().MousePadParam);
    MousePad* pad = s.control(mouseID)->getComponent<MousePad>();

    section.SetForegroundColor();
    s.picker().pick({ 0.1f, 0.2f, 0.3f, 1 });
    EXPECT_EQ(pad->PadImage->color(), glm::vec4(0.1f, 0.2f, 0.3f, 1));
    // The picker is not closed in between. Asking for another part's colour turns it to that part,
    // so the second pick must arrive at the X2 label.
    section.SetX2ButtonTextColor();
    s.picker().pick({ 0.6f, 0.2f, 0.3f, 1 });
    EXPECT_EQ(section.MPX2ButtonText->color(), glm::vec4(0.6f, 0.2f, 0.3f, 1)) << "the label, not the image";

    // Operation, the slot it opens and the image it writes.
    using M = MousePadEditData;
    const std::pair<void (M::*)(), texturetype> table[]
        = { { &M::ImageSwapBackground, texturetype::BACKGROUND },
              { &M::ImageSwapForeground, texturetype::FOREGROUND },
              { &M::ImageSwapScrollBar, texturetype::HANDLE_1 },
              { &M::ImageSwapLeftButton, texturetype::MOUSE_BUTTON_LEFT },
              { &M::ImageSwapMiddleButton, texturetype::MOUSE_BUTTON_MIDDLE },
              { &M::ImageSwapRightButton, texturetype::MOUSE_BUTTON_RIGHT },
              { &M::ImageSwapX1Button, texturetype::MOUSE_BUTTON_X1 },
              { &M::ImageSwapX2Button, texturetype::MOUSE_BUTTON_X2 } };
    for (const auto& [op, slot] : table) {
        (section.*op)();
        // An assertion and not an expectation, because the lines below read the first element.
        ASSERT_FALSE(s.images().targetList.empty()) << static_cast<int>(slot);
        EXPECT_EQ(s.images().targetList[0].TT, slot);
        EXPECT_EQ(s.images().targetList[0].img.get(),
            project::controlImage(s.control(mouseID), ctrlType::MOUSE_PAD, slot));
        s.images().CancelButtonPressed();
    }
    // The list survives the cancel, so it still holds the target of the last row, the X2 button.
    // The comparison ties that target to the image the section itself keeps for the button's
    // colour.
    EXPECT_EQ(s.images().targetList[0].img.get(), section.MPX2ButtonColor.get());
}

// ---- Multi-position switch.

TEST(SwitchSection, MovesWrapAndRowsAndTheSwitchNumberFollow)
{
    Sections s;
    s.loadControls();
    // Gives the switch some frames to settle on its first position. The moves below start from
    // number 1, so the test asserts that before it goes on.
    s.step(12);
    s.openFor(switchID);
    ASSERT_EQ(s.rowLabels(), (std::vector<std::string> { "P1", "P2", "P3" }));
    ASSERT_EQ(s.renderer().activeSwitchNum, 1);

    // The shown first position moved up wraps to the end: rows and number go with it.
    s.rows()[0]->OnMoveUPButton();
    // P1 stood at index 0 and has nothing above it, so it goes behind P3. It is still the shown
    // position and now stands third, hence number 3.
    EXPECT_EQ(s.positionLabels(), (std::vector<std::string> { "P2", "P3", "P1" }));
    EXPECT_EQ(s.rowLabels(), s.positionLabels());
    EXPECT_EQ(s.renderer().activeSwitchNum, 3) << "the number stays on the shown position";
    // The last moved down wraps to the start.
    s.rows()[2]->OnMoveDownButton();
    EXPECT_EQ(s.positionLabels(), (std::vector<std::string> { "P1", "P2", "P3" }));
    EXPECT_EQ(s.rowLabels(), s.positionLabels());
    EXPECT_EQ(s.renderer().activeSwitchNum, 1);
    // An ordinary move without wrapping: P1 changes places with P2 and its number goes from 1 to
    // 2. Rows are fetched again for each move, since the ones from before may have been replaced.
    s.rows()[0]->OnMoveDownButton();
    EXPECT_EQ(s.positionLabels(), (std::vector<std::string> { "P2", "P1", "P3" }));
    EXPECT_EQ(s.renderer().activeSwitchNum, 2);
    // The next tap goes on from the shown position, skipping none.
    s.renderer().OnPointerDownMR();
    // With P2, P1, P3 and number 2 the tap goes to number 3, which is P3, control 16. Had the
    // number stayed at 1, the tap would have landed on number 2, P1 again.
    EXPECT_TRUE(s.control(firstPositionID + 2)->activeSelf()) << "P3 follows P1";

    // A row whose position went does nothing.
    ManageSwitchChildPositionsEditPanel* row = s.rows()[2];
    // Destroyed at once and behind the section's back, so the row taken just before still stands
    // for a position that no longer exists.
    s.control(firstPositionID + 2)->destroyImmediate();
    row->OnMoveUPButton();
    EXPECT_TRUE(s.logged("position is gone"));
}

TEST(SwitchSection, APositionOpensItsSwitchAndAnAddedPositionGetsItsOwnBlockHidden)
{
    Sections s;
    s.loadControls(false);
    // AddSwitchPos copies the palette's position template, so one has to be there. Without it
    // nothing is added, as a test further down shows.
    s.manager().addCtrlTemplate(EditModeScene::paletteRecord(ctrlType::MULTI_SWITCH_POSITION), nullptr);
    s.openFor(firstPositionID + 1);
    auto& section = s.switchSection();
    EXPECT_EQ(section.MSR.get(), &s.renderer()) << "the switch above the position";
    EXPECT_TRUE(section.msAsButtonClick->isOn());
    EXPECT_FALSE(section.msAsToggleGroupeTG->isOn());
    ASSERT_EQ(s.rows().size(), 3u);

    section.AddSwitchPos();
    engine::SceneObject* list = s.renderer().multiSwitchPosListRT->object();
    ASSERT_EQ(list->childCount(), 4);
    engine::SceneObject* added = list->child(3);
    EXPECT_FALSE(added->activeSelf()) << "a new position starts hidden";
    auto record = s.manager().getControlData(added);
    ASSERT_NE(record, nullptr);
    EXPECT_NE(record->actionBlockID, -1);
    // The three loaded positions use blocks 24 to 26. Sharing one of them would make the new
    // position press the same button as an old one.
    for (std::int32_t ID = firstPositionID; ID < firstPositionID + 3; ++ID)
        EXPECT_NE(record->actionBlockID, s.manager().getControlData(s.control(ID))->actionBlockID);
    // The copy comes from a palette entry, whose handles are marked as templates; the mark has to
    // go, or the position would still count as a palette entry when dragged.
    EXPECT_FALSE(added->getComponentInChildren<MultiSwitchPsotionScript>(true)->DP->isTemplate);
    EXPECT_EQ(s.rows().size(), 4u);
    EXPECT_EQ(s.rows()[3]->MSPosGO.get(), added);

    // The section grows to show every row.
    engine::RectTransform* area = s.window().MultiSwitchRendererParam->rectTransform();
    const float height = area->sizeDelta().y;
    section.AddSwitchPos();
    EXPECT_EQ(s.rows().size(), 5u);
    EXPECT_GT(area->sizeDelta().y, height);
}

TEST(SwitchSection, WithoutAPositionTemplateAddingChangesNothing)
{
    Sections s;
    s.loadControls();
    s.openFor(switchID);
    const auto firstRows = s.rows();
    s.switchSection().AddSwitchPos();
    EXPECT_EQ(s.renderer().positionCount(), 3);
    // Compares row pointers, not labels: rebuilt rows with the same texts would be other objects.
    EXPECT_EQ(s.rows(), firstRows) << "the rows were not made again";
    EXPECT_TRUE(s.logged("no multi-switch position template"));
}

TEST(SwitchSection, TheModesExcludeEachOtherAndLeavingToggleGroupReleasesThePressedPosition)
{
    Sections s;
    // Edit mode ends before the load, so the switch runs from the first frame and sends its press.
    // The controls are idle while editing.
    s.switchEditMode(false);
    s.loadControls(true);
    s.step(20);
    ASSERT_TRUE(s.link->waitFor(1));
    ASSERT_EQ(s.sent(), (Sent { { 1, true } })) << "position 1 held pressed after the load";

    s.switchEditMode(true);
    s.openFor(switchID);
    auto& section = s.switchSection();
    ASSERT_TRUE(section.msAsToggleGroupeTG->isOn());
    section.msAsButtonClick->setIsOn(true);
    EXPECT_FALSE(section.msAsToggleGroupeTG->isOn()) << "the group keeps one mode on";
    EXPECT_FALSE(s.renderer().MSasToggleGroupe);
    // Twenty frames are plenty for a release to be sent, so a history that still has one entry
    // shows that the mode change waits until editing is over.
    s.step(20);
    EXPECT_EQ(s.sent().size(), 1u) << "nothing runs in edit mode";

    s.window().ForceClose();
    s.switchEditMode(false);
    s.step(30);
    ASSERT_TRUE(s.link->waitFor(2));
    EXPECT_EQ(s.sent(), (Sent { { 1, true }, { 1, false } }));
    // Momentary from now on: a tap presses and releases the next one by itself.
    s.renderer().OnPointerDownMR();
    s.step(10);
    // The count runs from the start of the test: the press and release of button 1, then of button
    // 2. Waiting for two would return at once on the earlier commands.
    ASSERT_TRUE(s.link->waitFor(4));
    EXPECT_EQ(s.sent(), (Sent { { 1, true }, { 1, false }, { 2, true }, { 2, false } }));
}

TEST(SwitchSection, APositionWithNoSwitchAboveGivesNoRowsAndALogLine)
{
    Sections s;
    s.loadControls();
    // Opened on the real switch first, so there are three rows and a target that the failed Init
    // must clear.
    s.openFor(switchID);
    ASSERT_EQ(s.rows().size(), 3u);
    engine::SceneObject* stray = s.scene().createUiObject("Stray", s.scene().find("Canvas"));
    Edit::contextualMenuParent = stray->handle();
    s.switchSection().Init(ctrlType::MULTI_SWITCH_POSITION);
    EXPECT_TRUE(s.rows().empty());
    EXPECT_EQ(s.switchSection().MSR.get(), nullptr);
    EXPECT_TRUE(s.logged("stands in no multi-position switch"));
    // With no target both operations have to return without effect. The count below is taken from
    // the real switch, which was the section's target a moment ago.
    s.switchSection().AddSwitchPos();
    s.switchSection().MSAsToggleGroupe();
    EXPECT_EQ(s.renderer().positionCount(), 3);
}

} // namespace

namespace {

// Each section opened on a control lacking its component: a log line, and its operations
// reach nothing.
TEST(PadSwitchSections, ASelectionWithoutTheSectionsComponentLogsAndEditsNothing)
{
    Sections s;
    s.loadControls();
    // The hat's section opened on the pad, the pad's on the hat, the mouse pad's on the switch.
    struct Row {
        std::int32_t control;
        ctrlType type;
        const char* logged;
    };
    const Row table[] = { { padID, ctrlType::POV, "no hat switch" },
        { hatID, ctrlType::PAD8, "no eight-way pad" }, { switchID, ctrlType::MOUSE_PAD, "no mouse pad" } };
    auto& hat = s.editor<POVEditData>(s.window().POVParam);
    auto& pad = s.editor<PadEditData>(s.window().PadParam);
    auto& mouse = s.editor<MousePadEditData>(s.window().MousePadParam);
    for (const Row& r : table) {
        SCOPED_TRACE(r.logged);
        // The selection and the section are mismatched on purpose, so Init is called directly
        // instead of opening the window for the control.
        Edit::contextualMenuParent = s.control(r.control)->handle();
        if (r.type == ctrlType::POV) {
            hat.Init(r.type);
            EXPECT_EQ(POVEditData::povScript.get(), nullptr);
        } else if (r.type == ctrlType::PAD8) {
            pad.Init(r.type);
            EXPECT_EQ(PadEditData::padScript.get(), nullptr);
            // 3 would be accepted as a dead zone, so the pad keeping 0 at the end shows that it
            // was the missing target that stopped the write and not the text.
            pad.deadZoneInputField->setText("3");
            pad.SetDeadZone();
            pad.SetAutoCenter();
        } else {
            mouse.Init(r.type);
            EXPECT_EQ(MousePadEditData::MP.get(), nullptr);
            EXPECT_FALSE(mouse.loading);
            mouse.absoluteChanged();
            mouse.textChangedLeftButton();
        }
        EXPECT_TRUE(s.logged(r.logged));
    }
    EXPECT_FLOAT_EQ(s.control(padID)->getComponentInChildren<Pad8>(true)->deadZone, 0);
}

TEST(SwitchSection, TheBackgroundImageOfASelectedPositionIsItsOwn)
{
    Sections s;
    s.loadControls();
    s.openFor(firstPositionID + 1);
    s.switchSection().ImageSwapInactive();
    ASSERT_EQ(s.images().targetList.size(), 1u);
    EXPECT_EQ(s.images().targetList[0].TT, texturetype::BACKGROUND);
    EXPECT_EQ(s.images().targetList[0].img.get(),
        s.control(firstPositionID + 1)->getComponentInChildren<engine::ui::Image>(true));
    // The record must be the position's own as well. With the switch's record the chosen image
    // would be filed under the wrong control.
    EXPECT_EQ(s.images().ctrl, s.manager().getControlData(s.control(firstPositionID + 1)));
}

} // namespace
