// Saving: the project record of the live scene, control templates, the cuts at their edges.
#include "actions/model/actionBlock.h"
#include "connection/networkLayer.h"
#include "controls/PanelExtendedFunc.h"
#include "controls/ScreenButtonParam.h"
#include "documents/base/XmlHelpers.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "project/controlTypeTable.h"
#include "project/saveTemplateButtonScript.h"
#include "project/templateGlobalManager.h"
#include "shell/InputWindowScript.h"
#include "tests/connection/FakeCommandLink.h"
#include "tests/support/ProjectScene.h"

#include <gtest/gtest.h>

namespace {

using networkLayer::actionBlock;
using networkLayer::ctrlType;
using networkLayer::template_;
using networkLayer::templateCtrl;
using Result = shell::MessageBoxScript::MessageBoxResult;
using uitest::record;

// A block with one action naming those targets and that value source.
std::shared_ptr<actionBlock> block(
    std::int32_t ID, std::vector<std::int32_t> targets, std::int32_t valueFrom = -1)
{
    auto b = std::make_shared<actionBlock>();
    // One block, one node, one action is the smallest tree with references to cut, and firstAction
    // below depends on this shape.
    b->ID = ID;
    auto node = std::make_unique<networkLayer::actionNode>();
    auto a = std::make_unique<networkLayer::action>();
    a->targetID = std::move(targets);
    a->valueFromControlID = valueFrom;
    node->actions.push_back(std::move(a));
    b->children.push_back(std::move(node));
    return b;
}

// Uses at() so that a block without a node or action throws instead of reading past the end. It
// fits blocks made by block() and copies of them.
const networkLayer::action& firstAction(const actionBlock& b)
{
    return *b.children.at(0)->actions.at(0);
}

// The command's root element of one sent command.
pugi::xml_node commandOf(pugi::xml_document& doc, const std::string& bytes)
{
    // The caller owns the document because the returned node only points into it, so the document
    // must outlive each use of the node. Without a "command" root the node is empty, and lookups
    // of children on it give empty nodes too.
    doc.load_string(bytes.c_str());
    return doc.child("command");
}

// A panel (1) holding a button (2) and a toggle (3) that share block 10, a button (4) outside
// it with block 11, and block 12 that nothing uses.
class Saving : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The link is global to the process and is set before the load, so commands sent from here
        // on are recorded and do not reach the default link.
        networkLayer::setCommandLink(link);
        auto panel = record(1, ctrlType::PANEL);
        // Links the panel to the button outside it, so that saving the panel as a template has a
        // link that must be cut.
        panel->linkedGOID = 4;
        auto inside = record(2, ctrlType::BUTTON, 1, 0, 1);
        inside->actionBlockID = 10;
        auto toggle = record(3, ctrlType::TOGGLE_BUTTON, 1, 1, 1);
        toggle->actionBlockID = 10;
        auto outside = record(4, ctrlType::BUTTON);
        outside->actionBlockID = 11;
        project = uitest::projectOf({ panel, inside, toggle, outside });
        project->description = "D";
        project->type = static_cast<networkLayer::templateType>(2);
        // Block 10 points inside the panel (2, 3), outside it (4) and at a control that does not
        // exist (9), and takes its value from 4. Each later cut can be read off from which of
        // these are left.
        project->actionBlockList = { block(10, { 2, 3, 4, 9 }, 4), block(11, { 4, 2 }, 2), block(12, {}) };
        project->EMDescriptor.push_back(std::make_shared<networkLayer::EMAdditionnalInfos>());
        project->screenDataList.push_back(std::make_shared<networkLayer::screenData>());
        s.load(project);
        // Drops whatever the load may have sent, so the tests count their own commands only.
        link->commands.clear();
    }
    // The control chosen for the menu and the command link both outlive the fixture. Left as they
    // are, the next test would start with a control of a destroyed scene and this test's link.
    void TearDown() override
    {
        Edit::contextualMenuParent.reset();
        networkLayer::setCommandLink(networkLayer::defaultCommandLink());
    }

    templateGlobalManager& m() { return s.manager(); }

    // Copies the bytes of the recorded commands in sending order. Commands are recorded even when
    // the link refuses them.
    std::vector<std::string> sent()
    {
        std::vector<std::string> out;
        for (const auto& c : link->commands)
            out.push_back(c.bytes);
        return out;
    }

    // A closed window stays under the canvas until its destruction is carried out, so windows
    // waiting for that are skipped. Null therefore means that no window is open.
    shell::InputWindowScript* nameWindow()
    {
        auto windows = s.canvas().getComponentsInChildren<shell::InputWindowScript>(true);
        for (auto* w : windows)
            if (!w->object()->isDestroyPending())
                return w;
        return nullptr;
    }

    // Types the name into the open window and presses OK.
    testing::AssertionResult enterName(const std::string& name)
    {
        auto* w = nameWindow();
        if (!w)
            return testing::AssertionFailure() << "no name window";
        // The text must be handed over before OK is pressed, since OK uses the name the window
        // holds at that moment. The frame after it lets the closed window go.
        w->endEdit(name);
        w->OKClick();
        s.step();
        return testing::AssertionSuccess();
    }

    // Saves the control as a template with its children under that name: the question is
    // asked and answered Yes, and one command goes out.
    testing::AssertionResult saveWithChildren(engine::SceneObject* control, const std::string& name)
    {
        // Earlier commands are dropped first, because the count of exactly one at the end is meant
        // for this save.
        link->commands.clear();
        // The save takes its control from this global. It stays set afterwards, and a later call
        // in the same test can use it without setting it again.
        Edit::contextualMenuParent = control;
        m().saveSelectedTemplate();
        s.step();
        const char* question = "This template may contains children control. Do you wish to save them too?";
        if (!s.topMessageBox() || uitest::ShellScene::messageOf(*s.topMessageBox()) != question)
            return testing::AssertionFailure() << "no children question";
        if (!s.answer(Result::YES))
            return testing::AssertionFailure() << "no Yes button";
        // A failure inside the name step is passed on with its own message, so the test reports
        // the step that went wrong.
        if (auto named = enterName(name); !named)
            return named;
        if (sent().size() != 1)
            return testing::AssertionFailure() << sent().size() << " commands sent";
        return testing::AssertionSuccess();
    }

    // The test keeps its own shared pointer to the link, so it can read the commands and switch
    // the link to refusing while the program uses the same object.
    std::shared_ptr<networkLayer::testing::FakeCommandLink> link
        = std::make_shared<networkLayer::testing::FakeCommandLink>(1);
    networkLayer::Component nl;
    uitest::ProjectScene s;
    // Kept so that tests can compare saved blocks and descriptors with the originals by pointer,
    // and change flags of the loaded project.
    std::shared_ptr<template_> project;
};

// A top-bar button as the shell makes it: image, label and the custom-look flag.
engine::ui::Button* topBarButton(uitest::ProjectScene& s, const char* name)
{
    // The label has to be a child object with its own Text component, because image and text are
    // separate parts of the look that a save reads.
    engine::SceneObject* GO = s.scene().createUiObject(name, &s.canvas());
    auto* button = GO->addComponent<engine::ui::Button>();
    GO->addComponent<engine::ui::Image>();
    GO->addComponent<ScreenButtonParam>();
    s.scene().createUiObject("Text", GO)->addComponent<engine::ui::Text>();
    return button;
}

std::shared_ptr<networkLayer::resource> registerSprite(templateGlobalManager& m, const char* name)
{
    auto r = std::make_shared<networkLayer::resource>();
    r->name = name;
    r->type = networkLayer::resourceType::IMAGE_PNG;
    r->sprite = std::make_shared<engine::Sprite>(nullptr, engine::PixelRect {}, glm::vec2(0.5f), 100.0f);
    // The sprite gets the registry key as its name, because a save writes the name found on the
    // sprite. With different names the saved text would not lead back to this entry on the next
    // load.
    r->sprite->setName(name);
    m.allResources[name] = r;
    return r;
}

// One control of a type on a screen of its own, its type's fields set apart from the record
// defaults. A type the factory builds later is one more row.
struct TypeEntry {
    // The fill functions are plain function pointers, so the lambdas in the table below must not
    // capture anything.
    ctrlType type;
    void (*fill)(templateCtrl&);
};

// Sets font, size, colour and style together, so the types with a label test the same group of
// fields with different texts.
void labelled(templateCtrl& c, const char* text)
{
    c.text = text;
    c.fontName = "Arial";
    c.fontSize = 23;
    c.fontColor = { 0.1f, 0.2f, 0.3f, 1 };
    c.fontStyle = networkLayer::FontStyle::Bold;
}

// Gives the label of the active state values that differ from those in labelled, so a save that
// mixes up the two labels is noticed.
void activeLabel(templateCtrl& c)
{
    c.toggleActiveTextStr = "On";
    c.toggleActiveFontName = "Arial";
    c.toggleActiveFontSize = 19;
    c.toggleActiveAutoresize = true;
}

// Looked up by type, so the order of the rows has no effect on the test. A value equal to the
// record's default would prove nothing, because a field that was lost on the way would then
// compare equal.
const TypeEntry kTypeEntries[] = {
    { ctrlType::BUTTON,
        [](templateCtrl& c) {
            labelled(c, "Push");
            activeLabel(c);
            c.backgroundColor = { 0.4f, 0.5f, 0.6f, 1 };
            c.activeColor = { 0.7f, 0.1f, 0.1f, 1 };
            c.toggleActiveText = true;
            c.ScreenNavToggle = true;
            c.ToScreen = 3;
            c.repeatPressedTrigger = true;
            c.repeatPressedTriggerDelay = 0.25f;
            c.AlphaHitTestActivated = true;
            c.alphaHitTestThreshold = 0.3f;
        } },
    { ctrlType::TOGGLE_BUTTON,
        [](templateCtrl& c) {
            labelled(c, "Flip");
            activeLabel(c);
            // With this flag on, the active colour is the record's own and comparable() keeps it
            // in the text. With it off, the colour is derived and left out of the comparison.
            c.toggleActiveColor = true;
            c.activeColor = { 0.2f, 0.8f, 0.2f, 1 };
            c.toggleNormallyOn = true;
        } },
    { ctrlType::SLIDER_1D,
        [](templateCtrl& c) {
            c.handleColor = { 0.3f, 0.3f, 0.9f, 1 };
            c.springForce = 3;
            c.springToCenter = true;
            c.springCenterX = 0.25f;
        } },
    { ctrlType::SLIDER_2D,
        [](templateCtrl& c) {
            c.foregroundColor = { 0.5f, 0.1f, 0.5f, 1 };
            c.springCenterY = 0.75f;
            c.autoCenterOnClickY = true;
            c.slidingPanelOn = true;
        } },
    { ctrlType::PANEL,
        [](templateCtrl& c) {
            c.panelHorizontalStack = true;
            c.backgroundColor = { 0.9f, 0.9f, 0.5f, 1 };
        } },
    { ctrlType::IMAGE,
        [](templateCtrl& c) {
            c.backgroundColor = { 0.6f, 0.2f, 0.4f, 1 };
        } },
    { ctrlType::POV,
        [](templateCtrl& c) {
            c.povInner = { 0.1f, 0.7f, 0.7f, 1 };
            c.springForce = 6;
        } },
    { ctrlType::MULTI_AXIS_SLIDER,
        [](templateCtrl& c) {
            labelled(c, "");
            c.multiAxis2Fill = { 0.8f, 0.4f, 0.0f, 1 };
            c.springToCenter = true;
        } },
    { ctrlType::TEXT, [](templateCtrl& c) { labelled(c, "Words"); } },
    { ctrlType::GAUGE,
        [](templateCtrl& c) {
            c.backgroundColor = { 0.2f, 0.2f, 0.2f, 1 };
            c.foregroundColor = { 0.0f, 0.9f, 0.3f, 1 };
            c.handleColor = { 0.9f, 0.0f, 0.3f, 1 };
        } },
    { ctrlType::PAD8,
        [](templateCtrl& c) {
            c.povOuter = { 0.3f, 0.6f, 0.9f, 1 };
            c.povMiddle = { 0.6f, 0.9f, 0.3f, 1 };
            c.springForce = 4;
            c.springToCenter = true;
        } },
    { ctrlType::SAFETY_BUTTON,
        [](templateCtrl& c) {
            labelled(c, "Fire");
            c.safetyButtonAutoLock = true;
            c.safetyButtonLockDelay = 2.5f;
            c.safetyButtonClickLock = true;
            c.safetyButtonUnlockedColor = { 0.1f, 0.9f, 0.1f, 1 };
            c.safetyButtonLockedColor = { 0.9f, 0.1f, 0.1f, 1 };
            c.safetyButtonHandleColor = { 0.1f, 0.1f, 0.9f, 1 };
            c.AlphaHitTestActivated = true;
            c.alphaHitTestThreshold = 0.25f;
        } },
    { ctrlType::ACCELERO,
        [](templateCtrl& c) {
            c.AcceleroXRange = 30;
            c.AcceleroZCenter = 0.25f;
            c.AcceleroZInvert = true;
            c.AcceleroXSmooth = 0.5f;
            c.foregroundColor = { 0.2f, 0.6f, 0.2f, 1 };
        } },
    { ctrlType::MOUSE_PAD,
        [](templateCtrl& c) {
            c.mouseAbsolute = true;
            c.mouseScrollBarColor = { 0.5f, 0.5f, 0.1f, 1 };
        } },
    { ctrlType::MULTI_SWITCH_RENDERER, [](templateCtrl& c) { c.MultiSwitchAsToggleGroupe = false; } },
    // A position sits in a switch: the one of the row above.
    { ctrlType::MULTI_SWITCH_POSITION,
        [](templateCtrl& c) {
            labelled(c, "Low");
            // The test gives each record the ID 40 plus its type's number, so the ID of the switch
            // can be worked out here. Changing the 40 in one place means changing it in the other.
            c.onMultiSwitchRendererID = 40 + static_cast<int>(ctrlType::MULTI_SWITCH_RENDERER);
            c.screen = 4;
            // The position is the only child of its switch, so index 0 is the one it also has
            // after a load.
            c.childPos = 0;
            c.backgroundColor = { 0.7f, 0.7f, 0.2f, 1 };
            c.repeatPressedTrigger = true;
            c.repeatPressedTriggerDelay = 0.5f;
        } },
    { ctrlType::INVENTORY_BLOCKS,
        [](templateCtrl& c) {
            c.inventoryName = "pack";
            c.inventoryBlockTabsColor = { 0.4f, 0.4f, 0.1f, 1 };
        } },
    { ctrlType::MESH_RENDERER,
        [](templateCtrl& c) {
            c.animationOn = true;
            c.animationDelay = 1.5f;
            c.lightColor = { 0.9f, 0.8f, 0.6f, 1 };
        } },
    // A model sits in a 3D widget: the one of the fixture below.
    { ctrlType::MESH_HOLDER,
        [](templateCtrl& c) {
            // Model 6 is on screen 1 and already holds records 7 and 8 at positions 0 and 1, so
            // this third one takes position 2 on the same screen.
            c.onMeshRenderer3DID = 6;
            c.screen = 1;
            c.childPos = 2;
            c.meshScale = 3;
            c.meshRaycastTarget = false;
        } },
};

// A saved record as text without what a load and save may change: the names the Part lets
// go, the sibling index, the size ratio, the random-start clips; the screen of a contained
// control; a model's anchors and rotation; a check mark's colour derived from the background.
std::string comparable(const templateCtrl& r)
{
    // The node points into the document, so removing attributes from it changes the text produced
    // at the end. The record itself is not touched.
    auto doc = r.ToXml();
    pugi::xml_node root = doc->child("templateCtrl");
    // Removing an attribute that is not there does nothing, so the same list serves types that
    // write only some of them.
    for (const char* a :
        { "name", "description", "gameName", "childPos", "templateRatio", "randomStartVideoClip",
            "randomStartVideoClipColor", "randomStartWebpClip", "randomStartWebpClipColor" })
        root.remove_attribute(a);
    // A link of -1 means not contained. A control with one of the four links takes its screen from
    // its container, so its own screen value may differ after a save.
    if (r.onPanelID != -1 || r.onSlider2DID != -1 || r.onMeshRenderer3DID != -1
        || r.onMultiSwitchRendererID != -1)
        root.remove_attribute("screen");
    if (r.type == ctrlType::MESH_HOLDER)
        for (const char* a : { "anchMin", "anchMax", "rotation" })
            root.remove_attribute(a);
    // Only the derived colour is dropped. A toggle with its own active colour still has to bring
    // it back unchanged.
    if (r.type == ctrlType::TOGGLE_BUTTON && !r.toggleActiveColor)
        root.remove_attribute("activeColor");
    return documents::saveRaw(*doc);
}

// Works in two stages. The first save is compared with the input record by record, leaving out
// what a load may change. The second save is compared with the first byte by byte with nothing
// left out, because after one round trip a further one must change nothing.
TEST(ProjectSaving, SavingALoadedProjectAndLoadingItAgainIsAByteExactFixedPoint)
{
    uitest::ProjectScene s;
    templateGlobalManager& m = s.manager();
    // The buttons are handed to the manager before the load, because the project's top-bar
    // settings are painted on them and read back from them.
    m.editButton = topBarButton(s, "EditButton");
    m.showTopBarButton = topBarButton(s, "ShowTopBarButton");
    registerSprite(m, "knob");
    auto mesh = std::make_shared<networkLayer::resource>();
    mesh->name = "cube";
    mesh->type = networkLayer::resourceType::MESH;
    mesh->holderMesh = std::make_shared<engine::Mesh>();
    // As with the sprite, the mesh carries its registry key as its own name, so the saved name
    // leads back to the same entry.
    mesh->holderMesh->setName("cube");
    m.allResources["cube"] = mesh;

    using networkLayer::textureData;
    using networkLayer::texturetype;
    auto panel = record(1, ctrlType::PANEL);
    panel->panelToggleGroup = true;
    auto inPanel = record(2, ctrlType::BUTTON, 1, 0, 1);
    inPanel->actionBlockID = 10;
    // Four kinds of texture name are mixed over the two controls: "default", "NULL", a registered
    // one and one the registry does not know. comparable() exempts none of them.
    inPanel->textures.emplace(texturetype::BACKGROUND, textureData("default", false));
    inPanel->textures.emplace(texturetype::FOREGROUND, textureData("NULL", true));
    auto toggle = record(3, ctrlType::TOGGLE_BUTTON, 1, 1, 1);
    toggle->actionBlockID = 10;
    toggle->textures.emplace(texturetype::BACKGROUND, textureData("knob", false));
    toggle->textures.emplace(texturetype::FOREGROUND, textureData("unregistered", true));
    auto pad = record(4, ctrlType::SLIDER_2D, 1, 1);
    auto padText = record(5, ctrlType::TEXT, 1, 0, -1, 4);
    padText->text = "on the pad";
    auto model = record(6, ctrlType::MESH_RENDERER, 1, 2);
    auto holderA = record(7, ctrlType::MESH_HOLDER, 1, 0);
    holderA->onMeshRenderer3DID = 6;
    holderA->meshHolder = "cube";
    holderA->meshScale = 2;
    // This holder names a material but no mesh, while the one before names a mesh and a scale, so
    // the two models keep different fields unset.
    auto holderB = record(8, ctrlType::MESH_HOLDER, 1, 1);
    holderB->onMeshRenderer3DID = 6;
    holderB->meshMaterial = 7;
    // On screen 2, which is hidden during the load because screen 1 is shown.
    auto video = record(9, ctrlType::BUTTON, 2);
    video->releasedVideoClipColor = { 0.2f, 0.3f, 0.4f, 0.5f };
    video->rightVideoPos = true;
    auto inventory = record(11, ctrlType::INVENTORY_BLOCKS, 3);
    inventory->inventoryName = "bag";
    std::vector<std::shared_ptr<templateCtrl>> controls { panel, inPanel, toggle, pad, padText, model,
        holderA, holderB, video, inventory };
    // Goes through the factory's own table and not the fixture's, so a type added to the factory
    // without a fixture row fails here instead of being left out unnoticed.
    for (const project::controlTypeOps& row : project::controlTypeTable::rows()) {
        const TypeEntry* entry = nullptr;
        for (const TypeEntry& e : kTypeEntries)
            if (e.type == row.type)
                entry = &e;
        // Fatal, since entry is dereferenced two lines further on.
        ASSERT_NE(entry, nullptr) << "type " << static_cast<int>(row.type) << " has no entry in the fixture";
        auto c = record(40 + static_cast<int>(row.type), row.type, 4);
        entry->fill(*c);
        controls.push_back(c);
    }
    // What a save writes for the fonts and model textures the records leave unnamed: the
    // template's font, and "None".
    for (const auto& c : controls) {
        // The loop changes the shared records before the project is built from them, so the loaded
        // input and the expected text both contain these values.
        if (!c->fontName)
            c->fontName = "Arial";
        if (!c->toggleActiveFontName)
            c->toggleActiveFontName = "Arial";
        if (c->type == ctrlType::MESH_HOLDER && !c->meshTexture)
            c->meshTexture = "None";
    }
    auto A = uitest::projectOf(controls);
    A->description = "D";
    A->editCustomButton = true;
    A->editButtonText = "Edit it";
    A->editButtonTexture = "knob";
    A->ShowTopBarCustomButton = true;
    A->ShowTopBarText = "Bar";
    // Block 10 is used by two controls and block 12 by none, so a correct save holds exactly one
    // block.
    A->actionBlockList = { block(10, { 2, 3 }), block(12, { 1 }) };
    s.screens.show(1);
    s.load(A);

    auto B = m.getCurrentTemplate();
    ASSERT_EQ(B->controlList.size(), A->controlList.size());
    for (const auto& a : A->controlList) {
        std::shared_ptr<templateCtrl> b;
        // Matched by ID, because a save lists controls in building order and not in the order they
        // were given here.
        for (const auto& c : B->controlList)
            if (c->ID == a->ID)
                b = c;
        ASSERT_NE(b, nullptr) << "control " << a->ID;
        EXPECT_EQ(comparable(*b), comparable(*a)) << "control " << a->ID;
    }
    ASSERT_EQ(B->actionBlockList.size(), 1u) << "the unused block gone, the shared one once";
    EXPECT_EQ(B->editButtonText, "Edit it");
    EXPECT_EQ(B->editButtonTexture, "knob");
    EXPECT_TRUE(B->ShowTopBarCustomButton);
    // The text is taken before the second load, so it cannot be affected by what that load does to
    // the record.
    const std::string bytes = B->ToXmlText();

    s.load(B);
    s.step(); // the first load's objects go at the end of the frame
    // Without the frame above, objects of the first load would still be in the scene when the
    // second save reads it.
    EXPECT_EQ(m.getCurrentTemplate()->ToXmlText(), bytes);
}

// Saving before a project was loaded has to give a usable record with empty lists and not a null
// pointer. Its ID of -1 marks it as one without a number.
TEST(ProjectSaving, WithNoProjectTheRecordIsNamedNoNameAndEmpty)
{
    uitest::ProjectScene s;
    auto T = s.manager().getCurrentTemplate();
    EXPECT_EQ(T->name, "No name");
    EXPECT_EQ(static_cast<int>(T->type), 0);
    EXPECT_FALSE(T->readOnly);
    EXPECT_FALSE(T->description);
    EXPECT_TRUE(T->controlList.empty());
    EXPECT_TRUE(T->actionBlockList.empty());
    EXPECT_TRUE(T->EMDescriptor.empty());
    EXPECT_TRUE(T->screenDataList.empty());
    EXPECT_EQ(T->ID, -1);
}

TEST_F(Saving, TheRecordHoldsTheControlsInRegistrationOrderAndOnlyTheUsedBlocksOnce)
{
    auto T = m().getCurrentTemplate();
    EXPECT_EQ(T->name, "P");
    EXPECT_EQ(T->description, "D");
    EXPECT_EQ(T->type, project->type);
    std::vector<std::int32_t> ids;
    for (const auto& c : T->controlList)
        ids.push_back(c->ID);
    // Controls 1 and 4 sit directly on the screen and come first, then 2 and 3 from inside the
    // panel, although the project listed 4 last.
    EXPECT_EQ(ids, (std::vector<std::int32_t> { 1, 4, 2, 3 }))
        << "load order: a screen's controls before nested ones";
    ASSERT_EQ(T->actionBlockList.size(), 2u) << "the unused block is left out, the shared one once";
    // Compared by pointer: a project save passes on the original block objects, while a template
    // save makes copies of them.
    EXPECT_EQ(T->actionBlockList[0], project->actionBlockList[0]) << "the project's own block objects";
    EXPECT_EQ(T->actionBlockList[1], project->actionBlockList[1]);
    EXPECT_EQ(T->EMDescriptor, project->EMDescriptor);
    EXPECT_EQ(T->screenDataList, project->screenDataList);
    // Index 2 is button 2 in the order checked above. The project holds its panel, so the link is
    // kept.
    EXPECT_EQ(T->controlList[2]->onPanelID, 1);
}

TEST_F(Saving, TheTopBarButtonsGiveTheirLook)
{
    // Built after the project was loaded and given values by hand, so the look in the save can
    // only come from the components of this button.
    engine::SceneObject* GO = s.scene().createUiObject("editButton", &s.canvas());
    auto* button = GO->addComponent<engine::ui::Button>();
    auto* image = GO->addComponent<engine::ui::Image>();
    auto sprite = std::make_shared<engine::Sprite>(nullptr, engine::PixelRect {}, glm::vec2(0.5f), 100.0f);
    sprite->setName("knob");
    image->setSprite(sprite);
    image->setColor({ 0.1f, 0.2f, 0.3f, 0.4f });
    GO->addComponent<ScreenButtonParam>()->customButton = true;
    auto* text = s.scene().createUiObject("Text", GO)->addComponent<engine::ui::Text>();
    text->setText("Edit!");
    text->setFontSize(17);
    text->setColor({ 0.5f, 0.6f, 0.7f, 0.8f });
    m().editButton = button;
    auto T = m().getCurrentTemplate();
    EXPECT_EQ(T->editButtonText, "Edit!");
    EXPECT_EQ(T->editButtonTexture, "knob");
    EXPECT_TRUE(T->editCustomButton);
    EXPECT_EQ(T->editButtonFontSize, 17);
    EXPECT_FLOAT_EQ(T->editButtonBackgroundColor.b, 0.3f);
    EXPECT_FLOAT_EQ(T->editButtonFontColor.a, 0.8f);
    // showTopBarButton was not set in this test. A missing button must be passed over without
    // failing the save.
    EXPECT_FALSE(T->ShowTopBarCustomButton) << "a button that is not set keeps the defaults";
}

// Calls the cut directly on hand-made records, without a scene. References stay when they point
// into the saved set; targets outside it are removed and a value source outside it becomes -1.
TEST(ProjectSavingCuts, ActionReferencesLeavingTheSetAreCutInEveryCopy)
{
    auto member = [](std::int32_t ID, std::int32_t blockID) {
        auto c = std::make_shared<templateCtrl>();
        c->ID = ID;
        c->actionBlockID = blockID;
        return c;
    };
    const std::vector<std::shared_ptr<templateCtrl>> set { member(1, -1), member(2, 10) };
    struct Case {
        const char* what;
        std::shared_ptr<templateCtrl> ctrl;
        // Null means that the control is saved alone, and then its own ID is the whole set.
        const std::vector<std::shared_ptr<templateCtrl>>* all;
        std::vector<std::int32_t> targets;
        std::int32_t valueFrom;
        std::vector<std::int32_t> keptTargets;
        std::int32_t keptValueFrom;
    };
    // In the first case 7 and 8 are outside the set {1, 2}, so targets 1, 7, 2, 8 become 1, 2 in
    // the same order. In the third the set is only control 2, so 1, 2, 7 becomes 2, and a value
    // source of 2 is kept because it is the control itself.
    const Case cases[] = {
        { "inside the set", set[1], &set, { 1, 7, 2, 8 }, 1, { 1, 2 }, 1 },
        { "value source outside", set[1], &set, { 2 }, 7, { 2 }, -1 },
        { "alone keeps only itself", set[1], nullptr, { 1, 2, 7 }, 2, { 2 }, 2 },
        { "alone, value from another", set[1], nullptr, { 1 }, 1, {}, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two copies share ID 10, as happens when two controls use one block. The cut has to reach
        // both of them and not stop at the first match.
        std::vector<std::shared_ptr<actionBlock>> ABList { block(10, c.targets, c.valueFrom),
            block(10, c.targets, c.valueFrom), block(11, c.targets, c.valueFrom) };
        ASSERT_TRUE(templateGlobalManager::resetActionBlockCtrlIDs(*c.ctrl, c.all, ABList));
        for (int copy = 0; copy < 2; ++copy) {
            EXPECT_EQ(firstAction(*ABList[copy]).targetID, c.keptTargets) << "copy " << copy;
            EXPECT_EQ(firstAction(*ABList[copy]).valueFromControlID, c.keptValueFrom) << "copy " << copy;
        }
        EXPECT_EQ(firstAction(*ABList[2]).targetID, c.targets) << "another block is untouched";
    }
    std::vector<std::shared_ptr<actionBlock>> none;
    // Control 1 has a block ID of -1, so an empty list is fine and counts as success.
    EXPECT_TRUE(templateGlobalManager::resetActionBlockCtrlIDs(*set[0], &set, none))
        << "no block, nothing to cut";
    // Control 2 names block 10, which the list does not hold. That is reported as a failure,
    // unlike the case of having no block.
    EXPECT_FALSE(templateGlobalManager::resetActionBlockCtrlIDs(*set[1], &set, none))
        << "Action block not found!";
}

TEST(ProjectSavingCuts, ParentAndLinkedControlLinksLeavingTheSetBecomeMinusOne)
{
    auto c = std::make_shared<templateCtrl>();
    c->ID = 1;
    auto inner = std::make_shared<templateCtrl>();
    inner->ID = 5;
    // The set holds IDs 1 and 5, so among the links below only the panel link points inside it.
    const std::vector<std::shared_ptr<templateCtrl>> set { c, inner };
    c->onPanelID = 5;
    c->onSlider2DID = 6;
    c->onMeshRenderer3DID = 7;
    c->onMultiSwitchRendererID = -1;
    c->linkedGOID = 8;
    templateGlobalManager::resetPanelOwningIDs(*c, set);
    EXPECT_EQ(c->onPanelID, 5);
    EXPECT_EQ(c->onSlider2DID, -1);
    EXPECT_EQ(c->onMeshRenderer3DID, -1);
    EXPECT_EQ(c->onMultiSwitchRendererID, -1);
    EXPECT_EQ(c->linkedGOID, -1);
    // The linked control was cut above because 8 is outside the set. With 5 it has to stay, and
    // the second call shows that the cut looks at the target and does not clear the field in
    // general.
    c->linkedGOID = 5;
    templateGlobalManager::resetPanelOwningIDs(*c, set);
    EXPECT_EQ(c->linkedGOID, 5);
}

TEST_F(Saving, TheCopiesOfAContainerAreBreadthFirstWithABlockCopyPerControl)
{
    // The container to copy comes from this global and is not passed as an argument.
    Edit::contextualMenuParent = s.control(1);
    std::shared_ptr<templateCtrl> root;
    std::vector<std::shared_ptr<templateCtrl>> children;
    std::vector<std::shared_ptr<actionBlock>> ABList;
    networkLayer::setSelectedGameName("Game");
    ASSERT_TRUE(m().prepareDataForSavingTemplateWithChildren("Mine", true, root, children, ABList));
    // The game name is global too. It is cleared again after the call that needed it, so later
    // tests do not inherit it.
    networkLayer::setSelectedGameName(std::nullopt);
    EXPECT_EQ(root->name, "Mine");
    EXPECT_EQ(root->gameName, "Game");
    EXPECT_EQ(root->linkedGOID, -1) << "the linked button is outside the template";
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0]->ID, 2);
    EXPECT_EQ(children[1]->ID, 3);
    EXPECT_EQ(children[0]->onPanelID, 1) << "a link inside the set stays";
    // Button and toggle both use block 10, so two copies come back, each with its own action that
    // can be changed without affecting the other.
    ASSERT_EQ(ABList.size(), 2u) << "a shared block is copied once per control";
    for (const auto& b : ABList) {
        EXPECT_NE(b, project->actionBlockList[0]) << "copies, not the project's block";
        // Of the targets 2, 3, 4, 9 only 2 and 3 belong to the copied set. The value source 4 is
        // outside it too and becomes -1.
        EXPECT_EQ(firstAction(*b).targetID, (std::vector<std::int32_t> { 2, 3 }));
        EXPECT_EQ(firstAction(*b).valueFromControlID, -1);
    }
    // A cut made on the shared block instead of a copy would damage the open project, and this
    // check would show it.
    EXPECT_EQ(firstAction(*project->actionBlockList[0]).targetID, (std::vector<std::int32_t> { 2, 3, 4, 9 }))
        << "the live block is untouched";
}

// Runs the whole dialogue for each path: alone, with children, children refused, name taken,
// cancelled, and control gone. The steps share one scene, so each part relies on the boxes and
// windows of the part before being closed.
TEST_F(Saving, TemplateFlowsAskWhatTheyMustAndSendWhatTheyShould)
{
    // A button alone: the name window at once; the block keeps only the button's own target.
    Edit::contextualMenuParent = s.control(2);
    m().saveSelectedTemplate();
    s.step();
    EXPECT_EQ(s.topMessageBox(), nullptr) << "no children question for a button";
    ASSERT_TRUE(enterName("Alone"));
    ASSERT_EQ(sent().size(), 1u);
    {
        // The document lives in its own block, because the nodes read from it must not be used
        // after it is gone.
        pugi::xml_document doc;
        auto ctrl = templateCtrl::FromXml(commandOf(doc, sent()[0]).child("templateCtrl"));
        ASSERT_NE(ctrl, nullptr);
        EXPECT_EQ(ctrl->name, "Alone");
        // Saved alone, the button has lost its panel, so the link is cleared and the screen is
        // saved as 0.
        EXPECT_EQ(ctrl->onPanelID, -1);
        EXPECT_EQ(ctrl->screen, 0);
        auto b = actionBlock::FromXml(commandOf(doc, sent()[0]).child("templateCtrl").child("actionBlock"));
        ASSERT_NE(b, nullptr);
        // Block 10 listed 2, 3, 4 and 9. With the button as the whole set only its own ID remains,
        // and the value source 4 is cut.
        EXPECT_EQ(firstAction(*b).targetID, (std::vector<std::int32_t> { 2 }));
        EXPECT_EQ(firstAction(*b).valueFromControlID, -1);
    }
    EXPECT_EQ(s.topMessageBox(), nullptr) << "a template alone says nothing";

    // A panel, Yes: the assembly, then the box.
    ASSERT_TRUE(saveWithChildren(s.control(1), "Group"));
    {
        pugi::xml_document doc;
        pugi::xml_node t = commandOf(doc, sent()[0]).child("templateCtrl");
        // Two children and two blocks: the children share block 10, but the command carries one
        // copy for each of them.
        EXPECT_EQ(std::distance(t.child("children").begin(), t.child("children").end()), 2);
        EXPECT_EQ(std::distance(t.child("actionBlocks").begin(), t.child("actionBlocks").end()), 2);
    }
    ASSERT_NE(s.topMessageBox(), nullptr);
    EXPECT_EQ(uitest::ShellScene::messageOf(*s.topMessageBox()),
        "The saved control template will be displayed in the assembly classifier in the edit menu.");
    ASSERT_TRUE(s.answer(Result::OK));

    // A panel, No: alone, no box after.
    link->commands.clear();
    // The panel is still the chosen control from the step before, so the children question comes
    // up again and can be answered with No.
    m().saveSelectedTemplate();
    s.step();
    ASSERT_TRUE(s.answer(Result::NO));
    ASSERT_TRUE(enterName("PanelAlone"));
    ASSERT_EQ(sent().size(), 1u);
    {
        pugi::xml_document doc;
        // An absent element converts to false, so this checks that the command has no children
        // element at all, not even an empty one.
        EXPECT_FALSE(commandOf(doc, sent()[0]).child("templateCtrl").child("children"));
    }
    EXPECT_EQ(s.topMessageBox(), nullptr);

    // A name a palette entry has: the box, nothing sent.
    link->commands.clear();
    auto entry = std::make_shared<templateCtrl>();
    entry->name = "Taken";
    // The palette entry has no object, only a record, which is enough because the name is what the
    // new template is compared by.
    m().templateControlList.emplace_back(nullptr, entry);
    Edit::contextualMenuParent = s.control(4);
    m().saveSelectedTemplate();
    s.step();
    ASSERT_TRUE(enterName("Taken"));
    ASSERT_NE(s.topMessageBox(), nullptr);
    EXPECT_EQ(uitest::ShellScene::messageOf(*s.topMessageBox()), "Template name already exists.");
    ASSERT_TRUE(s.answer(Result::OK));
    // The clash is found before anything is sent, so the user can try again without a half-saved
    // template.
    EXPECT_TRUE(sent().empty());

    // Cancel ends the flow.
    m().saveSelectedTemplate();
    s.step();
    ASSERT_NE(nameWindow(), nullptr);
    nameWindow()->CancelClick();
    s.step();
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(nameWindow(), nullptr);

    // The control goes while the window is open: nothing is sent.
    m().saveSelectedTemplate();
    s.step();
    // Loads another project while the name window is still open. The window survives the load, but
    // the control it was opened for is gone.
    s.load(uitest::projectOf({ record(7, ctrlType::BUTTON) }));
    s.step();
    // Cleared after the load, so a command sent by the load is not mistaken for a template save.
    link->commands.clear();
    ASSERT_TRUE(enterName("Late"));
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(s.logged("Fail to get ctrl data"));
}

// Positions are tied to their switch by onMultiSwitchRendererID and not by a panel link, so this
// shows that collecting children follows that link too.
TEST_F(Saving, ASwitchIsSavedAsATemplateWithItsPositions)
{
    auto sw = record(1, ctrlType::MULTI_SWITCH_RENDERER);
    std::vector<std::shared_ptr<templateCtrl>> controls { sw };
    for (std::int32_t i = 0; i < 2; ++i) {
        // The screen is -1 because the position belongs to its switch. The index gives the order
        // in which the texts are expected at the end.
        auto p = record(2 + i, ctrlType::MULTI_SWITCH_POSITION, -1, i);
        p->onMultiSwitchRendererID = 1;
        p->text = "Way " + std::to_string(i + 1);
        p->actionBlockID = 10 + i;
        controls.push_back(p);
    }
    auto P = uitest::projectOf(controls);
    // Each position has a block of its own that targets only itself, so nothing is cut and both
    // blocks go into the template.
    P->actionBlockList = { block(10, { 2 }), block(11, { 3 }) };
    s.load(P);
    ASSERT_TRUE(saveWithChildren(s.control(1), "Switch"));
    pugi::xml_document doc;
    pugi::xml_node t = commandOf(doc, sent()[0]).child("templateCtrl");
    auto root = templateCtrl::FromXml(t);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->type, ctrlType::MULTI_SWITCH_RENDERER);
    std::vector<std::string> texts;
    for (pugi::xml_node child : t.child("children").children()) {
        auto c = templateCtrl::FromXml(child);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->type, ctrlType::MULTI_SWITCH_POSITION);
        // The link has to match the ID the root has in the same command, otherwise the positions
        // could not be put back on their switch when the template is used.
        EXPECT_EQ(c->onMultiSwitchRendererID, root->ID);
        // An unset text becomes an empty string here, so a lost label shows up as a difference in
        // the list below and not as an error in the loop.
        texts.push_back(c->text.value_or(""));
    }
    EXPECT_EQ(texts, (std::vector<std::string> { "Way 1", "Way 2" }));
    EXPECT_EQ(std::distance(t.child("actionBlocks").begin(), t.child("actionBlocks").end()), 2);
}

TEST_F(Saving, AnUnconnectedTemplateSaveSaysSo)
{
    // The link still records each command but reports that it was not taken, which is how a
    // missing connection looks to the caller.
    link->taken = false;
    // Button 4 is saved without a question and panel 1 with its children, so both ways of sending
    // are covered. The answer is used only for the panel.
    const std::pair<std::int32_t, Result> cases[] = { { 4, Result::OK }, { 1, Result::YES } };
    for (const auto& [ID, answer] : cases) {
        SCOPED_TRACE(ID);
        Edit::contextualMenuParent = s.control(ID);
        m().saveSelectedTemplate();
        s.step();
        if (ID == 1) {
            ASSERT_TRUE(s.answer(answer));
        }
        // The name is accepted as usual, because the failure shows only when the command is sent.
        ASSERT_TRUE(enterName("Offline"));
        ASSERT_NE(s.topMessageBox(), nullptr);
        EXPECT_EQ(
            uitest::ShellScene::messageOf(*s.topMessageBox()), "Not connected: the template was not saved.");
        ASSERT_TRUE(s.answer(Result::OK));
        // After a successful save of a container another box would follow. Here the error must be
        // the last one.
        EXPECT_EQ(s.topMessageBox(), nullptr) << "no assembly box after a failed upload";
    }
}

TEST_F(Saving, ATypeTheFactoryLacksIsNotSupported)
{
    engine::SceneObject* GO = s.scene().createObject("odd");
    // The number is cast to the enum without a named value, and the factory's table has no row for
    // it. The save must give null and log it instead of returning a half-filled record.
    auto data = record(30, static_cast<ctrlType>(42));
    EXPECT_EQ(m().getTemplateData({ GO, data }), nullptr);
    EXPECT_TRUE(s.logged("Current ctrl Type not supported"));
}

TEST_F(Saving, TheSaveButtonUploadsTheProjectOrSaysWhyNot)
{
    engine::SceneObject* GO = s.scene().createUiObject("SaveButton", &s.canvas());
    auto* button = GO->addComponent<engine::ui::Button>();
    auto* script = GO->addComponent<saveTemplateButtonScript>();
    // The script needs its links set before the first click, since the click reads the project
    // through them.
    script->TGM = &m();
    script->NL = &nl;

    script->saveClick();
    ASSERT_EQ(sent().size(), 1u);
    // A successful upload disables the button. That is why the cases below have to enable it again
    // before each click.
    EXPECT_FALSE(button->interactable()) << "greyed out until the next load";
    {
        pugi::xml_document doc;
        pugi::xml_node command = commandOf(doc, sent()[0]);
        auto back = template_::FromXml(command.child("template"));
        ASSERT_NE(back, nullptr);
        // The sent bytes are read back into a project and written out again, so the comparison is
        // between two texts made the same way and covers the whole project.
        EXPECT_EQ(back->ToXmlText(), m().getCurrentTemplate()->ToXmlText());
    }

    struct Case {
        const char* what;
        bool readOnly;
        bool taken;
        const char* message;
    };
    // The read-only case keeps the link working, so the refusal can only come from the flag. The
    // other case is writable and has a refusing link.
    const Case cases[] = {
        { "read-only", true, true, "This project is read-only and was not saved." },
        { "not connected", false, false, "Not connected: the project was not saved." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        link->commands.clear();
        link->taken = c.taken;
        // This is the same object that was loaded, so changing the flag here acts on the open
        // project without another load.
        project->readOnly = c.readOnly;
        button->setInteractable(true);
        script->saveClick();
        // A read-only project is stopped before sending, so nothing is recorded. Without a
        // connection the attempt is made and recorded once, then refused.
        EXPECT_EQ(sent().size(), c.readOnly ? 0u : 1u);
        // After a save that failed the button stays usable, so the user can try again without
        // loading the project anew.
        EXPECT_TRUE(button->interactable());
        ASSERT_NE(s.topMessageBox(), nullptr);
        EXPECT_EQ(uitest::ShellScene::messageOf(*s.topMessageBox()), c.message);
        // The box has to be answered before the next case, or the message read there could be the
        // one from this case.
        ASSERT_TRUE(s.answer(Result::OK));
    }
}

} // namespace
