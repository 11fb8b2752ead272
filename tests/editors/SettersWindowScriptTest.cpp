// The setter editor over a block: rows, Add, Remove, duplicates on OK, Cancel, and each row's
// fields, labels and pickers.
#include "editors/SettersWindowScript.h"

#include "actions/model/NotSupportedError.h"
#include "connection/keyNames.h"
#include "editors/EMTagsSelectorScript.h"
#include "editors/PanelSetterScript.h"
#include "engine/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "shell/WidgetBuilders.h"
#include "shell/WindowTemplateParts.h"
#include "tests/editors/EditorsScene.h"
#include "tests/editors/PickerAnswers.h"

#include <gtest/gtest.h>
#include <map>

using editors::PanelSetterScript;
using editors::SetterPart;
using editors::SettersWindowScript;
using networkLayer::axis;
using networkLayer::ctrlType;
using networkLayer::Keys;
using networkLayer::setter;
using networkLayer::setterType;
using Result = shell::MessageBoxScript::MessageBoxResult;

namespace {

// Sets the type and first joystick number and leaves every other field at its default. Where the
// type does not use the number, tests give it different values to recognise setters that otherwise
// look alike.
setter ofType(setterType type, int32_t joyid1 = 0)
{
    setter s;
    s.type = type;
    s.joyid1 = joyid1;
    return s;
}

// One line of XML per setter, so comparing two results checks count, order and every field that is
// saved, and a mismatch prints readably. A field that ToXml leaves out is not compared.
std::string xmlOf(const std::vector<setter>& setters)
{
    std::string out;
    for (const setter& s : setters) {
        std::ostringstream text;
        // Raw format puts each setter on a single line, without indentation.
        s.ToXml()->save(text, "", pugi::format_raw);
        out += text.str() + "\n";
    }
    return out;
}

// Opens the editor over a block it shares with the window. Edits reach block->setters as they are
// made, so tests can check them before OK or Cancel is pressed.
struct SetterEditor {
    uitest::ShellScene s;
    std::shared_ptr<networkLayer::actionBlock> block = std::make_shared<networkLayer::actionBlock>();
    SettersWindowScript* window { nullptr };
    engine::Handle<SettersWindowScript> handle;

    explicit SetterEditor(std::vector<setter> setters, ctrlType CT = ctrlType::TOGGLE_BUTTON)
    {
        edtest::installInto(s);
        // Has to come before loadWindow, which builds the rows from the block and fixes the state
        // that Cancel returns to.
        block->setters = std::move(setters);
        window = s.open<SettersWindowScript>(s.prefabs().SettersShadingPanel);
        handle = engine::Handle<SettersWindowScript>(window);
        window->loadWindow(block, CT);
        s.step();
    }
    engine::SceneObject& root() { return *window->object(); }
    // Through a handle: a closed window is gone after the frame.
    bool open() { return edtest::isOpen(handle.get()); }
    // Looks the row up on each call, because adding a setter rebuilds the rows. Do not keep the
    // reference across an add or a removal.
    PanelSetterScript& row(std::size_t i) { return *window->rows().at(i); }
    testing::AssertionResult tap(std::size_t rowIndex, SetterPart part)
    {
        // A part may be null, which becomes a failed assertion here and not a crash.
        engine::SceneObject* o = row(rowIndex).fieldPart(part);
        if (!o)
            return testing::AssertionFailure() << "no such part";
        // The press result is kept while the frame runs, so a picker opened by the tap is there
        // when the caller gets it back.
        auto r = s.clickObject(*o);
        s.step();
        return r;
    }
    std::string label(std::size_t rowIndex, SetterPart part)
    {
        return PanelSetterScript::buttonLabel(row(rowIndex).fieldPart(part));
    }
    std::string typeLabel(std::size_t rowIndex)
    {
        return PanelSetterScript::buttonLabel(row(rowIndex).ButtonSetterType.get());
    }
    std::vector<SetterPart> visibleParts(std::size_t rowIndex)
    {
        std::vector<SetterPart> out;
        // Walks the parts by enum value, so the result is in SetterPart order whatever the layout.
        // Only the part's own switch counts, not whether its parents are active.
        for (std::size_t i = 0; i < editors::setterPartCount; ++i)
            if (engine::SceneObject* o = row(rowIndex).fieldParts[i].get(); o && o->activeSelf())
                out.push_back(static_cast<SetterPart>(i));
        return out;
    }
};

} // namespace

TEST(SettersWindowScript, OpensInFrontOfEverythingAndTakesEveryPressOutsideItself)
{
    // Built by hand and not through SetterEditor, because the other window has to exist before the
    // editor opens.
    uitest::ShellScene s;
    edtest::installInto(s);
    // A window under it, as the macro editor is, with a button where the editor lies.
    engine::SceneObject* under = nullptr;
    s.scene().build([&] {
        under = shell::templateParts::windowRoot(s.scene(), "Under");
        shell::widgets::button(s.scene(), "UnderButton", under, "OK");
        return 0;
    });
    // The lower window is raised first, so the editor has to get in front of one that was itself
    // brought forward.
    shell::raiseWindow(*under);
    auto block = std::make_shared<networkLayer::actionBlock>();
    auto* window = s.open<SettersWindowScript>(s.prefabs().SettersShadingPanel);
    window->loadWindow(block, ctrlType::TOGGLE_BUTTON);
    s.step();
    EXPECT_EQ(window->object()->parent(), &s.canvas());
    // The last child of the canvas is the front-most one.
    EXPECT_EQ(window->object()->siblingIndex(), s.canvas().childCount() - 1);
    EXPECT_TRUE(window->getComponent<engine::Canvas>()->overrideSorting());
    // The press has to fail: the button is active, but the editor lies over it and takes the
    // press.
    EXPECT_FALSE(s.click(*under, "UnderButton"));
}

TEST(SettersWindowScript, CancelAfterAddsRemovalsAndChangesGivesBackTheOpeningSetters)
{
    setter inventory = ofType(setterType::INVENTORY_BLOCKS);
    inventory.EMTag1 = "Backpack";
    // Starts enabled, so the tap below really changes something that Cancel has to restore.
    inventory.enableSetter = true;
    // Type 12 has no name in the editor. It is included to show that restoring does not depend on
    // knowing the type.
    const std::vector<setter> opening
        = { ofType(setterType::SET_VALUE_BUTTON, 2), inventory, ofType(static_cast<setterType>(12), 3) };
    // The editor works on a copy, so opening stays untouched as the value to compare with.
    SetterEditor e(opening);
    ASSERT_EQ(e.window->rows().size(), 3u);

    // The new setter goes to the end as a fourth row, so indices 0 to 2 below still mean the
    // opening setters.
    ASSERT_TRUE(e.s.click(e.root(), "ButtonAddSetter"));
    e.s.step();
    ASSERT_TRUE(e.s.clickObject(*e.row(0).ButtonSetterType));
    e.s.step();
    ASSERT_TRUE(edtest::choose(e.s, { "VIRTUAL KEY" }));
    EXPECT_EQ(e.block->setters[0].type, setterType::KEYBOARD_KEY);
    ASSERT_TRUE(e.s.clickObject(*e.row(1).ToggleSetterEnabled));
    e.s.step();
    EXPECT_FALSE(e.block->setters[1].enableSetter);
    ASSERT_TRUE(e.s.clickObject(*e.row(2).ButtonRemove));
    e.s.step();
    // Four minus the removed one is three again, the same as at the start. The count alone would
    // not prove a restore, hence the XML comparison after Cancel.
    ASSERT_EQ(e.block->setters.size(), 3u);

    ASSERT_TRUE(e.s.click(e.root(), "CancelButton"));
    e.s.step();
    EXPECT_EQ(xmlOf(e.block->setters), xmlOf(opening));
    EXPECT_FALSE(e.open());
}

TEST(SettersWindowScript, OkAsksWhileTwoSettersAreEqualAndYesRemovesTheLaterOnes)
{
    // Starts empty, so the two adds give two default setters, which are equal to each other.
    SetterEditor e({});
    ASSERT_TRUE(e.s.click(e.root(), "ButtonAddSetter"));
    e.s.step();
    ASSERT_TRUE(e.s.click(e.root(), "ButtonAddSetter"));
    e.s.step();
    ASSERT_EQ(e.window->rows().size(), 2u);

    ASSERT_TRUE(e.s.click(e.root(), "OKButton"));
    e.s.step();
    ASSERT_NE(e.s.topMessageBox(), nullptr);
    EXPECT_EQ(
        uitest::ShellScene::messageOf(*e.s.topMessageBox()), "Some setters are equal. Remove duplicates?");
    ASSERT_TRUE(e.s.answer(Result::NO));
    // NO changes nothing and does not close the window; the user is back in the editor with both
    // setters.
    EXPECT_EQ(e.block->setters.size(), 2u);
    EXPECT_TRUE(e.open());

    ASSERT_TRUE(e.s.click(e.root(), "OKButton"));
    e.s.step();
    ASSERT_TRUE(e.s.answer(Result::YES));
    EXPECT_EQ(e.block->setters.size(), 1u);
    EXPECT_EQ(e.window->rows().size(), 1u);
    // YES removes the duplicate but does not confirm the window. OK has to be pressed again, and
    // then closes without asking.
    EXPECT_TRUE(e.open());

    ASSERT_TRUE(e.s.click(e.root(), "OKButton"));
    e.s.step();
    EXPECT_EQ(e.s.topMessageBox(), nullptr);
    EXPECT_FALSE(e.open());
}

TEST(SettersWindowScript, RemoveTakesEveryEqualSetterAndDuplicateRemovalKeepsTheFirst)
{
    // NEVER setters compare by their switch only: the joystick numbers tell them apart here.
    const setter b = ofType(setterType::KEYBOARD_TEXT);
    {
        SetterEditor e({ ofType(setterType::NEVER, 1), b, ofType(setterType::NEVER, 2) });
        // Remove works by equality, not by position. Pressed on row 2, it also takes the equal
        // NEVER setter in row 0 and leaves just the text setter.
        ASSERT_TRUE(e.s.clickObject(*e.row(2).ButtonRemove));
        e.s.step();
        EXPECT_EQ(xmlOf(e.block->setters), xmlOf({ b }));
        EXPECT_EQ(e.window->rows().size(), 1u);
    }
    {
        const setter c = ofType(setterType::KEYBOARD_KEY);
        SetterEditor e({ ofType(setterType::NEVER, 1), b, ofType(setterType::NEVER, 2), c,
            ofType(setterType::NEVER, 3) });
        // False means that at least two setters are equal.
        EXPECT_FALSE(e.window->checkSetters());
        e.window->cleanSetters();
        // Of the three NEVER setters the one numbered 1 survives in its place, and the setters
        // between them keep their order.
        EXPECT_EQ(xmlOf(e.block->setters), xmlOf({ ofType(setterType::NEVER, 1), b, c }));
        EXPECT_TRUE(e.window->checkSetters());
    }
}

TEST(SettersWindowScript, SettersWithoutANameAreShownKeptAndCompared)
{
    setter inventory = ofType(setterType::INVENTORY_BLOCKS);
    inventory.EMTag1 = "Backpack";
    const setter unknown = ofType(static_cast<setterType>(12));
    {
        // The unknown setter is there twice, so the OK below also shows that equal unknown types
        // raise no question.
        SetterEditor e({ inventory, unknown, unknown });
        EXPECT_EQ(e.typeLabel(0), "INVENTORY BLOCKS");
        EXPECT_EQ(e.visibleParts(0), std::vector<SetterPart> { SetterPart::EMTag1 });
        EXPECT_EQ(e.label(0, SetterPart::EMTag1), "EMTag: Backpack");
        // A type without a name is labelled with its number.
        EXPECT_EQ(e.typeLabel(1), "12");
        EXPECT_TRUE(e.visibleParts(1).empty());
        // The type picker offers neither.
        ASSERT_TRUE(e.s.clickObject(*e.row(1).ButtonSetterType));
        e.s.step();
        auto* picker = edtest::frontWindow<shell::SelectorScript>(e.s);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(edtest::titleOf(*picker), "Select action");
        EXPECT_EQ(edtest::entriesOf(*picker), PanelSetterScript::getAllSetterTypeString());
        // Closing the picker without an answer must leave type 12 in place, although the picker
        // cannot offer it.
        picker->CancelClick();
        e.s.step();
        // Rebuilt rows keep them; equal unknown types never block OK.
        ASSERT_TRUE(e.s.click(e.root(), "ButtonAddSetter"));
        e.s.step();
        // The default setter comes last, and the three others are unchanged by the rebuild.
        EXPECT_EQ(xmlOf(e.block->setters), xmlOf({ inventory, unknown, unknown, setter {} }));
        ASSERT_TRUE(e.s.click(e.root(), "OKButton"));
        e.s.step();
        EXPECT_EQ(e.s.topMessageBox(), nullptr);
        EXPECT_FALSE(e.open());
    }
    {
        SetterEditor e({ inventory, inventory });
        // An inventory setter is missing from the type picker too, but unlike an unknown type it
        // does count as a duplicate.
        EXPECT_FALSE(e.window->checkSetters());
    }
}

TEST(PanelSetterScript, ShowsTheFieldsOfTheTypeForTheControlWithTheirLabels)
{
    using P = SetterPart;
    // Fields of the same kind get different values, so a label that reads the wrong one shows up:
    // a second joystick button bound to joyid1 would read "Joystick: 1" and not "Joystick: 2".
    setter base;
    base.joyid1 = 1;
    base.joyid2 = 2;
    base.joyid3 = 3;
    // Two parts show this one field: JButton1 as "Button: 7" and JButton2 as "POV: 7".
    base.jbutton = 7;
    base.povid = 4;
    base.jaxis1 = axis::X;
    base.jaxis2 = axis::SL0;
    base.jaxis3 = axis::RZ;
    base.EMTag1 = "gear";
    base.EMTag2 = "flaps";
    base.EMTag3 = "trim";
    base.key = Keys::A;
    base.modifier2 = Keys::LShiftKey;
    base.inputText = "hello";
    // Only the second flag is set, so a toggle bound to one of its neighbours fails the
    // comparison.
    base.useOriginalValue2 = true;
    struct Case {
        setterType type;
        ctrlType CT;
        std::string typeLabel;
        std::map<P, std::string> shown; // part -> label ("" for toggles and the text field)
    };
    const std::string key = networkLayer::keyToString(Keys::A);
    // Which fields appear depends on the type and the control together: SET_VALUE_AXIS shows one
    // group of joystick, axis and toggle for SLIDER_1D, two for SLIDER_2D and three for
    // MULTI_AXIS_SLIDER.
    const Case cases[] = {
        { setterType::NEVER, ctrlType::SLIDER_1D, "NEVER", {} },
        { setterType::SET_VALUE_BUTTON, ctrlType::TOGGLE_BUTTON, "VIRTUAL MODE BUTTON",
            { { P::Joyid1, "Joystick: 1" }, { P::JButton1, "Button: 7" } } },
        { setterType::SET_VALUE_AXIS, ctrlType::SLIDER_1D, "VIRTUAL MODE AXIS",
            { { P::Joyid1, "Joystick: 1" }, { P::Jaxis1, "Axis: X" }, { P::UseOriginal1, "" } } },
        { setterType::SET_VALUE_AXIS, ctrlType::SLIDER_2D, "VIRTUAL MODE AXIS",
            { { P::Joyid1, "Joystick: 1" }, { P::Jaxis1, "Axis: X" }, { P::UseOriginal1, "" },
                { P::Joyid2, "Joystick: 2" }, { P::Jaxis2, "Axis: Slider" }, { P::UseOriginal2, "" } } },
        { setterType::SET_VALUE_AXIS, ctrlType::MULTI_AXIS_SLIDER, "VIRTUAL MODE AXIS",
            { { P::Joyid1, "Joystick: 1" }, { P::Jaxis1, "Axis: X" }, { P::UseOriginal1, "" },
                { P::Joyid2, "Joystick: 2" }, { P::Jaxis2, "Axis: Slider" }, { P::UseOriginal2, "" },
                { P::Joyid3, "Joystick: 3" }, { P::Jaxis3, "Axis: RZ" }, { P::UseOriginal3, "" } } },
        { setterType::SET_VALUE_POV, ctrlType::POV, "VIRTUAL MODE POV",
            { { P::Joyid1, "Joystick: 1" }, { P::Povid, "POV: 4" }, { P::Joyid2, "Joystick: 2" },
                { P::JButton2, "POV: 7" } } },
        { setterType::TARVIC_SET_VALUE_BUTTON, ctrlType::MULTI_SWITCH_POSITION, "TARVIC MODE BUTTON",
            { { P::EMTag1, "EMTag: gear" } } },
        { setterType::TARVIC_SET_VALUE_AXIS, ctrlType::SLIDER_2D, "TARVIC MODE AXIS",
            { { P::EMTag1, "EMTag: gear" }, { P::UseOriginal1, "" }, { P::EMTag2, "EMTag: flaps" },
                { P::UseOriginal2, "" }, { P::UseOriginal3, "" } } },
        { setterType::TARVIC_SET_VALUE_AXIS, ctrlType::MULTI_AXIS_SLIDER, "TARVIC MODE AXIS",
            { { P::EMTag1, "EMTag: gear" }, { P::EMTag2, "EMTag: flaps" }, { P::EMTag3, "EMTag: trim" },
                { P::UseOriginal1, "" }, { P::UseOriginal2, "" }, { P::UseOriginal3, "" } } },
        { setterType::TARVIC_SET_VALUE_POV, ctrlType::POV, "TARVIC MODE POV",
            { { P::EMTag1, "EMTag: gear" } } },
        { setterType::KEYBOARD_KEY, ctrlType::TOGGLE_BUTTON, "VIRTUAL KEY", { { P::Key1, key } } },
        { setterType::KEYBOARD_TEXT, ctrlType::TOGGLE_BUTTON, "VIRTUAL TEXT INPUT",
            { { P::InputText1, "" } } },
        // modifier1 is none, so the label says so whatever the others hold.
        { setterType::KEYBOARD_MODIFIED_KEY, ctrlType::MULTI_SWITCH_POSITION, "VIRTUAL MODIFIED KEY",
            { { P::Key1, key }, { P::ModifierKey1, "No Modifiers" } } },
        // Pairs the table does not list keep the template's hidden fields.
        { setterType::SET_VALUE_BUTTON, ctrlType::SLIDER_1D, "VIRTUAL MODE BUTTON", {} },
        { setterType::KEYBOARD_KEY, ctrlType::POV, "VIRTUAL KEY", {} },
    };
    for (const Case& c : cases) {
        setter s = base;
        s.type = c.type;
        SetterEditor e({ s }, c.CT);
        SCOPED_TRACE(c.typeLabel + " on control type " + std::to_string(static_cast<int>(c.CT)));
        EXPECT_EQ(e.typeLabel(0), c.typeLabel);
        std::vector<P> expected;
        for (const auto& [part, text] : c.shown)
            expected.push_back(part);
        // The map iterates in SetterPart order, the same order visibleParts uses, so the two
        // vectors compare directly however a case lists its parts.
        EXPECT_EQ(e.visibleParts(0), expected);
        for (const auto& [part, text] : c.shown) {
            engine::SceneObject* o = e.row(0).fieldPart(part);
            // Toggles and the text field have no label to read, so their component decides what is
            // checked: the flag, the text, or the button label.
            if (auto* t = o->getComponent<engine::ui::Toggle>())
                EXPECT_EQ(t->isOn(),
                    part == P::UseOriginal1       ? s.useOriginalValue1
                        : part == P::UseOriginal2 ? s.useOriginalValue2
                                                  : s.useOriginalValue3);
            else if (auto* f = o->getComponent<engine::ui::InputField>())
                EXPECT_EQ(f->text(), "hello");
            else
                EXPECT_EQ(e.label(0, part), text);
        }
    }
}

TEST(PanelSetterScript, AStillVisibleFieldOfAnUnlistedPairShowsTheNewValue)
{
    setter s = ofType(setterType::SET_VALUE_AXIS, 1);
    SetterEditor e({ s }, ctrlType::SLIDER_1D);
    ASSERT_TRUE(e.s.clickObject(*e.row(0).ButtonSetterType));
    e.s.step();
    ASSERT_TRUE(edtest::choose(e.s, { "VIRTUAL MODE BUTTON" }));
    EXPECT_EQ(e.typeLabel(0), "VIRTUAL MODE BUTTON");
    // The new pair is not in the table, so the visibility from SET_VALUE_AXIS is left as it was. A
    // row built with this pair from the start shows no fields at all, as the table test has it.
    EXPECT_EQ(e.visibleParts(0),
        (std::vector<SetterPart> { SetterPart::Joyid1, SetterPart::Jaxis1, SetterPart::UseOriginal1 }));
    ASSERT_TRUE(e.tap(0, SetterPart::Joyid1));
    ASSERT_TRUE(edtest::choose(e.s, { "3" }));
    EXPECT_EQ(e.block->setters[0].joyid1, 3);
    // The leftover field is not just drawn: its picker still writes the setter and refreshes the
    // label.
    EXPECT_EQ(e.label(0, SetterPart::Joyid1), "Joystick: 3");
}

TEST(PanelSetterScript, PickersSetTheirFieldsAndTheLabels)
{
    setter modified = ofType(setterType::KEYBOARD_MODIFIED_KEY);
    setter pov = ofType(setterType::SET_VALUE_POV);
    setter axes = ofType(setterType::SET_VALUE_AXIS);
    {
        SetterEditor e({ modified }, ctrlType::TOGGLE_BUTTON);
        // Five modifier keys: the first four in row order are kept.
        const auto names = networkLayer::getModifierKeysNames();
        // Guards the indexing below, which goes up to names[4].
        ASSERT_GE(names.size(), 5u);
        ASSERT_TRUE(e.tap(0, SetterPart::ModifierKey1));
        auto* picker = edtest::frontWindow<shell::SelectorScript>(e.s);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(edtest::titleOf(*picker), "Select modifier key");
        // Chosen as 4, 0, 2, 1, 3, but the picker answers in row order 0 to 4. The row has four
        // modifier fields, so names[4] is dropped even though it was chosen first.
        ASSERT_TRUE(edtest::choose(e.s, { names[4], names[0], names[2], names[1], names[3] }));
        // A reference into the block's vector; it holds only while no setter is added or removed.
        const setter& m = e.block->setters[0];
        EXPECT_EQ(m.modifier1, networkLayer::stringToKey(names[0]));
        EXPECT_EQ(m.modifier4, networkLayer::stringToKey(names[3]));
        EXPECT_EQ(e.label(0, SetterPart::ModifierKey1),
            names[0] + " + " + names[1] + " + " + names[2] + " + " + names[3]);
        // Picking again shows the four switched on.
        ASSERT_TRUE(e.tap(0, SetterPart::ModifierKey1));
        picker = edtest::frontWindow<shell::SelectorScript>(e.s);
        ASSERT_NE(picker, nullptr);
        std::vector<std::string> on;
        for (auto* row : picker->rows())
            if (row->isOn())
                on.push_back(row->text);
        EXPECT_EQ(on, (std::vector<std::string> { names[0], names[1], names[2], names[3] }));
    }
    {
        SetterEditor e({ pov }, ctrlType::POV);
        ASSERT_TRUE(e.tap(0, SetterPart::JButton2));
        auto* picker = edtest::frontWindow<shell::SelectorScript>(e.s);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(edtest::titleOf(*picker), "Select button");
        const auto entries = edtest::entriesOf(*picker);
        ASSERT_EQ(entries.size(), 128u);
        EXPECT_EQ(entries.front(), "1");
        EXPECT_EQ(entries.back(), "128");
        // The last entry, so the upper end of the range is stored and shown unchanged.
        ASSERT_TRUE(edtest::choose(e.s, { "128" }));
        EXPECT_EQ(e.block->setters[0].jbutton, 128);
        EXPECT_EQ(e.label(0, SetterPart::JButton2), "POV: 128");
        ASSERT_TRUE(e.tap(0, SetterPart::Povid));
        EXPECT_EQ(edtest::titleOf(*edtest::frontWindow<shell::SelectorScript>(e.s)), "Select POV");
        ASSERT_TRUE(edtest::choose(e.s, { "4" }));
        EXPECT_EQ(e.label(0, SetterPart::Povid), "POV: 4");
    }
    {
        SetterEditor e({ axes }, ctrlType::MULTI_AXIS_SLIDER);
        ASSERT_TRUE(e.tap(0, SetterPart::Jaxis3));
        EXPECT_EQ(edtest::titleOf(*edtest::frontWindow<shell::SelectorScript>(e.s)), "Select axis");
        ASSERT_TRUE(edtest::choose(e.s, { "Slider" }));
        // The picker entry "Slider" maps back to SL0, and the label turns SL0 into "Slider" again.
        EXPECT_EQ(e.block->setters[0].jaxis3, axis::SL0);
        EXPECT_EQ(e.label(0, SetterPart::Jaxis3), "Axis: Slider");
        ASSERT_TRUE(e.tap(0, SetterPart::Joyid2));
        EXPECT_EQ(edtest::titleOf(*edtest::frontWindow<shell::SelectorScript>(e.s)), "Select joystick");
        ASSERT_TRUE(edtest::choose(e.s, { "4" }));
        EXPECT_EQ(e.block->setters[0].joyid2, 4);
        // The use-original toggles write their own flag.
        ASSERT_TRUE(e.tap(0, SetterPart::UseOriginal2));
        EXPECT_TRUE(e.block->setters[0].useOriginalValue2);
        EXPECT_FALSE(e.block->setters[0].useOriginalValue1);
    }
}

TEST(PanelSetterScript, TheCachedKeyPickerAnswersOnlyTheRowThatOpenedItLast)
{
    setter key = ofType(setterType::KEYBOARD_KEY);
    key.key = Keys::A;
    // Both rows edit a key, so they share the cached picker; the first starts with A, which makes
    // a stray write visible.
    SetterEditor e({ key, ofType(setterType::KEYBOARD_KEY, 1) });
    ASSERT_TRUE(e.tap(0, SetterPart::Key1));
    auto* first = edtest::frontWindow<shell::SelectorScript>(e.s);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(edtest::titleOf(*first), "Select key");
    // Cancelling leaves row 0's request unanswered. The reopened window must not still hold it.
    ASSERT_TRUE(e.s.click(*first->object(), "CancelButton"));
    e.s.step();
    ASSERT_TRUE(e.tap(1, SetterPart::Key1));
    EXPECT_EQ(edtest::frontWindow<shell::SelectorScript>(e.s), first) << "the cached window comes back";
    const std::string pick = networkLayer::keyToString(Keys::B);
    ASSERT_TRUE(edtest::choose(e.s, { pick }));
    // If the picker still answered the row that opened it first, this key would have become B.
    EXPECT_EQ(e.block->setters[0].key, Keys::A);
    EXPECT_EQ(e.block->setters[1].key, Keys::B);
    EXPECT_EQ(e.label(1, SetterPart::Key1), pick);
}

TEST(PanelSetterScript, AnswersAndEditsThatOutliveTheRowsBuildWriteNothing)
{
    setter text = ofType(setterType::KEYBOARD_TEXT);
    text.inputText = "before";
    SetterEditor e({ text }, ctrlType::TOGGLE_BUTTON);
    // Kept across the rebuild on purpose. It is valid until the frame ends, so nothing may touch
    // it after the step below.
    PanelSetterScript* old = &e.row(0);
    // A picker opened from the row; then, in one frame, the rows rebuilt by an add, the
    // answer and an end of editing on the old row, which lives to the frame's end.
    old->buttonSelectJoy(1);
    e.s.step();
    auto* picker = edtest::frontWindow<shell::SelectorScript>(e.s);
    ASSERT_NE(picker, nullptr);
    // The add rebuilds the rows, so from here both the open picker and the old row belong to a
    // build that is over. A step before the two late calls would destroy the old row.
    e.window->addSetter();
    picker->select("2");
    picker->SelectClick();
    old->InputFieldInputTextKey("after");
    e.s.step();
    // Had the late calls got through, joyid1 would be 2 and the text "after"; the only change is
    // the added default setter.
    EXPECT_EQ(xmlOf(e.block->setters), xmlOf({ text, setter {} }));
    // The new row still edits.
    ASSERT_TRUE(e.s.typeInto(*e.row(0).object(), "InputFieldInputText1", "typed"));
    e.s.step();
    // Typing appends to the text the new row took from the block, "before", which shows that the
    // rebuilt row was filled from the setter and writes back to it.
    EXPECT_EQ(e.block->setters[0].inputText, "beforetyped");
}

TEST(PanelSetterScript, NamesOfTypesAndAxesRoundTripAndRefuseValuesWithoutOne)
{
    // The values 0 to 9 are the types with a name, and each has to survive the way to its string
    // and back.
    for (int v = 0; v <= 9; ++v) {
        const auto type = static_cast<setterType>(v);
        EXPECT_EQ(
            PanelSetterScript::getSetterTypeFromString(PanelSetterScript::getSetterTypeString(type)), type);
    }
    // The name lookup throws for this type, although a row labels it "INVENTORY BLOCKS"; row
    // labels therefore cannot rely on this function alone.
    EXPECT_THROW(PanelSetterScript::getSetterTypeString(setterType::INVENTORY_BLOCKS),
        networkLayer::NotSupportedError);
    // The way back does not throw: an unknown string gives NEVER, so a caller cannot tell it from
    // the real "NEVER". Matching is case-sensitive, as the next line shows.
    EXPECT_EQ(PanelSetterScript::getSetterTypeFromString("INVENTORY BLOCKS"), setterType::NEVER);
    EXPECT_EQ(PanelSetterScript::getSetterTypeFromString("virtual key"), setterType::NEVER);
    EXPECT_EQ(PanelSetterScript::convertAxisToString(axis::NULL_), "Axis: NONE");
    EXPECT_EQ(PanelSetterScript::convertAxisToString(axis::SL1), "Axis: Dial");
    EXPECT_THROW(
        PanelSetterScript::convertAxisToString(static_cast<axis>(9)), networkLayer::NotSupportedError);
    // For the same value the label function falls back to the number and does not throw, so a row
    // can still display an axis without a name.
    EXPECT_EQ(PanelSetterScript::axisLabel(static_cast<axis>(9)), "Axis: 9");
}

TEST(PanelSetterScript, TheTagPickerSetsTheTagOfItsButton)
{
    setter s = ofType(setterType::TARVIC_SET_VALUE_AXIS);
    SetterEditor e({ s }, ctrlType::MULTI_AXIS_SLIDER);
    ASSERT_TRUE(e.tap(0, SetterPart::EMTag2));
    auto* picker = edtest::frontWindow<editors::EMTagsSelectorScript>(e.s);
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(picker->selectedCallback);
    // Calls the picker's callback directly, as if a tag had been chosen, so the test does not
    // depend on which tags the picker lists.
    picker->selectedCallback("flaps");
    EXPECT_EQ(e.block->setters[0].EMTag2, "flaps");
    EXPECT_EQ(e.label(0, SetterPart::EMTag2), "EMTag: flaps");
    // The second button must write the second tag only.
    EXPECT_EQ(e.block->setters[0].EMTag1, "");
}

TEST(SettersWindowScript, AddsStopAtTheLimitOfABlock)
{
    SetterEditor e({});
    // Fills the block behind the window's back, so the editor still has no rows. The limit has to
    // be checked against the block's setters; a check on the row count would let the add through.
    e.block->setters.resize(networkLayer::actionBlock::maxSetters);
    e.window->addSetter();
    EXPECT_EQ(e.block->setters.size(), networkLayer::actionBlock::maxSetters);
    // A refused add is reported in the log.
    EXPECT_TRUE(e.s.logged("at most"));
}
