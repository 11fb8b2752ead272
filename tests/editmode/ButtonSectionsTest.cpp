// The property window's sections of buttons, toggles, safety buttons, images and panels, with the
// repeat and alpha-hit-test settings and the linked-panel action, over the edit-mode scene.
#include "editmode/ButtonSections.h"

#include "controls/MultiSwitchRenderer.h"
#include "controls/SafetyButton.h"
#include "controls/alphaHitTest.h"
#include "controls/buttonExtFunctions.h"
#include "controls/toggleButtonExtendedFunctions.h"
#include "editmode/AddLinkedPanelEditPanel.h"
#include "editmode/ButtonImageEditData.h"
#include "editmode/EditTextPanel.h"
#include "editmode/ImageEditData.h"
#include "editmode/PanelEditData.h"
#include "editmode/PropertyWindow.h"
#include "editmode/RepeatTriggerPressedEditPanelScript.h"
#include "editmode/SafetyButtonEditData.h"
#include "editmode/ToggleEditData.h"
#include "editmode/alphaHitTestEditData.h"
#include "engine/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "link/multiThreadManager.h"
#include "project/ResourcesManager.h"
#include "project/controlImageTable.h"
#include "shell/DeviceCulture.h"
#include "shell/ToggleSelectorScript.h"
#include "tests/support/EditModeScene.h"
#include "tests/support/PropertyWindowDoubles.h"
#include "tests/support/ResourceDoubles.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

using edittest::EditModeScene;
using edittest::FakeColorPicker;
using networkLayer::ctrlType;
using networkLayer::texturetype;

// Each id serves both to build a record and to find its live control again, so they must all
// differ.
constexpr std::int32_t toggleID = 3;
constexpr std::int32_t safetyID = 4;
constexpr std::int32_t imageID = 5;
constexpr std::int32_t switchID = 6;
constexpr std::int32_t positionID = 7;
constexpr std::int32_t innerToggleID = 8;

// Builds the property window over a live scene with one control of each kind. A test calls openFor
// to bind the sections to a control, works the widgets, and checks the live component or the saved
// record. The window, the sections and the picker stay the same across reloads, while the controls
// are replaced.
class Sections : public ::testing::Test, public EditModeScene {
public:
    Sections()
    {
        scene().build([&] {
            scene().createObject("MultiThreadManagerGO")->addComponent<multiThreadManager>();
            return 0;
        });
        pickers_ = engine::Handle<ResourcesManager>(ResourcesManager::create(scene()));
        // The picker lists these by name, and choose looks for that name, so an image pick in a
        // test must use one of the three.
        for (const char* name : { "Wood", "Stone", "Brick" }) {
            auto r = std::make_shared<networkLayer::resource>();
            r->name = name;
            r->type = networkLayer::resourceType::IMAGE_PNG;
            r->sprite = resourcetest::namedSprite(name);
            manager().allResources.insert(name, r);
        }
        window_ = engine::Handle<EditTextPanel>(editmode::buildPropertyWindow(scene()));
        // The sections go into a window that already exists, so this follows the building of the
        // window and comes before any control is opened.
        editmode::buildButtonSections(window());
        // Stands in for the colour picker, so a test can hand over a colour with pick instead of
        // working its widgets.
        picker_ = window().pickerPanel->addComponent<FakeColorPicker>();
        loadAll();
    }
    ~Sections() override
    {
        // The menu parent and the decimal separator are shared beyond the fixture and would carry
        // over into the next test.
        Edit::contextualMenuParent = {};
        shell::setDeviceDecimalSeparator(".");
    }

    // The edit-mode scene's button and panel, a toggle, a safety button, an image, a switch
    // with one position and a toggle inside the panel.
    void loadAll(std::shared_ptr<networkLayer::template_> project = nullptr)
    {
        // Without a project the standard set of controls is made; saveAndReload passes its saved
        // record and skips this part.
        if (!project) {
            auto button = livetest::control(buttonID, ctrlType::BUTTON, -1);
            auto panel = livetest::control(panelID, ctrlType::PANEL, -1);
            // Gives the panel 0.3 by 0.5 of its parent, a real area for the stacking test to lay
            // out and turn into anchors.
            panel->anchMin = { 0.4f, 0.1f };
            panel->anchMax = { 0.7f, 0.6f };
            auto toggle = livetest::control(toggleID, ctrlType::TOGGLE_BUTTON, -1);
            auto safety = livetest::control(safetyID, ctrlType::SAFETY_BUTTON, -1);
            auto image = livetest::control(imageID, ctrlType::IMAGE, -1);
            auto sw = livetest::control(switchID, ctrlType::MULTI_SWITCH_RENDERER, -1);
            auto position = livetest::control(positionID, ctrlType::MULTI_SWITCH_POSITION, -1, -1);
            // The position belongs to the switch through this id, as the inner toggle belongs to
            // the panel through onPanelID. Both are the first child, position 0.
            position->onMultiSwitchRendererID = switchID;
            position->childPos = 0;
            auto inner = livetest::control(innerToggleID, ctrlType::TOGGLE_BUTTON, -1, -1);
            inner->onPanelID = panelID;
            inner->childPos = 0;
            project = livetest::projectOf({ button, panel, toggle, safety, image, sw, position, inner }, {});
        }
        load(project);
        step();
    }

    EditTextPanel& window() { return *window_.get(); }
    FakeColorPicker& picker() { return *picker_; }
    ResourcesManager& pickers() { return *pickers_.get(); }
    // Returns a reference without a check, so the section must really hold a component of type C.
    template <class C> C& section(EditTextPanel::Section& s) { return *s->getComponent<C>(); }

    // Binds the sections to the control with this ID. A failed ASSERT leaves only this function,
    // so the calling test goes on.
    void openFor(std::int32_t ID)
    {
        engine::SceneObject* c = control(ID);
        ASSERT_NE(c, nullptr) << ID;
        // ImportOldText takes no argument and finds its control through this handle, so it has to
        // be set first.
        Edit::contextualMenuParent = c->handle();
        window().ImportOldText();
        step();
    }

    // Chooses `name` in the open image window and presses its select button.
    void choose(const std::string& name)
    {
        engine::SceneObject* panel = pickers().selectPanelGO.get();
        ASSERT_NE(panel, nullptr);
        bool found = false;
        // Rows that are about to be destroyed can still be children of the panel, left from an
        // earlier filling, and choosing one of them would have no effect on the new list.
        for (auto* row : panel->children())
            if (auto* t = row->getComponent<shell::ToggleSelectorScript>(); t && !row->isDestroyPending())
                if (t->text == name) {
                    t->setIsOn(true);
                    found = true;
                }
        ASSERT_TRUE(found) << name;
        // Turning the row on only marks it; this press hands the marked resource to the control.
        pickers().SelectResourceButtonPressed();
        step();
    }

    // Saves the project and loads the saved record again.
    void saveAndReload()
    {
        // The record is taken from the live scene, so it contains what the sections changed. It is
        // fetched before the controls are replaced.
        auto saved = manager().getCurrentTemplate();
        ASSERT_NE(saved, nullptr);
        // The old control goes away in the reload, so the window must not keep pointing to it.
        Edit::contextualMenuParent = {};
        loadAll(saved);
    }

    // Reads what the live control shows, while slotOf reads what would be saved. Checking both
    // catches a pick that changes the picture but not the record, or the other way round.
    std::string spriteOf(std::int32_t ID, ctrlType type, texturetype slot)
    {
        engine::ui::Image* img = project::controlImage(control(ID), type, slot);
        return img && img->sprite() ? img->sprite()->name() : "";
    }
    std::string slotOf(std::int32_t ID, texturetype slot)
    {
        auto record = manager().getControlData(control(ID));
        // A text of its own, so a control without a record is not mistaken for a slot without a
        // name, which gives an empty text.
        if (!record)
            return "no record";
        auto it = record->textures.find(slot);
        return it == record->textures.end() || !it->second.name ? "" : *it->second.name;
    }

private:
    engine::Handle<EditTextPanel> window_;
    FakeColorPicker* picker_ { nullptr };
    engine::Handle<ResourcesManager> pickers_;
};

// Opens the section once for each state of the button's own pressed look and label, then flips the
// toggles. The first half checks that the window shows the control's state, the second that the
// control follows the window.
TEST_F(Sections, ButtonLookFollowsTheButtonsOwnPressedLookAndLabel)
{
    auto* ext = control(buttonID)->getComponentInChildren<buttonExtFunctions>(true);
    for (bool own : { false, true }) {
        SCOPED_TRACE(own);
        ext->activeColor = own;
        ext->activeText = own;
        // Set before opening, so the swatch can only show this colour by reading it from the
        // pressed image.
        ext->pressedImage->setColor({ 0.1f, 0.2f, 0.3f, 1 });
        openFor(buttonID);
        auto& look = section<ButtonImageEditData>(window().buttonImageParam);
        EXPECT_EQ(look.activeColor->interactable(), own);
        EXPECT_EQ(look.activeImage->interactable(), own);
        EXPECT_EQ(look.activeImageToggle->isOn(), own);
        EXPECT_EQ(window().activeTextParam->activeSelf(), own) << "the pressed label's editor";
        EXPECT_EQ(look.activeColorButton->color(), glm::vec4(0.1f, 0.2f, 0.3f, 1));

        look.activeImageToggle->setIsOn(!own);
        EXPECT_EQ(ext->activeColor, !own);
        EXPECT_EQ(look.activeColor->interactable(), !own);
        look.activeTextToggle->setIsOn(!own);
        EXPECT_EQ(ext->activeText, !own);
        EXPECT_EQ(window().activeTextParam->activeSelf(), !own);
        // Closed before the next round, so that opening loads the other state afresh.
        window().ForceClose();
    }
    // The pressed swatch points the picker at the pressed image.
    openFor(buttonID);
    // Chooses the pressed image as the target of the next pick; the normal image must keep its
    // colour.
    section<ButtonImageEditData>(window().buttonImageParam).SetColorActive();
    picker().pick({ 0.9f, 0.1f, 0.1f, 1 });
    EXPECT_EQ(ext->pressedImage->color(), glm::vec4(0.9f, 0.1f, 0.1f, 1));
    EXPECT_NE(ext->normalImage->color(), glm::vec4(0.9f, 0.1f, 0.1f, 1));
}

TEST(ToggleOnColour, ChannelsMoveTowardsTheMiddleAlphaStays)
{
    struct Case {
        glm::vec4 off;
        float dec;
        glm::vec4 on;
    };
    // With a step of 0.1, a channel above the middle goes down, 0.8 to 0.7, and one at or below it
    // goes up, 0.2 to 0.3 and 0.5 to 0.6. Alpha stays at 0.3.
    const Case cases[] = {
        { { 0.8f, 0.2f, 0.5f, 0.3f }, 0.1f, { 0.7f, 0.3f, 0.6f, 0.3f } },
        { { 1, 0, 1, 1 }, 0.16f, { 0.84f, 0.16f, 0.84f, 1 } },
        // Exactly 0.5 moves up here; the factory's derived look moves it down.
        { { 0.5f, 0.5f, 0.5f, 1 }, 0.16f, { 0.66f, 0.66f, 0.66f, 1 } },
    };
    for (const Case& c : cases) {
        const glm::vec4 on = ToggleEditData::derivedOnColor(c.off, c.dec);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(on[i], c.on[i], 1e-5f) << i;
    }
    // The factory goes the other way from exactly 0.5, giving 0.5 - 0.16 = 0.34 instead of 0.66.
    // The two rules must not be merged.
    const documents::Color factory = templateGlobalManager::pressedColor({ 0.5f, 0.5f, 0.5f, 1 });
    EXPECT_NEAR(factory.r, 0.34f, 1e-5f);
}

// Picks a background colour once without and once with an own on look. Without it the check mark
// takes the derived colour; with it the user's colour stays.
TEST_F(Sections, ToggleBackgroundColourGivesTheDerivedOnColourOnlyWithoutAnOwnOnLook)
{
    auto* ext = control(toggleID)->getComponentInChildren<toggleButtonExtendedFunctions>(true);
    engine::ui::Image* check
        = project::controlImage(control(toggleID), ctrlType::TOGGLE_BUTTON, texturetype::FOREGROUND);
    engine::ui::Image* background
        = project::controlImage(control(toggleID), ctrlType::TOGGLE_BUTTON, texturetype::BACKGROUND);
    ASSERT_TRUE(check && background);
    for (bool own : { false, true }) {
        SCOPED_TRACE(own);
        ext->activeColor = own;
        // Blue is far from any colour derived from the pick, so it is clear whether the check mark
        // was changed.
        check->setColor({ 0, 0, 1, 1 });
        openFor(toggleID);
        auto& toggle = section<ToggleEditData>(window().toggleParam);
        EXPECT_FLOAT_EQ(toggle.colorDec, 0.16f);
        toggle.SetColorInactive();
        picker().pick({ 0.8f, 0.2f, 0.5f, 0.4f });
        EXPECT_EQ(background->color(), glm::vec4(0.8f, 0.2f, 0.5f, 0.4f));
        // The derived colour uses the step of 0.16 checked above: 0.8 becomes 0.64, 0.2 becomes
        // 0.36, 0.5 becomes 0.66, and alpha stays at 0.4.
        const glm::vec4 expected = own ? glm::vec4(0, 0, 1, 1) : glm::vec4(0.64f, 0.36f, 0.66f, 0.4f);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(check->color()[i], expected[i], 1e-5f) << i;
        window().ForceClose();
    }
    openFor(toggleID);
    auto& toggle = section<ToggleEditData>(window().toggleParam);
    // Flips whatever state the toggle starts in, so the check does not rest on a default.
    toggle.normallyOnToggle->setIsOn(!ext->normallyOn);
    EXPECT_EQ(ext->normallyOn, toggle.normallyOnToggle->isOn());
}

// The repeat setting of each of its four types, typed and ended as the user does.
TEST_F(Sections, RepeatDelayIsTypedInMillisecondsWithAFloorOf40)
{
    // Reaches the flag and the delay through functions that return references, so one loop can
    // both set up and check four component types that share only the member names.
    struct Target {
        std::int32_t ID;
        std::function<bool&()> flag;
        std::function<float&()> delay;
    };
    // Works for any component with these two members. It keeps the bare pointer, so the targets
    // are valid only as long as the controls are not reloaded.
    const auto of = [this](std::int32_t ID, auto* component) {
        return Target { ID, [component]() -> bool& { return component->repeatPressedTrigger; },
            [component]() -> float& { return component->repeatPressedTriggerDelay; } };
    };
    const Target targets[] = {
        of(buttonID, control(buttonID)->getComponentInChildren<buttonExtFunctions>(true)),
        of(toggleID, control(toggleID)->getComponentInChildren<toggleButtonExtendedFunctions>(true)),
        of(safetyID, control(safetyID)->getComponentInChildren<SafetyButton>(true)),
        of(positionID, control(positionID)->getComponentInChildren<MultiSwitchPsotionScript>(true)),
    };
    struct Typed {
        const char* text;
        float stored;
        const char* afterEnd;
    };
    // The rows build on each other. 25 ms is raised to the floor and stored as 0.04 s, and ending
    // the edit then shows 40. After 250 is stored as 0.25 s, the empty text, "abc" and "NaN"
    // change neither the delay nor the text shown. 40 is just allowed.
    const Typed typed[] = { { "25", 0.04f, "40" }, { "250", 0.25f, "250" }, { "", 0.25f, "" },
        { "abc", 0.25f, "abc" }, { "NaN", 0.25f, "NaN" }, { "40", 0.04f, "40" } };
    for (const Target& t : targets) {
        SCOPED_TRACE(t.ID);
        // Seconds in the component, milliseconds in the field: 0.5 must show as "500".
        t.delay() = 0.5f;
        t.flag() = false;
        openFor(t.ID);
        auto& repeat = section<RepeatTriggerPressedEditPanelScript>(window().RepeatTriggerPressedParam);
        ASSERT_TRUE(window().RepeatTriggerPressedParam->activeSelf());
        EXPECT_EQ(repeat.repeatDelayIF->text(), "500");
        EXPECT_FALSE(repeat.enableRepeatToggle->isOn());
        repeat.enableRepeatToggle->setIsOn(true);
        EXPECT_TRUE(t.flag());
        for (const Typed& c : typed) {
            // The delay is stored while typing, before the edit ends; ending it only corrects the
            // text, which is why the delay is checked on both sides.
            repeat.repeatDelayIF->setText(c.text);
            EXPECT_FLOAT_EQ(t.delay(), c.stored) << c.text;
            repeat.RepeatTriggerPressedDelayOnEndEdit();
            EXPECT_EQ(repeat.repeatDelayIF->text(), c.afterEnd) << c.text;
            EXPECT_FLOAT_EQ(t.delay(), c.stored) << c.text;
        }
        window().ForceClose();
    }
    // Another type binds nothing: the button keeps its delay while the field shows the last values.
    auto& repeat = section<RepeatTriggerPressedEditPanelScript>(window().RepeatTriggerPressedParam);
    repeat.Init(ctrlType::PANEL);
    // The field held 40 after the last row. It now shows 500 again, the delay found when the
    // switch position was opened.
    EXPECT_EQ(repeat.repeatDelayIF->text(), "500");
    repeat.repeatDelayIF->setText("100");
    repeat.enableRepeatToggle->setIsOn(false);
    // The last target is the switch position, the control bound most recently. Neither the 100
    // typed nor the toggle may reach it.
    EXPECT_FLOAT_EQ(targets[3].delay(), 0.04f);
    EXPECT_TRUE(targets[3].flag());
}

// Both delay fields follow the separator of the device, for reading as well as for showing. An
// unreadable text leaves the stored delay alone.
TEST_F(Sections, RepeatDelayAndSafetyDelayReadTheDevicesSeparator)
{
    shell::setDeviceDecimalSeparator(",");
    auto* ext = control(buttonID)->getComponentInChildren<buttonExtFunctions>(true);
    openFor(buttonID);
    auto& repeat = section<RepeatTriggerPressedEditPanelScript>(window().RepeatTriggerPressedParam);
    // 62.5 ms is above the floor of 40, so it is stored exactly, as 0.0625 s.
    repeat.repeatDelayIF->setText("62,5");
    EXPECT_FLOAT_EQ(ext->repeatPressedTriggerDelay, 0.0625f);
    repeat.repeatDelayIF->setText("70.5");
    EXPECT_FLOAT_EQ(ext->repeatPressedTriggerDelay, 0.0625f) << "a point is no separator there";

    auto* b = control(safetyID)->getComponentInChildren<SafetyButton>(true);
    b->autoLockDelay = 2.5f;
    window().ForceClose();
    openFor(safetyID);
    auto& safety = section<SafetyButtonEditData>(window().safetybuttonED);
    EXPECT_EQ(safety.autoLockDelayInputField->text(), "2,5");
    struct Case {
        const char* text;
        float stored;
    };
    // This delay is in seconds and has no floor, unlike the repeat delay, so -3 is stored as
    // typed. The order matters: "abc" and "NaN" keep the 1.5 of the first row, and the empty text
    // keeps the -3.
    for (const Case& c : { Case { "1,5", 1.5f }, Case { "abc", 1.5f }, Case { "NaN", 1.5f },
             Case { "-3", -3.0f }, Case { "", -3.0f } }) {
        safety.autoLockDelayInputField->setText(c.text);
        safety.SetAutoLockDelay();
        EXPECT_FLOAT_EQ(b->autoLockDelay, c.stored) << c.text;
    }
    safety.autoLock->setIsOn(!b->autoLock);
    EXPECT_EQ(b->autoLock, safety.autoLock->isOn());
    safety.oneClickLock->setIsOn(!b->oneClickLock);
    EXPECT_EQ(b->oneClickLock, safety.oneClickLock->isOn());
}

// This field treats bad input unlike the delay fields: unparsable text does not keep the old
// threshold but sets it to 0.
TEST_F(Sections, AlphaThresholdIsClampedAndUnparsableTextResetsItToZero)
{
    auto* aht = control(buttonID)->getComponentInChildren<alphaHitTest>(true);
    ASSERT_NE(aht, nullptr);
    aht->alphaHitTestThreshold = 0.3f;
    openFor(buttonID);
    auto& section_ = section<alphaHitTestEditData>(window().advancedImageParam);
    ASSERT_TRUE(section_.initialised);
    EXPECT_EQ(section_.tresholdIF->text(), "0.3");
    struct Case {
        const char* text;
        float stored;
        const char* shown;
    };
    // Numbers outside 0 to 1 are clamped in the control while the field keeps what was typed: "2"
    // stores 1 and still shows "2". "abc" and "Infinity" store 0 and have their text replaced by
    // "0". The valid row between them shows that the field recovers.
    const Case cases[] = { { "0.5", 0.5f, "0.5" }, { "2", 1, "2" }, { "-1", 0, "-1" }, { "abc", 0, "0" },
        { "0.75", 0.75f, "0.75" }, { "Infinity", 0, "0" } };
    for (const Case& c : cases) {
        // Set before each row so that the false checked below can only come from storing the
        // threshold.
        aht->init = true;
        section_.tresholdIF->setText(c.text);
        section_.SetTresholdAlphaHitTest();
        EXPECT_FLOAT_EQ(aht->alphaHitTestThreshold, c.stored) << c.text;
        EXPECT_EQ(section_.tresholdIF->text(), c.shown) << c.text;
        EXPECT_FALSE(aht->init) << c.text << ": the live control takes the stored threshold";
        EXPECT_TRUE(section_.initialised) << c.text;
    }
    section_.activeAlphaHitTestToggle->setIsOn(!aht->AlphaHitTestActivated());
    EXPECT_EQ(aht->AlphaHitTestActivated(), section_.activeAlphaHitTestToggle->isOn());

    // Opened for another control while shown, the section follows it.
    openFor(toggleID);
    EXPECT_EQ(alphaHitTestEditData::AHT.get(), control(toggleID)->getComponentInChildren<alphaHitTest>(true));

    // Closed, the section edits nothing.
    window().ForceClose();
    section_.tresholdIF->setText("0.9");
    section_.SetTresholdAlphaHitTest();
    // The last row of the table left 0 here, so a 0.9 that got through would be seen.
    EXPECT_FLOAT_EQ(aht->alphaHitTestThreshold, 0);
}

TEST_F(Sections, PanelStacksAndToggleGroup)
{
    engine::SceneObject* panel = control(panelID);
    openFor(panelID);
    auto& p = section<PanelEditData>(window().panelParam);
    engine::SceneObject* content = PanelEditData::editedContentPanel.get();
    ASSERT_NE(content, nullptr);
    auto* group = PanelEditData::editedToggleGroup.get();
    ASSERT_NE(group, nullptr);
    auto* innerToggle = control(innerToggleID)->getComponent<engine::ui::Toggle>();
    ASSERT_NE(innerToggle, nullptr);
    // The toggle must sit directly in the content panel, since the grouping and the stacking below
    // are checked on that panel's children.
    ASSERT_EQ(control(innerToggleID)->parent(), content);

    // Turning the group on also has to join the toggles already inside the panel, and turning it
    // off has to release them; the enabled state of the group alone would not show that.
    p.toggleGroupToggle->setIsOn(true);
    EXPECT_TRUE(group->enabled());
    if (innerToggle) {
        EXPECT_EQ(innerToggle->group(), group);
    }
    p.toggleGroupToggle->setIsOn(false);
    EXPECT_FALSE(group->enabled());
    if (innerToggle) {
        EXPECT_EQ(innerToggle->group(), nullptr);
    }

    // Stacked, then unstacked: the child stays where the layout put it, held by anchors.
    p.horizontalStackToggle->setIsOn(true);
    EXPECT_TRUE(manager().getControlData(panel)->panelHorizontalStack);
    // The layout needs to have placed the child before its corner and size are measured.
    step(2);
    engine::RectTransform* child = control(innerToggleID)->rectTransform();
    const glm::vec3 before = child->worldCorners()[0];
    const glm::vec2 size = child->size();
    p.horizontalStackToggle->setIsOn(false);
    step(2);
    EXPECT_FALSE(manager().getControlData(panel)->panelHorizontalStack);
    EXPECT_FALSE(content->getComponent<engine::ui::HorizontalLayoutGroup>()->enabled());
    EXPECT_NEAR(child->worldCorners()[0].x, before.x, 0.5f);
    EXPECT_NEAR(child->worldCorners()[0].y, before.y, 0.5f);
    EXPECT_NEAR(child->size().x, size.x, 0.5f);
    // With both offsets at zero the place is held by the anchors alone, so the child scales with
    // its panel.
    EXPECT_EQ(child->offsetMin(), glm::vec2(0));
    EXPECT_EQ(child->offsetMax(), glm::vec2(0));

    // Under a content panel of no size the children are left alone: no infinite anchors.
    engine::RectTransform* contentRect = content->rectTransform();
    // With both anchors at one point and no size delta the panel's size is zero, and anchors as
    // fractions of it would mean dividing by zero.
    contentRect->setAnchors({ 0.5f, 0.5f }, { 0.5f, 0.5f });
    contentRect->setSizeDelta(glm::vec2(0));
    // An offset that is not zero shows whether SetAnchor touched the child, because a conversion
    // to anchors would have cleared it.
    child->setOffsetMin({ 3, 4 });
    const glm::vec2 anchor = child->anchorMin();
    p.SetAnchor();
    EXPECT_EQ(child->offsetMin(), glm::vec2(3, 4));
    EXPECT_EQ(child->anchorMin(), anchor);
}

// Opening the window must hand the control to the section, which then returns the new panel.
// Without a linked control it adds none and returns null.
TEST_F(Sections, LinkedPanelIsAddedForTheToggle)
{
    openFor(toggleID);
    auto& linked = section<AddLinkedPanelEditPanel>(window().AddLinkedPanelParam);
    EXPECT_EQ(linked.linkedGO.get(), control(toggleID));
    EXPECT_NE(linked.ADDLinkedPanel(), nullptr);
    linked.linkedGO = {};
    EXPECT_EQ(linked.ADDLinkedPanel(), nullptr);
}

// Each image pick through the resource picker, then a save and a reload: the image shows the
// picked resource again and the record's slot names it.
TEST_F(Sections, EachImagePickSurvivesASaveAndAReload)
{
    // One way of picking an image: what to press, what to choose, and which slots must then name
    // the resource.
    struct Pick {
        const char* what;
        std::int32_t ID;
        ctrlType type;
        const char* name;
        // Takes the fixture as a parameter so that the section is looked up when the button is
        // pressed, after the window was opened for the control.
        std::function<void(Sections&)> press;
        std::vector<texturetype> slots;
        // Slots the pick must leave as they were.
        std::vector<texturetype> kept {};
    };
    // The rows share one project, which is saved and reloaded after each, so later rows start from
    // earlier picks. The toggle gets Wood in both slots, then Stone for the off image alone with
    // Wood kept in the on slot, and finally Brick for the on image with Stone kept. Reordering the
    // rows changes what the kept slots prove.
    const Pick picks[] = {
        { "button normal", buttonID, ctrlType::BUTTON, "Wood",
            [](Sections& s) {
                s.section<ButtonImageEditData>(s.window().buttonImageParam).ImageSwapInactive();
            },
            { texturetype::BACKGROUND } },
        { "button pressed", buttonID, ctrlType::BUTTON, "Stone",
            [](Sections& s) {
                s.section<ButtonImageEditData>(s.window().buttonImageParam).ImageSwapActive();
            },
            { texturetype::FOREGROUND } },
        { "toggle off and on", toggleID, ctrlType::TOGGLE_BUTTON, "Wood",
            [](Sections& s) { s.section<ToggleEditData>(s.window().toggleParam).ImageSwapInactive(); },
            { texturetype::BACKGROUND, texturetype::FOREGROUND } },
        { "safety handle", safetyID, ctrlType::SAFETY_BUTTON, "Stone",
            [](Sections& s) { s.section<SafetyButtonEditData>(s.window().safetybuttonED).ImageSwapHandle(); },
            { texturetype::HANDLE_1 } },
        { "safety button", safetyID, ctrlType::SAFETY_BUTTON, "Wood",
            [](Sections& s) { s.section<SafetyButtonEditData>(s.window().safetybuttonED).ImageSwapButton(); },
            { texturetype::BACKGROUND, texturetype::FOREGROUND } },
        { "image", imageID, ctrlType::IMAGE, "Stone",
            [](Sections& s) { s.section<ImageEditData>(s.window().imageParam).ImageSwap(); },
            { texturetype::BACKGROUND } },
        { "panel", panelID, ctrlType::PANEL, "Wood",
            [](Sections& s) { s.section<ImageEditData>(s.window().imageParam).ImageSwap(); },
            { texturetype::BACKGROUND } },
        { "switch position", positionID, ctrlType::MULTI_SWITCH_POSITION, "Stone",
            [](Sections& s) { s.section<ImageEditData>(s.window().imageParam).ImageSwap(); },
            { texturetype::BACKGROUND } },
        // With an own on look the off image alone is picked.
        { "toggle off alone", toggleID, ctrlType::TOGGLE_BUTTON, "Stone",
            [](Sections& s) {
                auto& toggle = s.section<ToggleEditData>(s.window().toggleParam);
                // Without an own on look the off pick also fills the on slot, as the earlier
                // toggle row expects. This turns that coupling off first.
                toggle.activeImageToggle->setIsOn(true);
                toggle.ImageSwapInactive();
            },
            { texturetype::BACKGROUND }, { texturetype::FOREGROUND } },
        { "toggle on", toggleID, ctrlType::TOGGLE_BUTTON, "Brick",
            [](Sections& s) { s.section<ToggleEditData>(s.window().toggleParam).ImageSwapActive(); },
            { texturetype::FOREGROUND }, { texturetype::BACKGROUND } },
    };
    for (const Pick& p : picks) {
        SCOPED_TRACE(p.what);
        const std::string name = p.name;
        std::vector<std::string> keptNames;
        // Read before the window opens, so that the press itself cannot already have changed them.
        for (texturetype slot : p.kept)
            keptNames.push_back(slotOf(p.ID, slot));
        openFor(p.ID);
        p.press(*this);
        // Stops the test if no picker opened, because a failed ASSERT inside choose would only
        // leave that helper.
        ASSERT_TRUE(pickers().imageSelectWindow->activeSelf());
        choose(name);
        for (texturetype slot : p.slots) {
            EXPECT_EQ(spriteOf(p.ID, p.type, slot), name) << static_cast<int>(slot);
            EXPECT_EQ(slotOf(p.ID, slot), name) << static_cast<int>(slot);
        }
        window().ForceClose();
        saveAndReload();
        // The same checks again on new objects: the control is looked up by its ID, since the one
        // edited before is gone.
        for (texturetype slot : p.slots) {
            EXPECT_EQ(spriteOf(p.ID, p.type, slot), name) << "after reload " << static_cast<int>(slot);
            EXPECT_EQ(slotOf(p.ID, slot), name) << "after reload " << static_cast<int>(slot);
        }
        for (std::size_t i = 0; i < p.kept.size(); ++i)
            EXPECT_EQ(slotOf(p.ID, p.kept[i]), keptNames[i]) << "kept " << static_cast<int>(p.kept[i]);
    }
}

} // namespace

namespace {

// The user's way through the real widgets: taps on the look toggle, typing into the repeat
// field, and an image pick through the picker's own rows and select button.
TEST_F(Sections, TapsAndTypingEditTheButton)
{
    auto* ext = control(buttonID)->getComponentInChildren<buttonExtFunctions>(true);
    // Starts from a known state, so that one tap must turn it on.
    ext->activeColor = false;
    openFor(buttonID);
    step(2);
    engine::SceneObject& root = *window().object();
    ASSERT_TRUE(click(root, "activeImageToggle"));
    EXPECT_TRUE(ext->activeColor);
    // The user clears the field first.
    section<RepeatTriggerPressedEditPanelScript>(window().RepeatTriggerPressedParam)
        .repeatDelayIF->setTextWithoutNotify("");
    // The field was cleared without notifying, so the clearing does not count as an edit and the
    // digits do not join the old text. 25 ms ends at the floor, 0.04 s in the control and "40" in
    // the field.
    ASSERT_TRUE(typeInto(root, "repeatDelayIF", "25"));
    EXPECT_FLOAT_EQ(ext->repeatPressedTriggerDelay, 0.04f);
    EXPECT_EQ(section<RepeatTriggerPressedEditPanelScript>(window().RepeatTriggerPressedParam)
                  .repeatDelayIF->text(),
        "40");

    ASSERT_TRUE(click(root, "InactiveImage"));
    step();
    engine::SceneObject* picker = pickers().imageSelectWindow.get();
    ASSERT_TRUE(picker->activeSelf());
    bool tapped = false;
    for (auto* row : pickers().selectPanelGO->children())
        if (auto* t = row->getComponent<shell::ToggleSelectorScript>(); t && t->text == "Stone") {
            ASSERT_TRUE(clickObject(*row));
            tapped = true;
        }
    // Without this a list that lacks the row would pass the loop silently and fail only later, on
    // the sprite.
    ASSERT_TRUE(tapped);
    ASSERT_TRUE(click(*picker, "SelectButton"));
    step();
    EXPECT_EQ(spriteOf(buttonID, ctrlType::BUTTON, texturetype::BACKGROUND), "Stone");
    EXPECT_EQ(slotOf(buttonID, texturetype::BACKGROUND), "Stone");
}

} // namespace

namespace {

// Values and colours edited in the sections come back after a save and a reload.
TEST_F(Sections, EditedValuesAndColoursSurviveASaveAndAReload)
{
    openFor(buttonID);
    auto& look = section<ButtonImageEditData>(window().buttonImageParam);
    look.activeImageToggle->setIsOn(true);
    look.activeTextToggle->setIsOn(true);
    look.SetColorActive();
    picker().pick({ 0.25f, 0.5f, 0.75f, 1 });
    auto& repeat = section<RepeatTriggerPressedEditPanelScript>(window().RepeatTriggerPressedParam);
    repeat.enableRepeatToggle->setIsOn(true);
    // No end of edit follows: the 120 ms must be stored from the typing alone, and they come back
    // as 0.12 s.
    repeat.repeatDelayIF->setText("120");
    auto& hit = section<alphaHitTestEditData>(window().advancedImageParam);
    hit.activeAlphaHitTestToggle->setIsOn(true);
    hit.tresholdIF->setText("0.25");
    hit.SetTresholdAlphaHitTest();
    window().ForceClose();

    openFor(toggleID);
    auto& toggle = section<ToggleEditData>(window().toggleParam);
    toggle.normallyOnToggle->setIsOn(true);
    window().ForceClose();

    openFor(safetyID);
    auto& safety = section<SafetyButtonEditData>(window().safetybuttonED);
    safety.autoLock->setIsOn(true);
    safety.autoLockDelayInputField->setText("3.5");
    safety.SetAutoLockDelay();
    window().ForceClose();

    openFor(panelID);
    section<PanelEditData>(window().panelParam).verticalStackToggle->setIsOn(true);
    window().ForceClose();
    // Gives the layout time to act on the new stacking before the project is saved.
    step(2);

    saveAndReload();
    // Everything is fetched again, because the reload replaced the components edited above.
    auto* button = control(buttonID)->getComponentInChildren<buttonExtFunctions>(true);
    EXPECT_TRUE(button->activeColor);
    EXPECT_TRUE(button->activeText);
    EXPECT_TRUE(button->repeatPressedTrigger);
    EXPECT_FLOAT_EQ(button->repeatPressedTriggerDelay, 0.12f);
    const glm::vec4 pressed = button->pressedImage->color();
    // Red and blue were picked with different values, so exchanged channels would show.
    EXPECT_NEAR(pressed.r, 0.25f, 1e-3f);
    EXPECT_NEAR(pressed.b, 0.75f, 1e-3f);
    auto* aht = control(buttonID)->getComponentInChildren<alphaHitTest>(true);
    EXPECT_TRUE(aht->AlphaHitTestActivated());
    EXPECT_FLOAT_EQ(aht->alphaHitTestThreshold, 0.25f);
    EXPECT_TRUE(control(toggleID)->getComponentInChildren<toggleButtonExtendedFunctions>(true)->normallyOn);
    auto* b = control(safetyID)->getComponentInChildren<SafetyButton>(true);
    EXPECT_TRUE(b->autoLock);
    EXPECT_FLOAT_EQ(b->autoLockDelay, 3.5f);
    EXPECT_TRUE(manager().getControlData(control(panelID))->panelVerticalStack);
    auto* content = project::contentPanelsOf(control(panelID)).back();
    // The record keeping the flag is not enough; the layout of the reloaded panel must be running
    // as well.
    EXPECT_TRUE(content->getComponent<engine::ui::VerticalLayoutGroup>()->enabled());
}

} // namespace

namespace {

// A control destroyed while its sections still show it takes no edit, and nothing breaks.
TEST_F(Sections, AGoneControlTakesNothing)
{
    for (std::int32_t ID : { buttonID, toggleID, safetyID, panelID }) {
        SCOPED_TRACE(ID);
        openFor(ID);
        control(ID)->destroy();
        // Lets the destruction take effect while the window still shows the control.
        step();
        auto& look = section<ButtonImageEditData>(window().buttonImageParam);
        look.activeImageToggle->setIsOn(!look.activeImageToggle->isOn());
        look.SetColorActive();
        look.ImageSwapInactive();
        auto& toggle = section<ToggleEditData>(window().toggleParam);
        toggle.ImageSwapInactive();
        toggle.ImageColorChanged();
        toggle.normallyOnToggle->setIsOn(!toggle.normallyOnToggle->isOn());
        auto& repeat = section<RepeatTriggerPressedEditPanelScript>(window().RepeatTriggerPressedParam);
        // A valid delay, so the field would be ready to store it; only the missing target prevents
        // that.
        repeat.repeatDelayIF->setText("300");
        repeat.enableRepeatToggle->setIsOn(!repeat.enableRepeatToggle->isOn());
        auto& safety = section<SafetyButtonEditData>(window().safetybuttonED);
        safety.autoLockDelayInputField->setText("2");
        safety.SetAutoLockDelay();
        safety.ImageSwapButton();
        auto& panel = section<PanelEditData>(window().panelParam);
        panel.horizontalStackToggle->setIsOn(!panel.horizontalStackToggle->isOn());
        panel.toggleGroupToggle->setIsOn(!panel.toggleGroupToggle->isOn());
        auto& hit = section<alphaHitTestEditData>(window().advancedImageParam);
        // Unparsable text is the case that writes a threshold of 0 and a new text, so it also has
        // to cope without a control.
        hit.tresholdIF->setText("abc");
        hit.SetTresholdAlphaHitTest();
        section<ImageEditData>(window().imageParam).ImageSwap();
        // Covers the four image presses above at once: a picker opened by any of them would still
        // be showing.
        EXPECT_FALSE(pickers().imageSelectWindow->activeSelf()) << "no picker for a gone control";
        window().ForceClose();
        // Brings back the standard controls, since the next round needs one that this round may
        // have destroyed.
        loadAll();
    }
}

} // namespace
