// The property window over the edit-mode scene: sections by type, label edits, colour routing, closing.
#include "editmode/EditTextPanel.h"

#include "controls/DragPanel.h"
#include "controls/buttonExtFunctions.h"
#include "editmode/ButtonSections.h"
#include "editmode/EditWindows.h"
#include "editmode/PropertyWindow.h"
#include "engine/InputEvents.h"
#include "engine/scene3d/Light.h"
#include "engine/ui/Button.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/support/EditModeScene.h"
#include "tests/support/PropertyWindowDoubles.h"
#include "tests/support/log/LogCapture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using edittest::EditModeScene;
using edittest::FakeColorPicker;
using edittest::RecordingSection;
using engine::ui::FontStyle;
using networkLayer::ctrlType;

// Every section the window shows or hides, by its object's name.
const std::vector<std::string> kSections { "textParam", "activeTextParam", "imageParam", "buttonImageParam",
    "toggleParam", "panelParam", "AddLinkedPanelParam", "RepeatTriggerPressedParam", "safetybuttonED",
    "slider1DParam", "gaugeParam", "acceleroParam", "slider2DParam", "multiaxisParam", "POVParam", "PadParam",
    "MousePadParam", "MultiSwitchRendererParam", "videoClipParam", "webpClipParam", "MeshRenderer3DParam",
    "InventoryBlockParam", "toScreenParam", "commandParam", "RotationParam", "advancedImageParam" };

// An edit-mode scene with the property window built into it and a fake colour picker on the
// window's picker panel. Tests open the window through openFor, then read the sections, the static
// field handles and the picker.
class PropertyWindowScene : public EditModeScene {
public:
    // The picker is added before the first step, so it is already in place when the window sets
    // itself up. The opposite order has a test of its own further down.
    PropertyWindowScene()
    {
        window_ = engine::Handle<EditTextPanel>(editmode::buildPropertyWindow(scene()));
        picker_ = window().pickerPanel->addComponent<FakeColorPicker>();
        step();
    }
    // The selected control is kept in a static that outlives the scene, so it is emptied here or
    // the next test would start with a stale selection.
    ~PropertyWindowScene() override { Edit::contextualMenuParent = {}; }

    EditTextPanel& window() { return *window_.get(); }
    FakeColorPicker& picker() { return *picker_; }
    engine::SceneObject* section(const std::string& name) { return window().object()->findPart(name); }
    // Reads each section's own active flag, so the result does not depend on the window being
    // open. Names come back in the order of the list above, and a name with no section is skipped.
    std::vector<std::string> shownSections()
    {
        std::vector<std::string> out;
        for (const auto& name : kSections)
            if (engine::SceneObject* s = section(name); s && s->activeSelf())
                out.push_back(name);
        return out;
    }
    bool open() { return window().object()->activeSelf(); }
    bool pickerOpen() { return window().pickerPanel->activeSelf(); }

    // The window takes its control from the static selection and not from an argument, so the
    // selection has to be set before the import. A null control gives an empty handle, the case of
    // nothing selected.
    void openFor(engine::SceneObject* control)
    {
        Edit::contextualMenuParent = control ? control->handle() : engine::Handle<engine::SceneObject>();
        window().ImportOldText();
        step();
    }
    // Gives null when the control has no child of that name, or when the child carries no text.
    engine::ui::Text* label(engine::SceneObject* control, const std::string& name)
    {
        engine::SceneObject* o = control->findChild(name);
        return o ? o->getComponent<engine::ui::Text>() : nullptr;
    }
    // An editor double on every section, all writing to one list.
    std::shared_ptr<std::vector<std::string>> recordSections()
    {
        // One list shared by the doubles, so the order of calls across different sections can be
        // compared.
        auto calls = std::make_shared<std::vector<std::string>>();
        for (const auto& name : kSections)
            sections_.push_back(section(name)->addComponent<RecordingSection>(calls, name));
        return calls;
    }
    // Finds nothing until recordSections has run, and callers use the result unchecked.
    RecordingSection* recorder(const std::string& name)
    {
        for (RecordingSection* r : sections_)
            if (r->object()->name() == name)
                return r;
        return nullptr;
    }
    // A registered control object of any type, with both labels and an image.
    engine::SceneObject* registered(std::int32_t ID, ctrlType type)
    {
        engine::SceneObject* o = scene().createUiObject("Ctrl" + std::to_string(ID), scene().find("Canvas"));
        o->addComponent<engine::ui::Image>();
        // The order of creation matters: the index tests count "Label" as text 0 and "LabelActive"
        // as text 1.
        scene().createUiObject("Label", o)->addComponent<engine::ui::Text>()->setText("L");
        scene().createUiObject("LabelActive", o)->addComponent<engine::ui::Text>()->setText("A");
        manager().registerControl(o, livetest::control(ID, type, -1));
        return o;
    }

private:
    engine::Handle<EditTextPanel> window_;
    // A plain pointer to a component of the scene; it is good only while the picker panel exists.
    FakeColorPicker* picker_ { nullptr };
    std::vector<RecordingSection*> sections_;
};

// What one opening must produce. The sections are compared as a set, after sorting, but the calls
// have to match in order.
struct TypeRow {
    int type;
    std::vector<std::string> sections;
    std::vector<std::string> calls;
};

// One window opened in turn for each type: each opening shows exactly its type's sections
// (hiding the previous type's) and runs exactly its type's editors.
TEST(PropertyWindow, EachTypeShowsItsSectionsAndRunsItsEditors)
{
    PropertyWindowScene s;
    auto calls = s.recordSections();
    // Makes the double answer that the button shows a pressed label, which is why activeTextParam
    // is in the row for type 1.
    s.recorder("buttonImageParam")->pressedLabel = true;
    const std::string rot = "RotationParam", cmd = "commandParam";
    // The last two rows, types 0 and 20, have no sections of their own and must come down to the
    // rotation section alone, with no editor run.
    const std::vector<TypeRow> rows {
        { 1,
            { "textParam", "activeTextParam", "buttonImageParam", "RepeatTriggerPressedParam",
                "videoClipParam", "webpClipParam", "toScreenParam", cmd, rot, "advancedImageParam" },
            { "toScreenParam.Init(1)", "RepeatTriggerPressedParam.Init(1)", "buttonImageParam.InitButton",
                "commandParam.resetDisplay" } },
        { 2,
            { "textParam", "toggleParam", "AddLinkedPanelParam", "RepeatTriggerPressedParam",
                "videoClipParam", "webpClipParam", cmd, rot, "advancedImageParam" },
            { "toggleParam.InitToggle", "AddLinkedPanelParam.linkedGO", "RepeatTriggerPressedParam.Init(2)",
                "commandParam.resetDisplay" } },
        { 3, { "slider1DParam", cmd, rot, "advancedImageParam" },
            { "slider1DParam.Init(3)", "commandParam.resetDisplay" } },
        { 4, { "slider2DParam", cmd, rot }, { "slider2DParam.Init(4)", "commandParam.resetDisplay" } },
        { 5, { "imageParam", "panelParam", rot }, { "panelParam.Init(5)" } },
        { 6, { "imageParam", rot }, {} },
        { 7, { "POVParam", cmd, rot }, { "POVParam.Init(7)", "commandParam.resetDisplay" } },
        { 8, { "multiaxisParam", cmd, rot }, { "multiaxisParam.Init(8)", "commandParam.resetDisplay" } },
        { 9, { "textParam", "imageParam", cmd, rot }, { "commandParam.resetDisplay" } },
        { 10, { "acceleroParam", cmd, rot }, { "acceleroParam.Init(10)", "commandParam.resetDisplay" } },
        { 11, { "gaugeParam", cmd, rot }, { "gaugeParam.Init(11)", "commandParam.resetDisplay" } },
        { 12, { "PadParam", cmd, rot }, { "PadParam.Init(12)", "commandParam.resetDisplay" } },
        { 13, { "textParam", "RepeatTriggerPressedParam", "safetybuttonED", cmd, rot },
            { "safetybuttonED.Init(13)", "RepeatTriggerPressedParam.Init(13)",
                "commandParam.resetDisplay" } },
        { 14, { "InventoryBlockParam", cmd, rot },
            { "InventoryBlockParam.Init(14)", "commandParam.resetDisplay" } },
        { 15, { "MousePadParam", cmd, rot }, { "MousePadParam.Init(15)", "commandParam.resetDisplay" } },
        { 16, { "MeshRenderer3DParam", rot }, { "MeshRenderer3DParam.Init(16)" } },
        // The screen-navigation section it shows is filled for it too, not left on the last button's screen.
        { 17, { "AddLinkedPanelParam", "toScreenParam", cmd },
            { "AddLinkedPanelParam.linkedGO", "toScreenParam.Init(17)", "commandParam.resetDisplay" } },
        { 18, { "MultiSwitchRendererParam", rot }, { "MultiSwitchRendererParam.Init(18)" } },
        { 19,
            { "textParam", "imageParam", "RepeatTriggerPressedParam", "MultiSwitchRendererParam", cmd, rot,
                "advancedImageParam" },
            { "MultiSwitchRendererParam.Init(19)", "RepeatTriggerPressedParam.Init(19)",
                "commandParam.resetDisplay" } },
        { 0, { rot }, {} },
        { 20, { rot }, {} },
    };
    engine::SceneObject* holder = nullptr;
    for (const TypeRow& row : rows) {
        SCOPED_TRACE("type " + std::to_string(row.type));
        // The ids start at 100, so type 7 becomes control 107 and no row replaces another one's
        // record.
        engine::SceneObject* control = s.registered(100 + row.type, static_cast<ctrlType>(row.type));
        if (row.type == static_cast<int>(ctrlType::MESH_HOLDER))
            holder = control;
        // Emptied before the opening, so the comparison sees this row's calls and none from the
        // row before.
        calls->clear();
        s.openFor(control);
        ASSERT_TRUE(s.open());
        // The last sibling is drawn on top, so every opening has to move the window to the end of
        // its parent's children.
        EXPECT_EQ(s.window().object()->siblingIndex(), s.window().object()->parent()->childCount() - 1)
            << "drawn over the other windows";
        // Sorted on both sides because the table lists sections in reading order, while
        // shownSections follows the order of the name list.
        std::vector<std::string> expected = row.sections;
        std::vector<std::string> shown = s.shownSections();
        std::sort(expected.begin(), expected.end());
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(*calls, row.calls);
    }
    // Type 17 is the last row that runs linkedGO, after type 2, so the section must end up holding
    // the mesh holder and not the toggle.
    EXPECT_EQ(s.recorder("AddLinkedPanelParam")->linked.get(), holder);
    EXPECT_FALSE(s.section("MultiSwitchPositionParam")->activeSelf()) << "never switched by the window";
}

// The button-look editor tells the window whether the live button shows a pressed label.
TEST(PropertyWindow, APressedLabelSectionOnlyForAButtonThatShowsOne)
{
    PropertyWindowScene s;
    // Uses the real button editor in place of a recorder, so the answer about the pressed label
    // comes from the live button.
    editmode::buildButtonSections(s.window());
    engine::SceneObject* button = s.control(EditModeScene::buttonID);
    ASSERT_NE(button, nullptr);
    auto* ext = button->getComponent<buttonExtFunctions>();
    ASSERT_NE(ext, nullptr);
    ext->activeText = false;
    s.openFor(button);
    EXPECT_TRUE(s.section("textParam")->activeSelf());
    EXPECT_FALSE(s.section("activeTextParam")->activeSelf());
    ext->activeText = true;
    // Opened a second time because the flag is looked at while opening; changing it alone would
    // not be expected to switch the section.
    s.openFor(button);
    EXPECT_TRUE(s.section("activeTextParam")->activeSelf());
}

// The label editor is filled from the button's label and every edit lands on that label at once.
TEST(PropertyWindow, LabelEditsApplyAtOnceAndBadSizesAreIgnored)
{
    PropertyWindowScene s;
    engine::SceneObject* button = s.control(EditModeScene::buttonID);
    engine::ui::Text* label = s.label(button, "Label");
    ASSERT_NE(label, nullptr);
    // Values set before the opening, so finding them in the fields shows that the window read them
    // from the label.
    label->setText("Fire");
    label->setFontSize(30);
    s.openFor(button);

    // The fields are static handles, so they are fetched after the opening and checked before use.
    engine::ui::InputField* text = EditTextPanel::inputFieldText.get();
    engine::ui::InputField* size = EditTextPanel::inputFieldFontSize.get();
    ASSERT_TRUE(text && size && EditTextPanel::dropDownFont && EditTextPanel::dropDownFontType);
    EXPECT_EQ(text->text(), "Fire");
    EXPECT_EQ(size->text(), "30");
    EXPECT_EQ(EditTextPanel::dropDownFontType->text(), "Normal");
    EXPECT_EQ(EditTextPanel::editedText.get(), label);

    // Setting the field's text is enough here: the label follows while typing, unlike the size,
    // which waits for the end of the edit.
    text->setText("Jump");
    EXPECT_EQ(label->text(), "Jump");

    // Changing the text does not apply a size. The end-of-edit event is what commits it, so both
    // are needed to act like a user.
    const auto typeSize = [&](const std::string& typed) {
        size->setText(typed);
        size->onEndEdit.invoke(typed);
    };
    // The entries run in order on one label, and a refused one must leave the last good size.
    // "abc", "0" and "-5" keep 12; " 14 " is accepted despite its spaces; "99999999999" does not
    // fit a 32-bit int and "1.5" is not a whole number, so both keep 14.
    const std::vector<std::pair<std::string, int>> sizes { { "12", 12 }, { "abc", 12 }, { "0", 12 },
        { "-5", 12 }, { " 14 ", 14 }, { "99999999999", 14 }, { "1.5", 14 } };
    for (const auto& [typed, expected] : sizes) {
        typeSize(typed);
        EXPECT_EQ(label->fontSize(), expected) << "typed \"" << typed << "\"";
    }

    // The font and style lists: each entry hands over its own text.
    engine::SceneObject* textSection = s.section("textParam");
    engine::SceneObject* fontList = textSection->findPart("FontList");
    engine::SceneObject* styleList = textSection->findPart("FontStyleList");
    ASSERT_TRUE(fontList && styleList);
    // One list entry for each known font, so an entry's position matches its place in the
    // library's names.
    ASSERT_EQ(fontList->childCount(), static_cast<int>(engine::ui::FontLibrary::names().size()));
    const std::string lastFont = engine::ui::FontLibrary::names().back();
    // The last entry is used because a handler that kept one shared index or name would be most
    // likely to show up there.
    fontList->child(fontList->childCount() - 1)->getComponent<engine::ui::Button>()->onClick.invoke();
    EXPECT_EQ(label->font(), lastFont);
    EXPECT_EQ(EditTextPanel::dropDownFont->text(), lastFont);
    ASSERT_EQ(styleList->childCount(), 4);
    styleList->child(3)->getComponent<engine::ui::Button>()->onClick.invoke();
    EXPECT_EQ(label->fontStyle(), FontStyle::BoldAndItalic);
    // The style list writes "BoldItalic", while the enum value is BoldAndItalic, so the text has
    // to be mapped and not just matched by name.
    EXPECT_EQ(EditTextPanel::dropDownFontType->text(), "BoldItalic");

    // Best fit greys the size field out; turning it off re-applies the typed size.
    engine::ui::Toggle* bestFit = EditTextPanel::autoResize.get();
    ASSERT_NE(bestFit, nullptr);
    // Typed without the end-of-edit event, so the label stays at 14 and 22 waits in the field.
    size->setText("22");
    bestFit->setIsOn(true);
    EXPECT_FALSE(size->interactable());
    EXPECT_TRUE(label->resizeTextForBestFit());
    EXPECT_EQ(label->resizeTextMaxSize(), 300);
    EXPECT_EQ(label->verticalOverflow(), engine::ui::VerticalWrapMode::Truncate);
    // Best fit must not pick up the waiting 22; the label keeps its old size until the toggle goes
    // off.
    EXPECT_EQ(label->fontSize(), 14);
    bestFit->setIsOn(false);
    EXPECT_TRUE(size->interactable());
    EXPECT_FALSE(label->resizeTextForBestFit());
    EXPECT_EQ(label->verticalOverflow(), engine::ui::VerticalWrapMode::Overflow);
    // Turning best fit off reads the field again, which is how the 22 finally reaches the label.
    EXPECT_EQ(label->fontSize(), 22);
}

// The pressed label has editors of its own, on the button's "LabelActive".
TEST(PropertyWindow, ThePressedLabelEditorsEditLabelActive)
{
    PropertyWindowScene s;
    engine::SceneObject* button = s.control(EditModeScene::buttonID);
    // Set before the opening so that the button is one that shows a pressed label.
    button->getComponent<buttonExtFunctions>()->activeText = true;
    engine::ui::Text* label = s.label(button, "Label");
    engine::ui::Text* pressed = s.label(button, "LabelActive");
    s.openFor(button);
    ASSERT_EQ(EditTextPanel::editedActiveText.get(), pressed);
    EditTextPanel::inputFieldActiveText->setText("Held");
    EditTextPanel::inputFieldActiveFontSize->setText("40");
    // Calls the commit step directly, in place of the field's end-of-edit event.
    s.window().SetActiveFontSize();
    EXPECT_EQ(pressed->text(), "Held");
    EXPECT_EQ(pressed->fontSize(), 40);
    // The two editors have separate targets, so the normal label must take neither the text nor
    // the size.
    EXPECT_NE(label->text(), "Held");
    EXPECT_NE(label->fontSize(), 40);
}

// The window's own three swatches colour the label, the pressed label and the image of the
// control it was opened for, each starting from that part's colour.
TEST(PropertyWindow, ItsOwnSwatchesColourTheLabelThePressedLabelAndTheImage)
{
    PropertyWindowScene s;
    engine::SceneObject* toggle = s.registered(40, ctrlType::TOGGLE_BUTTON);
    s.recordSections();
    // The toggle editor is a double here, and this answer is what makes the window show the
    // pressed-label section for a toggle.
    s.recorder("toggleParam")->pressedLabel = true;
    engine::ui::Text* label = s.label(toggle, "Label");
    engine::ui::Text* pressed = s.label(toggle, "LabelActive");
    // An unusual colour, so a swatch or picker that started from a default would not match it.
    label->setColor({ 0.1f, 0.1f, 0.1f, 1 });
    s.openFor(toggle);
    ASSERT_TRUE(s.section("activeTextParam")->activeSelf());
    EXPECT_EQ(EditTextPanel::textColor->color(), label->color()) << "the swatch shows the label's colour";

    // Goes through the swatch's own button, so the wiring from click to picker is tested as well.
    const auto click = [&](engine::ui::Image* swatch) {
        swatch->object()->getComponent<engine::ui::Button>()->onClick.invoke();
    };
    click(EditTextPanel::textColor.get());
    EXPECT_TRUE(s.pickerOpen());
    EXPECT_EQ(s.picker().assigned.back(), glm::vec4(0.1f, 0.1f, 0.1f, 1));
    s.picker().pick({ 1, 0, 0, 1 });
    // A different swatch with the picker still open: it must take over the picks without a close
    // in between.
    click(EditTextPanel::textColorActive.get());
    s.picker().pick({ 0, 1, 0, 1 });
    EXPECT_EQ(label->color(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(pressed->color(), glm::vec4(0, 1, 0, 1));
    // Colouring the pressed label must not replace the target of the normal label's editor, or the
    // text typed next would land on the wrong label.
    EXPECT_EQ(EditTextPanel::editedText.get(), label) << "the label editor keeps its label";
    EditTextPanel::inputFieldText->setText("Typed");
    EXPECT_EQ(label->text(), "Typed");
    EXPECT_NE(pressed->text(), "Typed");

    // A text control shows the image section.
    engine::SceneObject* text = s.registered(41, ctrlType::TEXT);
    auto* image = text->getComponent<engine::ui::Image>();
    // A grey that the image does not share with the labels, so the image swatch has to be filled
    // from the image itself.
    image->setColor({ 0.5f, 0.5f, 0.5f, 1 });
    s.openFor(text);
    EXPECT_EQ(EditTextPanel::imageColor->color(), image->color());
    click(EditTextPanel::imageColor.get());
    s.picker().pick({ 0, 0, 1, 1 });
    EXPECT_EQ(image->color(), glm::vec4(0, 0, 1, 1));
}

// Swatches: the same one twice closes the picker, another retargets it; the picker starts at
// the swatch's colour, which only a callback target receives; each mode's target takes picks.
TEST(PropertyWindow, SwatchesOpenCloseAndRetargetThePicker)
{
    PropertyWindowScene s;
    engine::SceneObject* button = s.control(EditModeScene::buttonID);
    s.openFor(button);
    auto* canvas = s.scene().find("Canvas");
    auto swatch = [&](const char* name, glm::vec4 colour) {
        auto* img = s.scene().createUiObject(name, canvas)->addComponent<engine::ui::Image>();
        img->setColor(colour);
        return img;
    };
    engine::ui::Image* a = swatch("A", { 1, 0, 0, 1 });
    engine::ui::Image* b = swatch("B", { 0, 1, 0, 1 });
    engine::ui::Image* target = swatch("Target", { 0, 0, 0, 1 });
    engine::ui::Text* label = s.label(button, "Label");

    // The first argument is the swatch that was clicked, the second the image that receives the
    // picks.
    s.window().SetImageColor(a, target);
    EXPECT_TRUE(s.pickerOpen());
    ASSERT_EQ(s.picker().assigned.size(), 1u);
    EXPECT_EQ(s.picker().assigned[0], glm::vec4(1, 0, 0, 1));
    // The picker is given the swatch's red, but the target stays black: setting the picker's start
    // colour must not count as a choice by the user.
    EXPECT_EQ(target->color(), glm::vec4(0, 0, 0, 1)) << "the assignment is no pick";
    s.picker().pick({ 0, 0, 1, 1 });
    EXPECT_EQ(target->color(), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(a->color(), glm::vec4(0, 0, 1, 1)) << "the swatch shows the pick";

    s.window().SetEditedTextColor(b, label);
    EXPECT_TRUE(s.pickerOpen()) << "another swatch keeps it open";
    s.picker().pick({ 0.5f, 0.5f, 0.5f, 1 });
    EXPECT_EQ(label->color(), glm::vec4(0.5f, 0.5f, 0.5f, 1));
    // Retargeting has to drop the image, or the grey meant for the label would colour it as well.
    EXPECT_EQ(target->color(), glm::vec4(0, 0, 1, 1)) << "the old target is left";
    s.window().SetEditedTextColor(b, label);
    EXPECT_FALSE(s.pickerOpen()) << "the same swatch closes it";

    std::vector<glm::vec4> received;
    // By now the first swatch is blue, from the earlier pick, so that is the colour the callback
    // must receive straight away.
    s.window().SetColorCallback(a, [&](glm::vec4 c) { received.push_back(c); });
    ASSERT_EQ(received.size(), 1u) << "the callback gets the swatch's colour";
    EXPECT_EQ(received[0], a->color());
    s.picker().pick({ 1, 1, 0, 1 });
    // One call from the opening and one from the pick.
    EXPECT_EQ(received.size(), 2u);
    EXPECT_EQ(label->color(), glm::vec4(0.5f, 0.5f, 0.5f, 1)) << "callback mode sets no target";

    // The disabled colour: only the disabled entry changes, selected goes back to the default.
    auto* btn = s.scene().createUiObject("Btn", canvas)->addComponent<engine::ui::Button>();
    // Every field set here differs from what the pick writes, so a lost or overwritten value shows
    // up below.
    engine::ui::ColorBlock block;
    block.normalColor = { 0.1f, 0.2f, 0.3f, 1 };
    block.selectedColor = { 0, 0, 0, 1 };
    block.colorMultiplier = 2;
    block.fadeDuration = 0.5f;
    btn->setColors(block);
    s.window().SetButtonDisabledColor(b, btn);
    s.picker().pick({ 0.2f, 0.4f, 0.6f, 0.8f });
    EXPECT_EQ(btn->colors().disabledColor, glm::vec4(0.2f, 0.4f, 0.6f, 0.8f));
    EXPECT_EQ(btn->colors().normalColor, block.normalColor);
    // The selected colour is the exception among the kept fields: the black set above is given up
    // for the default block's value.
    EXPECT_EQ(btn->colors().selectedColor, engine::ui::ColorBlock {}.selectedColor);
    EXPECT_EQ(btn->colors().colorMultiplier, 2);
    EXPECT_EQ(btn->colors().fadeDuration, 0.5f);

    auto* light = s.scene().createObject("Light")->addComponent<engine::Light>();
    // Moves the picks from the button to the light without closing the picker.
    s.window().SetLightColor(a, light);
    s.picker().pick({ 0.3f, 0.3f, 0.3f, 1 });
    EXPECT_EQ(light->color, glm::vec4(0.3f, 0.3f, 0.3f, 1));

    // A swatch alone: the picker moves, nothing else takes the picks.
    s.window().SetButtonColor(b);
    s.picker().pick({ 0.9f, 0.9f, 0.9f, 1 });
    // The light was the last target and must be released, even though this form names no new one.
    EXPECT_EQ(light->color, glm::vec4(0.3f, 0.3f, 0.3f, 1));
    EXPECT_EQ(b->color(), glm::vec4(0.9f, 0.9f, 0.9f, 1));

    // The second image form hands the picker its close callback.
    bool closed = false;
    s.window().SetImageColor(a, target, [&] { closed = true; });
    ASSERT_TRUE(s.picker().onClose);
    // Called by hand: the point is that the very callback passed in has reached the picker.
    s.picker().onClose();
    EXPECT_TRUE(closed);
}

// After a video-clip swatch with its list of images, a mouse-pad label's swatch sends the
// picks to that label alone.
TEST(PropertyWindow, AfterAnImageListSwatchALabelSwatchChangesOnlyTheLabel)
{
    PropertyWindowScene s;
    engine::SceneObject* pad = s.registered(50, ctrlType::MOUSE_PAD);
    s.openFor(pad);
    auto* canvas = s.scene().find("Canvas");
    auto* videoSwatch = s.scene().createUiObject("VideoSwatch", canvas)->addComponent<engine::ui::Image>();
    auto* labelSwatch = s.scene().createUiObject("LabelSwatch", canvas)->addComponent<engine::ui::Image>();
    auto* frame1 = s.scene().createUiObject("Frame1", canvas)->addComponent<engine::ui::Image>();
    auto* frame2 = s.scene().createUiObject("Frame2", canvas)->addComponent<engine::ui::Image>();
    std::vector<engine::Handle<engine::ui::Image>> frames { frame1, frame2 };
    // The first frame is both the main target and an entry of the list; the second is reachable
    // through the list alone.
    s.window().SetImageColor(videoSwatch, frame1, frames);
    s.picker().pick({ 1, 0, 0, 1 });
    EXPECT_EQ(frame2->color(), glm::vec4(1, 0, 0, 1)) << "the whole list takes image-mode picks";

    engine::ui::Text* padLabel = s.label(pad, "Label");
    // The list of frames has to be dropped on leaving image mode, otherwise the green below would
    // reach them too.
    s.window().SetEditedTextColor(labelSwatch, padLabel);
    s.picker().pick({ 0, 1, 0, 1 });
    EXPECT_EQ(padLabel->color(), glm::vec4(0, 1, 0, 1));
    // Both frames still red: neither the single target nor the list took the label's colour.
    EXPECT_EQ(frame1->color(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(frame2->color(), glm::vec4(1, 0, 0, 1));
}

// A toggle's image pick is reported to its toggle editor; a button's is not.
TEST(PropertyWindow, AToggleImagePickIsReportedToItsToggleEditor)
{
    PropertyWindowScene s;
    auto calls = s.recordSections();
    engine::SceneObject* toggle = s.registered(60, ctrlType::TOGGLE_BUTTON);
    s.openFor(toggle);
    auto* image = toggle->getComponent<engine::ui::Image>();
    // Takes the window's own image swatch with the toggle's image, the same pair a user would be
    // working on.
    s.window().SetImageColor(EditTextPanel::imageColor.get(), image);
    // The opening has already recorded calls, so they are cleared to leave just what the pick
    // causes.
    calls->clear();
    s.picker().pick({ 0, 0, 1, 1 });
    EXPECT_EQ(image->color(), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(*calls, std::vector<std::string> { "toggleParam.ImageColorChanged" });

    engine::SceneObject* button = s.registered(61, ctrlType::BUTTON);
    s.openFor(button);
    // The same swatch as before, now with the button's image, so the control's type is the
    // difference that decides about the report.
    s.window().SetImageColor(EditTextPanel::imageColor.get(), button->getComponent<engine::ui::Image>());
    calls->clear();
    s.picker().pick({ 0, 1, 1, 1 });
    EXPECT_TRUE(calls->empty());
}

// The index forms count the selected control's texts (hidden ones too) and images; an index
// beyond them leaves no mode set.
TEST(PropertyWindow, IndexFormsPickTheNthPartOrClearTheModes)
{
    PropertyWindowScene s;
    engine::SceneObject* control = s.registered(70, ctrlType::TEXT);
    engine::ui::Text* second = s.label(control, "LabelActive");
    // Hidden on purpose: if inactive texts were not counted, index 1 would have no text to point
    // at.
    second->object()->setActive(false);
    s.openFor(control);

    s.window().SetEditedTextColor(1);
    EXPECT_EQ(EditTextPanel::editedText.get(), second);
    EXPECT_TRUE(s.window().textEditON);
    s.picker().pick({ 1, 0, 1, 1 });
    EXPECT_EQ(second->color(), glm::vec4(1, 0, 1, 1));

    s.window().SetActiveEditedTextColor(0);
    // The index counts through the same texts in this form, so 0 means "Label" even though the
    // pressed-label slot receives it.
    EXPECT_EQ(EditTextPanel::editedActiveText.get(), s.label(control, "Label"));
    EXPECT_TRUE(s.window().textActiveEditON);
    // The modes exclude each other; with both on, one pick would colour two labels.
    EXPECT_FALSE(s.window().textEditON);

    s.window().SetEditedImageColor(0);
    EXPECT_EQ(EditTextPanel::editedImage.get(), control->getComponent<engine::ui::Image>());
    EXPECT_TRUE(s.window().imageEditON);

    // The control has two texts and one image, so 2 is the first text index past the end. -1 and
    // 1000 cover a negative index and one far out.
    for (int bad : { 2, -1, 1000 }) {
        testsupport::LogCapture log;
        s.window().SetEditedTextColor(bad);
        s.window().SetEditedImageColor(bad);
        // The text call comes first and the image call second, so neither may leave its own or an
        // earlier mode on.
        EXPECT_FALSE(s.window().textEditON || s.window().imageEditON || s.window().textActiveEditON) << bad;
        // One log line from each of the two calls.
        EXPECT_EQ(log.snapshot().size(), 2u) << bad;
        s.picker().pick({ 0.5f, 0.5f, 0.5f, 1 });
        EXPECT_EQ(second->color(), glm::vec4(1, 0, 1, 1)) << bad;
    }
}

// Targets are held by handle: a deleted control's parts take nothing, and the next control
// opened without a label or image of its own inherits none of them.
TEST(PropertyWindow, ADeletedControlsTargetsTakeNothingAndNeverPassToTheNext)
{
    PropertyWindowScene s;
    engine::SceneObject* first = s.registered(80, ctrlType::TEXT);
    s.openFor(first);
    engine::ui::Text* firstLabel = s.label(first, "Label");
    ASSERT_EQ(EditTextPanel::editedText.get(), firstLabel);
    ASSERT_TRUE(EditTextPanel::editedImage);
    // The image is given both as the target and in the list, so both ways of holding it are tried
    // once the control is gone.
    s.window().SetImageColor(EditTextPanel::imageColor.get(), EditTextPanel::editedImage.get(),
        std::vector<engine::Handle<engine::ui::Image>> { first->getComponent<engine::ui::Image>() });
    first->destroy();
    // The step lets the destruction take effect before the pick arrives.
    s.step();
    s.picker().pick({ 1, 0, 0, 1 });
    // A handle to a destroyed object tests as false, which is how the window can tell that its
    // target has gone.
    EXPECT_FALSE(EditTextPanel::editedText);

    // A bare text control: its own label and no image.
    engine::SceneObject* second = s.registered(81, ctrlType::TEXT);
    engine::ui::Text* keep = s.label(second, "Label");
    // Opened first so that the window holds this control's label; without it there would be
    // nothing for the bare control to inherit.
    s.openFor(second);
    engine::SceneObject* bare = s.scene().createUiObject("Bare", s.scene().find("Canvas"));
    s.manager().registerControl(bare, livetest::control(82, ctrlType::TEXT, -1));
    s.openFor(bare);
    EXPECT_FALSE(EditTextPanel::editedText) << "the last control's label is not kept";
    EXPECT_FALSE(EditTextPanel::editedImage);
    // Typing with no label as target must go nowhere, and above all not to the label of the
    // control opened before.
    EditTextPanel::inputFieldText->setText("changed");
    EXPECT_EQ(keep->text(), "L");
}

// Bad openings: no selected control, or one gone, leaves the window closed with one line; a
// control with no record opens the rotation section alone.
TEST(PropertyWindow, OpeningWithoutASelectedControlLeavesTheWindowClosed)
{
    PropertyWindowScene s;
    {
        // Each opening gets a capture in its own scope, so its single line is counted apart from
        // the other's.
        testsupport::LogCapture log;
        s.openFor(nullptr);
        EXPECT_FALSE(s.open());
        EXPECT_EQ(log.snapshot().size(), 1u);
    }
    engine::SceneObject* gone = s.registered(90, ctrlType::BUTTON);
    // The handle is stored before the destruction, which leaves a selection that once pointed at a
    // control but no longer does.
    Edit::contextualMenuParent = gone->handle();
    gone->destroy();
    s.step();
    {
        testsupport::LogCapture log;
        // Called without openFor, which would replace the stale selection by asking the destroyed
        // object for a handle.
        s.window().ImportOldText();
        EXPECT_FALSE(s.open());
        EXPECT_EQ(log.snapshot().size(), 1u);
    }
    // Built without being registered, so the manager has no record from which to read a type.
    engine::SceneObject* loose = s.scene().createUiObject("Loose", s.scene().find("Canvas"));
    s.openFor(loose);
    EXPECT_TRUE(s.open());
    EXPECT_EQ(s.shownSections(), std::vector<std::string> { "RotationParam" });
}

// The action section's panel gets the very record of the registry.
TEST(PropertyWindow, TheActionPanelIsResetForTheControlsRecord)
{
    PropertyWindowScene s;
    auto calls = std::make_shared<std::vector<std::string>>();
    engine::SceneObject* place = s.section("commandParam")->findPart("actionPanel");
    ASSERT_NE(place, nullptr);
    // Put on the panel's place inside the command section, where the window has to find it when it
    // opens.
    auto* panel = place->addComponent<RecordingSection>(calls, "actionPanel");
    engine::SceneObject* button = s.control(EditModeScene::buttonID);
    s.openFor(button);
    EXPECT_EQ(*calls, std::vector<std::string> { "actionPanel.resetDisplay" });
    // Compared with what the registry returns: with a copy, edits made in the panel would not
    // reach the control.
    EXPECT_EQ(panel->shownRecord, s.manager().getControlData(button));
}

// Counts its closings, so a test can tell one call from several.
class RecordingScreenButtonEditor : public editmode::IScreenButtonEditor {
public:
    void ForceClose() override { ++closes; }
    int closes { 0 };
};

// Closing: the title bar's buttons, a project load, edit mode forced off; each hides the
// window and the picker, the last two the screen-button editor too, which every opening
// closes as well. Before the set-up nothing happens.
TEST(PropertyWindow, ClosesFromItsTitleBarAtLoadAndWhenEditModeIsForcedOff)
{
    PropertyWindowScene s;
    auto windows = std::make_shared<editmode::EditWindows>();
    auto screenButtons = std::make_shared<RecordingScreenButtonEditor>();
    shell::IEditModeWindows::instance.install(windows);
    editmode::IScreenButtonEditor::instance.install(screenButtons);
    // The manager gets a plain pointer while the local shared pointer keeps the object alive, so
    // this must be reset before the test ends.
    s.manager().editWindows = windows.get();
    // An ASSERT in here leaves just the lambda, not the test, so a failed opening is reported and
    // the test goes on.
    const auto openWithPicker = [&] {
        s.openFor(s.control(EditModeScene::buttonID));
        // The picker was closed by the step before, so this swatch opens it; with the picker open
        // on the same swatch it would close it.
        s.window().SetButtonColor(EditTextPanel::textColor.get());
        ASSERT_TRUE(s.open() && s.pickerOpen());
    };

    openWithPicker();
    // Comes from the opening alone, before anything has been closed.
    EXPECT_EQ(screenButtons->closes, 1);
    engine::SceneObject* top = s.window().topPanel.get();
    auto buttons = top->getComponentsInChildren<engine::ui::Button>(true);
    ASSERT_FALSE(buttons.empty());
    // The first button found under the title bar is expected to hide the window and the picker
    // together.
    buttons.front()->onClick.invoke();
    EXPECT_FALSE(s.open());
    EXPECT_FALSE(s.pickerOpen());

    openWithPicker();
    // Read after the opening, which itself adds a close, so the comparison sees what the load
    // adds.
    int closes = screenButtons->closes;
    s.load(livetest::projectOf({ livetest::control(1, ctrlType::BUTTON, -1) }, {}));
    EXPECT_FALSE(s.open());
    EXPECT_FALSE(s.pickerOpen());
    EXPECT_GT(screenButtons->closes, closes) << "at load";

    // Switched on again before the next opening, so that there is an edit mode to force off.
    s.switchEditMode(true);
    openWithPicker();
    closes = screenButtons->closes;
    s.switchEditMode(false);
    EXPECT_FALSE(s.open());
    EXPECT_FALSE(s.pickerOpen());
    // An exact count here, unlike at load, where any increase is accepted.
    EXPECT_EQ(screenButtons->closes, closes + 1) << "at the forced exit";

    // The plain pointer and both shared instances are cleared while their objects still exist;
    // otherwise the scene's teardown or a later test could call into them.
    s.manager().editWindows = nullptr;
    shell::IEditModeWindows::instance.install(nullptr);
    editmode::IScreenButtonEditor::instance.install(nullptr);

    // A window never set up ignores closing.
    engine::SceneObject* loose = s.scene().createUiObject("Loose", s.scene().find("Canvas"));
    // No step follows, so the component has not been set up when it is asked to close.
    auto* unset = loose->addComponent<EditTextPanel>();
    unset->ForceClose();
    EXPECT_TRUE(loose->activeSelf());
}

// The window moves by its title bar and never changes parent; SetAnchor then folds the move
// into its anchors.
TEST(PropertyWindow, TheTitleBarDragsTheWindowAndSetAnchorKeepsWhereItWasPut)
{
    PropertyWindowScene s;
    auto* drag = s.window().topPanel->getComponent<DragPanel>();
    ASSERT_NE(drag, nullptr);
    EXPECT_FALSE(drag->allowSetParent);
    // The handle sits on the bar, but the rect it moves is that of the whole window.
    EXPECT_EQ(drag->getPanelRectTranform(), s.window().object()->rectTransform());

    s.openFor(s.control(EditModeScene::buttonID));
    engine::RectTransform* rt = s.window().object()->rectTransform();
    // Both offsets are shifted by the same amount, which moves the window without changing its
    // size.
    rt->setOffsetMin({ 30, -20 });
    rt->setOffsetMax({ 30, -20 });
    s.step();
    const auto before = rt->worldCorners();
    s.window().SetAnchor();
    s.step();
    // Zero offsets mean that the anchors alone now describe the rect; the corner comparison below
    // shows that it did not move while they were folded in.
    EXPECT_EQ(rt->offsetMin(), glm::vec2(0));
    EXPECT_EQ(rt->offsetMax(), glm::vec2(0));
    const auto after = rt->worldCorners();
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(after[i].x, before[i].x, 0.01f);
        EXPECT_NEAR(after[i].y, before[i].y, 0.01f);
    }
}

} // namespace

namespace {

// A picker placed on the panel after the window was set up is found and followed at its
// first use, once.
TEST(PropertyWindowSetUp, APickerPlacedLaterIsFollowedFromItsFirstUse)
{
    EditModeScene s;
    EditTextPanel* window = editmode::buildPropertyWindow(s.scene());
    s.step();
    // Set-up must complete with no picker on the panel, so that the one added next is truly late.
    ASSERT_TRUE(window->initialised());
    auto* picker = window->pickerPanel->addComponent<FakeColorPicker>();
    auto* canvas = s.scene().find("Canvas");
    auto* swatch = s.scene().createUiObject("Swatch", canvas)->addComponent<engine::ui::Image>();
    auto* target = s.scene().createUiObject("Target", canvas)->addComponent<engine::ui::Image>();
    window->SetImageColor(swatch, target);
    window->SetImageColor(swatch, target);
    // Both calls hand over the swatch's colour, so the fake picker was used from the first one on.
    EXPECT_EQ(picker->assigned.size(), 2u);
    // Still one listener after two uses. Following the picker again at each use would deliver
    // every pick several times.
    EXPECT_EQ(picker->changed.slotCount(), 1u);
    picker->pick({ 0.25f, 0.5f, 0.75f, 1 });
    EXPECT_EQ(target->color(), glm::vec4(0.25f, 0.5f, 0.75f, 1));
}

} // namespace

namespace {

// A drag on the title bar moves the open window and leaves it under its parent.
TEST(PropertyWindowSetUp, ADragOnTheTitleBarMovesTheWindowAndKeepsItsParent)
{
    EditModeScene s;
    EditTextPanel* window = editmode::buildPropertyWindow(s.scene());
    s.step();
    Edit::contextualMenuParent = s.control(EditModeScene::buttonID)->handle();
    window->ImportOldText();
    s.step();
    engine::SceneObject* parent = window->object()->parent();
    const auto bar = window->topPanel->rectTransform()->worldCorners();
    // A point 200 units in from the bar's left edge and at half its height.
    const glm::vec2 from { bar[0].x + 200, (bar[0].y + bar[2].y) / 2 };
    const auto before = window->object()->rectTransform()->worldCorners();
    s.input().press(from);
    s.step();
    for (int i = 1; i <= 4; ++i) {
        // Four moves, each in a frame of its own, ending at (100, -40), which is also where the
        // finger is released.
        s.input().move(from + glm::vec2(25.0f * i, -10.0f * i));
        s.step();
    }
    s.input().release(from + glm::vec2(100, -40));
    s.step(2);
    const auto after = window->object()->rectTransform()->worldCorners();
    // Half of the distance travelled is enough, which allows for movement used up before the drag
    // starts. The y bound, -20 of -40, follows the same rule.
    EXPECT_GT(after[0].x - before[0].x, 50.0f);
    EXPECT_LT(after[0].y - before[0].y, -20.0f);
    EXPECT_EQ(window->object()->parent(), parent);
    // This test uses the plain scene, whose cleanup does not belong to the property-window
    // fixture, so the selection is emptied by hand.
    Edit::contextualMenuParent = {};
}

} // namespace
