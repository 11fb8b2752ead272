// Placing assemblies and templates with fresh identifiers, the add operations and duplication.
#include "actions/model/action.h"
#include "actions/model/actionNode.h"
#include "controls/DragPanel.h"
#include "controls/Edit.h"
#include "controls/PanelExtendedFunc.h"
#include "engine/Canvas.h"
#include "engine/RectTransform.h"
#include "project/templateGlobalManager.h"
#include "tests/support/ProjectScene.h"

#include <gtest/gtest.h>

namespace {

using networkLayer::ctrlType;
using uitest::projectOf;
using uitest::record;
using CtrlPtr = std::shared_ptr<networkLayer::templateCtrl>;
using BlockPtr = std::shared_ptr<networkLayer::actionBlock>;

// A block whose one action sets the value of `targets` from control `valueFrom`.
BlockPtr targeting(std::int32_t ID, std::vector<std::int32_t> targets, std::int32_t valueFrom = -1)
{
    // Builds the smallest block that carries references: one node with one action. The default
    // valueFrom of -1 stands for no source control, and an empty target list is allowed, as the
    // palette templates below use it.
    auto b = std::make_shared<networkLayer::actionBlock>();
    b->ID = ID;
    auto node = std::make_unique<networkLayer::actionNode>();
    auto a = std::make_unique<networkLayer::action>();
    a->targetID = std::move(targets);
    a->valueFromControlID = valueFrom;
    node->actions.push_back(std::move(a));
    b->children.push_back(std::move(node));
    return b;
}

const networkLayer::action& firstAction(const networkLayer::actionBlock& b)
{
    // at() throws on a block without nodes or actions, which fails the test instead of reading
    // past the end. The reference points into the block, so the block must outlive it.
    return *b.children.at(0)->actions.at(0);
}

// A panel 5 holding a button 6 (block 3, which drives the button from the panel) and a
// panel 7 linked to the button.
struct Group {
    // The three IDs refer to each other in several ways: the children lie on panel 5, block 3
    // takes its value from 5 and targets 6, and panel 7 links to 6. Placing the group has to
    // renumber each of these consistently.
    CtrlPtr root { record(5, ctrlType::PANEL) };
    std::vector<CtrlPtr> children { record(6, ctrlType::BUTTON, -1, 0, 5),
        record(7, ctrlType::PANEL, -1, 1, 5) };
    std::vector<BlockPtr> blocks { targeting(3, { 6 }, 5) };
    Group()
    {
        // Together with the block's target 6 this makes a circle: the button uses block 3, and
        // block 3 points back at the button.
        children[0]->actionBlockID = 3;
        children[1]->linkedGOID = 6;
    }
};

// The loaded project holds button 1 and panel 2. References to those IDs are outside a Group yet
// valid in the project, which is what separates placing from duplicating.
class Assembly : public ::testing::Test {
protected:
    uitest::ProjectScene s;
    templateGlobalManager& m { s.manager() };

    void SetUp() override { s.load(projectOf({ record(1, ctrlType::BUTTON), record(2, ctrlType::PANEL) })); }

    // The registered record of the control made for an object, or null.
    CtrlPtr data(engine::SceneObject* GO)
    {
        // An object the manager did not register gives null here. Otherwise the result shares the
        // manager's own record, so later changes to that record show through it.
        const auto* e = m.getFullControlData(GO);
        return e ? e->data : nullptr;
    }
};

TEST_F(Assembly, PlacedTwiceFromThePaletteMakesTwoGroupsThatOnlyReferToThemselves)
{
    Group g;
    m.addComplexTemplate(g.root, g.children, g.blocks);
    // The entry is kept across both rounds, so the end of the test can check that placing did not
    // write to it.
    const CtrlPtr entry = m.templateControlList.at(0).ctrl;

    std::vector<std::int32_t> buttonIDs;
    for (int round = 0; round < 2; ++round) {
        // The last argument, false, demands that references stay within the group; the duplicating
        // case further down passes true.
        engine::SceneObject* GO = m.instanciateAssembly(*entry->complexTemplateRoot,
            entry->complexTemplateChildren, entry->complexTemplateActionBlocks, false);
        ASSERT_NE(GO, nullptr);
        EXPECT_EQ(GO->parent(), nullptr) << "the caller places the root";
        const CtrlPtr root = data(GO);
        ASSERT_NE(root, nullptr);
        // Searching by the root's new ID shows that the children's parent reference was renumbered
        // too: they were filed under 5.
        const auto inside = m.getAllControlsWithParentID(root->ID);
        ASSERT_EQ(inside.size(), 2u);
        // The two children are told apart by type, so the test does not depend on the order in
        // which they are listed.
        const CtrlPtr button = inside[0].data->type == ctrlType::BUTTON ? inside[0].data : inside[1].data;
        const CtrlPtr linked = inside[0].data->type == ctrlType::PANEL ? inside[0].data : inside[1].data;
        buttonIDs.push_back(button->ID);
        auto block = m.getActionBlock(button->actionBlockID);
        ASSERT_NE(block, nullptr);
        // In the palette's block the target was 6 and the value source 5. In the placed block
        // these must have become the new button and the new root.
        EXPECT_EQ(firstAction(*block).targetID, std::vector<std::int32_t> { button->ID });
        EXPECT_EQ(firstAction(*block).valueFromControlID, root->ID);
        EXPECT_EQ(linked->linkedGOID, button->ID) << "a linked panel follows its group's member";
        for (auto* handle : GO->getComponentsInChildren<DragPanel>(true)) {
            EXPECT_TRUE(handle->isTemplate) << "handles stay in template form for the caller";
        }
        EXPECT_NE(
            GO->getComponentInChildren<DragPanel>(true)->object()->getComponent<engine::Canvas>(), nullptr);
    }
    // With equal IDs the second group would refer to the controls of the first.
    EXPECT_NE(buttonIDs[0], buttonIDs[1]);
    // The palette's lists are untouched.
    EXPECT_EQ(entry->complexTemplateRoot->ID, 5);
    // The palette's own records were passed in, so the new IDs must be given to copies. Had the
    // originals been renumbered, the second round would have started from changed records.
    EXPECT_EQ(entry->complexTemplateChildren[0]->ID, 6);
    EXPECT_EQ(entry->complexTemplateChildren[0]->actionBlockID, 3);
    EXPECT_EQ(entry->complexTemplateChildren[1]->linkedGOID, 6);
    EXPECT_EQ(entry->complexTemplateActionBlocks[0]->ID, 3);
    EXPECT_EQ(firstAction(*entry->complexTemplateActionBlocks[0]).targetID, std::vector<std::int32_t> { 6 });
}

TEST_F(Assembly, AReferenceLeavingTheGroupFailsBeforeAnythingChanges)
{
    // Each case breaks one reference of an otherwise sound group, so a refusal can be put down to
    // that reference.
    struct Case {
        const char* what;
        std::function<void(Group&)> spoil;
    };
    const Case cases[] {
        { "root on panel 12", [](Group& g) { g.root->onPanelID = 12; } },
        { "action target 99",
            [](Group& g) {
                // Target 6 is inside the group and 99 is not: one outside target among good ones
                // is enough to refuse the whole assembly.
                g.blocks[0] = targeting(3, { 6, 99 }, 5);
            } },
        { "value from 99", [](Group& g) { g.blocks[0] = targeting(3, { 6 }, 99); } },
        { "block 42 not in the list", [](Group& g) { g.children[0]->actionBlockID = 42; } },
        { "on a 2D pad 77", [](Group& g) { g.children[1]->onSlider2DID = 77; } },
    };
    for (const Case& c : cases) {
        // A fresh group for each case keeps one case's damage out of the next.
        Group g;
        c.spoil(g);
        // Counters and list sizes are taken before the call. For them to be unchanged afterwards,
        // the references must be checked before an ID is drawn or a record is registered.
        const auto controls = m.nextControlID();
        const auto blocks = m.nextActionBlockID();
        const auto listed = m.allActionBlocks().size();
        const auto registered = m.allGOList.size();
        std::string error;
        EXPECT_EQ(m.instanciateAssembly(*g.root, g.children, g.blocks, false, &error), nullptr) << c.what;
        EXPECT_EQ(error, "Error: target ID not found.") << c.what;
        EXPECT_EQ(m.nextControlID(), controls) << c.what;
        EXPECT_EQ(m.nextActionBlockID(), blocks) << c.what;
        EXPECT_EQ(m.allActionBlocks().size(), listed) << c.what;
        EXPECT_EQ(m.allGOList.size(), registered) << c.what;
    }

    // Duplicating keeps a reference to the outside: the copy lands on the source's panel.
    Group g;
    // Panel 2 and button 1 exist in the loaded project but not in the group, and the true passed
    // below lets such references stand.
    g.root->onPanelID = 2;
    g.blocks[0] = targeting(3, { 6, 1 }, 5);
    engine::SceneObject* GO = m.instanciateAssembly(*g.root, g.children, g.blocks, true);
    ASSERT_NE(GO, nullptr);
    EXPECT_EQ(data(GO)->onPanelID, 2);
    // Takes the last button listed, which is the new one: button 1 was there from SetUp.
    const auto button = m.getAllControlsOfType(ctrlType::BUTTON).back().data;
    // Target 6 belongs to the group and becomes the new button's ID; target 1 does not and stays
    // 1.
    EXPECT_EQ(firstAction(*m.getActionBlock(button->actionBlockID)).targetID,
        (std::vector<std::int32_t> { button->ID, 1 }));
}

TEST_F(Assembly, LoadOrderLeavesOutRecordsThatDoNotReachTheRoot)
{
    Group g;
    // Its parent, 40, is not among the records, so it cannot be attached to the tree.
    g.children.push_back(record(8, ctrlType::BUTTON, -1, 0, 40));
    // Lies on panel 7, which lies on root 5, so it is reached through one step in between.
    g.children.push_back(record(9, ctrlType::BUTTON, -1, 0, 7));
    auto tree = templateGlobalManager::getAssemblyLoadOrder(g.root, g.children);
    // Only 6 and 7 hang directly on the root; 9 is one level deeper and 8 is left out.
    ASSERT_EQ(tree->children.size(), 2u);
    EXPECT_EQ(templateGlobalManager::getAssemblyLoadOrderWithID(tree.get(), 8), nullptr);
    auto* nine = templateGlobalManager::getAssemblyLoadOrderWithID(tree.get(), 9);
    ASSERT_NE(nine, nullptr);
    EXPECT_EQ(nine->parent->ctrl->ID, 7);
    // The pairs are old ID, new ID, and the first match wins: 1 gives 10 and not 11. An ID without
    // a pair gives nullopt, which a caller can tell apart from a real ID.
    EXPECT_EQ(templateGlobalManager::getChangeNewID({ { 1, 10 }, { 1, 11 } }, 1), 10);
    EXPECT_EQ(templateGlobalManager::getChangeNewID({ { 1, 10 } }, 2), std::nullopt);
}

TEST_F(Assembly, ASelfTargetingButtonDuplicatedDrivesTheCopy)
{
    auto button = record(10, ctrlType::BUTTON);
    // Block 4 targets the button itself and its neighbour 11 and reads its value from the button,
    // so copying it must change some references and keep others.
    button->actionBlockID = 4;
    auto project = projectOf({ button, record(11, ctrlType::BUTTON) });
    project->actionBlockList.push_back(targeting(4, { 10, 11 }, 10));
    s.load(project);
    // The duplicate functions take their source from this static pointer. It is set back to null
    // afterwards so that it does not carry over into other tests.
    Edit::contextualMenuParent = s.control(10);
    m.duplicateControl();
    Edit::contextualMenuParent = nullptr;
    const auto buttons = m.getAllControlsOfType(ctrlType::BUTTON);
    ASSERT_EQ(buttons.size(), 3u);
    const CtrlPtr copy = buttons.back().data;
    EXPECT_NE(copy->ID, 10);
    // An ASSERT, because the checks below would otherwise compare the source's block with itself.
    ASSERT_NE(copy->actionBlockID, 4);
    const auto& a = firstAction(*m.getActionBlock(copy->actionBlockID));
    // Own ID 10 is replaced by the copy's ID, while 11 is kept, since that button was not
    // duplicated.
    EXPECT_EQ(a.targetID, (std::vector<std::int32_t> { copy->ID, 11 }));
    EXPECT_EQ(a.valueFromControlID, copy->ID);
    EXPECT_EQ(firstAction(*m.getActionBlock(4)).targetID, (std::vector<std::int32_t> { 10, 11 }));
    EXPECT_EQ(buttons.back().GO->parent(), s.screens.panels[0]);
}

TEST_F(Assembly, DuplicatingWhatIsNotRegisteredMakesNothing)
{
    const auto controls = m.nextControlID();
    // A screen panel is a real object but not a registered control, so each of the three functions
    // must return without drawing an ID.
    Edit::contextualMenuParent = s.screens.panels[0];
    m.duplicateControl();
    m.duplicateSimpleControl();
    m.duplicateComplexTemplate();
    Edit::contextualMenuParent = nullptr;
    EXPECT_EQ(m.nextControlID(), controls);
    EXPECT_EQ(m.allGOList.size(), 2u);
}

TEST(AssemblyShift, RecordFormStaysInsideTheScreen)
{
    struct Case {
        documents::Vector2 min, max, wantMin, wantMax;
    };
    // The step is 0.05. In the first case 0.98 + 0.05 would pass 1, so x moves back, 0.90 to 0.85,
    // while y has room and moves up. The second moves forward on both axes. In the third, x
    // already spans from below 0 to 1 and stays, and y moves down, its top edge going from 0.98 to
    // 0.93.
    const Case cases[] {
        { { 0.9f, 0.5f }, { 0.98f, 0.6f }, { 0.85f, 0.55f }, { 0.93f, 0.65f } },
        { { 0.1f, 0.1f }, { 0.2f, 0.2f }, { 0.15f, 0.15f }, { 0.25f, 0.25f } },
        { { -0.1f, 0.0f }, { 1.0f, 0.98f }, { -0.1f, -0.05f }, { 1.0f, 0.93f } },
    };
    for (const Case& c : cases) {
        networkLayer::templateCtrl r;
        r.anchMin = c.min;
        r.anchMax = c.max;
        templateGlobalManager::duplicateShiftAnchors(r, 0.05f);
        // Compared with a tolerance because sums with 0.05 are not exact in float.
        EXPECT_NEAR(r.anchMin.x, c.wantMin.x, 1e-5);
        EXPECT_NEAR(r.anchMin.y, c.wantMin.y, 1e-5);
        EXPECT_NEAR(r.anchMax.x, c.wantMax.x, 1e-5);
        EXPECT_NEAR(r.anchMax.y, c.wantMax.y, 1e-5);
    }
}

TEST_F(Assembly, AddedPanelsTakeTheirOwnBlockAndRefuseWithoutATemplateOrScreen)
{
    const auto controls = m.nextControlID();
    // The loaded project filed no panel template. The three refusals share one counter check
    // below.
    EXPECT_EQ(m.addPanel(s.control(1)), nullptr) << "no panel template filed";
    EXPECT_EQ(m.addMeshHolder(s.screens.panels[0], 0), nullptr);
    EXPECT_EQ(m.addMultiSwitchPosition(s.screens.panels[0], 0, true), nullptr);
    EXPECT_EQ(m.nextControlID(), controls) << "a refusal takes no identifier";

    auto panelTemplate = record(-1, ctrlType::PANEL);
    m.addCtrlTemplate(panelTemplate, targeting(-1, {}));
    // Screens count from 1 here: show(2) makes panels[1] the active one, and show(0) further down
    // leaves none active.
    s.screens.show(2);
    engine::SceneObject* linked = m.addPanel(s.control(1));
    ASSERT_NE(linked, nullptr);
    EXPECT_EQ(linked->parent(), s.screens.panels[1]);
    const CtrlPtr r = data(linked);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->linkedGOID, 1);
    // The link is held twice, in the record and in the panel's component, and both must agree.
    EXPECT_EQ(linked->getComponentInChildren<PanelExtendedFunc>(true)->linkedGOID, 1);
    // A shared block would let a change to one panel's actions reach the palette entry.
    EXPECT_NE(r->actionBlockID, panelTemplate->actionBlockID) << "not the palette entry's block";
    EXPECT_NE(m.getActionBlock(r->actionBlockID), nullptr);
    EXPECT_EQ(r->anchMin.x, 0.4f);
    EXPECT_EQ(r->anchMax.y, 0.7f);

    // An unregistered object does not prevent the panel; it is made with -1, meaning no link.
    EXPECT_EQ(data(m.addPanel(s.screens.panels[0]))->linkedGOID, -1) << "linked to nothing registered";

    m.clearControlTemplates();
    EXPECT_EQ(m.addPanel(s.control(1)), nullptr) << "the template went with the palette";
    s.screens.show(0);
    // The template is filed again so that the refusal below can come only from the missing screen.
    m.addCtrlTemplate(record(-1, ctrlType::PANEL), nullptr);
    EXPECT_EQ(m.addPanel(s.control(1)), nullptr) << "no active screen";
}

TEST_F(Assembly, ObjectFormPlacesTheCopyBesideItsSourceWhereThereIsRoom)
{
    engine::SceneObject *parent = nullptr, *source = nullptr, *copy = nullptr;
    s.scene().build([&] {
        parent = s.scene().createUiObject("holder", &s.canvas());
        // With both anchors at one point, the size delta is the whole size, so the parent is
        // exactly 1000 by 800 and anchors turn into plain numbers.
        parent->rectTransform()->setAnchors({ 0, 0 }, { 0, 0 });
        parent->rectTransform()->setSizeDelta({ 1000, 800 });
        // Local positions count from the parent's pivot: the top left, as the offsets do.
        parent->rectTransform()->setPivot({ 0, 1 });
        for (auto** o : { &source, &copy }) {
            *o = s.scene().createUiObject("c", parent);
            (*o)->rectTransform()->setAnchors({ 0, 1 }, { 0, 1 });
            (*o)->rectTransform()->setPivot({ 0, 1 });
            (*o)->rectTransform()->setSizeDelta({ 300, 100 });
        }
        return 0;
    });
    // The source spans x 800 to 1100, so a copy to its right would start outside the parent. To
    // the left it starts at 800 - 300 = 500.
    source->rectTransform()->setAnchoredPosition({ 800, -200 });
    s.step();
    // No room on the right of x 800 in a parent 1000 wide: the copy goes to the left, at 500.
    m.duplicateShiftAnchors(copy, source, source->rectTransform());
    s.step();
    // Multiplying by the parent's width turns anchors back into positions: 0.5 gives 500 and 0.8
    // gives 800.
    EXPECT_NEAR(copy->rectTransform()->anchorMin().x * 1000, 500, 0.01);
    EXPECT_NEAR(copy->rectTransform()->anchorMax().x * 1000, 800, 0.01);
    EXPECT_EQ(copy->rectTransform()->offsetMin(), glm::vec2(0)) << "folded into the anchors";
}

TEST_F(Assembly, GaugesPadsAndSafetyButtonsArePlacedFromThePaletteWithTheirLook)
{
    for (ctrlType type : { ctrlType::GAUGE, ctrlType::PAD8, ctrlType::SAFETY_BUTTON }) {
        SCOPED_TRACE(static_cast<int>(type));
        auto entry = record(-1, type);
        entry->handleColor = { 0.1f, 0.2f, 0.3f, 1 };
        entry->safetyButtonHandleColor = { 0.4f, 0.5f, 0.6f, 1 };
        m.addCtrlTemplate(entry, nullptr);
        ASSERT_EQ(m.getDataOfTemplateCtrl(m.templateControlList.back().GO.get()), entry)
            << "shown in the palette";
        // Writing to XML and reading back makes a record independent of the entry, so placing it
        // cannot alter the palette. FromXml returns a raw pointer, which the shared_ptr takes
        // over.
        auto placed = std::shared_ptr<networkLayer::templateCtrl>(
            networkLayer::templateCtrl::FromXml(entry->ToXml().get()));
        engine::SceneObject* GO = m.instanciateCtrl(placed);
        ASSERT_NE(GO, nullptr);
        std::vector<std::int32_t> blocks;
        // Reads the record back from the placed object, which shows that the colours reached the
        // object and were not merely kept in the record.
        auto back = m.getDataOfControl({ GO, placed }, blocks);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->type, type);
        EXPECT_EQ(back->ID, placed->ID);
        // The safety button has its own colour field, whereas the gauge and the pad use
        // handleColor.
        if (type == ctrlType::SAFETY_BUTTON) {
            EXPECT_EQ(back->safetyButtonHandleColor, entry->safetyButtonHandleColor);
        } else {
            EXPECT_EQ(back->handleColor, entry->handleColor);
        }
    }
}

TEST_F(Assembly, APlacedPaletteEntryCopiesItsTemplatesBlock)
{
    auto entry = record(-1, ctrlType::BUTTON);
    m.addCtrlTemplate(entry, targeting(-1, { 1 }));
    // Kept for two checks: the placed control must get another block, and the entry must still
    // have this one.
    const auto paletteBlock = entry->actionBlockID;
    auto placed = std::shared_ptr<networkLayer::templateCtrl>(
        networkLayer::templateCtrl::FromXml(entry->ToXml().get()));
    // `placed` arrives with the palette's block ID, and the call writes the ID of the copied block
    // into that same record.
    engine::SceneObject* GO = m.instanciateCtrl(placed);
    ASSERT_NE(GO, nullptr);
    EXPECT_NE(placed->actionBlockID, paletteBlock);
    ASSERT_NE(m.getActionBlock(placed->actionBlockID), nullptr);
    EXPECT_EQ(
        firstAction(*m.getActionBlock(placed->actionBlockID)).targetID, std::vector<std::int32_t> { 1 });
    EXPECT_EQ(entry->actionBlockID, paletteBlock) << "the entry keeps its own";
    GO->destroy();

    // No block has this ID. The control is still made, and the record is corrected to -1 so that
    // it does not keep a dead reference.
    placed->actionBlockID = 999;
    GO = m.instanciateCtrl(placed);
    ASSERT_NE(GO, nullptr);
    EXPECT_EQ(placed->actionBlockID, -1) << "a missing block gives none";
    GO->destroy();
    // A type the manager builds no control for gives null.
    placed->type = static_cast<ctrlType>(20);
    EXPECT_EQ(m.instanciateCtrl(placed), nullptr);
}

} // namespace
