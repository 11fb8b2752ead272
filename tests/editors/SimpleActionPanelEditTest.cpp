// The simple action panel's edits: joystick outputs, tags, keys, modifiers, texts, removal, and stale
// answers.
#include "editors/EMTagsSelectorScript.h"
#include "shell/ToggleSelectorScript.h"
#include "tests/editors/SimpleActionPanelScene.h"

#include <gtest/gtest.h>

using namespace paneltest;

namespace {

// Drives the panel as a user would, through clicks, list choices and picker windows, then reads
// the stored block back by XPath. One project of nine controls gives each test a block of the
// shape it needs, and a test shows a control before it edits. An edit does not alter the stored
// block but swaps in a changed copy, so tests fetch the block again after an edit and hold the
// earlier pointer to compare. The last test keeps a picker open while the panel or the project
// changes, then answers it.
std::string act(const std::string& fields)
{
    return "<action " + fields + "/>";
}
// The inner text may hold further nodes as well as actions, which is how a node gets nested. For
// example node(1, act("type=\"1\"")) gives an actionNode with trigger 1 around one action of type
// 1.
std::string node(int trigger, const std::string& inner, const std::string& fields = "")
{
    return "<actionNode trigger=\"" + std::to_string(trigger) + "\" " + fields + ">" + inner
        + "</actionNode>";
}
// Press and release of one output in one mode (VJOY 1, TARVIC 2, KEYBOARD 3).
std::string pressRelease(int mode, const std::string& fields)
{
    // Both actions share this text and differ only in type and trigger, so an edit that reaches
    // the whole pair shows up as two matches in an XPath count.
    const std::string m = "jctrlMode=\"" + std::to_string(mode) + "\" " + fields;
    return node(1, act("type=\"1\" " + m)) + node(2, act("type=\"2\" " + m));
}
// The numbers differ on purpose: the value action has joysticks 1 and 3, while the nested press
// and release use joystick 2. A write to the wrong field or action is then visible. In XPath,
// actionNode[1] is the trigger 3 node with the value action.
const std::string hatBlock
    = node(3, act("type=\"3\" jctrlMode=\"1\" joyid1=\"1\" povid=\"2\" joyid2=\"3\" jbutton=\"7\""))
    + node(8,
        act("type=\"1\" jctrlMode=\"1\" joyid1=\"2\" jbutton=\"9\"")
            + node(7, act("type=\"2\" jctrlMode=\"1\" joyid1=\"2\" jbutton=\"9\"")));
// It holds no setter, so a setter carrying a newly chosen axis can come only from the rebuild
// after an edit.
const std::string sliderBlock
    = node(3, act("type=\"3\" jctrlMode=\"1\" jctrlType=\"1\" joyid1=\"1\" jaxis1=\"1\""));
// The stored text starts as "hi", which lets a test tell typing added to it from a replacement.
const std::string textBlock = node(1, act("type=\"12\" jctrlMode=\"3\" inputText=\"hi\""));

struct Fixture {
    PanelScene s;
    // Control IDs and their block IDs.
    static constexpr std::int32_t button = 1, hat = 2, slider = 3, gauge = 4, inventory = 5, text = 6,
                                  keys = 7, modified = 8, sharing = 9;
    Fixture()
    {
        std::vector<std::shared_ptr<networkLayer::templateCtrl>> controls;
        // The order is free, since each block is found by its ID and not by its place in this
        // table.
        const std::pair<std::int32_t, ctrlType> types[] = { { button, ctrlType::TOGGLE_BUTTON },
            { hat, ctrlType::POV }, { slider, ctrlType::SLIDER_1D }, { gauge, ctrlType::GAUGE },
            { inventory, ctrlType::INVENTORY_BLOCKS }, { text, ctrlType::BUTTON }, { keys, ctrlType::BUTTON },
            { modified, ctrlType::BUTTON }, { sharing, ctrlType::TOGGLE_BUTTON } };
        for (auto [ID, type] : types) {
            controls.push_back(uitest::record(ID, type));
            // Control 2 gets block 102 and so on, but the sharing control 9 gets block 101, the
            // same as control 1. There is no block 109.
            controls.back()->actionBlockID = ID == sharing ? 100 + button : 100 + ID;
        }
        auto project = uitest::projectOf(controls);
        project->type = networkLayer::templateType::VIRTUAL_JOYSTICK;
        // The gauge and the inventory carry two setters each, so a test can tell a change to the
        // first from a rewrite of the whole list.
        project->actionBlockList = {
            blockXml(100 + button, pressRelease(1, "joyid1=\"1\" jbutton=\"5\"")),
            blockXml(100 + hat, hatBlock),
            blockXml(100 + slider, sliderBlock),
            blockXml(100 + gauge, "<setter type=\"2\" joyid1=\"2\" jaxis1=\"4\"/><setter type=\"1\"/>"),
            blockXml(
                100 + inventory, "<setter type=\"10\" EMTag1=\"bag\"/><setter type=\"10\" EMTag1=\"box\"/>"),
            blockXml(100 + text, textBlock),
            blockXml(100 + keys, pressRelease(3, "key=\"65\"")),
            blockXml(100 + modified,
                node(1, act("type=\"10\" jctrlMode=\"3\" key=\"65\""))
                    + node(2, act("type=\"11\" jctrlMode=\"3\" key=\"65\""))),
        };
        // Both tags share one category, so the picker's first category row is enough to reach
        // either of them.
        for (const char* tag : { "rpm", "flaps" }) {
            auto d = std::make_shared<networkLayer::EMAdditionnalInfos>();
            d->EMTag = tag;
            d->category = "Engine";
            project->EMDescriptor.push_back(d);
        }
        s.load(project);
        s.step();
        // Named by no control: the next joystick recount drops it.
        s.manager().appendActionBlock(blockXml(999, sliderBlock));
    }
    // Goes through the control's record, so it follows the block ID the control has now. The
    // reference does not keep the block alive: take it again after an edit, because the manager
    // then holds another object.
    networkLayer::actionBlock& blockOf(std::int32_t ID)
    {
        auto b = s.block(s.record(ID)->actionBlockID);
        EXPECT_TRUE(b);
        return *b;
    }
    // Opens the EM-tag picker from the block's tag button and chooses the tag.
    testing::AssertionResult chooseTag(int block, const std::string& tag)
    {
        if (auto r = s.click(s.root(), "extButton" + std::to_string(block)); !r)
            return r;
        s.step();
        auto* picker = s.lastWindow<editors::EMTagsSelectorScript>();
        if (!picker)
            return testing::AssertionFailure() << "no EM tag picker";
        return answerTag(*picker, tag);
    }
    // Kept apart from opening the picker, so a test can change the project in between and answer
    // late. Success means only that the tag was selected in the picker, not that a block took it.
    testing::AssertionResult answerTag(editors::EMTagsSelectorScript& picker, const std::string& tag)
    {
        if (picker.categoryRows().empty())
            return testing::AssertionFailure() << "no category";
        // The tag rows are read only after a category is on and a step has run.
        picker.categoryRows().front()->setIsOn(true);
        s.step();
        for (auto* row : picker.tagRows())
            if (row->text == tag) {
                row->setIsOn(true);
                picker.SelectClick();
                s.step(2);
                return testing::AssertionSuccess();
            }
        return testing::AssertionFailure() << "no tag " << tag;
    }
    // Finds the picker by its cache name, so it can still be reached after the panel has moved to
    // another control.
    shell::SelectorScript* keyPicker() { return shell::SelectorScript::getSelectorInCache("keySelector"); }
};

} // namespace

TEST(SimpleActionPanelEdit, HatHighSpeedJoystickChangesOnlyTheSecondJoystickOfTheValueAction)
{
    Fixture f;
    f.s.show(Fixture::hat);
    // Holding this pointer keeps the old block alive after the swap. Otherwise its address could
    // be reused and the comparison below would mean nothing.
    auto before = f.s.block(100 + Fixture::hat);
    ASSERT_TRUE(f.s.choose("joystickButton2", "joystickButtonBlock2", "4"));
    auto& after = f.blockOf(Fixture::hat);
    EXPECT_NE(&after, before.get()) << "the edit swaps in a copy";
    EXPECT_EQ(at(*before, "/actionBlock/actionNode[1]/action/@joyid2"), "3")
        << "the held block never changes";
    EXPECT_EQ(at(after, "/actionBlock/actionNode[1]/action/@joyid2"), "4");
    // The first joystick of the same action is the nearest field a wrong write could hit.
    EXPECT_EQ(at(after, "/actionBlock/actionNode[1]/action/@joyid1"), "1");
    EXPECT_EQ(f.s.text("joystickButtonText2"), "Joystick 4");
    EXPECT_FALSE(f.s.shown("joystickButtonBlock2")) << "the list closes";
    EXPECT_EQ(f.s.manager().allActionBlocks().back()->ID, 100 + Fixture::hat)
        << "swapped in at the list's end";
}

TEST(SimpleActionPanelEdit, JoystickFollowUpRecountsRebuildsSettersAndRedraws)
{
    Fixture f;
    f.s.show(Fixture::slider);
    // Without this check, the block's absence after the edit would prove nothing.
    ASSERT_TRUE(f.s.manager().getActionBlock(999));
    ASSERT_TRUE(f.s.choose("axisButton1", "axisButtonBlock1", "5"));
    auto& b = f.blockOf(Fixture::slider);
    EXPECT_EQ(at(b, "/actionBlock/actionNode[1]/action/@jaxis1"), "5");
    EXPECT_EQ(at(b, "/actionBlock/setter[1]/@jaxis1"), "5") << "setters rebuilt from the edited action";
    EXPECT_FALSE(f.s.manager().getActionBlock(999)) << "the recount drops the block no control names";
    EXPECT_EQ(f.s.text("axisButtonText1"), "Axis RY");
    // The same choice is checked in three forms: 5 in the block, "Axis RY" on the button, and RY
    // in use on joystick 1 in the recounted usage.
    EXPECT_EQ(f.s.manager().isCurrentAxisIsUsed(1, networkLayer::axis::RY), std::optional<bool>(true));
}

TEST(SimpleActionPanelEdit, ButtonGridChoiceReachesPressReleaseAndEveryControlSharingTheBlock)
{
    Fixture f;
    f.s.show(Fixture::button);
    ASSERT_TRUE(f.s.choose("buttonButton1", "buttonButtonBlock1", "7"));
    auto& b = f.blockOf(Fixture::button);
    // Two matches mean that both the press and the release moved from 5 to 7.
    EXPECT_EQ(count(b, "/actionBlock/actionNode/action[@jbutton='7']"), 2u);
    // The other control still names block 101, so it gets button 7 without a write of its own.
    EXPECT_EQ(f.s.record(Fixture::sharing)->actionBlockID, 100 + Fixture::button);
    EXPECT_EQ(f.s.text("buttonButtonText1"), "Button 7");
    EXPECT_FALSE(f.s.shown("buttonButtonBlock1"));
    // The list is closed by now, yet its toggles must still agree with the block: 7 on, and the
    // former 5 off.
    auto* grid = f.s.part(f.s.root(), "buttonButtonBlock1");
    int on = 0;
    for (auto* t : grid->getComponentsInChildren<engine::ui::Toggle>(true))
        on += t->isOn();
    EXPECT_EQ(on, 1);
    EXPECT_TRUE(f.s.entryToggle("buttonButtonBlock1", "7")->isOn());
}

TEST(SimpleActionPanelEdit, GaugeEditsItsListedSetterOnlyWithoutRecount)
{
    Fixture f;
    f.s.show(Fixture::gauge);
    ASSERT_TRUE(f.s.choose("joystickButton1", "joystickButtonBlock1", "3"));
    // The second edit must start from the block the first one stored. If it began from the older
    // one, joyid1 would fall back from 3 to 2.
    ASSERT_TRUE(f.s.choose("axisButton1", "axisButtonBlock1", "2"));
    auto& b = f.blockOf(Fixture::gauge);
    EXPECT_EQ(at(b, "/actionBlock/setter[1]/@joyid1"), "3");
    EXPECT_EQ(at(b, "/actionBlock/setter[1]/@jaxis1"), "2");
    EXPECT_EQ(count(b, "/actionBlock/setter"), 2u) << "no setter rebuild";
    EXPECT_EQ(at(b, "/actionBlock/setter[2]/@type"), "1");
    EXPECT_TRUE(f.s.manager().getActionBlock(999)) << "no recount";
    EXPECT_EQ(f.s.text("axisButtonText1"), "Axis Y");
}

TEST(SimpleActionPanelEdit, InventoryTagKeepsEverySetter)
{
    Fixture f;
    f.s.show(Fixture::inventory);
    ASSERT_TRUE(f.chooseTag(1, "rpm"));
    auto& b = f.blockOf(Fixture::inventory);
    EXPECT_EQ(at(b, "/actionBlock/setter[1]/@EMTag1"), "rpm");
    EXPECT_EQ(at(b, "/actionBlock/setter[2]/@EMTag1"), "box");
    EXPECT_EQ(f.s.text("extButtonText1"), "rpm");
    // A joystick choice reaching an inventory has no action to write and rebuilds nothing.
    auto kept = f.s.block(100 + Fixture::inventory);
    // Calls the handler directly, past the widgets. Comparing pointers afterwards also rules out a
    // swap to an equal copy.
    f.s.panel().setNewButton(f.s.entryToggle("joystickButtonBlock1", "2"), 1);
    EXPECT_EQ(f.s.block(100 + Fixture::inventory), kept);
}

TEST(SimpleActionPanelEdit, KeyReachesPressAndReleaseAndFiveModifiersKeepFour)
{
    Fixture f;
    f.s.show(Fixture::keys);
    ASSERT_TRUE(f.s.click(f.s.root(), "ButtonChangeKey1"));
    f.s.step();
    shell::SelectorScript* keys = f.keyPicker();
    ASSERT_TRUE(keys);
    ASSERT_TRUE(f.s.pick(*keys, { "B key" }));
    EXPECT_EQ(count(f.blockOf(Fixture::keys), "/actionBlock/actionNode/action[@key='66']"), 2u);
    EXPECT_EQ(f.s.text("ButtonChangeKeyText1"), "B key");

    f.s.show(Fixture::modified);
    ASSERT_TRUE(f.s.click(f.s.root(), "ButtonChangeModifierKey1"));
    f.s.step();
    auto* modifiers = f.s.lastWindow<shell::SelectorScript>();
    // The modifier picker must be a window of its own, as the key picker may still exist from the
    // first half.
    ASSERT_TRUE(modifiers && modifiers != keys);
    // Five rows are switched on but an action has four modifier fields, so 91, 160, 161 and 162
    // are stored and the left alt key is left out.
    ASSERT_TRUE(f.s.pick(*modifiers,
        { "Left Windows key", "Left shift key", "Right shift key", "Left control key", "Left alt key" }));
    auto& b = f.blockOf(Fixture::modified);
    // Node 1 is the press and node 2 the release; both must carry the same four modifiers.
    for (const char* n : { "1", "2" }) {
        const std::string a = std::string("/actionBlock/actionNode[") + n + "]/action/@modifier";
        EXPECT_EQ(at(b, a + "1"), "91");
        EXPECT_EQ(at(b, a + "2"), "160");
        EXPECT_EQ(at(b, a + "3"), "161");
        EXPECT_EQ(at(b, a + "4"), "162");
    }
    EXPECT_EQ(f.s.text("ButtonChangeModifierKeyText1"),
        "Left Windows key + Left shift key + Right shift key + Left control key");
    // The picker opens on the stored modifiers.
    ASSERT_TRUE(f.s.click(f.s.root(), "ButtonChangeModifierKey1"));
    f.s.step();
    auto* again = f.s.lastWindow<shell::SelectorScript>();
    ASSERT_TRUE(again);
    std::vector<std::string> on;
    for (auto* row : again->rows())
        if (row->isOn())
            on.push_back(row->text);
    EXPECT_EQ(on,
        (std::vector<std::string> {
            "Left Windows key", "Left shift key", "Right shift key", "Left control key" }));
}

TEST(SimpleActionPanelEdit, TextAndEndOfLineAreStoredWithoutRedrawOrSetterRebuild)
{
    Fixture f;
    f.s.show(Fixture::text);
    auto before = f.s.block(100 + Fixture::text);
    ASSERT_TRUE(f.s.typeInto(f.s.root(), "InputFieldChangeTextInputField1", "hello world"));
    f.s.step();
    // This second edit must keep the text typed just before, so the final block is checked for
    // both.
    ASSERT_TRUE(f.s.click(f.s.root(), "ToggleChangeTextEOLToggle1"));
    f.s.step();
    auto& b = f.blockOf(Fixture::text);
    EXPECT_NE(&b, before.get());
    // The field opens on the stored "hi" and the typed text is added after it.
    EXPECT_EQ(at(b, "/actionBlock/actionNode/action/@inputText"), "hihello world");
    EXPECT_EQ(at(b, "/actionBlock/actionNode/action/@inputTextEOL"), "True");
    EXPECT_EQ(count(b, "/actionBlock/setter"), 0u);
    // Compares addresses: a panel still holding the former block would base its next edit on old
    // content.
    EXPECT_EQ(f.s.panel().shownBlock().get(), &b) << "the panel follows the swapped block";
}

TEST(SimpleActionPanelEdit, RemovalKeepsASharedBlockAndDropsAnUnsharedOne)
{
    Fixture f;
    f.s.show(Fixture::button);
    ASSERT_TRUE(f.s.click(f.s.root(), "removeMacroButton"));
    f.s.step();
    EXPECT_EQ(f.s.record(Fixture::button)->actionBlockID, -1);
    // Block 101 is still named by the sharing control, while block 103 below is named by the
    // slider alone and so goes with it.
    EXPECT_TRUE(f.s.block(100 + Fixture::button)) << "the other control still uses it";
    EXPECT_EQ(f.s.shownTop(), (std::vector<std::string> { "setNewActionButton" }));

    f.s.show(Fixture::slider);
    f.s.panel().removeMacro();
    EXPECT_FALSE(f.s.block(100 + Fixture::slider));
}

TEST(SimpleActionPanelEdit, BadNamesAndNumbersWriteNothing)
{
    Fixture f;
    f.s.show(Fixture::slider);
    auto before = f.s.block(100 + Fixture::slider);
    // The handlers take the chosen number from the name of the toggle's object, so one toggle,
    // renamed between calls, supplies each bad input.
    engine::SceneObject* odd = f.s.scene().build([&] {
        engine::SceneObject* o = f.s.scene().createUiObject("two", &f.s.canvas());
        o->addComponent<engine::ui::Toggle>();
        return o;
    });
    auto* toggle = odd->getComponent<engine::ui::Toggle>();
    f.s.panel().setNewJoystick(toggle, 1);
    EXPECT_TRUE(f.s.logged("is not a number"));
    odd->setName("3");
    // The name is now a valid number, which leaves the block number as the only reason to refuse.
    f.s.panel().setNewJoystick(toggle, 5);
    f.s.panel().setNewJoystick(toggle, 0);
    EXPECT_EQ(f.s.block(100 + Fixture::slider), before) << "no block number outside 1 to 4 writes";
    // An axis name outside "1" to "8" stores no axis.
    odd->setName("9");
    f.s.panel().setNewAxis(toggle, 1);
    // The block held axis 1 before, so 0 shows that this call does write, unlike the refused ones
    // above.
    EXPECT_EQ(at(f.blockOf(Fixture::slider), "/actionBlock/actionNode/action/@jaxis1"), "0");
}

// ---- Answers that arrive after the panel moved on.

TEST(SimpleActionPanelEdit, AnAnswerAfterAReloadOrAnotherControlOrWithoutProjectChangesNothing)
{
    Fixture f;
    // Another control shown meanwhile.
    f.s.show(Fixture::keys);
    ASSERT_TRUE(f.s.click(f.s.root(), "ButtonChangeKey1"));
    f.s.step();
    // The key picker stays open for the first control while the panel turns to another, so neither
    // of the two blocks may receive the key.
    f.s.show(Fixture::modified);
    ASSERT_TRUE(f.s.pick(*f.keyPicker(), { "B key" }));
    EXPECT_EQ(count(f.blockOf(Fixture::keys), "//action[@key='66']"), 0u);
    EXPECT_EQ(count(f.blockOf(Fixture::modified), "//action[@key='66']"), 0u);
    EXPECT_TRUE(f.s.logged("the answer is dropped"));

    // The project reloaded: the same IDs, new records and blocks.
    f.s.show(Fixture::inventory);
    ASSERT_TRUE(f.s.click(f.s.root(), "extButton1"));
    f.s.step();
    auto* picker = f.s.lastWindow<editors::EMTagsSelectorScript>();
    ASSERT_TRUE(picker);
    // Control ID 5 and block ID 105 are the same as before, so a check by ID alone would let the
    // old answer through.
    auto project = uitest::projectOf({ uitest::record(Fixture::inventory, ctrlType::INVENTORY_BLOCKS) });
    project->controlList[0]->actionBlockID = 100 + Fixture::inventory;
    project->actionBlockList = { blockXml(100 + Fixture::inventory, "<setter type=\"10\" EMTag1=\"bag\"/>") };
    f.s.load(project);
    f.s.step();
    ASSERT_TRUE(f.answerTag(*picker, "rpm"));
    EXPECT_EQ(at(f.blockOf(Fixture::inventory), "/actionBlock/setter[1]/@EMTag1"), "bag");

    // No project at all.
    f.s.show(Fixture::inventory);
    f.s.panel().setNewKey(1, "A key");
    f.s.step();
    // Holds the block past the clearing of the project, so it can still be inspected.
    auto kept = f.s.block(100 + Fixture::inventory);
    f.s.manager().clearCurrentTemplate();
    f.s.step();
    ASSERT_TRUE(f.s.pick(*f.keyPicker(), { "B key" }));
    // The inventory block began with setters only, so an action in it could come only from the
    // late answer.
    EXPECT_EQ(count(*kept, "//action"), 0u);
    EXPECT_FALSE(f.s.manager().isTemplateLoaded());
}
