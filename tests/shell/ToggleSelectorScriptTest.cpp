// The list row: loading from a text or an entry, reporting changes, groups.
#include "shell/ToggleSelectorScript.h"

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/support/ShellScene.h"

#include <gtest/gtest.h>

using selectorDataTypes::selectorDataBlock;
using shell::ToggleSelectorScript;

namespace {

// Plain pointers into the scene, which owns both objects, so a List must not be used after its
// ShellScene has gone.
struct List {
    engine::SceneObject* content;
    engine::ui::ToggleGroup* group;
};

// Makes a column with a toggle group and no rows; the tests add rows themselves.
List makeList(uitest::ShellScene& s)
{
    List l {};
    s.scene().build([&] {
        l.content = s.scene().createUiObject("List", &s.canvas());
        // Anchors from 0 to 1 with a size delta of 0 stretch the list over the whole canvas, which
        // gives its rows room to be tapped.
        l.content->rectTransform()->setAnchors(glm::vec2(0), glm::vec2(1));
        l.content->rectTransform()->setSizeDelta(glm::vec2(0));
        l.content->addComponent<engine::ui::VerticalLayoutGroup>()->setChildForceExpandHeight(false);
        l.group = l.content->addComponent<engine::ui::ToggleGroup>();
        // Lets the group have no row on, so a tap can turn off the one that is on. The test about
        // exclusive rows takes this back.
        l.group->setAllowSwitchOff(true);
        return 0;
    });
    return l;
}

// Makes a row from the template and moves it under the list. LoadToggle is left to the caller, so
// a test can change the toggle first.
ToggleSelectorScript* addRow(uitest::ShellScene& s, List& list)
{
    engine::SceneObject* row = s.prefabs().ToggleSelector.instantiate(s.scene());
    row->setParent(list.content, false);
    return row->getComponent<ToggleSelectorScript>();
}

} // namespace

// A new row is off. Loading a selected entry turns it on, one change and one report; loading an
// unselected one changes nothing, so no report is due. A fresh scene per case keeps the two apart.
TEST(ToggleSelectorScript, EntryRowReportsItsSelectionOnceWhileLoading)
{
    for (bool selected : { true, false }) {
        uitest::ShellScene s;
        List list = makeList(s);
        auto entry = std::make_shared<selectorDataBlock>(selectorDataBlock { "Entry", {}, selected, "" });
        std::vector<std::pair<bool, std::shared_ptr<selectorDataBlock>>> reports;
        auto* row = addRow(s, list);
        // The reports are checked without a step in between, so the callback has to run inside
        // LoadToggle.
        row->LoadToggle(
            entry, { 0, 0, 0, 1 }, [&](bool on, const auto& e) { reports.emplace_back(on, e); }, list.group);
        EXPECT_EQ(row->isOn(), selected);
        EXPECT_EQ(row->text, "Entry");
        EXPECT_EQ(row->Label->text(), "Entry");
        if (selected) {
            ASSERT_EQ(reports.size(), 1u);
            EXPECT_TRUE(reports[0].first);
            // Compares the pointers: the callback must get the very entry that was loaded, not an
            // equal copy.
            EXPECT_EQ(reports[0].second, entry);
        } else {
            EXPECT_TRUE(reports.empty());
        }
    }
}

// The first row is loaded from a text and the second from an entry, so the shared list of reports
// also shows the order across both kinds of row.
TEST(ToggleSelectorScript, SelectedEntryTurnsTheRowThatWasOnOff)
{
    uitest::ShellScene s;
    List list = makeList(s);
    list.group->setAllowSwitchOff(false);
    std::vector<std::string> reports;
    auto report = [&](bool on, const std::string& text) { reports.push_back(text + (on ? " on" : " off")); };
    auto* first = addRow(s, list);
    first->LoadToggle("First", { 0, 0, 0, 1 }, report, list.group);
    first->setIsOn(true);
    auto* second = addRow(s, list);
    auto entry = std::make_shared<selectorDataBlock>(selectorDataBlock { "Second", {}, true, "" });
    second->LoadToggle(
        entry, { 0, 0, 0, 1 },
        [&](bool on, const auto& e) { reports.push_back(e->display + (on ? " on" : " off")); }, list.group);
    // setIsOn gives "First on". Loading the selected second entry then makes the group turn the
    // first row off before the second reports itself on.
    EXPECT_EQ(reports, (std::vector<std::string> { "First on", "First off", "Second on" }));
    EXPECT_FALSE(first->isOn());
}

// The toggle is set on silently before loading, so the check after LoadToggle shows that a text
// row leaves the state alone and the report list starts empty.
TEST(ToggleSelectorScript, TextRowKeepsItsStateAndReportsTapsAndCodeAlike)
{
    uitest::ShellScene s;
    List list = makeList(s);
    auto* row = addRow(s, list);
    row->getComponent<engine::ui::Toggle>()->setIsOnWithoutNotify(true);
    std::vector<std::pair<bool, std::string>> reports;
    row->LoadToggle(
        "<b>Game</b>", { 1, 0, 0, 1 }, [&](bool on, const std::string& t) { reports.emplace_back(on, t); },
        list.group);
    EXPECT_TRUE(row->isOn()) << "loading from a text never touches the toggle";
    EXPECT_FALSE(row->Label->supportRichText()) << "server names are shown as typed";
    EXPECT_EQ(row->Label->color(), glm::vec4(1, 0, 0, 1));
    s.step();
    // The tap takes the row from on to off, which the group permits, and setIsOn brings it back.
    // Both appear in the reports in that order, with the text unchanged.
    ASSERT_TRUE(s.clickObject(*row->object()));
    row->setIsOn(true);
    EXPECT_EQ(reports,
        (std::vector<std::pair<bool, std::string>> { { false, "<b>Game</b>" }, { true, "<b>Game</b>" } }));
}

// A null callback is allowed: the tap must still change the row's state, and the group passed to
// LoadToggle must still be set.
TEST(ToggleSelectorScript, RowWithoutCallbackStillFollowsItsToggle)
{
    uitest::ShellScene s;
    List list = makeList(s);
    auto* row = addRow(s, list);
    row->LoadToggle("Quiet", { 0, 0, 0, 1 }, nullptr, list.group);
    s.step();
    ASSERT_TRUE(s.clickObject(*row->object()));
    EXPECT_TRUE(row->isOn());
    EXPECT_EQ(row->toggleGroup(), list.group);
}
