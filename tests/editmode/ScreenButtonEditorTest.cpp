// The top-bar look editor: opening by secondary press and by held touch, the record at open,
// live-only buttons, the custom look, the image picker and the bar's hide timing.
#include "controls/ScreenButtonParam.h"
#include "editmode/ScreenButtonEditParam.h"
#include "engine/Canvas.h"
#include "engine/PointerRouter.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/HSVPicker.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "project/ProjectSeams.h"
#include "project/ResourcesManager.h"
#include "shell/ToggleSelectorScript.h"
#include "shell/UISkin.h"
#include "tests/support/EditModeScene.h"
#include "tests/support/ResourceDoubles.h"

#include <gtest/gtest.h>

namespace {

using networkLayer::resource;
using networkLayer::resourceType;

// Counts the property window's closings.
class CountingEditWindows : public project::IEditWindows {
public:
    // The count is the only trace kept, so a test can tell one closing from none or from several;
    // the other override does nothing, so closings of the button editor itself are not mixed into
    // it.
    void forceCloseEditTextPanel() override { ++propertyWindowClosed; }
    void forceCloseScreenButtonEditParam() override { }
    int propertyWindowClosed { 0 };
};

// Each test gets a fresh scene in `s`, the resource pickers and the editor window. The gesture
// helpers send presses through the scene's pointer input and let frames run, so a test goes from a
// press on a button, through the editor's fields, to the live label and image and to the screen
// record, and compares those with each other.
class ScreenButtonEditor : public ::testing::Test {
public:
    // The two button pointers are put on the manager before the editor is built and before the
    // first frame runs. The closing assertions stop a test early if no editor was built, or if the
    // static accessor used by the buttons would return some other editor than the one the test
    // looks at.
    void SetUp() override
    {
        // As the app's project objects do.
        s.manager().editButton = editButton()->getComponent<engine::ui::Button>();
        s.manager().showTopBarButton = s.screens().showTopBarButton->getComponent<engine::ui::Button>();
        rm = ResourcesManager::create(s.scene());
        editor = buildScreenButtonEditWindow(s.scene(), &s.canvas());
        s.step();
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(ScreenButtonParam::screenButtonEditParamScript(), editor);
    }

    // Buttons are counted from 1 as the screens are, while the array starts at 0: navButton(2) is
    // screenButtonImage[1] and a click on it leads to screen 2. Passing 0 would index before the
    // start of the array.
    engine::SceneObject* navButton(int n) { return s.screens().screenButtonImage[n - 1]->object(); }
    engine::SceneObject* editButton() { return s.scene().find("Canvas/TopBar/EditButton"); }
    engine::SceneObject* showButton() { return s.screens().showTopBarButton.get(); }
    ScreenButtonParam* param(engine::SceneObject* o) { return o->getComponent<ScreenButtonParam>(); }
    engine::ui::Text* label(engine::SceneObject* o)
    {
        return o->getComponentInChildren<engine::ui::Text>(true);
    }
    engine::ui::Image* image(engine::SceneObject* o) { return o->getComponent<engine::ui::Image>(); }
    // The editor component exists from SetUp onwards whether or not it is showing, so being open
    // is read from the active flag of its window object.
    bool open() const { return editor->screenButtonParamWindow->activeSelf(); }

    // A frame runs between press and release, so the press is handled on its own before the button
    // comes up, and another after the release, so the caller sees the finished gesture.
    void rightClick(engine::SceneObject* o)
    {
        const glm::vec2 at = uitest::UiScene::centreOf(*o);
        s.input().press(at, engine::mouseRightPointer);
        s.step();
        s.input().release(at, engine::mouseRightPointer);
        s.step();
    }
    // A finger held on `o` for `frames` frames, moved by `moveBy` after the press, then lifted.
    void hold(engine::SceneObject* o, int frames, glm::vec2 moveBy = glm::vec2(0))
    {
        // The centre is taken once, before the press, so that the press, the move and the lift all
        // refer to the same point even if the gesture changes the layout.
        const glm::vec2 at = uitest::UiScene::centreOf(*o);
        s.input().press(at, 0);
        s.step();
        if (moveBy != glm::vec2(0)) {
            s.input().move(at + moveBy, 0);
            s.step();
            // The frame spent on the move is taken off the count, so a moved touch lasts as long
            // as a still one: with 37 frames it is 1 for the press, 1 for the move and 35 more.
            --frames;
        }
        // The press has already used one frame, hence the minus one: 37 asks for 36 more here, and
        // the finger is down for 37 frames in all. The count passed in has to be large enough to
        // stay positive after both subtractions.
        s.step(frames - 1);
        s.input().release(at + moveBy, 0);
        s.step();
    }
    // The one name serves as the key in the manager, as the resource's own name and as the
    // sprite's name, so a texture name found in a record leads back to this image. The resource is
    // returned so that a test can compare sprites with it.
    std::shared_ptr<resource> addImage(const std::string& name)
    {
        auto r = std::make_shared<resource>();
        r->name = name;
        r->type = resourceType::IMAGE_PNG;
        r->sprite = resourcetest::namedSprite(name);
        s.manager().allResources.insert(name, r);
        return r;
    }

    // The scene is a member, so it outlives the body of a test; the two pointers below it are
    // plain, are not deleted here, and are filled in by SetUp.
    edittest::EditModeScene s;
    ResourcesManager* rm { nullptr };
    ScreenButtonEditParam* editor { nullptr };
};

// 600 ms at 60 frames a second, and a frame to spare for the press's own frame.
constexpr int heldFrames = 37;
// 33 frames at 60 a second are 550 ms, which is under the 600 ms hold even with the press's own
// frame counted.
constexpr int shortFrames = 33;

// Two results are checked together for each gesture: whether the editor opened and whether the
// press also acted as a click. A gesture that opens the editor must use up the press, so the
// active screen stays 1; a touch that is too short or has moved falls back to an ordinary click
// and leads to screen 2.
TEST_F(ScreenButtonEditor, OpensOnASecondaryPressOrAStillHeldTouchInEditModeOnly)
{
    struct Case {
        const char* what;
        bool editMode;
        std::function<void(ScreenButtonEditor&, engine::SceneObject*)> gesture;
        bool opens;
        // The active screen afterwards: 2 when the press was an ordinary click.
        int screen;
    };
    // Two more than the router's own threshold, read at run time, so the row stays a real drag if
    // the threshold is changed.
    const float past = s.engine().pointers().dragThreshold() + 2;
    // A secondary press in play mode neither opens the editor nor clicks, so its row expects
    // screen 1, whereas a held touch in play mode is just a long click and expects screen 2. The
    // moved touch also expects 2, because it ends while still counting as a click on the button.
    const std::vector<Case> cases {
        { "right click", true, [](auto& t, auto* o) { t.rightClick(o); }, true, 1 },
        { "left click", true, [](auto& t, auto* o) { t.s.clickObject(*o); }, false, 2 },
        { "touch held 600 ms", true, [](auto& t, auto* o) { t.hold(o, heldFrames); }, true, 1 },
        { "touch held 550 ms", true, [](auto& t, auto* o) { t.hold(o, shortFrames); }, false, 2 },
        { "touch held but moved past the threshold", true,
            [past](auto& t, auto* o) {
                t.hold(o, heldFrames, { past, 0 });
            },
            false, 2 },
        { "right click in play mode", false, [](auto& t, auto* o) { t.rightClick(o); }, false, 1 },
        { "touch held in play mode", false, [](auto& t, auto* o) { t.hold(o, heldFrames); }, false, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s.switchEditMode(c.editMode);
        editor->ForceClose();
        // Cleared by hand so that a button remembered from an earlier row cannot be taken for this
        // row's result: the rows that open nothing expect a null here.
        editor->SBP = nullptr;
        // Every row starts from screen 1, which makes a click on button 2 visible as a change to
        // 2.
        s.screens().ChangeActiveScreenIndex(1);
        s.step();
        c.gesture(*this, navButton(2));
        EXPECT_EQ(open(), c.opens);
        EXPECT_EQ(editor->SBP.get(), c.opens ? param(navButton(2)) : nullptr);
        EXPECT_EQ(s.screens().getActiveScreenIndex(), c.screen);
        // None of the gestures may switch the mode as a side effect, whichever mode the row began
        // in.
        EXPECT_EQ(Edit::editMode.load(), c.editMode);
    }
}

TEST_F(ScreenButtonEditor, AHeldEditButtonOpensTheEditorAndLeavesEditModeOn)
{
    // An ordinary click on this button switches edit mode off, as the tap at the end shows. If the
    // lift after the hold also counted as a click, the editor would open and the mode would go off
    // at once, so both are checked.
    hold(editButton(), heldFrames);
    EXPECT_TRUE(open());
    EXPECT_EQ(editor->SBP.get(), param(editButton()));
    EXPECT_TRUE(editor->isEditButton);
    EXPECT_TRUE(Edit::editMode);
    // The press was taken from the button: a new tap is an ordinary one again.
    ASSERT_TRUE(s.clickObject(*editButton()));
    // A few frames pass before the mode is read, so that a switch carried out in a later frame is
    // seen too.
    s.step(3);
    EXPECT_FALSE(Edit::editMode);
}

TEST_F(ScreenButtonEditor, TheScreenRecordTakesTheButtonsLookAtOpen)
{
    // The look is put on the live label and image only, not on the record, so finding the same
    // values in the record after the opening proves that opening copies from the button to the
    // record and not the other way.
    engine::ui::Text* text = label(navButton(3));
    text->setText("Flaps");
    text->setFontSize(31);
    text->setResizeTextForBestFit(false);
    text->setFont("Arial");
    text->setFontStyle(engine::ui::FontStyle::Italic);
    text->setColor({ 1, 0, 0, 1 });
    image(navButton(3))->setColor({ 0, 0, 1, 1 });
    // Fetched before the editor opens: comparing it with the editor's SD afterwards compares
    // pointers, which shows that the editor works on the button's own record and not on a copy.
    auto record = param(navButton(3))->screenDataCurent;
    ASSERT_NE(record, nullptr);
    // Unlike the look above, this is set on the record alone. The toggle that comes up on, with
    // the shading hidden, can therefore be traced to the record.
    record->customButton = true;
    rightClick(navButton(3));
    ASSERT_TRUE(open());
    EXPECT_EQ(editor->SD, record);
    EXPECT_EQ(record->name, "Flaps");
    EXPECT_EQ(record->buttonFontSize, 31);
    EXPECT_FALSE(record->buttonFontAutoresize);
    EXPECT_EQ(record->fontName, "Arial");
    EXPECT_EQ(record->buttonFontStyle, networkLayer::FontStyle::Italic);
    EXPECT_EQ(record->buttonFontColor, (documents::Color { 1, 0, 0, 1 }));
    EXPECT_EQ(record->buttonBackgroundColor, (documents::Color { 0, 0, 1, 1 }));
    // The fields show the button; the custom toggle follows the record.
    EXPECT_EQ(editor->inputFieldText->text(), "Flaps");
    EXPECT_EQ(editor->inputFieldFontSize->text(), "31");
    // The size field can be edited because best fit was switched off above; with best fit on it is
    // locked.
    EXPECT_TRUE(editor->inputFieldFontSize->isInteractable());
    EXPECT_EQ(editor->dropDownFontType->text(), "Italic");
    EXPECT_TRUE(editor->customizetoggle->isOn());
    EXPECT_FALSE(editor->shadingPanel->activeSelf());
}

TEST_F(ScreenButtonEditor, EditsReachTheLiveButtonAndTheRecordOfANavigationButton)
{
    rightClick(navButton(2));
    ASSERT_TRUE(open());
    // Held here so that each later edit can be checked in two places, the live button and this
    // record, without asking the editor again.
    auto record = editor->SD;
    ASSERT_NE(record, nullptr);
    engine::ui::Text* text = label(navButton(2));

    // Changing the text is enough for the name to be taken over, while the font size below is only
    // applied by the call to SetFontSize.
    editor->inputFieldText->setText("Gear");
    EXPECT_EQ(text->text(), "Gear");
    EXPECT_EQ(record->name, "Gear");

    // In turn: not a number, empty, a fraction, zero and far too large. Each is put in the field
    // and submitted, and the record and the label have to agree afterwards.
    for (const char* bad : { "x", "", "12.5", "0", "100000" }) {
        editor->inputFieldFontSize->setText(bad);
        editor->SetFontSize();
    }
    EXPECT_EQ(record->buttonFontSize, text->fontSize()) << "no bad size is taken";
    // Blanks around the number are accepted: " 24 " gives 24 on the label and in the record.
    editor->inputFieldFontSize->setText(" 24 ");
    editor->SetFontSize();
    EXPECT_EQ(text->fontSize(), 24);
    EXPECT_EQ(record->buttonFontSize, 24);

    // Switched off first, so that the next line is a real change from off to on whatever state the
    // toggle opened in.
    editor->autoResize->setIsOn(false);
    editor->autoResize->setIsOn(true);
    EXPECT_TRUE(text->resizeTextForBestFit());
    EXPECT_EQ(text->resizeTextMaxSize(), 300);
    // While the label sizes itself a typed size would have no effect, so the field is locked;
    // switching the toggle off again unlocks it.
    EXPECT_FALSE(editor->inputFieldFontSize->isInteractable());
    EXPECT_TRUE(record->buttonFontAutoresize);
    editor->autoResize->setIsOn(false);
    EXPECT_FALSE(text->resizeTextForBestFit());
    EXPECT_TRUE(editor->inputFieldFontSize->isInteractable());
    EXPECT_FALSE(record->buttonFontAutoresize);

    // The style controls lie under the shading until the look is custom.
    EXPECT_FALSE(s.click(*editor->object(), "FontStyleDropdown"));
    editor->customizetoggle->setIsOn(true);
    EXPECT_TRUE(record->customButton);
    // A frame runs with the shading gone before the dropdown is clicked again; the same click was
    // refused just above.
    s.step();
    // The style list's rows, clicked.
    ASSERT_TRUE(s.click(*editor->object(), "FontStyleDropdown"));
    s.step();
    ASSERT_TRUE(s.click(*editor->object(), "FontStyleListRow1"));
    EXPECT_EQ(text->fontStyle(), engine::ui::FontStyle::Bold);
    EXPECT_EQ(record->buttonFontStyle, networkLayer::FontStyle::Bold);
    EXPECT_EQ(editor->dropDownFontType->text(), "Bold");

    // The rows are numbered from 0 like the list of names, so FontListRow1 stands for fonts[1],
    // and at least two fonts are needed for that row to exist. The style list counts the same way,
    // its row 1 being Bold.
    const std::vector<std::string> fonts = engine::ui::FontLibrary::names();
    ASSERT_GE(fonts.size(), 2u);
    ASSERT_TRUE(s.click(*editor->object(), "FontDropdown"));
    s.step();
    ASSERT_TRUE(s.click(*editor->object(), "FontListRow1"));
    EXPECT_EQ(text->font(), fonts[1]);
    EXPECT_EQ(record->fontName, fonts[1]);
    EXPECT_EQ(editor->dropDownFont->text(), fonts[1]);
    EXPECT_EQ(editor->dropDownFont->font(), fonts[1]) << "shown in its own font";
    EXPECT_FALSE(editor->object()->findChild("FontList")->activeSelf()) << "a choice closes the list";

    // Colour: the picker's first assignment only shows the button's colour.
    const glm::vec4 before = text->color();
    ASSERT_TRUE(s.click(*editor->object(), "TextColorButton"));
    EXPECT_TRUE(editor->pickerPanel->activeSelf());
    EXPECT_EQ(text->color(), before);
    editor->picker->AssignColor({ 0, 1, 0, 1 });
    EXPECT_EQ(text->color(), (glm::vec4 { 0, 1, 0, 1 }));
    EXPECT_EQ(record->buttonFontColor, (documents::Color { 0, 1, 0, 1 }));
    EXPECT_EQ(editor->sceenbuttonTextColor->color(), (glm::vec4 { 0, 1, 0, 1 }));
    // The picker is still open for the text colour. A click on the other colour button points it
    // at the background and leaves it open, so the yellow assigned next must reach the image and
    // not the text, which is checked to be still green.
    ASSERT_TRUE(s.click(*editor->object(), "BackgroundColorButton"));
    editor->picker->AssignColor({ 1, 1, 0, 1 });
    EXPECT_EQ(image(navButton(2))->color(), (glm::vec4 { 1, 1, 0, 1 }));
    EXPECT_EQ(record->buttonBackgroundColor, (documents::Color { 1, 1, 0, 1 }));
    EXPECT_EQ(record->buttonFontColor, (documents::Color { 0, 1, 0, 1 }));
    // The same colour button again closes the picker.
    ASSERT_TRUE(s.click(*editor->object(), "BackgroundColorButton"));
    EXPECT_FALSE(editor->pickerPanel->activeSelf());

    editor->ForceClose();
    EXPECT_FALSE(open());
}

TEST_F(ScreenButtonEditor, WithoutAScreenRecordEditsReachTheLiveButtonOnly)
{
    auto kept = param(navButton(4))->screenDataCurent;
    ASSERT_NE(kept, nullptr);
    // A copy by value, since `kept` points to the very record that must not change: comparing the
    // two at the end shows whether anything was written to it.
    const networkLayer::screenData copy = *kept;
    // Only the button's link to its record is cut; `kept` still holds the record, so it can be
    // inspected after the edits.
    param(navButton(4))->screenDataCurent = nullptr;
    rightClick(navButton(4));
    ASSERT_TRUE(open());
    EXPECT_EQ(editor->SD, nullptr);
    editor->inputFieldText->setText("Lights");
    editor->inputFieldFontSize->setText("20");
    editor->SetFontSize();
    editor->customizetoggle->setIsOn(true);
    s.step();
    ASSERT_TRUE(s.click(*editor->object(), "TextColorButton"));
    editor->picker->AssignColor({ 0, 0, 1, 1 });
    addImage("panelart");
    ASSERT_TRUE(s.click(*editor->object(), "ImageButton"));
    EXPECT_EQ(rm->currentMode, ResourcesManager::mode::TEMPLATE) << "the image picker changes the image only";
    EXPECT_EQ(label(navButton(4))->text(), "Lights");
    EXPECT_EQ(label(navButton(4))->fontSize(), 20);
    EXPECT_EQ(label(navButton(4))->color(), (glm::vec4 { 0, 0, 1, 1 }));
    // With no record to carry the flag, the custom look is kept on the button's own component.
    EXPECT_TRUE(param(navButton(4))->customButton);
    EXPECT_EQ(*kept, copy);
    // The other buttons are looked at too, in case the text went into a neighbour's record. Button
    // 4 has no record now and is skipped by the null test.
    for (int n = 1; n <= 6; ++n) {
        if (auto r = param(navButton(n))->screenDataCurent) {
            EXPECT_NE(r->name, "Lights");
        }
    }
}

TEST_F(ScreenButtonEditor, TheShowTopBarButtonsTextColourChangesTheLiveButtonOnly)
{
    // Copies of all six records, taken before the editor opens, in button order: button n is at
    // index n - 1 in the comparison at the end.
    std::vector<networkLayer::screenData> records;
    for (int n = 1; n <= 6; ++n)
        records.push_back(*param(navButton(n))->screenDataCurent);
    // The button that brings the bar back is only there while the bar is hidden, so the bar is
    // switched off first and the button checked to be active before it is pressed.
    s.screens().EnableTopBar(false);
    s.step();
    ASSERT_TRUE(showButton()->activeInHierarchy());
    rightClick(showButton());
    ASSERT_TRUE(open());
    EXPECT_TRUE(editor->isShowTopBarButton);
    EXPECT_EQ(editor->SD, nullptr);
    editor->customizetoggle->setIsOn(true);
    s.step();
    ASSERT_TRUE(s.click(*editor->object(), "TextColorButton"));
    editor->picker->AssignColor({ 1, 0, 1, 1 });
    EXPECT_EQ(label(showButton())->color(), (glm::vec4 { 1, 0, 1, 1 }));
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(*param(navButton(n))->screenDataCurent, records[static_cast<std::size_t>(n - 1)]);
}

TEST_F(ScreenButtonEditor, TheCustomLookOfTheEditButtonGoesOffToTheSkinAndBackOnAsItWas)
{
    auto project = livetest::projectOf({ livetest::control(1, networkLayer::ctrlType::BUTTON, -1) }, {});
    project->editCustomButton = true;
    project->editButtonText = "Tweak";
    project->editFontName = "Arial";
    project->editButtonFontSize = 22;
    project->editButtonFontStyle = networkLayer::FontStyle::Bold;
    project->editButtonBackgroundColor = { 0.2f, 0.3f, 0.4f, 1 };
    project->editButtonFontColor = { 1, 1, 0, 1 };
    project->editButtonTexture = "panelart";
    // Registered before the project is loaded, so that the texture name in the project can be
    // resolved to a sprite while loading.
    auto art = addImage("panelart");
    s.load(project);
    s.switchEditMode(true);
    engine::ui::Text* text = label(editButton());
    ASSERT_EQ(text->text(), "Tweak");
    auto* skin = editButton()->getComponent<shell::UISkin>();
    ASSERT_NE(skin, nullptr);
    // A custom look and the skin exclude each other: the loaded custom look has to have switched
    // the skin's updating off, or the skin would paint over it.
    ASSERT_FALSE(skin->updateSkin);

    rightClick(editButton());
    ASSERT_TRUE(open());
    ASSERT_NE(editor->currentTemplate, nullptr);
    EXPECT_EQ(editor->currentTemplate->editButtonText, "Tweak");
    EXPECT_TRUE(editor->customizetoggle->isOn());
    // Changed on the live label after the opening, so that finding Arial once the toggle is off
    // shows that switching off really sets the font.
    text->setFont("DejaVu Sans");
    editor->customizetoggle->setIsOn(false);
    EXPECT_TRUE(editor->shadingPanel->activeSelf());
    EXPECT_FALSE(param(editButton())->customButton);
    EXPECT_EQ(text->text(), "Edit");
    EXPECT_EQ(text->font(), "Arial");
    // All three flags have to come back on together, so that the skin again governs colour, sprite
    // and fill; switching the custom look on clears all three.
    EXPECT_TRUE(skin->updateColor && skin->updateSkin && skin->updateFillCenter);

    // The label read "Edit" a moment ago, so "Tweak", size 22, bold, the two colours and the
    // picture can no longer come from the button itself. They must be brought back from what the
    // project holds.
    editor->customizetoggle->setIsOn(true);
    EXPECT_FALSE(editor->shadingPanel->activeSelf());
    EXPECT_TRUE(param(editButton())->customButton);
    EXPECT_FALSE(skin->updateColor || skin->updateSkin || skin->updateFillCenter);
    EXPECT_EQ(text->text(), "Tweak");
    EXPECT_EQ(text->fontSize(), 22);
    EXPECT_EQ(text->fontStyle(), engine::ui::FontStyle::Bold);
    EXPECT_EQ(text->color(), (glm::vec4 { 1, 1, 0, 1 }));
    EXPECT_EQ(image(editButton())->color(), (glm::vec4 { 0.2f, 0.3f, 0.4f, 1 }));
    EXPECT_EQ(image(editButton())->sprite(), art->sprite);
    EXPECT_TRUE(image(editButton())->fillCenter());
}

TEST_F(ScreenButtonEditor, ANavigationButtonsNewImageGoesIntoItsRecord)
{
    addImage("jpeg");
    rightClick(navButton(1));
    ASSERT_TRUE(open());
    editor->customizetoggle->setIsOn(true);
    s.step();
    ASSERT_TRUE(s.click(*editor->object(), "ImageButton"));
    // For a button with a screen record the picker is told to write into that record, and is
    // handed the record as its SD. Buttons without one get the TEMPLATE mode instead.
    EXPECT_EQ(rm->currentMode, ResourcesManager::mode::SCREENBUTTON);
    EXPECT_EQ(rm->SD, param(navButton(1))->screenDataCurent);
    EXPECT_EQ(rm->imageSelectWindow->getComponent<engine::Canvas>()->sortingOrder(), 20);
    s.step();
    // Picking takes two steps: the row is clicked to mark the image, then SelectButton confirms.
    // The flag stays false if no row bears the name or if the click misses, and the test stops
    // before confirming.
    bool picked = false;
    for (auto* row : rm->selectPanelGO->children())
        if (auto* r = row->getComponent<shell::ToggleSelectorScript>(); r && r->text == "jpeg")
            picked = s.clickObject(*row);
    ASSERT_TRUE(picked);
    s.step();
    ASSERT_TRUE(s.click(*rm->imageSelectWindow, "SelectButton"));
    EXPECT_EQ(param(navButton(1))->screenDataCurent->buttonTexture, "jpeg");
    // The record stores just the name, so the sprite on the button is compared with the one the
    // manager returns for that name.
    EXPECT_EQ(image(navButton(1))->sprite(), s.manager().getSelectedResource("jpeg")->sprite);

    // The edit button's image is its own: the picker changes the image only.
    rightClick(editButton());
    editor->customizetoggle->setIsOn(true);
    s.step();
    ASSERT_TRUE(s.click(*editor->object(), "ImageButton"));
    EXPECT_EQ(rm->currentMode, ResourcesManager::mode::TEMPLATE);
}

TEST_F(ScreenButtonEditor, AHeldTopBarButtonKeepsAShownBarUpInAnyMode)
{
    for (bool editMode : { false, true }) {
        SCOPED_TRACE(editMode ? "edit mode" : "play mode");
        s.switchEditMode(editMode);
        // No screen may ask for the bar permanently, or it would stay up for that reason and the
        // hold would prove nothing.
        s.screens().enableTopBarOnScreen.fill(false);
        s.screens().EnableTopBar(false);
        s.screens().ShowTopBar();
        s.step();
        engine::SceneObject* bar = s.screens().topbarRT.get();
        ASSERT_TRUE(bar->activeSelf());
        // Starts the delayed hiding that the press below has to cancel.
        s.screens().HiddeTopBarre();
        const glm::vec2 at = uitest::UiScene::centreOf(*navButton(5));
        s.input().press(at, 0);
        s.step();
        EXPECT_FALSE(s.screens().deselectHideTopBarReq) << "the pending hide is cancelled";
        // 4 * 60 frames are 4 s at 60 frames a second, one second longer than the bar would
        // otherwise stay.
        s.step(4 * 60);
        EXPECT_TRUE(bar->activeSelf()) << "held past the bar's 3 s";
        // Lifted off the button: no click, so no screen switch shows or hides the bar.
        s.input().release(uitest::UiScene::centreOf(s.canvas()), 0);
        s.step(2);
        EXPECT_FALSE(bar->activeSelf()) << "the first frame after the release hides it";
        // In edit mode a hold of 4 s is also long enough to open the editor, so it is closed
        // before the next pass.
        editor->ForceClose();
    }
}

TEST_F(ScreenButtonEditor, OpeningClosesThePropertyWindowAndForceClosingHidesTheWindowAndThePicker)
{
    CountingEditWindows windows;
    s.manager().editWindows = &windows;
    rightClick(navButton(1));
    // Taken back straight after the opening, and before any assertion that could leave the test
    // early: the counter is a local and is gone at the end of the test, while the manager lives on
    // in the fixture.
    s.manager().editWindows = nullptr;
    EXPECT_EQ(windows.propertyWindowClosed, 1);
    editor->customizetoggle->setIsOn(true);
    s.step();
    ASSERT_TRUE(s.click(*editor->object(), "TextColorButton"));
    ASSERT_TRUE(editor->pickerPanel->activeSelf());
    // The static call finds the editor by itself. The picker has to be open beforehand, as
    // asserted above, for its closing to mean anything.
    ScreenButtonEditParam::forceCloseIfAny();
    EXPECT_FALSE(open());
    EXPECT_FALSE(editor->pickerPanel->activeSelf());
}

} // namespace
