// The simple action panel's mode choice for a control without a block, and the macro editor button.
#include "tests/editors/SimpleActionPanelScene.h"

#include <gtest/gtest.h>

using namespace paneltest;
using networkLayer::templateType;
using Result = shell::MessageBoxScript::MessageBoxResult;

namespace {

// Loads a project with a single control, opens the mode list from the panel and checks what the
// choice leads to. A mode the project supports links a new block at once, one it lacks first asks
// to enable it, and a keyboard button goes on to ask for the control type. The last test instead
// starts from a finished block and goes through the macro editor. Each case builds its own
// fixture, so project type and blocks never carry over.
struct ModeFixture {
    PanelScene s;
    // With empty XML the project gets no block and the control keeps the block ID its record was
    // made with. Otherwise the control is linked to block 50, and tests use that number to tell
    // the old block from a new one.
    explicit ModeFixture(
        templateType type, ctrlType control = ctrlType::BUTTON, const std::string& blockXmlText = "")
    {
        auto c = uitest::record(1, control);
        auto project = uitest::projectOf({ c });
        project->type = type;
        if (!blockXmlText.empty()) {
            c->actionBlockID = 50;
            project->actionBlockList = { blockXml(50, blockXmlText) };
        }
        s.loadAndShow(project, 1);
    }
    // Steps once between the click and the lookup, because the lookup sees only active windows
    // already under the canvas.
    shell::SelectorScript* openModes()
    {
        EXPECT_TRUE(s.click(s.root(), "setNewActionButton"));
        s.step();
        return s.lastWindow<shell::SelectorScript>();
    }
    // Read this before picking, since pick clears the selection first.
    std::vector<std::string> preselected(shell::SelectorScript& picker)
    {
        std::vector<std::string> on;
        for (auto* row : picker.rows())
            if (row->isOn())
                on.push_back(row->text);
        return on;
    }
};

} // namespace

TEST(SimpleActionPanelMode, PreselectionFollowsTheProjectBitsAndSkipsModesTheListLacks)
{
    // At most one mode is preselected. Keyboard wins over virtual joystick, and that wins over
    // TARVIC. A slider in a keyboard project gets none, because its list has no keyboard row, and
    // neither does a project with no bits set.
    const struct {
        templateType type;
        ctrlType control;
        std::vector<std::string> on;
    } cases[] = {
        { templateType::KEYBOARD | templateType::VIRTUAL_JOYSTICK, ctrlType::BUTTON, { "KEYBOARD" } },
        { templateType::VIRTUAL_JOYSTICK | templateType::TARVIC, ctrlType::BUTTON, { "VIRTUAL JOYSTICK" } },
        { templateType::TARVIC, ctrlType::SLIDER_1D, { "TARVIC" } },
        { templateType::KEYBOARD, ctrlType::SLIDER_1D, {} },
        { templateType(0), ctrlType::BUTTON, {} },
    };
    for (const auto& c : cases) {
        ModeFixture f(c.type, c.control);
        auto* picker = f.openModes();
        ASSERT_TRUE(picker);
        EXPECT_EQ(f.preselected(*picker), c.on);
    }
}

TEST(SimpleActionPanelMode, ASupportedModeAppendsAndLinksADefaultBlock)
{
    ModeFixture f(templateType::VIRTUAL_JOYSTICK);
    ASSERT_TRUE(f.s.pick(*f.openModes(), { "VIRTUAL JOYSTICK" }));
    const std::int32_t ID = f.s.record(1)->actionBlockID;
    // -1 means that no block is linked, so this must hold before the ID is used for a lookup.
    ASSERT_NE(ID, -1);
    auto block = f.s.block(ID);
    ASSERT_TRUE(block);
    EXPECT_EQ(at(*block, "/actionBlock/actionNode[1]/action/@jctrlMode"), "1");
    EXPECT_EQ(f.s.shownTop(), (std::vector<std::string> { "editMacroButton", "removeMacroButton" }));
    EXPECT_EQ(f.s.text("block1Text"), "Joy Button");
    // The view is checked apart from the record, as a link written to the record alone would leave
    // the view's readers without the block.
    auto view = f.s.manager().view();
    ASSERT_TRUE(view->find(1));
    EXPECT_EQ(view->find(1)->actionBlockID, ID) << "the published view names the new block";
}

TEST(SimpleActionPanelMode, AnUnsupportedModeAsksYesEnablesItNoChangesNothing)
{
    {
        ModeFixture f(templateType::VIRTUAL_JOYSTICK);
        ASSERT_TRUE(f.s.pick(*f.openModes(), { "TARVIC" }));
        ASSERT_TRUE(f.s.topMessageBox());
        EXPECT_EQ(uitest::ShellScene::messageOf(*f.s.topMessageBox()),
            "This mode is currently not enabled for this project, do you wish to enable it?");
        // No must leave both things alone: the control stays without a block and the project type
        // keeps its single bit.
        ASSERT_TRUE(f.s.answer(Result::NO));
        EXPECT_EQ(f.s.record(1)->actionBlockID, -1);
        EXPECT_EQ(f.s.manager().getCurrentTemplateType(), templateType::VIRTUAL_JOYSTICK);
    }
    {
        ModeFixture f(templateType::VIRTUAL_JOYSTICK);
        ASSERT_TRUE(f.s.pick(*f.openModes(), { "TARVIC" }));
        ASSERT_TRUE(f.s.answer(Result::YES));
        // Yes adds the TARVIC bit to the type and keeps the joystick bit, so existing joystick
        // controls stay supported.
        EXPECT_EQ(
            f.s.manager().getCurrentTemplateType(), templateType::VIRTUAL_JOYSTICK | templateType::TARVIC);
        EXPECT_EQ(f.s.text("block1Text"), "EM Button");
    }
    {
        // The project went while the question was open: Yes builds nothing.
        ModeFixture f(templateType::VIRTUAL_JOYSTICK);
        ASSERT_TRUE(f.s.pick(*f.openModes(), { "TARVIC" }));
        // Taken before the project is cleared, because the manager can't be asked for the record
        // afterwards.
        auto record = f.s.record(1);
        f.s.manager().clearCurrentTemplate();
        f.s.step();
        ASSERT_TRUE(f.s.answer(Result::YES));
        EXPECT_EQ(record->actionBlockID, -1);
        EXPECT_TRUE(f.s.manager().allActionBlocks().empty());
    }
}

TEST(SimpleActionPanelMode, AKeyboardButtonAsksTheControlTypeThenRedraws)
{
    ModeFixture f(templateType::KEYBOARD);
    ASSERT_TRUE(f.s.pick(*f.openModes(), { "KEYBOARD" }));
    // This question goes through the scripted selector dialog, not a picker window, so it is
    // answered with choose.
    ASSERT_EQ(f.s.selector->opened, 1);
    EXPECT_EQ(f.s.selector->title, "Control type");
    EXPECT_FALSE(f.s.shown("block1")) << "the inert block is not a recognised shape yet";
    f.s.selector->choose("Key");
    f.s.step();
    EXPECT_EQ(f.s.text("block1Text"), "Key");
    EXPECT_EQ(f.s.text("ButtonChangeKeyText1"), "None");
}

TEST(SimpleActionPanelMode, AGaugeWithoutSetterGetsANewBlockAndTheOldOneLeaves)
{
    // The block exists but has no setter, which for a gauge counts as having no action, so the
    // panel offers the mode button again.
    ModeFixture f(templateType::VIRTUAL_JOYSTICK, ctrlType::GAUGE, "<actionNode trigger=\"3\"/>");
    EXPECT_EQ(f.s.shownTop(), (std::vector<std::string> { "setNewActionButton" }));
    ASSERT_TRUE(f.s.pick(*f.openModes(), { "VIRTUAL JOYSTICK" }));
    EXPECT_NE(f.s.record(1)->actionBlockID, 50);
    // Block 50 must not stay behind once the gauge is linked to its replacement.
    EXPECT_FALSE(f.s.block(50));
    EXPECT_TRUE(f.s.shown("block1"));
}

TEST(SimpleActionPanelMode, TheMacroEditorOpensOnTheControlAndItsOkRedraws)
{
    ModeFixture f(templateType::VIRTUAL_JOYSTICK, ctrlType::BUTTON,
        "<actionNode trigger=\"1\"><action type=\"1\" jctrlMode=\"1\" joyid1=\"1\" "
        "jbutton=\"2\"/></actionNode>"
        "<actionNode trigger=\"2\"><action type=\"2\" jctrlMode=\"1\" joyid1=\"1\" "
        "jbutton=\"2\"/></actionNode>");
    // Building the panel also makes the editor window, so it exists before the button is ever
    // used.
    auto* window = editors::panelActionsScript::macroEditorWindow.get();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->activeSelf()) << "made hidden";
    EXPECT_EQ(window->parent(), &f.s.canvas());
    auto* editor = dynamic_cast<testsupport::FakeMacroEditor*>(editors::panelActionsScript::macroEditor());
    ASSERT_TRUE(editor);
    ASSERT_TRUE(f.s.click(f.s.root(), "editMacroButton"));
    f.s.step();
    ASSERT_EQ(editor->opened.size(), 1u);
    EXPECT_EQ(editor->opened[0], f.s.record(1));
    EXPECT_TRUE(window->activeSelf());
    // The last child of the canvas is drawn over its siblings, so the opened editor is not covered
    // by the panel.
    EXPECT_EQ(window->siblingIndex(), f.s.canvas().childCount() - 1);
    // The editor stores another block and tells the panel.
    auto edited = f.s.block(50)->copy();
    // Press and release both change, and on a copy. The panel shows button 9 after the copy is
    // stored and the editor answers OK.
    edited->children[0]->actions[0]->jbutton = 9;
    edited->children[1]->actions[0]->jbutton = 9;
    f.s.manager().updateActionBlock(edited);
    editor->answerOK();
    EXPECT_EQ(f.s.text("buttonButtonText1"), "Button 9");
}
