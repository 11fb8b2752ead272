// The simple action panel's output lists: switching, tints of used outputs, the button grid.
#include "editors/AddListenerPanelActionAxis.h"
#include "editors/AddListenerPanelActionJoystick.h"
#include "editors/AddListenerPanelActionPOV.h"
#include "editors/CreatAllJoystickButton.h"
#include "tests/editors/SimpleActionPanelScene.h"

#include <gtest/gtest.h>

using namespace paneltest;

namespace {

// Checks what the simple action panel's output lists show for a control: which entry is on, which
// outputs of the joystick are tinted as used, and what choosing an entry writes. Small helpers
// build action XML, the fixture turns it into a project of six controls with one block each, and
// the tests show a control by ID and read the toggles back by name. A control has to be shown
// before its lists are read, since showing it is what sets them.
std::string act(const std::string& fields)
{
    return "<action " + fields + "/>";
}
std::string node(int trigger, const std::string& inner)
{
    return "<actionNode trigger=\"" + std::to_string(trigger) + "\">" + inner + "</actionNode>";
}
// A press node and a release node that name the same output, so a button's block holds its jbutton
// twice. The count of 2 after a new choice rests on this.
std::string buttonXml(int joy, int button)
{
    const std::string f = "jctrlMode=\"1\" jctrlType=\"0\" joyid1=\"" + std::to_string(joy) + "\" jbutton=\""
        + std::to_string(button) + "\"";
    return node(1, act("type=\"1\" " + f)) + node(2, act("type=\"2\" " + f));
}
std::string axisXml(int joy, int jaxis, const char* type = "3")
{
    return node(3,
        act(std::string("type=\"") + type + "\" jctrlMode=\"1\" jctrlType=\"1\" joyid1=\""
            + std::to_string(joy) + "\" jaxis1=\"" + std::to_string(jaxis) + "\""));
}

// Controls: 1 a button on joystick 1 button 5, 2 a button on joystick 1 button 9, 3 a slider on
// joystick 3 axis Y, 4 a slider on joystick 3 with no axis, 5 a gauge following joystick 2
// axis RX, 6 a hat on joystick 3 hat 2.
struct ListFixture {
    PanelScene s;
    ListFixture()
    {
        const std::pair<ctrlType, std::string> controls[]
            = { { ctrlType::BUTTON, buttonXml(1, 5) }, { ctrlType::BUTTON, buttonXml(1, 9) },
                  { ctrlType::SLIDER_1D, axisXml(3, 2) }, { ctrlType::SLIDER_1D, axisXml(3, 0) },
                  { ctrlType::GAUGE, "<setter type=\"2\" joyid1=\"2\" jaxis1=\"4\"/>" },
                  { ctrlType::POV,
                      node(3, act("type=\"3\" jctrlMode=\"1\" jctrlType=\"2\" joyid1=\"3\" povid=\"2\""))
                          + "<actionNode trigger=\"8\">" + act("type=\"1\" jctrlMode=\"1\"")
                          + node(7, act("type=\"2\" jctrlMode=\"1\"")) + "</actionNode>" } };
        std::vector<std::shared_ptr<networkLayer::templateCtrl>> records;
        std::vector<std::shared_ptr<networkLayer::actionBlock>> blocks;
        std::int32_t ID = 1;
        for (const auto& [type, xml] : controls) {
            records.push_back(uitest::record(ID, type));
            // Block IDs are the control ID plus 100, so control 4 owns block 104. Records and
            // blocks are filled in the same pass, which keeps each pair in step.
            records.back()->actionBlockID = 100 + ID;
            blocks.push_back(blockXml(100 + ID, xml));
            ++ID;
        }
        auto project = uitest::projectOf(records);
        project->actionBlockList = blocks;
        s.load(project);
        s.step();
    }
    std::vector<std::string> on(const std::string& list)
    {
        std::vector<std::string> out;
        // Passing true takes in inactive objects too, so a list can be read while it is closed, as
        // the button grid is after a choice.
        for (auto* t : s.part(s.root(), list)->getComponentsInChildren<engine::ui::Toggle>(true))
            if (t->isOn())
                out.push_back(t->object()->name());
        return out;
    }
    std::vector<std::string> tinted(const std::string& list)
    {
        std::vector<std::string> out;
        for (auto* t : s.part(s.root(), list)->getComponentsInChildren<engine::ui::Toggle>(true))
            if (t->colors().normalColor == editors::usedOutputTint) {
                // A tinted entry takes the tint at rest and when highlighted, but keeps the
                // default pressed colour and changes without a fade.
                EXPECT_EQ(t->colors().highlightedColor, editors::usedOutputTint);
                EXPECT_EQ(t->colors().pressedColor, engine::ui::ColorBlock {}.pressedColor);
                EXPECT_EQ(t->colors().fadeDuration, 0.0f);
                out.push_back(t->object()->name());
            }
        return out;
    }
    bool allWhite(const std::string& list)
    {
        // Tinted entries are passed over; those left must be white both at rest and when
        // highlighted.
        for (auto* t : s.part(s.root(), list)->getComponentsInChildren<engine::ui::Toggle>(true))
            if (t->colors().normalColor != editors::usedOutputTint
                && (t->colors().normalColor != glm::vec4(1) || t->colors().highlightedColor != glm::vec4(1)))
                return false;
        return true;
    }
};

using Names = std::vector<std::string>;

} // namespace

TEST(PanelActionLists, FixedListsShowTheCurrentChoiceAndTintUsedAxesAndHats)
{
    ListFixture f;
    f.s.show(3);
    EXPECT_EQ(f.on("joystickButtonBlock1"), Names { "3" });
    EXPECT_EQ(f.tinted("joystickButtonBlock1"), Names {}) << "the joystick list sets no colours";
    EXPECT_EQ(f.on("axisButtonBlock1"), Names { "2" });
    EXPECT_EQ(f.tinted("axisButtonBlock1"), Names { "2" }) << "the control's own axis counts as used";
    EXPECT_TRUE(f.allWhite("axisButtonBlock1"));

    // Axis 0 shows no entry on, and the axes of its joystick that others use stay tinted.
    f.s.show(4);
    EXPECT_EQ(f.on("axisButtonBlock1"), Names {});
    EXPECT_EQ(f.tinted("axisButtonBlock1"), Names { "2" });

    // Re-setting a list never reaches the panel.
    auto before = f.s.block(104);
    auto* joysticks = f.s.part(f.s.root(), "joystickButtonBlock1")
                          ->getComponent<editors::AddListenerPanelActionJoystick>();
    // Joystick 2 differs from the 3 stored for control 4, so a change passed on from the toggles
    // would show up in block 104.
    joysticks->resetDisplay(2);
    EXPECT_EQ(f.on("joystickButtonBlock1"), Names { "2" });
    auto* axes
        = f.s.part(f.s.root(), "axisButtonBlock1")->getComponent<editors::AddListenerPanelActionAxis>();
    axes->resetDisplay(7, networkLayer::axis::X);
    EXPECT_EQ(f.tinted("axisButtonBlock1"), Names {}) << "no such joystick: nothing is used";
    EXPECT_EQ(f.s.block(104), before);

    f.s.show(6);
    EXPECT_EQ(f.on("POVButtonBlock1"), Names { "2" });
    EXPECT_EQ(f.tinted("POVButtonBlock1"), Names { "2" });
    EXPECT_TRUE(f.allWhite("POVButtonBlock1"));
}

TEST(PanelActionLists, TheGaugesListsShowItsSetterNotTheLastControlsChoice)
{
    ListFixture f;
    // Control 3 leaves joystick 3 and axis 2 on in the lists. The gauge's block has a setter with
    // joystick 2 and axis 4 in place of action nodes, so entries left over from control 3 would be
    // seen.
    f.s.show(3);
    f.s.show(5);
    EXPECT_EQ(f.on("joystickButtonBlock1"), Names { "2" });
    EXPECT_EQ(f.on("axisButtonBlock1"), Names { "4" });
}

TEST(PanelActionLists, TheButtonGridHas128EntriesWithTheCurrentOnAndUsedOnesTinted)
{
    ListFixture f;
    f.s.show(1);
    engine::SceneObject* grid = f.s.part(f.s.root(), "buttonButtonBlock1");
    ASSERT_EQ(grid->childCount(), 128);
    // Children sit in number order with names from 1, so entry n is child n - 1: child 4 is "5".
    EXPECT_EQ(grid->child(0)->name(), "1");
    EXPECT_EQ(grid->child(127)->name(), "128");
    EXPECT_EQ(grid->child(4)->getComponentInChildren<engine::ui::Text>(true)->text(), "5");
    EXPECT_EQ(f.on("buttonButtonBlock1"), Names { "5" });
    EXPECT_EQ(f.tinted("buttonButtonBlock1"), (Names { "5", "9" }));
    // Free entries keep the template's colours.
    EXPECT_EQ(f.s.entryToggle("buttonButtonBlock1", "1")->colors().highlightedColor,
        engine::ui::ColorBlock {}.highlightedColor);

    // Switching to another entry closes the grid and writes the entry switched on.
    ASSERT_TRUE(f.s.choose("buttonButton1", "buttonButtonBlock1", "12"));
    EXPECT_FALSE(grid->activeSelf());
    // Both the press and the release action move to 12. The tints follow: 5 is free again, 9 is
    // still held by control 2 and 12 is now used.
    EXPECT_EQ(count(*f.s.block(101), "//action[@jbutton='12']"), 2u);
    EXPECT_EQ(f.on("buttonButtonBlock1"), Names { "12" });
    EXPECT_EQ(f.tinted("buttonButtonBlock1"), (Names { "9", "12" }));
}

TEST(PanelActionLists, AGridOfNoEntriesShowsNone)
{
    PanelScene s;
    auto* grid = s.scene().build([&] {
        return s.scene().createUiObject("grid", &s.canvas())->addComponent<editors::CreatAllJoystickButton>();
    });
    // The entry prefab and the count are set before resetDisplay, which makes the children from
    // them. The count is read again on the next call, so going from 0 to 3 gives three entries.
    grid->joystickButtonPrefab = editors::joystickButtonEntryTemplate();
    grid->count = 0;
    grid->resetDisplay(1, 1);
    s.step();
    EXPECT_EQ(grid->object()->childCount(), 0);
    grid->count = 3;
    grid->resetDisplay(1, 2);
    s.step();
    EXPECT_EQ(grid->object()->childCount(), 3);
}
