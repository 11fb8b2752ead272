// Palette drops: a dragged entry becomes a control with the next ID, a fresh entry takes its place.
#include "actions/ISelectorDialog.h"
#include "controls/DragPanel.h"
#include "controls/Edit.h"
#include "controls/MultiSwitchRenderer.h"
#include "controls/PaletteGrip.h"
#include "controls/PanelExtendedFunc.h"
#include "controls/Slider2D.h"
#include "editmode/DragHandleDrags.h"
#include "editmode/DragManager.h"
#include "tests/support/EditModeScene.h"

#include <chrono>
#include <gtest/gtest.h>
#include <limits>
#include <set>
#include <thread>

namespace {

using edittest::EditModeScene;
using networkLayer::ctrlType;

// Corners 0 and 2 lie diagonally opposite, so their mean is the centre, also for a rotated
// rectangle: (100, 50) and (300, 150) give (200, 100). The object must have a RectTransform.
glm::vec2 centreOf(const engine::SceneObject& o)
{
    const auto c = o.rectTransform()->worldCorners();
    return { (c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2 };
}

// A scene in edit mode with a small project, ready for palette drags. The project's one control
// has ID 1, so any control a drop makes must get a higher one. The type bits passed in decide
// which kinds of action block the project offers. Keep results of drop() in a handle if the object
// may be destroyed later.
struct Drop {
    EditModeScene s;
    engine::SceneObject* screen { nullptr };

    explicit Drop(networkLayer::templateType bits)
    {
        auto project = livetest::projectOf({ livetest::control(1, ctrlType::TEXT, -1) }, {});
        // Set before the load, because the drops read the mode bits from the loaded project.
        project->type = bits;
        s.load(project);
        s.switchEditMode(true);
        screen = s.scene().find("Canvas/allView/Screen1Panel");
    }
    // Drags the palette's entry of `type` by its handle to the middle of screen 1; the
    // control it became.
    engine::SceneObject* drop(ctrlType type)
    {
        // A type with no entry gives null, which the callers catch with an assertion on the
        // returned handle.
        engine::SceneObject* entry = s.showEntry(type);
        if (!entry)
            return nullptr;
        const glm::vec2 to = centreOf(*screen) - glm::vec2(100, 0);
        s.input().drag(centreOf(*grip(*entry)), to, 6);
        s.step();
        // The dragged entry itself moves onto the screen and a new one is made for the palette, so
        // the pointer taken before the drag is the placed control. If the drop was refused it is
        // still the palette's entry, which is why callers check the parent.
        return entry;
    }
    // The object of the handle that moves the whole entry.
    static engine::SceneObject* grip(engine::SceneObject& entry)
    {
        // An entry can hold several handles, such as those of the positions inside a switch. The
        // right one moves the entry's own rectangle; pressing another would drag a part. With no
        // such handle the entry itself is pressed.
        for (DragPanel* handle : entry.getComponentsInChildren<DragPanel>(true))
            if (handle->getPanelRectTranform() == entry.rectTransform())
                return handle->object();
        return &entry;
    }
};

TEST(PaletteDrops, AButtonBecomesAControlWithTheNextIDAndAFreshEntryTakesItsPlace)
{
    Drop d(networkLayer::templateType::KEYBOARD);
    engine::SceneObject* entry = d.s.paletteEntry(ctrlType::BUTTON);
    ASSERT_NE(entry, nullptr);
    engine::SceneObject* list = entry->parent();
    // List and index are noted before the drop, since afterwards the entry has a new parent and
    // its place in the palette can no longer be read from it.
    const int index = entry->siblingIndex();
    engine::Handle<engine::SceneObject> placed(d.drop(ctrlType::BUTTON));
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->parent(), d.screen);
    EXPECT_FALSE(d.s.drags().dragOn());

    engine::SceneObject* fresh = d.s.paletteEntry(ctrlType::BUTTON);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, placed.get());
    EXPECT_EQ(fresh->parent(), list);
    EXPECT_EQ(fresh->siblingIndex(), index);
    // The mark tells palette entries from placed controls. The fresh entry must carry it on every
    // handle so that it can be dropped in turn, and the placed control on none.
    for (DragPanel* handle : fresh->getComponentsInChildren<DragPanel>(true))
        EXPECT_TRUE(handle->isTemplate);
    for (DragPanel* handle : placed->getComponentsInChildren<DragPanel>(true))
        EXPECT_FALSE(handle->isTemplate);

    // The registered record is the control's own, with an ID no other control has, and a
    // keyboard block made without a question.
    std::shared_ptr<networkLayer::templateCtrl> record = placed->getComponent<Edit>()->ctrlData;
    ASSERT_NE(record, nullptr);
    EXPECT_GT(record->ID, 1);
    engine::SceneObject* registered = nullptr;
    std::shared_ptr<networkLayer::templateCtrl> looked;
    // Looks the control up by ID, the opposite way to the component above. Object and record must
    // be the same ones, or later edits would go to a record that a save does not see.
    ASSERT_TRUE(d.s.manager().getControlData(record->ID, registered, looked));
    EXPECT_EQ(registered, placed.get());
    EXPECT_EQ(looked, record);
    ASSERT_NE(record->actionBlockID, -1);
    EXPECT_NE(d.s.manager().getActionBlock(record->actionBlockID), nullptr);
    EXPECT_EQ(d.s.topMessageBox(), nullptr);

    // A second drop takes the next ID again.
    engine::Handle<engine::SceneObject> second(d.drop(ctrlType::BUTTON));
    ASSERT_TRUE(second);
    EXPECT_NE(second.get(), placed.get());
    EXPECT_GT(second->getComponent<Edit>()->ctrlData->ID, record->ID);
}

TEST(PaletteDrops, APanelInAProjectWithoutModesGetsNoBlockAndWithTheJoystickBitOne)
{
    {
        // No mode bits at all, so there is no kind of block to make. The braces end this scene
        // before the one with the joystick bit is built.
        Drop d(static_cast<networkLayer::templateType>(0));
        engine::Handle<engine::SceneObject> placed(d.drop(ctrlType::PANEL));
        ASSERT_TRUE(placed);
        ASSERT_EQ(placed->parent(), d.screen);
        EXPECT_EQ(placed->getComponent<Edit>()->ctrlData->actionBlockID, -1);
    }
    {
        Drop d(networkLayer::templateType::VIRTUAL_JOYSTICK);
        engine::Handle<engine::SceneObject> placed(d.drop(ctrlType::PANEL));
        ASSERT_TRUE(placed);
        ASSERT_EQ(placed->parent(), d.screen);
        EXPECT_NE(placed->getComponent<Edit>()->ctrlData->actionBlockID, -1);
    }
}

// A ratio that cannot be used keeps the dropped control's height; a usable one sets it.
TEST(PaletteDrops, TheTemplateRatioSetsTheHeightOnlyWhenFiniteAndPositive)
{
    // NaN compares false with everything, so it takes the else branch below together with 0 and
    // -1. Used as a divisor, 0 would give an infinite height, -1 a negative one and NaN no number.
    for (float ratio : { 2.0f, 0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN() }) {
        Drop d(networkLayer::templateType::KEYBOARD);
        // Off the grid, so the height is the ratio's exactly.
        shell::HardwareManager::gridOn = false;
        engine::SceneObject* entry = d.s.paletteEntry(ctrlType::BUTTON);
        ASSERT_NE(entry, nullptr);
        d.s.manager().getDataOfTemplateCtrl(entry)->templateRatio = ratio;
        // Measured before the drag, as the value a refused ratio must leave unchanged. With ratio
        // 2 a control 200 wide would become 100 high instead.
        const float height = entry->rectTransform()->rect().height();
        engine::Handle<engine::SceneObject> placed(d.drop(ctrlType::BUTTON));
        ASSERT_TRUE(placed);
        const engine::Rect r = placed->rectTransform()->rect();
        ASSERT_TRUE(std::isfinite(r.height())) << ratio;
        ASSERT_EQ(placed->parent(), d.screen);
        if (ratio > 0)
            EXPECT_NEAR(r.height(), r.width() / ratio, 1e-3);
        else
            EXPECT_NEAR(r.height(), height, 1e-3) << ratio;
        shell::HardwareManager::gridOn = true;
    }
}

TEST(PaletteDrops, AnEntryWithoutARecordOrWithoutAProjectMakesNothing)
{
    Drop d(networkLayer::templateType::KEYBOARD);
    engine::SceneObject* entry = d.s.paletteEntry(ctrlType::BUTTON);
    ASSERT_NE(entry, nullptr);
    engine::SceneObject* list = entry->parent();
    // Taken out of the palette's list: the entry has no record any more.
    for (auto& e : d.s.manager().templateControlList)
        if (e.GO.get() == entry)
            e.GO = {};
    // Asking for an ID uses it up. If the drop takes none, the next call gives exactly one more; a
    // control made meanwhile would push it to two or beyond.
    const std::int32_t next = d.s.manager().getNewID();
    d.drop(ctrlType::BUTTON);
    EXPECT_EQ(entry->parent(), list);
    EXPECT_FALSE(d.s.drags().dragOn());
    EXPECT_EQ(d.s.manager().getNewID(), next + 1) << "no identifier was taken";
}

} // namespace

namespace {

// Takes the place of the selector dialog and notes what it was asked. It drops the callback, so no
// answer arrives by itself and the test passes choices to mousePadModeChosen directly. Titles add
// up over calls, while the entries are those of the last call.
class RecordingPicker : public networkLayer::ISelectorDialog {
public:
    void loadSelector(const std::string& title, const std::vector<std::string>& entries,
        std::function<void(const std::vector<std::string>&)>, selectionMode) override
    {
        asked.push_back(title);
        lastEntries = entries;
    }
    std::vector<std::string> asked;
    std::vector<std::string> lastEntries;
};

// The mouse pad's question in a joystick-only project: the answers come later and apply only
// to the pad still there, in the same project, still without a block.
TEST(PaletteDrops, TheMousePadsAnswersGiveItsBlockOnlyWhileTheyStillApply)
{
    // bitAfter is the project's type masked with 6, so just the bits 2 and 4 count: the keyboard
    // answer adds 4, "TARVIC" adds 2, and an answer that does not apply leaves 0.
    struct Case {
        const char* name;
        std::vector<std::string> chosen;
        bool sameProject;
        bool blockAfter;
        std::int32_t bitAfter;
    };
    const Case cases[] {
        { "keyboard", { "VIRTUAL KEYBOARD" }, true, true, 4 },
        { "tarvic", { "TARVIC" }, true, true, 2 },
        { "nothing chosen", {}, true, false, 0 },
        { "another entry", { "Key" }, true, false, 0 },
        { "another project since", { "VIRTUAL KEYBOARD" }, false, false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, because an accepted answer changes both the pad's block and
        // the project's type.
        EditModeScene s;
        auto project = livetest::projectOf({ livetest::control(1, ctrlType::MOUSE_PAD, -1) }, {});
        project->type = networkLayer::templateType::VIRTUAL_JOYSTICK;
        s.load(project);
        engine::Handle<engine::SceneObject> pad(s.control(1));
        ASSERT_TRUE(pad);
        std::weak_ptr<networkLayer::template_> asked = s.manager().currentlyLoadedTemplate;
        std::shared_ptr<networkLayer::template_> other;
        if (!c.sameProject) {
            // other keeps this second project alive, so the weak pointer can still be locked but
            // leads to a project that is not the loaded one. The answer must be refused for that
            // difference and not because the pointer has expired.
            other = std::make_shared<networkLayer::template_>();
            asked = other;
        }
        DragHandleDrags::mousePadModeChosen(c.chosen, pad, asked);
        auto record = s.manager().getControlData(pad.get());
        EXPECT_EQ(record->actionBlockID != -1, c.blockAfter);
        EXPECT_EQ(static_cast<std::int32_t>(s.manager().getCurrentTemplateType()) & 6, c.bitAfter);
    }

    EditModeScene s;
    auto project = livetest::projectOf({ livetest::control(1, ctrlType::MOUSE_PAD, -1) }, {});
    project->type = networkLayer::templateType::VIRTUAL_JOYSTICK;
    s.load(project);
    auto picker = std::make_shared<RecordingPicker>();
    // The dialog instance is shared beyond this test, so it is taken out again at the end.
    networkLayer::ISelectorDialog::instance.install(picker);
    engine::Handle<engine::SceneObject> pad(s.control(1));
    DragHandleDrags::mousePadModeAnswer(false, pad, s.manager().currentlyLoadedTemplate);
    EXPECT_TRUE(picker->asked.empty()) << "No asks nothing more";
    DragHandleDrags::mousePadModeAnswer(true, pad, s.manager().currentlyLoadedTemplate);
    EXPECT_EQ(picker->asked, std::vector<std::string> { "Mode" });
    EXPECT_EQ(picker->lastEntries, (std::vector<std::string> { "VIRTUAL KEYBOARD", "TARVIC" }));
    // Gone meanwhile: nothing, and no crash.
    pad->destroyImmediate();
    // The handle was copied before the destruction and is now empty. Both steps have to notice
    // this, the question by not opening a second dialog and the answer by giving up.
    DragHandleDrags::mousePadModeAnswer(true, pad, s.manager().currentlyLoadedTemplate);
    DragHandleDrags::mousePadModeChosen({ "TARVIC" }, pad, s.manager().currentlyLoadedTemplate);
    EXPECT_EQ(picker->asked.size(), 1u);
    networkLayer::ISelectorDialog::instance.install(nullptr);
}

} // namespace

namespace {

// A panel 50 holding a panel 51; `broken` loses the group's root record, so it cannot build.
void fileAssembly(EditModeScene& s, bool broken)
{
    auto root = livetest::control(50, ctrlType::PANEL, -1);
    root->name = "group";
    auto inner = livetest::control(51, ctrlType::PANEL, -1);
    // onPanelID puts panel 51 inside panel 50, which makes the group two panels deep.
    inner->onPanelID = 50;
    inner->childPos = 0;
    s.manager().addComplexTemplate(root, { inner }, {});
    // back() is the assembly filed just above, as new entries go to the end of the list. Clearing
    // its root must therefore follow addComplexTemplate directly, before anything else is added.
    if (broken)
        s.manager().templateControlList.back().ctrl->complexTemplateRoot = nullptr;
    // Shows the assembly tab and hides the button tab, so that the entry can be reached by a
    // pointer. Handles are compared by address, and an empty one is passed over.
    for (engine::Handle<engine::SceneObject>* panel :
        { &s.manager().templatePanelButtons, &s.manager().templatePanelAssembly })
        if (engine::SceneObject* o = panel->get())
            o->setActive(panel == &s.manager().templatePanelAssembly);
    s.step(2);
}

// Returns the first entry marked as an assembly, or null. The tests file just one, so the first is
// the one they mean.
engine::SceneObject* assemblyEntry(EditModeScene& s)
{
    for (const auto& e : s.manager().templateControlList)
        if (e.ctrl && e.ctrl->complexTemplate)
            return e.GO.get();
    return nullptr;
}

TEST(PaletteDrops, AnAssemblyDropPlacesANewCopyThatNeverHoldsItselfAndTheEntryStays)
{
    EditModeScene s;
    fileAssembly(s, false);
    engine::SceneObject* entry = assemblyEntry(s);
    ASSERT_NE(entry, nullptr);
    engine::SceneObject* list = entry->parent();
    engine::SceneObject* screen = s.scene().find("Canvas/allView/Screen1Panel");
    const auto corners = screen->rectTransform()->worldCorners();
    // Over the new copy's own inner panel all the way: it must stay on the screen.
    const glm::vec2 to { (corners[0].x + corners[2].x) / 2 - 150, corners[2].y - 120 };
    s.input().drag(centreOf(*entry), to, 6);
    s.step();
    EXPECT_EQ(entry->parent(), list) << "the entry stays in the palette";
    EXPECT_FALSE(s.drags().dragOn());
    engine::SceneObject* placed = nullptr;
    // The entry stays behind here, so the copy has to be searched for. Children without a panel
    // component, one with the entry's name and the scene's own panel are ruled out; what remains
    // is the dropped group.
    for (engine::SceneObject* child : screen->children())
        if (child->name() != entry->name() && child->getComponent<PanelExtendedFunc>()
            && child != s.control(EditModeScene::panelID))
            placed = child;
    ASSERT_NE(placed, nullptr) << "a copy of the group is on the screen";
    auto innerPanels = placed->getComponentsInChildren<PanelExtendedFunc>(true);
    // The search includes the object it starts from, and parents come before children: index 0 is
    // the group itself and index 1 its inner panel, which must still hang below the group.
    ASSERT_EQ(innerPanels.size(), 2u);
    EXPECT_TRUE(innerPanels[1]->object()->isChildOf(placed));
    for (DragPanel* handle : placed->getComponentsInChildren<DragPanel>(true))
        EXPECT_FALSE(handle->isTemplate);
}

TEST(PaletteDrops, AnAssemblyThatDoesNotBuildWarnsAndLeavesEverythingAsItWas)
{
    EditModeScene s;
    fileAssembly(s, true);
    engine::SceneObject* entry = assemblyEntry(s);
    ASSERT_NE(entry, nullptr);
    engine::SceneObject* list = entry->parent();
    // Position and child count are noted before the drag, so that moving the entry or leaving a
    // half-built copy on the screen would show.
    const glm::vec3 at = entry->transform().localPosition();
    engine::SceneObject* screen = s.scene().find("Canvas/allView/Screen1Panel");
    const int before = screen->childCount();
    s.input().drag(centreOf(*entry), centreOf(*screen), 6);
    // The warning comes through the sequential thread, which a loaded machine may keep
    // waiting longer than a few frames take.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Steps at least once and then until the box appears or ten seconds are over. The scene has to
    // be stepped inside the loop, since a plain wait would not run the frames in which the box is
    // made; the short sleep leaves time to the other thread.
    do {
        s.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (!s.topMessageBox() && std::chrono::steady_clock::now() < deadline);
    EXPECT_EQ(entry->parent(), list);
    EXPECT_EQ(entry->transform().localPosition(), at) << "the entry is not re-anchored";
    EXPECT_EQ(screen->childCount(), before);
    EXPECT_FALSE(s.drags().dragOn());
    // The build has to fail before a block is made. Otherwise the palette's record would carry an
    // action block into each later drop.
    EXPECT_EQ(s.manager().getDataOfTemplateCtrl(entry)->actionBlockID, -1) << "no block for the entry";
    ASSERT_NE(s.topMessageBox(), nullptr);
    EXPECT_EQ(uitest::ShellScene::messageOf(*s.topMessageBox()), "Error while instantiating assembly!");
}

} // namespace

namespace {

// Every kind of entry the palette shows can be picked up by its handle and dropped, whatever
// its parts do with touches once placed (a slider's own drag, a gauge's bar, parts that let
// touches through).
TEST(PaletteDrops, EveryEntryOfThePaletteCanBeDraggedOutOntoTheScreen)
{
    Drop d(static_cast<networkLayer::templateType>(0));
    for (ctrlType type : { ctrlType::IMAGE, ctrlType::POV, ctrlType::MULTI_AXIS_SLIDER, ctrlType::ACCELERO,
             ctrlType::PAD8, ctrlType::SAFETY_BUTTON, ctrlType::INVENTORY_BLOCKS, ctrlType::MOUSE_PAD,
             ctrlType::MESH_RENDERER, ctrlType::MULTI_SWITCH_RENDERER })
        d.s.manager().addCtrlTemplate(EditModeScene::paletteRecord(type), nullptr);
    d.s.step();
    // The types are copied out first, because each drop changes templateControlList by putting a
    // fresh entry in, which must not happen while it is being walked.
    std::vector<ctrlType> shown;
    for (const auto& entry : d.s.manager().templateControlList)
        if (entry.ctrl && entry.GO && entry.GO->activeSelf())
            shown.push_back(entry.ctrl->type);
    ASSERT_EQ(shown.size(), 17u) << "every type but the switch's positions and the mesh holder";
    for (ctrlType type : shown) {
        SCOPED_TRACE(static_cast<int>(type));
        engine::Handle<engine::SceneObject> placed(d.drop(type));
        ASSERT_TRUE(placed);
        EXPECT_EQ(placed->parent(), d.screen);
        EXPECT_FALSE(d.s.drags().dragOn());
        EXPECT_NE(d.s.paletteEntry(type), placed.get()) << "a fresh entry took its place";
        EXPECT_EQ(placed->findChild(PaletteGrip::objectName), nullptr);
        Edit* edit = placed->getComponentInChildren<Edit>(true);
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(edit->ctrlData, nullptr);
        EXPECT_GT(edit->ctrlData->ID, 1);
        // The mouse pad asks for a mode the project lacks.
        if (type == ctrlType::MOUSE_PAD) {
            // Without an answer the question would stay open over the scene and take the touches
            // of the next drag. No leaves the pad without a mode.
            EXPECT_TRUE(d.s.answer(shell::MessageBoxScript::MessageBoxResult::NO));
        }
        // Out of the way of the next drop.
        placed->destroy();
        // destroy() is carried out later, so a step is needed before the next entry is dropped on
        // the same spot.
        d.s.step();
    }
}

} // namespace

namespace {

// The palette's switch keeps its positions through a project load, and a drop registers
// them with IDs of their own and blocks of the loaded project.
TEST(PaletteDrops, ASwitchDroppedAfterAProjectLoadRegistersItsPositions)
{
    EditModeScene s;
    // The position template goes in before the switch, whose palette entry is then expected to
    // have two positions.
    s.manager().addCtrlTemplate(EditModeScene::paletteRecord(ctrlType::MULTI_SWITCH_POSITION), nullptr);
    s.manager().addCtrlTemplate(EditModeScene::paletteRecord(ctrlType::MULTI_SWITCH_RENDERER), nullptr);
    engine::SceneObject* entry = s.showEntry(ctrlType::MULTI_SWITCH_RENDERER);
    ASSERT_NE(entry, nullptr);
    engine::SceneObject* list = entry->getComponent<MultiSwitchRenderer>()->multiSwitchPosListRT->object();
    ASSERT_EQ(list->childCount(), 2);

    // The buttons occupy IDs 1 to 3, so positions that kept low numbers from the palette would
    // collide with them and fail the last check.
    auto project = livetest::projectOf(
        { livetest::control(1, ctrlType::BUTTON, -1), livetest::control(2, ctrlType::BUTTON, -1),
            livetest::control(3, ctrlType::BUTTON, -1) },
        {});
    project->type = networkLayer::templateType::VIRTUAL_JOYSTICK;
    s.load(project);
    s.switchEditMode(true);
    ASSERT_EQ(list->childCount(), 2) << "the load leaves the palette's positions alone";

    engine::SceneObject* screen = s.scene().find("Canvas/allView/Screen1Panel");
    s.showEntry(ctrlType::MULTI_SWITCH_RENDERER);
    const glm::vec2 to = glm::vec2(screen->rectTransform()->worldCorners()[0]) + glm::vec2(150, 150);
    s.input().drag(centreOf(*entry->getComponent<MultiSwitchRenderer>()->dragPanelScript->object()), to, 6);
    s.step(2);
    ASSERT_EQ(entry->parent(), screen);
    ASSERT_EQ(list->childCount(), 2);
    std::set<std::int32_t> IDs;
    for (const auto& registered : s.manager().allGOList)
        if (registered.GO)
            IDs.insert(registered.data->ID);
    std::set<std::int32_t> positionIDs;
    for (engine::SceneObject* position : list->children()) {
        SCOPED_TRACE(position->siblingIndex());
        ASSERT_TRUE(s.manager().isRegisteredControl(position));
        // A position fills its switch's list, whichever of them is shown; none stretches
        // over the screen.
        const glm::vec2 size = position->rectTransform()->rect().size;
        // Position and list are measured in their own rectangles, so the comparison also works for
        // the hidden position. One that kept a size from the palette, or took the screen's, would
        // differ.
        const glm::vec2 listSize = list->rectTransform()->rect().size;
        EXPECT_NEAR(size.x, listSize.x, 0.01f);
        EXPECT_NEAR(size.y, listSize.y, 0.01f);
        std::shared_ptr<networkLayer::templateCtrl> record = s.manager().getControlData(position);
        EXPECT_EQ(record->type, ctrlType::MULTI_SWITCH_POSITION);
        positionIDs.insert(record->ID);
        // The block is looked up in the loaded project. An ID carried over from the palette
        // without a block behind it would give null.
        EXPECT_NE(s.manager().getActionBlock(record->actionBlockID), nullptr);
    }
    EXPECT_EQ(positionIDs.size(), 2u);
    std::size_t registered = 0;
    for (const auto& e : s.manager().allGOList)
        registered += e.GO ? 1 : 0;
    // A set keeps equal IDs once: six controls of which two share an ID would give five entries,
    // so equal sizes mean that there are no duplicates.
    EXPECT_EQ(IDs.size(), registered) << "no two registered controls share an ID";
}

} // namespace

namespace {

// Without a project a palette drag only says so: no control, no identifier, no drag.
TEST(PaletteDrops, WithoutAProjectAnEntryOnlyShowsTheNoProjectMessage)
{
    Drop d(networkLayer::templateType::KEYBOARD);
    d.s.manager().clearCurrentTemplate();
    // A frame for the cleared project to be taken down before the check that none is loaded.
    d.s.step();
    ASSERT_FALSE(d.s.manager().isTemplateLoaded());
    engine::SceneObject* entry = d.s.paletteEntry(ctrlType::BUTTON);
    ASSERT_NE(entry, nullptr);
    engine::SceneObject* list = entry->parent();
    const std::int32_t next = d.s.manager().getNewID();
    d.drop(ctrlType::BUTTON);
    EXPECT_EQ(entry->parent(), list);
    // The same object must still be the palette's entry: neither moved to the screen nor replaced
    // by a fresh copy.
    EXPECT_EQ(d.s.paletteEntry(ctrlType::BUTTON), entry);
    EXPECT_FALSE(d.s.drags().dragOn());
    EXPECT_EQ(d.s.manager().getNewID(), next + 1) << "no identifier was taken";
    ASSERT_NE(d.s.topMessageBox(), nullptr);
    EXPECT_EQ(uitest::ShellScene::messageOf(*d.s.topMessageBox()),
        "No project is loaded. Please create or load a project before proceeding.");
}

} // namespace

namespace {

// A 2D pad dropped with a new block has read its final size: its rest point is where the
// sizes after the drop put it.
TEST(PaletteDrops, ATwoAxisPadReadsItsSizeAgainOnceItsBlockIsMade)
{
    Drop d(networkLayer::templateType::VIRTUAL_JOYSTICK);
    shell::HardwareManager::gridOn = false;
    engine::SceneObject* entry = d.s.paletteEntry(ctrlType::SLIDER_2D);
    ASSERT_NE(entry, nullptr);
    // Height is width divided by the ratio, so 0.5 makes the pad twice as high as wide. This
    // change of size is what the rest point has to follow.
    d.s.manager().getDataOfTemplateCtrl(entry)->templateRatio = 0.5f;
    auto* pad = entry->getComponentInChildren<Slider2D>(true);
    ASSERT_NE(pad, nullptr);
    // Different values on the two axes, so that mixing up x and y would show as well.
    pad->setSpringCenterX(0.2f);
    pad->setSpringCenterY(0.9f);
    const glm::vec2 before = entry->rectTransform()->rect().size;
    engine::Handle<engine::SceneObject> placed(d.drop(ctrlType::SLIDER_2D));
    shell::HardwareManager::gridOn = true;
    ASSERT_TRUE(placed);
    ASSERT_EQ(placed->parent(), d.screen);
    ASSERT_NE(placed->getComponent<Edit>()->ctrlData->actionBlockID, -1);
    // Had the size stayed the same, a rest point worked out from the old size would pass
    // unnoticed, so the change itself is asserted.
    ASSERT_NE(placed->rectTransform()->rect().size, before);
    // The rest point is taken as the drop left it, then the pad is made to read its size again. If
    // the drop had already done so after the last resize, the second reading changes nothing. The
    // pointer from before the drag is still good, because the entry itself became the control.
    const glm::vec2 rest = pad->restPosition();
    pad->ActualiseSliderDim();
    EXPECT_NEAR(rest.x, pad->restPosition().x, 1e-3);
    EXPECT_NEAR(rest.y, pad->restPosition().y, 1e-3);
}

} // namespace
