// The project manager: loading, the reload question, identifiers, the registry and the screens.
#include "project/templateGlobalManager.h"

#include "actions/IJoystickAllocator.h"
#include "connection/ILoadedProject.h"
#include "connection/networkLayer.h"
#include "controls/PanelExtendedFunc.h"
#include "controls/ScreenButtonParam.h"
#include "controls/Slider2D.h"
#include "engine/ui/Text.h"
#include "project/loadOrder.h"
#include "tests/connection/FakeCommandLink.h"
#include "tests/support/ProjectScene.h"

#include <gtest/gtest.h>
#include <limits>
#include <regex>

namespace {

using networkLayer::ctrlType;
using uitest::projectOf;
using uitest::record;

// Makes a block without nodes, which is enough where a test looks at numbering, replacement or
// pruning and not at what the block does.
std::shared_ptr<networkLayer::actionBlock> block(std::int32_t ID)
{
    auto b = std::make_shared<networkLayer::actionBlock>();
    b->ID = ID;
    return b;
}

// Siblings' IDs in their scene order under a parent object.
std::vector<std::int32_t> childIDs(templateGlobalManager& m, engine::SceneObject* parent)
{
    // The order comes from the scene's children, not from the registry. Children without a
    // registry entry are skipped, so helper objects under a container do not disturb the
    // comparison.
    std::vector<std::int32_t> ids;
    for (auto* c : parent->children())
        if (const auto* e = m.getFullControlData(c))
            ids.push_back(e->data->ID);
    return ids;
}

TEST(ProjectLoading, BuildsEveryTypeUnderItsParentInChildPosOrderLinkedToItsRecord)
{
    uitest::ProjectScene s;
    // The numbers after the type are the screen, the position among siblings, the containing
    // panel's ID and the containing 2D slider's ID. -1 means the control does not have that kind
    // of parent.
    auto panel = record(10, ctrlType::PANEL, 1, 0);
    auto pad = record(13, ctrlType::SLIDER_2D, -1, 2, 10);
    // The list is deliberately out of order: 15 and 14 come before their parent 13, 12 comes
    // before its parent 10, and siblings are not sorted by position. A loader that built in list
    // order would miss parents and fail the checks below.
    const std::vector<std::shared_ptr<networkLayer::templateCtrl>> controls {
        record(18, ctrlType::MULTI_AXIS_SLIDER, 2, 2), record(15, ctrlType::TEXT, -1, 1, -1, 13),
        record(14, ctrlType::SLIDER_1D, -1, 0, -1, 13), pad, record(11, ctrlType::BUTTON, -1, 1, 10),
        record(12, ctrlType::TOGGLE_BUTTON, -1, 0, 10), panel, record(16, ctrlType::IMAGE, 2, 0),
        record(17, ctrlType::POV, 2, 1)
    };
    s.load(projectOf(controls));
    templateGlobalManager& m = s.manager();

    ASSERT_EQ(m.allGOList.size(), controls.size());
    for (const auto& e : m.allGOList) {
        auto* edit = e.GO->getComponentInChildren<Edit>(true);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->ctrlData, e.data) << "the Edit holds the registry's record itself";
    }
    EXPECT_EQ(childIDs(m, s.screens.panels[0]), (std::vector<std::int32_t> { 10 }));
    EXPECT_EQ(childIDs(m, s.screens.panels[1]), (std::vector<std::int32_t> { 16, 17, 18 }));
    // A panel's children hang under its contentPanel and not directly under the control's object.
    // For panel 10, positions 0, 1 and 2 give the order 12, 11, 13.
    auto* content = s.control(10)->getComponent<PanelExtendedFunc>()->contentPanel.get();
    EXPECT_EQ(childIDs(m, content), (std::vector<std::int32_t> { 12, 11, 13 }));
    // A 2D slider holds its children under thirdAxisPanel, which is reached through the Slider2D
    // component somewhere below the control's object.
    auto* third = s.control(13)->getComponentInChildren<Slider2D>(true)->thirdAxisPanel.get();
    EXPECT_EQ(childIDs(m, third), (std::vector<std::int32_t> { 14, 15 }));
    // Registered breadth first: screen 1, screen 2, then each container's children.
    std::vector<std::int32_t> registered;
    for (const auto& e : m.allGOList)
        registered.push_back(e.data->ID);
    EXPECT_EQ(registered, (std::vector<std::int32_t> { 10, 16, 17, 18, 12, 11, 13, 14, 15 }));
    // Each control fills its anchor box: setParent zeroed the offsets.
    EXPECT_EQ(s.control(16)->rectTransform()->offsetMin(), glm::vec2(0));
}

TEST(ProjectLoading, LoadAndClearSetEditModeWindowsAndGrid)
{
    uitest::ProjectScene s;
    // pickMode is static and outlives a scene. Setting it to true first makes the later false a
    // result of the load and not of the starting state.
    Edit::pickMode = true;
    auto p = projectOf({});
    p->gridOn = false;
    p->gridStep = 7;
    s.load(p);
    EXPECT_FALSE(Edit::pickMode);
    EXPECT_EQ(s.edit.calls,
        (std::vector<std::string> { "EditTextPanel.ForceClose", "ScreenButtonEditParam.ForceClose",
            "postProcessEditMode", "grid off 7" }));
    // The recorded calls are emptied so that the next comparison sees just those made by the
    // clear. A clear puts the grid back to on with step 20, replacing the project's off and 7, and
    // does so before the windows are closed.
    s.edit.calls.clear();
    s.manager().clearCurrentTemplate();
    EXPECT_EQ(s.edit.calls,
        (std::vector<std::string> {
            "grid on 20", "EditTextPanel.ForceClose", "ScreenButtonEditParam.ForceClose" }));
    EXPECT_EQ(s.screens.loadedScreenLists.back(), 6u) << "the six default screens";
}

TEST(ProjectLoading, CountersFollowTheProjectAndNeverOverflow)
{
    uitest::ProjectScene s;
    auto p = projectOf({ record(41, ctrlType::BUTTON), record(7, ctrlType::TEXT, 1, 1) });
    p->actionBlockList = { block(3), block(9) };
    // Control 41 is the sole user of a block, number 9. Block 3 has no user and is pruned by the
    // load, while the next number still follows the highest one and becomes 10.
    p->controlList[0]->actionBlockID = 9;
    s.load(p);
    templateGlobalManager& m = s.manager();
    EXPECT_EQ(m.getNewID(), 42);
    EXPECT_EQ(m.getNewID(), 43);
    EXPECT_EQ(m.getNewActionBlockID(), 10);
    ASSERT_EQ(m.allActionBlocks().size(), 1u) << "the block no control uses was pruned";
    // Comparing addresses shows that the manager works on the project record's own vector. A
    // change made through the manager is therefore a change to the record, as the clear below
    // demonstrates.
    EXPECT_EQ(&m.allActionBlocks(), &p->actionBlockList) << "the list is the record's own";

    m.clearCurrentTemplate();
    // After a clear numbering starts at 0, while a loaded project without controls starts at 1, as
    // the end of this test shows. The two states are not interchangeable.
    EXPECT_EQ(m.getNewID(), 0);
    EXPECT_EQ(m.getNewID(), 1);
    EXPECT_TRUE(p->actionBlockList.empty()) << "clearing empties the former record's list";

    // The highest ID is already the largest 32-bit value, so adding one would overflow. getNewID
    // answers -1 instead, and goes on doing so on the second call, while the project itself still
    // loads.
    s.load(projectOf({ record(std::numeric_limits<std::int32_t>::max(), ctrlType::BUTTON) }));
    EXPECT_EQ(m.allGOList.size(), 1u);
    EXPECT_EQ(m.getNewID(), -1);
    EXPECT_EQ(m.getNewID(), -1);
    EXPECT_TRUE(s.logged("No control identifier is left"));

    s.load(projectOf({}));
    EXPECT_EQ(m.getNewID(), 1) << "a project without controls starts at 1";
}

TEST(ProjectLoading, TellsTheUserOnceOfControlsLeftOutAndOfUnreadElements)
{
    uitest::ProjectScene s;
    // Controls 2 and 3 both name panel 77, which is not in the list, yet they lead to a single
    // message. Control 4 has an unknown type but is present, so its child 5 does not count as
    // having a missing parent.
    auto p = projectOf({ record(1, ctrlType::BUTTON), record(2, ctrlType::BUTTON, -1, 0, 77),
        record(3, ctrlType::BUTTON, -1, 0, 77), record(4, static_cast<ctrlType>(42)),
        record(5, ctrlType::BUTTON, -1, 0, 4) });
    networkLayer::template_::ReadReport unread;
    // Two skipped controls and one skipped screen are added up to the 3 elements named in the
    // first message box.
    unread.skippedControls = 2;
    unread.skippedScreens = 1;
    // Passing true loads at once without the reload question, and the read report is optional. The
    // boxes are looked up after a step.
    s.manager().loadSpecifiedTemplate(p, true, &unread);
    s.step();
    const auto boxes = s.messageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(uitest::ShellScene::messageOf(*boxes[0]),
        "3 elements of this project could not be read and were left out. Saving the project will drop them.");
    EXPECT_EQ(uitest::ShellScene::messageOf(*boxes[1]),
        "ERROR! The current project cannot be fully loaded: parent panel missing.");
    std::vector<std::int32_t> built;
    for (const auto& e : s.manager().allGOList)
        built.push_back(e.data->ID);
    EXPECT_EQ(built, (std::vector<std::int32_t> { 1, 5 }))
        << "an unknown type builds nothing; its children do";
    EXPECT_TRUE(s.logged("cannot be built"));
    EXPECT_TRUE(s.manager().isTemplateLoaded());
}

// A chain of panels deeper than the loader allows, beside an ordinary button: the panels up to
// the limit and what they hold are built and live, the deeper ones and their contents are left
// out with one log line naming the project, and the user is not told of missing parents.
TEST(ProjectLoading, APanelChainPastTheLimitLosesOnlyItsDeeperPanels)
{
    uitest::ProjectScene s;
    // Eight panels lie beyond the limit. Together with button 3000, which sits in the first of
    // them, they make the 9 controls that the log line must report.
    constexpr std::int32_t kChain = project::kMaxPanelDepth + 8;
    std::vector<std::shared_ptr<networkLayer::templateCtrl>> controls { record(1000, ctrlType::BUTTON) };
    // Panel 1 sits on screen 1 and each later panel sits in the one before it, so a panel's ID is
    // also its depth. That lets the limit be used directly as an ID in the checks.
    for (std::int32_t id = 1; id <= kChain; ++id)
        controls.push_back(record(id, ctrlType::PANEL, id == 1 ? 1 : -1, 0, id == 1 ? -1 : id - 1));
    // A button in the deepest panel kept, and one in the first panel left out.
    controls.push_back(record(2000, ctrlType::BUTTON, -1, 0, project::kMaxPanelDepth));
    controls.push_back(record(3000, ctrlType::BUTTON, -1, 0, project::kMaxPanelDepth + 1));
    auto p = projectOf(controls, "Deep chain");
    s.load(p);
    s.step();

    for (std::int32_t id : { 1, project::kMaxPanelDepth, 1000, 2000 }) {
        engine::SceneObject* GO = s.control(id);
        ASSERT_NE(GO, nullptr) << id;
        EXPECT_TRUE(GO->activeInHierarchy()) << id;
    }
    // Being built is not enough: the button must still sit somewhere below the deepest kept panel
    // and its Edit must hold a record, which shows that cutting the chain left the kept part
    // connected.
    EXPECT_TRUE(s.control(2000)->isChildOf(s.control(project::kMaxPanelDepth)));
    EXPECT_NE(s.control(2000)->getComponent<Edit>()->ctrlData, nullptr);
    for (std::int32_t id : { project::kMaxPanelDepth + 1, kChain, 3000 })
        EXPECT_EQ(s.control(id), nullptr) << id;
    // The registry holds one panel for each allowed level plus the buttons 1000 and 2000.
    EXPECT_EQ(s.manager().allGOList.size(), static_cast<std::size_t>(project::kMaxPanelDepth + 2));

    // Lines are counted, not just searched for, because one line for each dropped control would
    // also contain the text.
    std::size_t lines = 0;
    for (const auto& line : s.logLines())
        if (line.find("deeper than") != std::string::npos) {
            ++lines;
            EXPECT_NE(line.find("Deep chain"), std::string::npos) << line;
            EXPECT_NE(line.find("9 controls"), std::string::npos) << line;
        }
    EXPECT_EQ(lines, 1u);
    EXPECT_TRUE(s.messageBoxes().empty()) << "no parent is missing";
    EXPECT_TRUE(s.manager().isTemplateLoaded());
}

// The reload question, with real message boxes.
class ReloadQuestion : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The selected game is global state and would leak into later tests, which is why TearDown
        // resets it to none.
        networkLayer::setSelectedGameName("G");
        s.scene().build([&] {
            // The scene has no top bar of its own here, so the three buttons are created and put
            // into the manager's slots. The No answer makes these same buttons interactable again.
            for (auto* slot : { &s.manager().GameSelectionButton, &s.manager().ProjectsButton,
                     &s.manager().saveProjectButton }) {
                auto* o = s.scene().createUiObject("TopBarButton", &s.canvas());
                *slot = o->addComponent<engine::ui::Button>();
            }
            return 0;
        });
        loaded = projectOf({ record(1, ctrlType::BUTTON) });
        s.load(loaded);
    }
    void TearDown() override { networkLayer::setSelectedGameName(std::nullopt); }

    // Puts the buttons into the blocked state first, so that finding them interactable afterwards
    // can be credited to the answer.
    void disableTopBar()
    {
        for (auto* b :
            { &s.manager().GameSelectionButton, &s.manager().ProjectsButton, &s.manager().saveProjectButton })
            (*b)->setInteractable(false);
    }
    bool topBarInteractable()
    {
        return s.manager().GameSelectionButton->interactable() && s.manager().ProjectsButton->interactable()
            && s.manager().saveProjectButton->interactable();
    }
    // Offers an upload of the loaded project as the server would.
    std::shared_ptr<networkLayer::template_> upload(const char* gameName = "G")
    {
        // The offered project has two controls and the loaded one has a single control, so the
        // size of the registry tells which of them is live. Name and game together decide whether
        // it counts as the loaded project.
        auto p = projectOf({ record(1, ctrlType::BUTTON), record(2, ctrlType::TEXT, 1, 1) }, "P", gameName);
        // Passing false lets the manager ask before it replaces the loaded project, if the two
        // match. The step then gives the message box time to appear.
        s.manager().loadSpecifiedTemplate(p, false);
        s.step();
        return p;
    }

    uitest::ProjectScene s;
    std::shared_ptr<networkLayer::template_> loaded;
};

TEST_F(ReloadQuestion, YesReloadsOnTheActiveScreen)
{
    // The active screen is changed before the upload, so the reload has to pick up 3 as the screen
    // to open.
    s.screens.show(3);
    auto again = upload();
    ASSERT_EQ(s.messageBoxes().size(), 1u);
    EXPECT_EQ(uitest::ShellScene::messageOf(*s.topMessageBox()),
        "This project is currently loaded. Do you wish to reload the current project? If you choose yes, all "
        "modification will be lost.");
    EXPECT_EQ(s.manager().currentlyLoadedTemplate, loaded) << "nothing changes before the answer";
    ASSERT_TRUE(s.answer(shell::MessageBoxScript::MessageBoxResult::YES));
    EXPECT_EQ(s.manager().currentlyLoadedTemplate, again);
    EXPECT_EQ(s.screens.nextLoadScreen, 3);
    EXPECT_EQ(s.manager().allGOList.size(), 2u);
}

TEST_F(ReloadQuestion, NoOnlyFreesTheTopBarButtons)
{
    upload();
    // The buttons are disabled after the upload and before the answer. Nothing else runs in
    // between, so the No answer alone can free them.
    disableTopBar();
    ASSERT_TRUE(s.answer(shell::MessageBoxScript::MessageBoxResult::NO));
    EXPECT_EQ(s.manager().currentlyLoadedTemplate, loaded);
    EXPECT_EQ(s.manager().allGOList.size(), 1u);
    EXPECT_TRUE(topBarInteractable());
    EXPECT_EQ(s.manager().tmpTemplate, nullptr);
}

TEST_F(ReloadQuestion, AnotherGamesProjectOfTheSameNameLoadsAtOnce)
{
    auto other = upload("OtherGame");
    EXPECT_TRUE(s.messageBoxes().empty());
    EXPECT_EQ(s.manager().currentlyLoadedTemplate, other);
}

TEST_F(ReloadQuestion, ASecondUploadWhileTheBoxIsOpenReplacesTheWaitingProject)
{
    // The first upload leaves its project waiting. The second must take that place without opening
    // another box, so a single Yes loads the newer one.
    upload();
    auto newer = upload();
    ASSERT_EQ(s.messageBoxes().size(), 1u) << "one question at a time";
    ASSERT_TRUE(s.answer(shell::MessageBoxScript::MessageBoxResult::YES));
    EXPECT_EQ(s.manager().currentlyLoadedTemplate, newer);
    upload();
    EXPECT_EQ(s.messageBoxes().size(), 1u) << "a later upload asks again";
}

TEST_F(ReloadQuestion, AnAnswerAfterTheWaitingProjectWasDroppedDoesNothing)
{
    upload();
    // The clear drops the waiting project but leaves the box open. The late Yes finds nothing to
    // load and must not bring the old offer back.
    s.manager().clearCurrentTemplate();
    ASSERT_TRUE(s.answer(shell::MessageBoxScript::MessageBoxResult::YES));
    EXPECT_FALSE(s.manager().isTemplateLoaded());
    EXPECT_TRUE(s.manager().allGOList.empty());

    s.load(loaded);
    upload();
    // A forced load under another name is the second way to drop a waiting project. Yes must then
    // keep the forced project and not replace it with the earlier upload.
    auto forced = projectOf({ record(5, ctrlType::BUTTON) }, "Q", "G");
    s.load(forced);
    ASSERT_TRUE(s.answer(shell::MessageBoxScript::MessageBoxResult::YES));
    EXPECT_EQ(s.manager().currentlyLoadedTemplate, forced) << "another load dropped the waiting project";
}

// The registry's lookups and changes.
TEST(Registry, LookupsAnswerInRegistrationOrderAndSkipGoneObjects)
{
    uitest::ProjectScene s;
    auto a = record(1, ctrlType::BUTTON, 1, 0);
    auto b = record(2, ctrlType::BUTTON, 1, 1);
    auto c = record(3, ctrlType::TEXT, 1, 2);
    b->actionBlockID = 8;
    s.load(projectOf({ a, b, c }));
    templateGlobalManager& m = s.manager();
    const std::size_t before = m.allGOList.size();

    // The canvas's first child is no control, and the lookup answers with a placeholder record,
    // type NULL_ and ID -1, not with null. Callers have to test the type or the ID.
    auto detached = m.getControlData(s.canvas().children().front());
    EXPECT_EQ(detached->type, ctrlType::NULL_);
    EXPECT_EQ(detached->ID, -1);
    EXPECT_EQ(m.allGOList.size(), before) << "an unregistered object is not registered by a lookup";

    // -1 means no block assigned. Control 2 uses block 8 and is left out, so controls 1 and 3
    // remain, in the order they were registered.
    auto unassigned = m.getAllControlsUsingActionBlockID(-1);
    ASSERT_EQ(unassigned.size(), 2u);
    EXPECT_EQ(unassigned[0].data, a);
    EXPECT_EQ(unassigned[1].data, c);
    EXPECT_EQ(m.getAllControlsOfType(ctrlType::TEXT).size(), 1u);
    EXPECT_EQ(templateGlobalManager::walkDown(s.control(1), "buttonPrefab"), s.control(1)) << "itself first";

    // The object is destroyed directly and not through removeControl, so its registry entry is not
    // taken out along with it. Lookups must cope with an entry whose handle has become empty.
    s.control(1)->destroy();
    s.step();
    engine::SceneObject* GO = nullptr;
    std::shared_ptr<networkLayer::templateCtrl> found;
    EXPECT_FALSE(m.getControlData(1, GO, found)) << "an entry whose object is gone is skipped";
    EXPECT_EQ(GO, nullptr);
    EXPECT_EQ(m.getAllControlsUsingActionBlockID(-1).size(), 1u);
    EXPECT_EQ(m.view()->find(1), nullptr) << "the next view leaves it out";
}

TEST(Registry, BlocksAreSwappedNeverChangedInPlace)
{
    uitest::ProjectScene s;
    auto p = projectOf({ record(1, ctrlType::BUTTON) });
    p->controlList[0]->actionBlockID = 4;
    p->actionBlockList = { block(4) };
    s.load(p);
    templateGlobalManager& m = s.manager();
    // This shared pointer keeps the old block alive through the replacement, so a reader holding
    // it goes on seeing the unchanged block.
    auto held = m.getActionBlock(4);
    EXPECT_EQ(m.getActionBlock(-1), nullptr);

    m.updateActionBlock(block(6));
    ASSERT_EQ(m.allActionBlocks().size(), 2u) << "an unknown ID is appended";
    // appendActionBlock does not check for duplicates, so the list now holds 4, 6, 4. The update
    // removes both blocks numbered 4 and puts the replacement at the end, which leaves 6 and 4.
    m.appendActionBlock(block(4));
    auto replacement = block(4);
    m.updateActionBlock(replacement);
    ASSERT_EQ(m.allActionBlocks().size(), 2u) << "both blocks with that ID are replaced";
    EXPECT_EQ(m.allActionBlocks().back(), replacement);
    EXPECT_NE(held, replacement);
    EXPECT_EQ(m.view()->block(4), replacement);

    auto paletteEntry = record(50, ctrlType::BUTTON);
    paletteEntry->actionBlockID = 6;
    // The entry has a record but no object. Whether a block is in use is decided from the record,
    // so the empty handle does not matter.
    m.templateControlList.emplace_back(nullptr, paletteEntry);
    m.removeActionBlockIfUnused(6);
    EXPECT_NE(m.getActionBlock(6), nullptr) << "a block a palette entry uses stays";
    m.removeActionBlockIfUnused(4);
    EXPECT_NE(m.getActionBlock(4), nullptr) << "a block a live control uses stays";
    // Once the palette is empty nothing refers to block 6, and the same call that kept it before
    // now removes it.
    m.templateControlList.clear();
    m.removeActionBlockIfUnused(6);
    EXPECT_EQ(m.getActionBlock(6), nullptr);
}

TEST(Registry, RemovingAControlRemovesEverythingInsideItAndPrunesTheirBlocks)
{
    uitest::ProjectScene s;
    auto panel = record(1, ctrlType::PANEL, 1, 0);
    // The nesting is two levels deep: button 3 is in 2D slider 2, which is in panel 1. Removing
    // the panel must follow both kinds of container to find blocks 10 and 11.
    auto pad = record(2, ctrlType::SLIDER_2D, -1, 0, 1);
    auto button = record(3, ctrlType::BUTTON, -1, 0, -1, 2);
    auto other = record(4, ctrlType::BUTTON, 2, 0);
    panel->actionBlockID = 10;
    button->actionBlockID = 11;
    other->actionBlockID = 12;
    auto p = projectOf({ panel, pad, button, other });
    p->actionBlockList = { block(10), block(11), block(12) };
    s.load(p);
    templateGlobalManager& m = s.manager();
    // Handles are taken before the removal because the controls cannot be looked up by ID
    // afterwards. A handle turns empty when its object is destroyed, which a raw pointer could not
    // show.
    engine::Handle<engine::SceneObject> gone[] = { s.control(1), s.control(2), s.control(3) };

    // The registry and the block list are up to date as soon as the call returns. The objects are
    // checked after the next step.
    m.removeControl(s.control(1));
    ASSERT_EQ(m.allGOList.size(), 1u);
    EXPECT_EQ(m.allGOList[0].data, other);
    ASSERT_EQ(m.allActionBlocks().size(), 1u);
    EXPECT_EQ(m.allActionBlocks()[0]->ID, 12);
    s.step();
    for (auto& h : gone)
        EXPECT_FALSE(h) << "the objects are destroyed";

    // An object that is not a control is refused with a log line, and the registry stays as it
    // was.
    m.removeControl(s.canvas().children().front());
    EXPECT_TRUE(s.logged("is not a registered control"));
    EXPECT_EQ(m.allGOList.size(), 1u);
}

TEST(Registry, RefreshingLinksFollowsTheSceneAfterAMove)
{
    uitest::ProjectScene s;
    auto panel = record(1, ctrlType::PANEL, 1, 0);
    auto button = record(2, ctrlType::BUTTON, 2, 0);
    s.load(projectOf({ panel, button }));
    engine::SceneObject* content = s.control(1)->getComponent<PanelExtendedFunc>()->contentPanel.get();
    // Moving the object changes the scene alone, and the record still says screen 2.
    // updateChildDataTree then rewrites the links from the scene: the panel's ID is set and the
    // screen becomes -1, since a control has one kind of parent at a time.
    s.control(2)->setParent(content, false);
    EXPECT_TRUE(s.manager().updateChildDataTree());
    EXPECT_EQ(button->onPanelID, 1);
    EXPECT_EQ(button->screen, -1);
    EXPECT_EQ(panel->screen, 1);
    s.control(2)->setParent(nullptr, false);
    EXPECT_FALSE(s.manager().updateChildDataTree()) << "a control outside every screen and container";
}

// What the server is told once a project's controls are active.
class LoadedNotices : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fake link keeps the commands in memory for the tests to read. It is installed
        // globally, so TearDown has to put the default link back.
        networkLayer::setCommandLink(link);
        s.scene().build([&] {
            return s.scene().createObject("netWorkLayerGO")->addComponent<networkLayer::Component>();
        });
        // The event text includes how many commands had been sent when the signal fired. "loaded
        // after 4" thus proves that the notice comes after the commands, which a plain flag could
        // not.
        s.manager().OnProjectLoaded.connect([this](bool value) {
            std::lock_guard lock(link->mutex);
            events.push_back(value ? "loaded after " + std::to_string(link->commands.size()) : "false");
        });
    }
    void TearDown() override { networkLayer::setCommandLink(networkLayer::defaultCommandLink()); }

    std::vector<std::string> commandTypes()
    {
        std::lock_guard lock(link->mutex);
        std::vector<std::string> types;
        // The raw string needs the delimiter `re`, because the pattern itself contains a closing
        // parenthesis followed by a quote and would otherwise end there.
        static const std::regex type(R"re(commandType="(\d+)")re");
        for (const auto& c : link->commands) {
            std::smatch m;
            // A command without a recognisable type is listed with its full text, so it shows up
            // in a failed comparison and is not silently dropped.
            types.push_back(std::regex_search(c.bytes, m, type) ? m[1].str() : c.bytes);
        }
        return types;
    }

    uitest::ProjectScene s;
    std::shared_ptr<networkLayer::testing::FakeCommandLink> link
        = std::make_shared<networkLayer::testing::FakeCommandLink>(1);
    std::vector<std::string> events;
};

TEST_F(LoadedNotices, ModesDecideTheResynchronisationsThenRulesAndLoadedNotice)
{
    auto p = projectOf({ record(1, ctrlType::BUTTON) });
    // Type 3 combines the mode bits 1 and 2, and it puts 60 and 63 ahead of 73 and 97. The next
    // test shows a load that sends 73 and 97 alone.
    p->type = static_cast<networkLayer::templateType>(3);
    // The manager is called directly, since the test must look at the link between the load and
    // the activation of the controls. Nothing may have been sent at that point.
    s.manager().loadSpecifiedTemplate(p, true);
    EXPECT_TRUE(commandTypes().empty()) << "nothing before the controls are active";
    s.screens.finishActivation();
    EXPECT_EQ(commandTypes(), (std::vector<std::string> { "60", "63", "73", "97" }));
    EXPECT_EQ(events, (std::vector<std::string> { "loaded after 4" }));

    auto keyboard = projectOf({}, "K", "Racer");
    keyboard->type = static_cast<networkLayer::templateType>(4);
    s.load(keyboard);
    const auto types = commandTypes();
    // Four commands are left from the first load and the second adds three, so index 4 is the
    // first command of the keyboard project.
    ASSERT_EQ(types.size(), 7u);
    EXPECT_EQ(types[4], "81");
    // The lock is taken after commandTypes has returned, because that function locks the same
    // mutex itself.
    std::lock_guard lock(link->mutex);
    EXPECT_NE(link->commands[4].bytes.find("Racer"), std::string::npos);
}

TEST_F(LoadedNotices, AStepWhoseLoadWasReplacedOrClearedDoesNothing)
{
    // Two loads and a clear happen before any activation finishes. When activation is completed,
    // what was pending for the first load must notice that its project is gone, so one notice is
    // sent and not two.
    s.manager().loadSpecifiedTemplate(projectOf({ record(1, ctrlType::BUTTON) }), true);
    s.manager().clearCurrentTemplate();
    auto next = projectOf({ record(2, ctrlType::BUTTON) }, "N");
    s.manager().loadSpecifiedTemplate(next, true);
    s.screens.finishActivation();
    EXPECT_EQ(commandTypes(), (std::vector<std::string> { "73", "97" })) << "only the newest load speaks";
    EXPECT_EQ(events.size(), 1u);
}

TEST(Screens, SetAnchorFoldsOffsetsAndKeepsScreenControlsOnTheirScreen)
{
    uitest::ProjectScene s;
    auto onScreen = record(1, ctrlType::IMAGE, 1, 0);
    // The left edge lies 0.1 outside the screen. The rect is shifted and not cut: x goes from
    // -0.1..0.2 to 0..0.3 and keeps its width of 0.3, while y is already inside and stays at
    // 0.2..0.5.
    onScreen->anchMin = { -0.1f, 0.2f };
    onScreen->anchMax = { 0.2f, 0.5f };
    auto panel = record(2, ctrlType::PANEL, 2, 0);
    panel->anchMin = { 0, 0 };
    panel->anchMax = { 1, 1 };
    auto inPanel = record(3, ctrlType::IMAGE, -1, 0, 2);
    // The same anchors are used inside a panel, so the differing results come from the kind of
    // parent alone.
    inPanel->anchMin = onScreen->anchMin;
    inPanel->anchMax = onScreen->anchMax;
    s.load(projectOf({ onScreen, panel, inPanel }));
    s.step();
    templateGlobalManager& m = s.manager();
    m.setAnchorOfAllControls();
    auto* rt = s.control(1)->rectTransform();
    EXPECT_NEAR(rt->anchorMin().x, 0, 1e-6);
    EXPECT_NEAR(rt->anchorMin().y, 0.2f, 1e-6);
    EXPECT_NEAR(rt->anchorMax().x, 0.3f, 1e-6);
    EXPECT_NEAR(rt->anchorMax().y, 0.5f, 1e-6);
    EXPECT_NEAR(s.control(3)->rectTransform()->anchorMin().x, -0.1f, 1e-6)
        << "nothing is clamped in a container";

    // Offsets become anchors: 64 units of a 1280-wide screen are 0.05.
    rt->setOffsetMin({ 64, 0 });
    rt->setOffsetMax({ 64, 0 });
    // Both offsets are 64, so the rect moves without changing width: the left anchor goes from 0
    // to 0.05. The offsets are then zeroed, or the shift would be applied twice.
    m.SetAnchor(*rt);
    EXPECT_NEAR(rt->anchorMin().x, 0.05f, 1e-6);
    EXPECT_EQ(rt->offsetMin(), glm::vec2(0));

    // A parent without size leaves the rect as it is, offsets included.
    s.control(1)->setParent(nullptr, false);
    rt->setOffsetMin({ 5, 5 });
    m.SetAnchor(*rt);
    EXPECT_EQ(rt->offsetMin(), glm::vec2(5));
    // Turning an offset into an anchor divides by the parent's size. With no size that would give
    // an infinite or undefined anchor, so the value is checked to be finite.
    EXPECT_TRUE(std::isfinite(rt->anchorMin().x));
}

TEST(Screens, ScreenListsAreFilledWithTheSixDefaults)
{
    uitest::ProjectScene s;
    EXPECT_EQ(s.manager().getCurrentScreenDataList().size(), 6u) << "no project: six defaults";
    auto p = projectOf({});
    s.load(p);
    // The defaults are written into the project record itself and not just shown, so the record
    // has six screens after a load that brought none.
    EXPECT_EQ(p->screenDataList.size(), 6u);
    EXPECT_EQ(s.screens.loadedScreenLists.back(), 6u);
    s.manager().updateScreens({});
    EXPECT_EQ(p->screenDataList.size(), 6u);
    networkLayer::screenData one;
    one.screenID = 2;
    // A list with at least one screen is taken as given and is not filled up to six. Just the
    // empty list, as above, stands for the defaults.
    s.manager().updateScreens({ one });
    ASSERT_EQ(p->screenDataList.size(), 1u);
    EXPECT_EQ(p->screenDataList[0]->screenID, 2);
}

TEST(ButtonLooks, DefaultAndCustomEditButtons)
{
    uitest::ProjectScene s;
    engine::ui::Text* editText = nullptr;
    engine::ui::Text* topBarText = nullptr;
    ScreenButtonParam* editParam = nullptr;
    s.scene().build([&] {
        // One loop builds both buttons. The top bar button passes a null third pointer because its
        // ScreenButtonParam is not checked later, which is why the pointer is tested before it is
        // written.
        for (auto [slot, text, param] : { std::tuple { &s.manager().editButton, &editText, &editParam },
                 std::tuple { &s.manager().showTopBarButton, &topBarText,
                     static_cast<ScreenButtonParam**>(nullptr) } }) {
            auto* o = s.scene().createUiObject("Button", &s.canvas());
            o->addComponent<engine::ui::Image>();
            *slot = o->addComponent<engine::ui::Button>();
            auto* t = s.scene().createUiObject("Text", o)->addComponent<engine::ui::Text>();
            // Text and font start with values that differ from the defaults, so the checks after
            // the load prove that both were set.
            t->setText("before");
            t->setFont("DejaVu Sans");
            *text = t;
            auto* p = o->addComponent<ScreenButtonParam>();
            if (param)
                *param = p;
        }
        return 0;
    });
    auto plain = projectOf({});
    s.load(plain);
    EXPECT_EQ(editText->text(), "Edit");
    EXPECT_EQ(editText->font(), "Arial");
    EXPECT_TRUE(editText->resizeTextForBestFit());
    EXPECT_EQ(topBarText->text(), "");
    EXPECT_FALSE(editParam->customButton);

    auto custom = projectOf({});
    custom->editCustomButton = true;
    custom->editButtonText = "Tweak";
    custom->editFontName = "No Such Font";
    custom->editButtonFontSize = 33;
    custom->editButtonFontStyle = networkLayer::FontStyle::Bold;
    custom->editButtonFontColor = { 0.1f, 0.2f, 0.3f, 1 };
    custom->editButtonBackgroundColor = { 0.4f, 0.5f, 0.6f, 1 };
    s.load(custom);
    EXPECT_EQ(editText->text(), "Tweak");
    // The font kept is Arial from the previous load, not the DejaVu Sans the button was created
    // with.
    EXPECT_EQ(editText->font(), "Arial") << "an unknown font keeps the one shown";
    EXPECT_EQ(editText->fontSize(), 33);
    EXPECT_EQ(editText->fontStyle(), engine::ui::FontStyle::Bold);
    EXPECT_EQ(editText->color(), glm::vec4(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(s.manager().editButton->object()->getComponent<engine::ui::Image>()->color(),
        glm::vec4(0.4f, 0.5f, 0.6f, 1));
    EXPECT_TRUE(editParam->customButton);
}

TEST(ProjectQueries, ModesTagsAndNames)
{
    uitest::ProjectScene s;
    templateGlobalManager& m = s.manager();
    // NULL_ is refused without a project but allowed once one is loaded, as the table below shows,
    // so this answer depends on a project being present.
    EXPECT_FALSE(m.isTemplateSupportMode(networkLayer::joyCtrlMode::NULL_)) << "no project";
    EXPECT_FALSE(m.updateCurrentTemplateName("x"));
    EXPECT_EQ(m.getCurrentTemplateName(), std::nullopt);

    auto p = projectOf({});
    p->type = static_cast<networkLayer::templateType>(2);
    // The tags include pairs that differ in case alone, and B sits in its own category. This
    // separates the order of the tags, which ignores case, from the lookup, which does not.
    for (auto [tag, category] :
        { std::pair { "b", "one" }, { "B", "two" }, { "a", "one" }, { "A", "one" }, { "ab", "one" } }) {
        auto d = std::make_shared<networkLayer::EMAdditionnalInfos>();
        d->EMTag = tag;
        d->category = category;
        p->EMDescriptor.push_back(d);
    }
    s.load(p);
    using networkLayer::joyCtrlMode;
    const std::pair<joyCtrlMode, bool> modes[] = { { joyCtrlMode::NULL_, true }, { joyCtrlMode::VJOY, false },
        { joyCtrlMode::TARVIC, true }, { joyCtrlMode::KEYBOARD, false }, { joyCtrlMode::MOUSE, false },
        { static_cast<joyCtrlMode>(5), false } };
    for (auto [mode, allowed] : modes)
        EXPECT_EQ(m.isTemplateSupportMode(mode), allowed) << static_cast<int>(mode);
    m.enableModeInCurrentTemplate(joyCtrlMode::MOUSE);
    // The project started with type 2 and enabling the mode adds bit 4, giving 6. The mode that
    // was already allowed is kept.
    EXPECT_EQ(static_cast<int>(m.getCurrentTemplateType()), 6);

    const auto& categories = m.getCategorizedEMDescriptors();
    ASSERT_EQ(categories.size(), 2u);
    EXPECT_EQ(categories[0].first, "one") << "categories in order of first appearance";
    std::vector<std::string> tags;
    for (const auto& d : categories[0].second)
        tags.push_back(*d->EMTag);
    // A plain character comparison would put A before a and ab. Here a and A stay together,
    // followed by ab and b.
    EXPECT_EQ(tags, (std::vector<std::string> { "a", "A", "ab", "b" }));
    EXPECT_EQ(m.getEMDataOfEM("B")->category, "two");
    EXPECT_EQ(m.getEMDataOfEM("c"), nullptr);

    EXPECT_TRUE(m.updateCurrentTemplateName("Renamed"));
    // The new name is read back through the interface, which shows that it answers from the same
    // manager and not from a copy made at load time.
    EXPECT_EQ(networkLayer::ILoadedProject::instance.load()->getCurrentTemplateName(), "Renamed");
}

TEST(JoystickAllocation, QueriesSetAndReleaseAnswerForSlotsThatExistAndTheAllocatorIsInstalled)
{
    uitest::ProjectScene s;
    templateGlobalManager& m = s.manager();
    using networkLayer::axis;
    // These are the edges of the valid range: joysticks 1 to 4, buttons up to 128 and POVs up to
    // 4. The calls after the loop step just outside it and get no value, which is different from
    // false, the answer for a free slot.
    for (std::int32_t j = 1; j <= 4; ++j) {
        EXPECT_EQ(m.isCurrentButtonIsUsed(j, 1), false);
        EXPECT_EQ(m.isCurrentButtonIsUsed(j, 128), false);
        EXPECT_EQ(m.isCurrentAxisIsUsed(j, axis::SL1), false);
        EXPECT_EQ(m.isCurrentPOVIsUsed(j, 4), false);
    }
    EXPECT_EQ(m.isCurrentButtonIsUsed(5, 1), std::nullopt);
    EXPECT_EQ(m.isCurrentButtonIsUsed(1, 0), std::nullopt);
    EXPECT_EQ(m.isCurrentButtonIsUsed(1, 129), std::nullopt);
    EXPECT_EQ(m.isCurrentAxisIsUsed(1, axis::NULL_), std::nullopt);
    EXPECT_EQ(m.isCurrentPOVIsUsed(1, 5), std::nullopt);

    EXPECT_TRUE(m.setButtonUse(2, 7));
    EXPECT_EQ(m.isCurrentButtonIsUsed(2, 7), true);
    EXPECT_TRUE(m.releaseButtonUse(2, 7));
    EXPECT_EQ(m.isCurrentButtonIsUsed(2, 7), false);
    EXPECT_TRUE(m.setAxisUse(3, axis::RZ));
    EXPECT_EQ(m.isCurrentAxisIsUsed(3, axis::RZ), true);
    EXPECT_TRUE(m.releaseAxisUse(3, axis::RZ));
    EXPECT_TRUE(m.setPOVUse(4, 2));
    EXPECT_EQ(m.isCurrentPOVIsUsed(4, 2), true);
    EXPECT_TRUE(m.releasePOVUse(4, 2));
    // Set and release report a slot that does not exist by returning false. Numbering starts at 1,
    // so joystick 0 and POV 0 are both refused.
    EXPECT_FALSE(m.setButtonUse(0, 1));
    EXPECT_FALSE(m.releasePOVUse(1, 0));
    EXPECT_FALSE(m.setAxisUse(5, axis::X));

    auto allocator = networkLayer::IJoystickAllocator::instance.load();
    ASSERT_NE(allocator, nullptr) << "the default blocks reach the manager's bookkeeping";
    // Asks for one button and one axis and no POV, hence two results. With everything free these
    // are button 1 and axis X, and they are marked as used by the call itself.
    const auto got = allocator->getAndUseFirstUnusedJoyCtrl(1, 1, 0);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(m.isCurrentButtonIsUsed(1, 1), true);
    EXPECT_EQ(m.isCurrentAxisIsUsed(1, axis::X), true);
    // The recount rebuilds usage from the actions of the controls and forgets earlier marks. A
    // slot taken from the allocator must therefore be in an action of a live control before the
    // next recount, or it is handed out again.
    m.resetJoystickCtrl();
    EXPECT_EQ(m.isCurrentButtonIsUsed(1, 1), false) << "a slot no action uses is free again at the recount";
}

} // namespace
