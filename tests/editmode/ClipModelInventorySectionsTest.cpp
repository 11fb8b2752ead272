// The clip, animated-image, 3D model and inventory sections of the property window over the edit-mode scene.
#include "editmode/ClipModelInventorySections.h"

#include "actions/model/actionBlock.h"
#include "controls/Edit.h"
#include "controls/MeshHolderScript.h"
#include "controls/MeshRendererQEV.h"
#include "controls/VideoAspectRatioController.h"
#include "controls/WebpPlayerGO.h"
#include "controls/inventoryBlock.h"
#include "controls/inventoryEmpty.h"
#include "editmode/EditTextPanel.h"
#include "editmode/InventoryBlocksEditData.h"
#include "editmode/MeshHolderEditParam.h"
#include "editmode/PropertyWindow.h"
#include "editmode/Renderer3DEditPanel.h"
#include "editmode/VideoClipEditData.h"
#include "editmode/WebpEditData.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "project/ResourcesManager.h"
#include "shell/DeviceCulture.h"
#include "tests/controls/ModelFixture.h"
#include "tests/support/EditModeScene.h"
#include "tests/support/PropertyWindowDoubles.h"
#include "tests/support/log/LogCapture.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using edittest::EditModeScene;
using edittest::FakeColorPicker;
using networkLayer::ctrlType;

// Two opaque colours that can't compare equal, so a tint left over from an earlier pick is told
// apart from a new one.
const glm::vec4 red { 1, 0, 0, 1 };
const glm::vec4 green { 0, 1, 0, 1 };

// A device writing decimals with ',' for the test's life.
struct CommaCulture {
    // The separator is device-wide state, so it must be put back for later tests. The destructor
    // writes "." and not the value found at construction, so two of these must not overlap: the
    // first to end would also end the comma for the other.
    CommaCulture() { shell::setDeviceDecimalSeparator(","); }
    ~CommaCulture() { shell::setDeviceDecimalSeparator("."); }
};

// Scene with a property window holding the sections under test and a fake colour picker, so a test
// can press a colour button and then deliver a colour with pick(). The resource manager and window
// are held by handles, while the picker is a plain pointer to a component on the window's picker
// panel and is usable only while that panel lives.
class SectionsScene : public EditModeScene {
public:
    SectionsScene()
    {
        resources_ = engine::Handle<ResourcesManager>(ResourcesManager::create(scene()));
        window_ = engine::Handle<EditTextPanel>(editmode::buildPropertyWindow(scene()));
        // The sections are added to a window that already exists, and the closing step gives
        // everything one frame before a test touches it.
        editmode::buildClipModelInventorySections(*window_.get());
        picker_ = window_->pickerPanel->addComponent<FakeColorPicker>();
        step();
    }
    // The edited control is a static handle shared by all tests, so it is cleared here to keep the
    // next scene from starting with a control of this one.
    ~SectionsScene() override { Edit::contextualMenuParent = {}; }

    EditTextPanel& window() { return *window_.get(); }
    ResourcesManager& resources() { return *resources_.get(); }
    FakeColorPicker& picker() { return *picker_; }
    // Selects the control first, because ImportOldText takes no argument and has only the static
    // handle to tell it what to show. It can be called again to reload the sections after a test
    // changes the widget directly.
    void openFor(engine::SceneObject* control)
    {
        Edit::contextualMenuParent = control->handle();
        window().ImportOldText();
        step();
    }
    template <class T> T* section(const EditTextPanel::Section& s) { return s.get()->getComponent<T>(); }
    // The name must belong to a part of this section that carries a Toggle, since the part is
    // dereferenced without a check.
    engine::ui::Toggle* toggle(const EditTextPanel::Section& s, const std::string& name)
    {
        return s.get()->findPart(name)->getComponent<engine::ui::Toggle>();
    }

private:
    engine::Handle<ResourcesManager> resources_;
    engine::Handle<EditTextPanel> window_;
    FakeColorPicker* picker_ { nullptr };
};

// Record of a model that belongs to the renderer with control ID 1. The position orders it among
// its siblings, which is also the order the rows are expected in.
std::shared_ptr<networkLayer::templateCtrl> part(std::int32_t ID, int position)
{
    auto p = livetest::control(ID, ctrlType::MESH_HOLDER, -1);
    p->onMeshRenderer3DID = 1;
    p->childPos = position;
    return p;
}

TEST(ClipSections, ShowTheWidgetsAnchoringAndTintsAndStopPicksOnClose)
{
    SectionsScene s;
    engine::SceneObject* button = s.control(EditModeScene::buttonID);
    auto* video = button->getComponentInChildren<VideoAspectRatioController>(true);
    auto* webp = button->getComponentInChildren<WebpPlayerGO>(true);
    ASSERT_TRUE(video && webp);
    // These values are set before the window opens, so the checks below show that opening reads
    // the widget's state and doesn't overwrite it with the section's defaults.
    video->setRightVideoPos(true);
    video->SetColorInactiveLoop(green);
    webp->setLeftWebpPos(true);
    s.openFor(button);

    // The video's right anchoring shows and stays; its inactive-loop tint is on its swatch.
    EXPECT_TRUE(s.toggle(s.window().videoClipParam, "AnchorRight")->isOn());
    // Setting the toggles while the section loads could run their handlers and move the anchor, so
    // the widget's own flags are checked as well as the toggle.
    EXPECT_TRUE(video->rightVideoPos());
    EXPECT_FALSE(video->leftVideoPos() || video->centreVideoPos() || video->strechVideoPos());
    EXPECT_EQ(
        s.section<VideoClipEditData>(s.window().videoClipParam)->ColorButtonInactiveLoop->color(), green);

    // Centre in the animated-image section leaves one flag; switching it off changes nothing.
    EXPECT_TRUE(s.toggle(s.window().webpClipParam, "AnchorLeft")->isOn());
    // The widget starts at left, so this proves that choosing centre clears the earlier flag.
    // Switching centre off must not leave the widget with no anchoring at all.
    s.toggle(s.window().webpClipParam, "AnchorCentre")->setIsOn(true);
    EXPECT_TRUE(webp->centreWebpPos());
    EXPECT_FALSE(webp->leftWebpPos() || webp->rightWebpPos() || webp->strechWebpPos());
    s.toggle(s.window().webpClipParam, "AnchorCentre")->setIsOn(false);
    EXPECT_TRUE(webp->centreWebpPos());

    // A slot tint is stored for the slot's next start, not painted now.
    const glm::vec4 picture = video->rawImage->color();
    // Pressing a colour button only points the picker at a slot; the colour arrives with the
    // following pick. The picture's colour was saved just before so that an early repaint would be
    // seen.
    s.section<VideoClipEditData>(s.window().videoClipParam)->VideoClipSetColorActiveLoop();
    s.picker().pick(red);
    EXPECT_EQ(video->activatedLoopVideoClipColor, red);
    EXPECT_EQ(video->rawImage->color(), picture);
    // Starting the loop is what copies the stored slot tint onto the picture.
    video->PlayActivatedLoopVideo();
    EXPECT_EQ(video->rawImage->color(), red) << "the active loop starts with its new tint";
    s.section<WebpEditData>(s.window().webpClipParam)->WebpClipSetColorInactiveLoop();
    s.picker().pick(red);
    EXPECT_EQ(webp->inactiveLoopColor, red);

    // The picture's own tint changes at once.
    s.section<VideoClipEditData>(s.window().videoClipParam)->SetColorVideoClip();
    s.picker().pick(green);
    EXPECT_EQ(video->rawImage->color(), green);

    // The clip pickers open on the slot of the button pressed, for the edited widget.
    s.section<VideoClipEditData>(s.window().videoClipParam)->VideoClipSwapActivatedLoop();
    EXPECT_EQ(s.resources().currentVideoMode, ResourcesManager::videoMode::ACTIVE_LOOP);
    EXPECT_EQ(s.resources().videoAspectRatioController.get(), video);
    s.section<WebpEditData>(s.window().webpClipParam)->WebpClipSwapInactiveIntro();
    EXPECT_EQ(s.resources().currentVideoMode, ResourcesManager::videoMode::RELEASED);
    EXPECT_EQ(s.resources().webpPlayerGO.get(), webp);
    s.resources().deactiveWindow();

    // Closed with the picker still on a slot, later picks reach no widget.
    s.window().ForceClose();
    s.step();
    // Both slots hold red by now, so a green pick that still reached one of them would show in the
    // checks below.
    s.picker().pick(green);
    EXPECT_EQ(webp->inactiveLoopColor, red);
    EXPECT_EQ(video->activatedLoopVideoClipColor, red);
    // This handle is static and outlives the window, so closing has to empty it.
    EXPECT_FALSE(WebpEditData::editedWebpPlayer.get());
}

// Loads a renderer, control 1, with three models: controls 2, 3 and 4 at positions 0, 1 and 2.
// Model 4 carries render mode 7, which the row's dropdown has no entry for.
class ModelSections : public testing::Test {
protected:
    void SetUp() override
    {
        // Add3DModel needs this template to create a new model. The three models loaded below come
        // from the project's own records.
        s.manager().addCtrlTemplate(EditModeScene::paletteRecord(ctrlType::MESH_HOLDER), nullptr);
        auto odd = part(4, 2);
        odd->meshMaterial = 7;
        s.load(livetest::projectOf(
            { livetest::control(1, ctrlType::MESH_RENDERER, -1), part(2, 0), part(3, 1), odd }, {}));
        s.step(2);
        widget = s.control(1)->getComponent<MeshRendererQEV>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // widget without checking it.
        ASSERT_TRUE(widget);
        panel = s.section<Renderer3DEditPanel>(s.window().MeshRenderer3DParam);
    }
    // Gathers the row components afresh in the panel's list order. Call it again after opening the
    // window or adding a model, because an earlier result doesn't follow changes to the list.
    std::vector<MeshHolderEditParam*> rows()
    {
        std::vector<MeshHolderEditParam*> out;
        for (auto& r : panel->MHEPTBD)
            out.push_back(r.get()->getComponent<MeshHolderEditParam>());
        return out;
    }

    SectionsScene s;
    MeshRendererQEV* widget { nullptr };
    Renderer3DEditPanel* panel { nullptr };
};

TEST_F(ModelSections, OneRowPerModelAcrossOpeningsAndANewModelGoesLast)
{
    s.openFor(s.control(1));
    // The second opening must not append to the rows of the first: three models give 3 rows, not
    // 6. The menu's child count is checked too, so that no row object is left behind outside the
    // list.
    s.openFor(s.control(1));
    ASSERT_EQ(panel->MHEPTBD.size(), 3u);
    EXPECT_EQ(panel->MeshRendererEditMenu->childCount(), 3);
    EXPECT_EQ(rows()[0]->meshHolder->object(), s.control(2));

    engine::SceneObject* list = widget->meshHolderListRT->object();
    panel->Add3DModel();
    s.step();
    ASSERT_EQ(panel->MHEPTBD.size(), 4u);
    EXPECT_EQ(list->childCount(), 4);
    // The list had children 0 to 2, so the new model is child 3 and the last row must point at
    // that same object.
    EXPECT_EQ(rows().back()->meshHolder->object(), list->child(3));
}

TEST_F(ModelSections, AddingWithoutAModelTemplateChangesNothing)
{
    // The templates are removed before opening, yet three rows still appear, because rows are made
    // from the models present and not from the template.
    s.manager().clearControlTemplates();
    s.openFor(s.control(1));
    const int models = widget->meshHolderListRT->object()->childCount();
    // Capture starts just before the call, so the message found below can't come from loading or
    // opening.
    testsupport::LogCapture log;
    panel->Add3DModel();
    s.step();
    EXPECT_EQ(panel->MHEPTBD.size(), 3u);
    EXPECT_EQ(widget->meshHolderListRT->object()->childCount(), models);
    EXPECT_TRUE(log.contains("no model-holder template"));
}

TEST_F(ModelSections, ScaleFadeAndTapTarget)
{
    // Held in an optional so the comma can be dropped halfway through the test, once the scale has
    // been typed.
    std::optional<CommaCulture> comma(std::in_place);
    s.openFor(s.control(1));
    MeshHolderEditParam* row = rows()[0];
    engine::SceneObject* model = s.control(2);
    const glm::vec3 before = model->transform().localScale();
    // Each text is refused for its own reason: zero would flatten the model, "x" is no number, and
    // "2.5" uses the wrong separator while the device writes decimals with a comma.
    for (const char* ignored : { "0", "x", "2.5" }) {
        row->scaleMeshIF->setText(ignored);
        row->ChangeMeshScale(row->scaleMeshIF.get());
        EXPECT_EQ(model->transform().localScale(), before) << ignored;
    }
    row->scaleMeshIF->setText("2,5");
    row->ChangeMeshScale(row->scaleMeshIF.get());
    // The typed scale goes to all three axes with x negated, so "2,5" gives (-2.5, 2.5, 2.5). Code
    // that sets a model's scale directly should keep that sign, as the -20, 20, 20 below does.
    EXPECT_EQ(model->transform().localScale(), glm::vec3(-2.5f, 2.5f, 2.5f));
    comma.reset();

    // Fade on one model lights the x-ray light; opaque again puts it out.
    auto record = s.manager().getControlData(model);
    // Setting the dropdown's value runs its change handler, which writes the model's record and
    // then shows in the renderer's light.
    row->materialDropdow->setValue(1);
    EXPECT_EQ(record->meshMaterial, 1);
    EXPECT_TRUE(widget->xRayLight->enabled());
    row->materialDropdow->setValue(0);
    EXPECT_EQ(record->meshMaterial, 0);
    // Model 4 still holds mode 7 here, so a value outside the dropdown's range doesn't count as
    // fade and doesn't keep the light on.
    EXPECT_FALSE(widget->xRayLight->enabled());

    // The background swap must hand over one target that names the texture slot, the image to
    // repaint and the record of the renderer, not that of a model.
    panel->ImageSwapBackground();
    ASSERT_EQ(s.resources().targetList.size(), 1u);
    EXPECT_EQ(s.resources().targetList[0].TT, networkLayer::texturetype::BACKGROUND);
    EXPECT_EQ(s.resources().targetList[0].img.get(), widget->imageBackground.get());
    EXPECT_EQ(s.resources().ctrl, s.manager().getControlData(s.control(1)));
    s.resources().deactiveWindow();

    // With the tap target off, a tap on the model finds nothing there.
    auto* holder = model->getComponent<MeshHolderScript>();
    const auto cube = controltest::box(glm::vec3(-1), glm::vec3(1));
    // The tap test needs a collider as well as a visible mesh. The cube runs from -1 to 1, so at
    // scale 20 it is 40 units wide and covers the centre of the view.
    holder->setMesh(cube);
    holder->setColliderMesh(cube);
    model->transform().setLocalScale({ -20, 20, 20 });
    s.step(2);
    const glm::vec2 centre = uitest::UiScene::centreOf(*widget->RenderTextureRectrans->object());
    // The hit is required first; without it, the miss after switching the toggle off would prove
    // nothing.
    ASSERT_EQ(widget->GameObjectHit(centre), model);
    row->raycastTargetMesh->setIsOn(false);
    EXPECT_FALSE(record->meshRaycastTarget);
    EXPECT_NE(widget->GameObjectHit(centre), model);
}

TEST_F(ModelSections, AStoredRenderModeOutsideTheThreeShowsNoneAndWritesNothing)
{
    testsupport::LogCapture log;
    s.openFor(s.control(1));
    MeshHolderEditParam* odd = rows()[2];
    // A value of -1 means no entry is selected. Showing it must not run the change handler, or the
    // stored 7 would be overwritten just by opening the window.
    EXPECT_EQ(odd->materialDropdow->value(), -1);
    EXPECT_EQ(s.manager().getControlData(s.control(4))->meshMaterial, 7);
    EXPECT_EQ(rows()[0]->materialDropdow->value(), 0);
    odd->materialDropdow->setValue(0);
    EXPECT_EQ(s.manager().getControlData(s.control(4))->meshMaterial, 0) << "the user's choice is written";
}

TEST_F(ModelSections, NumbersReadInTheCultureAndUnparsableTextChangesNothing)
{
    CommaCulture comma;
    widget->dragForce = 1.5f;
    s.openFor(s.control(1));
    // The separator applies both ways: 1.5 is shown as "1,5", and "0,25" is read back as 0.25.
    EXPECT_EQ(panel->dragForce->text(), "1,5");
    panel->rotationY->setText("0,25");
    panel->AmimationRotationSpeedY();
    panel->dragForce->setText("fast");
    panel->AnimationDragForce();
    EXPECT_FLOAT_EQ(widget->rotationSpeedY, 0.25f);
    EXPECT_FLOAT_EQ(widget->dragForce, 1.5f);
    // The toggle is flipped from the widget's present state, so a change happens whichever way the
    // animation starts.
    panel->animationTB->setIsOn(!widget->animationOn);
    EXPECT_EQ(widget->animationOn, panel->animationTB->isOn());
}

// Loads one inventory named "bag" and opens the window on it, so each test starts with the section
// already filled in.
class InventorySection : public testing::Test {
protected:
    void SetUp() override
    {
        auto c = livetest::control(1, ctrlType::INVENTORY_BLOCKS, -1);
        c->inventoryName = "bag";
        s.load(livetest::projectOf({ c }, {}));
        s.step(2);
        inventory = s.control(1)->getComponentInChildren<inventoryBlock>();
        ASSERT_TRUE(inventory);
        section = s.section<InventoryBlocksEditData>(s.window().InventoryBlockParam);
        s.openFor(s.control(1));
    }
    // Looks the block up through the control's record on every call, so it returns whatever the
    // manager holds now. Comparing it with a pointer kept earlier shows whether the block was
    // replaced.
    std::shared_ptr<networkLayer::actionBlock> block()
    {
        return s.manager().getActionBlock(s.manager().getControlData(s.control(1))->actionBlockID);
    }
    // Fills the field and then calls the handler directly, as a finished edit would.
    void name(const std::string& n)
    {
        section->inventoryNameInputField->setText(n);
        section->nameChanged();
    }

    SectionsScene s;
    inventoryBlock* inventory { nullptr };
    InventoryBlocksEditData* section { nullptr };
};

TEST_F(InventorySection, NamingLeavesOneInventorySetterAndNeverEditsAHeldBlock)
{
    EXPECT_EQ(section->inventoryNameInputField->text(), "bag");
    name("pack");
    auto first = block();
    ASSERT_TRUE(first);
    ASSERT_EQ(first->setters.size(), 1u);
    EXPECT_EQ(first->setters[0].type, networkLayer::setterType::INVENTORY_BLOCKS);
    EXPECT_TRUE(first->setters[0].enableSetter);
    EXPECT_EQ(first->setters[0].EMTag1, "pack");
    EXPECT_EQ(inventory->inventoryName, "pack");
    EXPECT_EQ(s.manager().getControlData(s.control(1))->name, "pack");

    // A block with other setters: all go, and the held block is replaced, not changed.
    auto edited = first->copy();
    // Growing the list from 1 to 3 adds two default setters, which the next rename has to drop.
    edited->setters.resize(3);
    s.manager().updateActionBlock(edited);
    name("sack");
    auto second = block();
    ASSERT_EQ(second->setters.size(), 1u);
    EXPECT_EQ(second->setters[0].EMTag1, "sack");
    // The stored block must be a new object, and the one still held here keeps its 3 setters, so
    // other holders of a block never see it change under them. The ID stays the same, so the
    // control's reference remains valid.
    EXPECT_NE(second, edited);
    EXPECT_EQ(edited->setters.size(), 3u);
    EXPECT_EQ(second->ID, first->ID);
}

TEST_F(InventorySection, EachPartsSwatchShowsAndPaintsItsOwnImage)
{
    // Ties together a colour button's handler, the inventory image it should paint and the swatch
    // that should show it, so one loop covers all five parts.
    struct Row {
        void (InventoryBlocksEditData::*op)();
        engine::Handle<engine::ui::Image> inventoryBlock::*part;
        engine::Handle<engine::ui::Image> InventoryBlocksEditData::*button;
    };
    const Row rows[] {
        { &InventoryBlocksEditData::SetBackgroundColor, &inventoryBlock::background,
            &InventoryBlocksEditData::backgroundButton },
        { &InventoryBlocksEditData::SetTabColor, &inventoryBlock::tabImage,
            &InventoryBlocksEditData::tabButton },
        { &InventoryBlocksEditData::SetScrollColor, &inventoryBlock::HandleImage,
            &InventoryBlocksEditData::scrollButton },
        { &InventoryBlocksEditData::SetScrollZoneColor, &inventoryBlock::ScrollZoneImage,
            &InventoryBlocksEditData::scrollZoneButton },
        { &InventoryBlocksEditData::SetContentPanelColor, &inventoryBlock::ContentPanelImage,
            &InventoryBlocksEditData::contentPanelButton },
    };
    inventoryBlock& bag = *inventory;
    InventoryBlocksEditData& editor = *section;
    float shade = 0.1f;
    // The parts get red shades from 0.1 to 0.5, all different, so a swatch wired to the wrong part
    // shows the wrong shade.
    for (const Row& row : rows) {
        (bag.*row.part)->setColor({ shade, 0, 0, 1 });
        shade += 0.1f;
    }
    // SetUp opened the window before these colours were set, so it is opened again to load them
    // into the swatches.
    s.openFor(s.control(1));
    shade = 0.1f;
    for (const Row& row : rows) {
        // Exact comparison works because both loops start at 0.1f and add 0.1f in the same order,
        // which yields the same floats.
        EXPECT_EQ((editor.*row.button)->color(), glm::vec4(shade, 0, 0, 1)) << shade;
        (editor.*row.op)();
        // The shade moves from red to green, so the painted colour differs from the one the part
        // had and from those picked for the other parts.
        s.picker().pick({ 0, shade, 0, 1 });
        EXPECT_EQ((bag.*row.part)->color(), glm::vec4(0, shade, 0, 1)) << shade;
        shade += 0.1f;
    }
}

TEST_F(InventorySection, LayoutAndEmptyCellColourOnClose)
{
    EXPECT_EQ(section->inventoryTypeButtonText->text(), "Blocks");
    section->setInventoryTypeLines();
    EXPECT_EQ(inventory->inventoryType(), networkLayer::InventoryType::LINES);
    EXPECT_EQ(section->inventoryTypeButtonText->text(), "Lines");
    section->setInventoryTypeBlocks();
    EXPECT_EQ(inventory->inventoryType(), networkLayer::InventoryType::BLOCKS);

    inventory->sizeOfInventory = 3;
    inventory->resetInventorySize();
    s.step(2);
    // The loops over the cells below would pass without checking anything if the list were empty.
    ASSERT_FALSE(inventory->emptyButtons.empty());
    section->SetEmptyColor();
    s.picker().pick(red);
    // The shared empty sprite takes the colour at once, while the existing cells are repainted
    // only by the close handler.
    EXPECT_EQ(inventory->emptySprite->color(), red);
    const auto cellColor = [](const engine::Handle<inventoryEmpty>& cell) {
        return cell->object()->getComponentInChildren<engine::ui::Image>(true)->color();
    };
    EXPECT_NE(cellColor(inventory->emptyButtons[0]), red) << "the cells wait for the picker to close";
    ASSERT_TRUE(s.picker().onClose);
    // The test calls the close handler itself, which is why it is first required to be set.
    s.picker().onClose();
    for (auto& cell : inventory->emptyButtons)
        EXPECT_EQ(cellColor(cell), red);

    // An image pick for the empty cells names the slot and repaints them when the window closes.
    section->ImageSwapEmpty();
    ASSERT_EQ(s.resources().targetList.size(), 1u);
    EXPECT_EQ(s.resources().targetList[0].TT, networkLayer::texturetype::INVENTORY_EMPTY);
    EXPECT_EQ(s.resources().ctrl, s.manager().getControlData(s.control(1)));
    ASSERT_TRUE(s.resources().callback);
    // Stands in for a picked image by changing only the shared sprite. The cells are still red, so
    // their turning green proves that closing the window ran the callback, even by way of cancel.
    inventory->emptySprite->setColor(green);
    s.resources().CancelButtonPressed();
    for (auto& cell : inventory->emptyButtons)
        EXPECT_EQ(cellColor(cell), green);
}

} // namespace
