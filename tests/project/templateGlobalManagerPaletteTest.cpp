// The palette of control templates: filing, lookups, clearing and the blocks its entries hold.
#include "actions/model/action.h"
#include "actions/model/actionNode.h"
#include "connection/IControlPalette.h"
#include "controls/Edit.h"
#include "engine/ui/Text.h"
#include "project/templateGlobalManager.h"
#include "tests/support/ProjectScene.h"

#include <gtest/gtest.h>

namespace {

using networkLayer::ctrlType;
using uitest::projectOf;
using uitest::record;

// A block whose one root node presses button `button` of joystick 1.
std::shared_ptr<networkLayer::actionBlock> pressing(std::int32_t ID, std::int32_t button)
{
    // The ID passed in is provisional for a palette entry, because addCtrlTemplate gives the block
    // a new number when it files it. In a project's actionBlockList the same ID is kept as given.
    // Joystick 1 is fixed here, so usage checks on these blocks must ask about joystick 1.
    auto b = std::make_shared<networkLayer::actionBlock>();
    b->ID = ID;
    auto node = std::make_unique<networkLayer::actionNode>();
    auto a = std::make_unique<networkLayer::action>();
    a->jctrlMode = networkLayer::joyCtrlMode::VJOY;
    a->jctrlType = networkLayer::joyCtrlType::BUTTON;
    a->joyid1 = 1;
    a->jbutton = button;
    node->actions.push_back(std::move(a));
    b->children.push_back(std::move(node));
    return b;
}

// Identifies a block by its button, which stays the same when the block is renumbered. at() throws
// if the block has no root node or the node has no action, so a block of another shape fails the
// test instead of being read out of bounds.
std::int32_t pressedButton(const networkLayer::actionBlock& b)
{
    return b.children.at(0)->actions.at(0)->jbutton;
}

// The manager reference is initialised from the scene, and members are initialised in declaration
// order, so `s` has to stay above `m`. The framework builds a new fixture for each test, so no
// palette entry carries over between tests.
class Palette : public ::testing::Test {
protected:
    uitest::ProjectScene s;
    templateGlobalManager& m { s.manager() };

    // Makes a record with ID -1, as a template is not a control of the project. Name and text are
    // set to the same string.
    std::shared_ptr<networkLayer::templateCtrl> named(ctrlType type, const char* name)
    {
        auto c = record(-1, type);
        c->name = name;
        c->text = name;
        return c;
    }
};

TEST_F(Palette, FilesEachTypeIntoItsPanelInFilingOrderLinkedToItsRecord)
{
    // The panel is held as a pointer to member, so the table can name a field of the manager
    // without an object. It is resolved later with `m.*`.
    struct Case {
        ctrlType type;
        engine::Handle<engine::SceneObject> templateGlobalManager::*panel;
    };
    // Row order matters: the checks below use the same index for this table and for
    // templateControlList. PANEL must stay at index 4, and the BUTTON family at 0, 1 and the last
    // row, or those checks look at the wrong entries.
    const Case cases[] { { ctrlType::BUTTON, &templateGlobalManager::templatePanelButtons },
        { ctrlType::TOGGLE_BUTTON, &templateGlobalManager::templatePanelButtons },
        { ctrlType::SLIDER_1D, &templateGlobalManager::templatePanelSliders },
        { ctrlType::SLIDER_2D, &templateGlobalManager::templatePanelSliders },
        { ctrlType::PANEL, &templateGlobalManager::templatePanelPanels },
        { ctrlType::IMAGE, &templateGlobalManager::templatePanelImages },
        { ctrlType::POV, &templateGlobalManager::templatePanelPOVs },
        { ctrlType::MULTI_AXIS_SLIDER, &templateGlobalManager::templatePanelSliders },
        { ctrlType::TEXT, &templateGlobalManager::templatePanelTexts },
        { ctrlType::GAUGE, &templateGlobalManager::templatePanelGauges },
        { ctrlType::PAD8, &templateGlobalManager::templatePanelPad },
        { ctrlType::SAFETY_BUTTON, &templateGlobalManager::templatePanelButtons } };
    for (const Case& c : cases)
        m.addCtrlTemplate(named(c.type, "t"), nullptr);
    // A fatal check, because the loop below indexes templateControlList by the size of the table.
    ASSERT_EQ(m.templateControlList.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& e = m.templateControlList[i];
        ASSERT_TRUE(e.GO);
        EXPECT_EQ(e.GO->parent(), (m.*(cases[i].panel)).get()) << static_cast<int>(cases[i].type);
        EXPECT_EQ(m.getDataOfTemplateCtrl(e.GO.get()), e.ctrl) << "the record itself";
        EXPECT_EQ(e.GO->getComponentInChildren<Edit>(true)->ctrlData, e.ctrl);
        EXPECT_EQ(e.ctrl->ID, -1) << "the record's own ID stays as received";
    }
    // Rows 0, 1 and 11 share the buttons panel. Their order as children shows that a later entry
    // goes after the earlier ones even when entries for other panels were filed in between.
    const auto buttons = m.templatePanelButtons->children();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0], m.templateControlList[0].GO.get());
    EXPECT_EQ(buttons[1], m.templateControlList[1].GO.get());
    EXPECT_EQ(buttons[2], m.templateControlList.back().GO.get());
    EXPECT_EQ(m.panelCTRLTemplate.get(), m.templateControlList[4].GO.get());
    EXPECT_EQ(m.panelTemplateData, m.templateControlList[4].ctrl)
        << "the panel filed last is addPanel's template";
    EXPECT_TRUE(m.allGOList.empty()) << "palette entries are not registered";
    EXPECT_EQ(m.getDataOfTemplateCtrl(s.screens.panels[0]), nullptr);
}

TEST_F(Palette, ASimpleTemplatesBlockTakesTheNextNumberAndAnUnknownTypeIsNotShown)
{
    s.load(projectOf({ record(1, ctrlType::BUTTON) }));
    // This reads the next number without taking it: the block added below still receives exactly
    // this value. getNewActionBlockID is the call that uses a number up.
    const std::int64_t next = m.nextActionBlockID();
    auto shown = named(ctrlType::BUTTON, "b");
    // Record and block arrive agreeing on 77. Both must move to the new number together, or the
    // record would point at a block that no longer answers to its ID.
    shown->actionBlockID = 77;
    auto AB = pressing(77, 3);
    m.addCtrlTemplate(shown, AB);
    EXPECT_EQ(AB->ID, next);
    EXPECT_EQ(shown->actionBlockID, next);
    EXPECT_EQ(m.getActionBlock(static_cast<std::int32_t>(next)), AB);

    for (std::int32_t type : { 0, 20, -4 })
        m.addCtrlTemplate(named(static_cast<ctrlType>(type), "x"), nullptr);
    EXPECT_EQ(m.templateControlList.size(), 1u);
    // Counted after the first entry's block was filed, so any growth seen below can come only from
    // the rejected entry.
    const std::size_t blocks = m.allActionBlocks().size();
    m.addCtrlTemplate(named(static_cast<ctrlType>(20), "y"), pressing(5, 3));
    EXPECT_EQ(m.nextActionBlockID(), next + 1) << "an entry that is not shown takes no block number";
    EXPECT_EQ(m.allActionBlocks().size(), blocks) << "nor appends its block";
}

TEST_F(Palette, AnAssemblyIsAButtonEntryLabelledWithTheRootsNameHoldingTheReceivedLists)
{
    auto root = named(ctrlType::PANEL, "Cockpit");
    root->ID = 5;
    // The child's fifth argument, 5, is its parent panel and matches the root's ID, so the two
    // records form a small tree before they are filed.
    std::vector<std::shared_ptr<networkLayer::templateCtrl>> children { record(
        6, ctrlType::BUTTON, -1, 0, 5) };
    m.addComplexTemplate(root, children, {});
    ASSERT_EQ(m.templateControlList.size(), 1u);
    const auto& e = m.templateControlList[0];
    EXPECT_EQ(e.GO->parent(), m.templatePanelAssembly.get());
    // The entry gets a record of its own, of type BUTTON, which carries the received PANEL root in
    // complexTemplateRoot. The entry's type therefore says nothing about the type of the
    // assembly's root.
    const auto& r = *e.ctrl;
    EXPECT_EQ(r.type, ctrlType::BUTTON);
    EXPECT_TRUE(r.complexTemplate);
    EXPECT_EQ(r.complexTemplateRoot, root);
    ASSERT_EQ(r.complexTemplateChildren.size(), 1u);
    EXPECT_EQ(r.complexTemplateChildren[0], children[0]) << "the received records, not copies";
    EXPECT_EQ(r.name, "Cockpit");
    EXPECT_EQ(r.fontName, "Arial");
    EXPECT_TRUE(r.autoresize);
    EXPECT_EQ(r.backgroundColor, documents::Color::white());
    EXPECT_EQ(r.fontColor, documents::Color::black());
    auto* label = e.GO->getComponentInChildren<engine::ui::Text>(true);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Cockpit");
    EXPECT_EQ(m.panelCTRLTemplate, nullptr) << "an assembly's root files no panel template";
}

TEST_F(Palette, ClearingEmptiesThePanelsAndLeavesNothingToCopy)
{
    m.addCtrlTemplate(named(ctrlType::PANEL, "p"), nullptr);
    m.addCtrlTemplate(named(ctrlType::BUTTON, "b"), pressing(-1, 2));
    m.addComplexTemplate(named(ctrlType::PANEL, "a"), {}, {});
    // The addresses are collected while the entries exist, since the list no longer offers them
    // after the clear. The test uses them afterwards just as lookup keys and does not dereference
    // them.
    std::vector<engine::SceneObject*> objects;
    for (const auto& e : m.templateControlList)
        objects.push_back(e.GO.get());
    auto seam = networkLayer::IControlPalette::instance.load();
    ASSERT_NE(seam, nullptr) << "the manager serves the server commands' palette";
    // The clear goes through the interface and its effects are then read from the manager, which
    // shows that both are the same palette. The step that follows lets the destruction finish
    // before children are counted.
    seam->clearControlTemplates();
    s.step();
    for (auto* o : objects)
        EXPECT_EQ(m.getDataOfTemplateCtrl(o), nullptr);
    EXPECT_EQ(m.templatePanelPanels->childCount(), 0);
    EXPECT_EQ(m.templatePanelAssembly->childCount(), 0);
    EXPECT_EQ(m.panelCTRLTemplate, nullptr);
    EXPECT_EQ(m.panelTemplateData, nullptr);
    EXPECT_TRUE(m.allActionBlocks().empty()) << "the entries' blocks go with them";
}

TEST_F(Palette, AnEntrysBlockSurvivesAProjectLoadUnderItsOwnNumberAndMarksNoOutput)
{
    auto entry = named(ctrlType::BUTTON, "b");
    m.addCtrlTemplate(entry, pressing(-1, 9));
    // With no project loaded the first block number is 0, the very number the project's block
    // below uses. This precondition creates the clash, and without it the test would prove
    // nothing.
    ASSERT_EQ(entry->actionBlockID, 0);

    // The usual order: templates first, then a project whose own block has number 0.
    auto live = record(1, ctrlType::BUTTON);
    live->actionBlockID = 0;
    auto project = projectOf({ live });
    project->actionBlockList.push_back(pressing(0, 4));
    s.load(project);

    // The load moved the entry's block off 0 and updated the record with it. The lookup below must
    // therefore use the record's current number and not one remembered from before the load.
    ASSERT_NE(entry->actionBlockID, 0);
    auto held = m.getActionBlock(entry->actionBlockID);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(pressedButton(*held), 9);
    EXPECT_EQ(pressedButton(*m.getActionBlock(0)), 4) << "the project's block is its own";
    // Both blocks are in the list at this point, with button 4 used by the live control and button
    // 9 by the palette entry. Usage is thus counted from live controls, not from the whole block
    // list.
    EXPECT_EQ(m.isCurrentButtonIsUsed(1, 4), true);
    EXPECT_EQ(m.isCurrentButtonIsUsed(1, 9), false) << "only live controls' blocks are in use";

    m.clearCurrentTemplate();
    ASSERT_NE(m.getActionBlock(entry->actionBlockID), nullptr) << "and survives a clear";
    EXPECT_EQ(pressedButton(*m.getActionBlock(entry->actionBlockID)), 9);
}

} // namespace
