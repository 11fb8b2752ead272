// The control factory: records to live controls and back, texture slots, forms, templates.
#include "controls/DragPanel.h"
#include "controls/DragSetAsNewParent.h"
#include "controls/LiveControlProject.h"
#include "controls/MeshHolderScript.h"
#include "controls/MeshRendererQEV.h"
#include "controls/MultiSwitchRenderer.h"
#include "controls/PanelExtendedFunc.h"
#include "controls/SafetyButton.h"
#include "controls/Slider2D.h"
#include "controls/alphaHitTest.h"
#include "controls/buttonExtFunctions.h"
#include "controls/inventoryBlock.h"
#include "controls/inventoryEmpty.h"
#include "engine/Canvas.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture2D.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "project/controlTypeTable.h"
#include "project/templateGlobalManager.h"
#include "tests/support/ProjectScene.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using networkLayer::ctrlType;
using networkLayer::templateCtrl;
using networkLayer::texturetype;
using Color = documents::Color;
using uitest::projectOf;
using uitest::record;

// The record fields one type maps to its object, which getDataOf must give back.
struct fieldSet {
    // Pointers to members let fill write a field and the test compare it from one list. A field
    // left out of its type's lists is not compared by those loops, so a newly mapped field has to
    // be added here.
    std::vector<Color templateCtrl::*> colors;
    std::vector<float templateCtrl::*> floats;
    std::vector<bool templateCtrl::*> flags;
    std::vector<std::int32_t templateCtrl::*> ints;
    // Switches on the check of the text, font, colour, style, size and autoresize. fill writes
    // these for every type, but only a type with a label of its own can give them back.
    bool label { false };
    // The same switch for the second label, the one shown while pressed or on. Buttons and toggle
    // buttons are the two types that set it.
    bool activeLabel { false };
};

// The table is built on the first call and lives until the program ends, so the returned reference
// can be held safely across the test's loop body.
const fieldSet& fieldsOf(ctrlType type)
{
    using T = templateCtrl;
    static const std::map<ctrlType, fieldSet> table {
        { ctrlType::BUTTON,
            { { &T::backgroundColor, &T::activeColor }, { &T::repeatPressedTriggerDelay },
                { &T::toggleActiveText, &T::toggleActiveColor, &T::ScreenNavToggle,
                    &T::repeatPressedTrigger },
                { &T::ToScreen }, true, true } },
        { ctrlType::TOGGLE_BUTTON,
            { { &T::backgroundColor, &T::activeColor }, { &T::repeatPressedTriggerDelay },
                { &T::toggleActiveText, &T::toggleActiveColor, &T::toggleNormallyOn,
                    &T::repeatPressedTrigger },
                {}, true, true } },
        { ctrlType::SLIDER_1D,
            { { &T::backgroundColor, &T::foregroundColor, &T::handleColor },
                { &T::springCenterX, &T::springForce }, { &T::springToCenter }, {} } },
        { ctrlType::SLIDER_2D,
            { { &T::backgroundColor, &T::foregroundColor, &T::handleColor },
                { &T::springForce, &T::springCenterX, &T::springCenterY },
                { &T::springToCenter, &T::autoCenterOnClickX, &T::autoCenterOnClickY, &T::slidingPanelOn },
                {} } },
        { ctrlType::PANEL,
            { { &T::backgroundColor }, {},
                { &T::panelHorizontalStack, &T::panelVerticalStack, &T::panelToggleGroup,
                    &T::panelTogGrpAllowOff },
                { &T::linkedGOID } } },
        { ctrlType::IMAGE, { { &T::backgroundColor }, {}, {}, {} } },
        { ctrlType::POV,
            { { &T::povOuter, &T::povMiddle, &T::povInner, &T::handleColor }, { &T::springForce },
                { &T::springToCenter }, {} } },
        { ctrlType::MULTI_AXIS_SLIDER,
            { { &T::backgroundColor, &T::multiAxis1Fill, &T::multiAxis2Fill, &T::multiAxis3Fill,
                  &T::multiAxis1, &T::multiAxis2, &T::multiAxis3, &T::multiAxisZero1, &T::multiAxisZero2,
                  &T::multiAxisZero3, &T::handleColor },
                { &T::springForce }, { &T::springToCenter }, {}, true } },
        { ctrlType::TEXT, { { &T::backgroundColor }, {}, {}, {}, true } },
        { ctrlType::INVENTORY_BLOCKS,
            { { &T::inventoryBlockBackgroundColor, &T::inventoryBlockContentColor,
                  &T::inventoryBlockEmptyColor, &T::inventoryBlockScrollColor,
                  &T::inventoryBlockScrollZoneColor, &T::inventoryBlockTabsColor },
                {}, {}, {} } },
        { ctrlType::ACCELERO,
            { { &T::AcceleroXBackground, &T::AcceleroXFill, &T::AcceleroXHandle, &T::AcceleroZBackground,
                  &T::AcceleroZFill, &T::AcceleroZHandle },
                { &T::AcceleroXRange, &T::AcceleroXCenter, &T::AcceleroXSmooth, &T::AcceleroZRange,
                    &T::AcceleroZCenter, &T::AcceleroZSmooth },
                { &T::AcceleroXInvert, &T::AcceleroZInvert }, {} } },
        { ctrlType::MOUSE_PAD,
            { { &T::backgroundColor, &T::foregroundColor, &T::mouseScrollBarColor, &T::mouseLeftButtonColor,
                  &T::mouseMiddleButtonColor, &T::mouseRightButtonColor, &T::mouseX1ButtonColor,
                  &T::mouseX2ButtonColor, &T::mouseLeftButtonTextColor, &T::mouseMiddleButtonTextColor,
                  &T::mouseRightButtonTextColor, &T::mouseX1ButtonTextColor, &T::mouseX2ButtonTextColor },
                {}, { &T::mouseAbsolute }, {} } },
        { ctrlType::MESH_RENDERER,
            { { &T::backgroundColor, &T::lightColor },
                { &T::animationDelay, &T::rotationSpeedX, &T::rotationSpeedY, &T::rotationSpeedZ,
                    &T::dragForce, &T::dragRotationSpeed },
                { &T::animationOn }, {} } },
        { ctrlType::GAUGE, { { &T::backgroundColor, &T::foregroundColor, &T::handleColor }, {}, {}, {} } },
        { ctrlType::PAD8,
            { { &T::povOuter, &T::povMiddle, &T::handleColor }, { &T::springForce }, { &T::springToCenter },
                {} } },
        { ctrlType::SAFETY_BUTTON,
            { { &T::safetyButtonUnlockedColor, &T::safetyButtonLockedColor, &T::safetyButtonHandleColor },
                { &T::safetyButtonLockDelay, &T::repeatPressedTriggerDelay, &T::alphaHitTestThreshold },
                { &T::safetyButtonAutoLock, &T::safetyButtonClickLock, &T::repeatPressedTrigger,
                    &T::AlphaHitTestActivated },
                {}, true } },
        { ctrlType::MULTI_SWITCH_RENDERER, { {}, {}, { &T::MultiSwitchAsToggleGroupe }, {} } },
        { ctrlType::MULTI_SWITCH_POSITION,
            { { &T::backgroundColor }, { &T::repeatPressedTriggerDelay, &T::alphaHitTestThreshold },
                { &T::repeatPressedTrigger, &T::AlphaHitTestActivated }, {}, true } },
    };
    // A type without a row throws std::out_of_range here. A type added to the control type table
    // therefore fails the round trip until its fields are listed, instead of passing with nothing
    // compared.
    return table.at(type);
}

// Gives every mapped field a value of its own, so a swapped reader shows.
void fill(templateCtrl& c, const fieldSet& f)
{
    // One counter runs on through colours, floats and integers. For a BUTTON the two colours use 1
    // and 2, the repeat delay becomes 0.1 * 3 = 0.3 and ToScreen becomes 4. The longest colour
    // list has 13 entries, so red reaches 13 / 40 = 0.325 and the channels stay between 0 and 1.
    float n = 1;
    for (auto field : f.colors) {
        c.*field = { n / 40, n / 50, n / 60, 1 - n / 70 };
        ++n;
    }
    for (auto field : f.floats)
        c.*field = 0.1f * n++;
    for (auto field : f.ints)
        c.*field = static_cast<std::int32_t>(n++);
    // Turning every flag on includes toggleActiveColor for buttons and toggle buttons. That is
    // what lets their activeColor come back as filed, since without it the colour is derived from
    // the background.
    for (auto field : f.flags)
        c.*field = true;
    c.text = "Label text";
    c.fontName = "DejaVu Sans";
    c.fontColor = { 0.9f, 0.1f, 0.2f, 1 };
    c.fontStyle = networkLayer::FontStyle::Italic;
    c.fontSize = 31;
    c.autoresize = true;
    c.toggleActiveTextStr = "Active text";
    c.toggleActiveFontName = "Arial";
    c.toggleActiveFontColor = { 0.3f, 0.4f, 0.5f, 1 };
    c.toggleActiveFontStyle = networkLayer::FontStyle::Bold;
    c.toggleActiveFontSize = 17;
    c.toggleActiveAutoresize = false;
    // These corners give a control 0.5 of the screen wide and 0.3 high. The expected templateRatio
    // in the round trip is worked out from the same two figures, so change them together.
    c.anchMin = { 0.11f, 0.12f };
    c.anchMax = { 0.61f, 0.42f };
    // A turn of 30 degrees about z: the sine and cosine of the half angle, 15 degrees, are
    // 0.258819 and 0.965926. The quaternion has to stay of unit length to come back unchanged from
    // a transform.
    c.rotation = { 0, 0, 0.258819f, 0.965926f };
    c.subType = 3;
    c.lockRatio = true;
    c.autoresizeChildren = true;
    c.actionBlockID = 77;
    // "NULL" leaves an image without a sprite, so this entry could not be worked out again from
    // what the control shows. It comes back only if the slots are carried over from the record.
    c.textures[texturetype::MIDDLEGROUND] = { "NULL", true };
}

// The tolerance leaves room for float rounding in derived tints, yet it is far below one step of
// an 8-bit channel (1 / 255, about 0.004), so a colour that passed through bytes would fail.
void expectNear(Color a, Color b, const std::string& what)
{
    EXPECT_NEAR(a.r, b.r, 1e-6) << what;
    EXPECT_NEAR(a.g, b.g, 1e-6) << what;
    EXPECT_NEAR(a.b, b.b, 1e-6) << what;
    EXPECT_NEAR(a.a, b.a, 1e-6) << what;
}

TEST(ControlFactory, EachTypeGivesBackEveryFieldItLoaded)
{
    // Walking the factory's own table means a newly built type is tested without being named here.
    // Each row gets a scene of its own, so record numbers and log lines do not carry over from one
    // type to the next.
    for (const project::controlTypeOps& row : project::controlTypeTable::rows()) {
        // A model lives inside its widget and keeps its template's layout: tested below.
        if (row.type == ctrlType::MESH_HOLDER)
            continue;
        const std::string name = "type " + std::to_string(static_cast<int>(row.type));
        uitest::ProjectScene s;
        auto c = record(5, row.type, 2, 5);
        const fieldSet& f = fieldsOf(row.type);
        fill(*c, f);
        // The check mark shows the active colour only with toggleActiveColor set (below).
        s.load(projectOf({ record(1, ctrlType::TEXT, 2, 0), c }));
        templateGlobalManager& m = s.manager();
        // The read back takes a registered entry, the pair of live object and record, and loading
        // is what put it there. The assertion guards the dereference below.
        const auto* entry = m.getFullControlData(s.control(5));
        ASSERT_NE(entry, nullptr) << name;
        std::vector<std::int32_t> blocks;
        auto back = m.getDataOfControl(*entry, blocks);
        ASSERT_NE(back, nullptr) << name;

        EXPECT_EQ(back->type, row.type) << name;
        EXPECT_EQ(back->ID, 5) << name;
        EXPECT_EQ(back->screen, 2) << name;
        // The record was filed at position 5, but the screen holds just one other control, which
        // sits at 0. The 1 shows that the position is read from the live sibling order and not
        // copied from the record.
        EXPECT_EQ(back->childPos, 1) << name;
        // The read back appends the control's action block to the caller's list as well as writing
        // it to the record, so both places are checked.
        EXPECT_EQ(blocks, std::vector<std::int32_t> { 77 }) << name;
        EXPECT_EQ(back->actionBlockID, 77) << name;
        EXPECT_EQ(back->subType, 3) << name;
        EXPECT_TRUE(back->lockRatio && back->autoresizeChildren) << name;
        EXPECT_EQ(back->textures, c->textures) << name << ": slots are copied, never read from images";
        EXPECT_NEAR(back->anchMin.x, 0.11f, 1e-6) << name;
        EXPECT_NEAR(back->anchMax.y, 0.42f, 1e-6) << name;
        EXPECT_NEAR(back->rotation.z, 0.258819f, 1e-5) << name;
        EXPECT_NEAR(back->rotation.w, 0.965926f, 1e-5) << name;
        // The screen area measures 1280 by 800 here, so the control is 640 wide and 240 high and
        // the ratio is about 2.667. It is measured from the live shape, which is why the filed
        // value plays no part.
        EXPECT_NEAR(back->templateRatio, (0.5f * 1280) / (0.3f * 800), 1e-3) << name;
        EXPECT_EQ(back->name, std::nullopt) << name;
        for (auto field : f.colors)
            expectNear((*back).*field, (*c).*field, name);
        for (auto field : f.floats)
            EXPECT_FLOAT_EQ((*back).*field, (*c).*field) << name;
        for (auto field : f.flags)
            EXPECT_TRUE((*back).*field) << name;
        for (auto field : f.ints)
            EXPECT_EQ((*back).*field, (*c).*field) << name;
        if (f.label) {
            EXPECT_EQ(back->text, "Label text") << name;
            EXPECT_EQ(back->fontName, "DejaVu Sans") << name;
            expectNear(back->fontColor, c->fontColor, name);
            EXPECT_EQ(back->fontStyle, networkLayer::FontStyle::Italic) << name;
            EXPECT_EQ(back->fontSize, 31) << name;
            EXPECT_TRUE(back->autoresize) << name;
        }
        if (f.activeLabel) {
            EXPECT_EQ(back->toggleActiveTextStr, "Active text") << name;
            EXPECT_EQ(back->toggleActiveFontName, "Arial") << name;
            EXPECT_EQ(back->toggleActiveFontStyle, networkLayer::FontStyle::Bold) << name;
            EXPECT_EQ(back->toggleActiveFontSize, 17) << name;
            EXPECT_FALSE(back->toggleActiveAutoresize) << name;
        }
    }
}

TEST(ControlFactory, TheCheckMarkDerivesItsColourFromTheBackgroundUnlessTold)
{
    uitest::ProjectScene s;
    auto c = record(1, ctrlType::TOGGLE_BUTTON);
    c->backgroundColor = { 0.2f, 0.6f, 0.5f, 1 };
    // This colour is filed but toggleActiveColor stays off, so it must not come back.
    c->activeColor = { 0.9f, 0.9f, 0.9f, 1 };
    s.load(projectOf({ c }));
    std::vector<std::int32_t> blocks;
    auto back = s.manager().getDataOfToggleButton(*s.manager().getFullControlData(s.control(1)), blocks);
    // The expected figures move each channel by 0.16 across the half mark: 0.2 rises to 0.36,
    // while 0.6 falls to 0.44 and 0.5, counted with the upper side, falls to 0.34.
    expectNear(back->activeColor, { 0.36f, 0.44f, 0.34f, 1 }, "derived check mark");
    // The highlight follows the same pattern with a smaller step of 0.06, so 0.2 becomes 0.26 and
    // 0.6 becomes 0.54. The alpha of 0.3 passes through untouched.
    expectNear(templateGlobalManager::highlightedColor({ 0.2f, 0.6f, 0.5f, 0.3f }),
        { 0.26f, 0.54f, 0.44f, 0.3f }, "highlight");
    expectNear(
        templateGlobalManager::disabledColor({ 0, 0, 0, 0 }), { 0.82f, 0.82f, 0.82f, 0.5f }, "disabled");
}

// The tests compare sprites by pointer, so no texture or real rectangle is needed. Each call makes
// a distinct object, which is what tells one sprite from another.
std::shared_ptr<engine::Sprite> sprite()
{
    return std::make_shared<engine::Sprite>(
        nullptr, engine::PixelRect {}, glm::vec2(0.5f), 100.0f, glm::vec4(0));
}

// Texture slots against a registry holding one resource "Wood".
class TextureSlots : public ::testing::Test {
protected:
    // The registry has to be filled before a test loads a project, because loading is when the
    // slot names are looked up.
    void SetUp() override
    {
        wood = sprite();
        auto res = std::make_shared<networkLayer::resource>();
        res->name = "Wood";
        res->sprite = wood;
        // Slots are resolved through this key, so it has to match the name the records use in
        // their texture entries.
        s.manager().allResources["Wood"] = res;
        original = sprite();
    }
    // An image showing the template's sprite, with a preserve-aspect flag of false.
    engine::ui::Image& freshImage()
    {
        // A new object for every call keeps one case's sprite and flag from leaking into the next.
        auto* o = s.scene().createUiObject("Probe", &s.canvas());
        auto* img = o->addComponent<engine::ui::Image>();
        img->setSprite(original);
        return *img;
    }

    uitest::ProjectScene s;
    std::shared_ptr<engine::Sprite> wood;
    // Stands for the sprite a template brings along. If a call leaves an image alone, this is what
    // it still shows, which sets "left as it was" apart from "cleared".
    std::shared_ptr<engine::Sprite> original;
};

TEST_F(TextureSlots, TheGeneralRule)
{
    // The four names cover the four outcomes: "default" leaves the image alone, "NULL" clears it,
    // a registered name replaces the sprite, and an unregistered one leaves it alone like
    // "default".
    const std::pair<const char*, std::shared_ptr<engine::Sprite>> cases[]
        = { { "default", original }, { "NULL", nullptr }, { "Wood", wood }, { "Unknown", original } };
    for (const auto& [name, shown] : cases) {
        engine::ui::Image& img = freshImage();
        s.manager().setCorrectSpriteForResource({ name, true }, img);
        EXPECT_EQ(img.sprite(), shown) << name;
        EXPECT_TRUE(img.preserveAspect()) << name << ": the flag is always set";
    }
    EXPECT_EQ(s.manager().getCorrectSpriteForResource({ "Wood", false }), wood);
    // The lookup gives null both for "default" and for an unknown name. A null result therefore
    // does not mean that the image should be cleared, and setCorrectSpriteForResource has to tell
    // the cases apart by the name.
    EXPECT_EQ(s.manager().getCorrectSpriteForResource({ "default", false }), nullptr);
    EXPECT_EQ(s.manager().getCorrectSpriteForResource({ "Unknown", false }), nullptr);
}

TEST_F(TextureSlots, ButtonsFallBackToTheBackgroundSlotAndTextsIgnoreReservedWords)
{
    // Five controls with different slot rules are loaded together, one child position each, so
    // that each rule is checked against the same registry.
    auto button = record(1, ctrlType::BUTTON, 1, 0);
    button->textures[texturetype::BACKGROUND] = { "Wood", false };
    auto nulled = record(2, ctrlType::BUTTON, 1, 1);
    nulled->textures[texturetype::BACKGROUND] = { "NULL", false };
    auto text = record(3, ctrlType::TEXT, 1, 2);
    text->textures[texturetype::BACKGROUND] = { "NULL", true };
    auto image = record(4, ctrlType::IMAGE, 1, 3);
    image->textures[texturetype::BACKGROUND] = { "Wood", true };
    auto pov = record(5, ctrlType::POV, 1, 4);
    pov->textures[texturetype::MIDDLEGROUND] = { "Wood", false };
    s.load(projectOf({ button, nulled, text, image, pov }));

    auto* ext = s.control(1)->getComponent<buttonExtFunctions>();
    EXPECT_EQ(ext->normalImage->sprite(), wood);
    EXPECT_EQ(ext->pressedImage->sprite(), wood) << "no FOREGROUND entry: the pressed image takes BACKGROUND";
    EXPECT_EQ(s.control(2)->getComponent<buttonExtFunctions>()->normalImage->sprite(), nullptr);
    auto* textImage = s.control(3)->getComponent<engine::ui::Image>();
    // The entry asks for a preserved aspect, but the flag stays off: for a reserved word a text
    // skips the whole slot and not just the sprite. This differs from the general rule, where the
    // flag is applied for any name.
    EXPECT_FALSE(textImage->preserveAspect()) << "a TEXT keeps its look for a reserved word";
    auto* picture = s.control(4)->getComponent<engine::ui::Image>();
    EXPECT_EQ(picture->sprite(), wood);
    EXPECT_TRUE(picture->preserveAspect());
    // The hat has a MIDDLEGROUND entry alone. Its other parts end up without a sprite and do not
    // borrow one from a neighbouring slot, unlike a button's pressed image, which takes
    // BACKGROUND.
    for (const char* part : { "POV", "CenterImage", "Handle" })
        EXPECT_EQ(s.control(5)->findPart(part)->getComponent<engine::ui::Image>()->sprite(), nullptr) << part;
    EXPECT_EQ(s.control(5)->findPart("MiddleImage")->getComponent<engine::ui::Image>()->sprite(), wood);
}

TEST_F(TextureSlots, GaugesPadsAndSafetyButtonsTakeTheirSlotsByPart)
{
    // One row fills one slot and names the part that should show it. showsWood is false for the
    // unregistered name, where the sprite must not be the registry's but the flag and colour still
    // have to arrive.
    struct Case {
        ctrlType type;
        texturetype slot;
        const char* entry;
        const char* part;
        bool showsWood;
    };
    const Case cases[] = {
        { ctrlType::GAUGE, texturetype::BACKGROUND, "Wood", "Background", true },
        { ctrlType::GAUGE, texturetype::FOREGROUND, "Wood", "Fill", true },
        { ctrlType::GAUGE, texturetype::HANDLE_1, "Wood", "Handle", true },
        { ctrlType::PAD8, texturetype::BACKGROUND, "Wood", "Pad8", true },
        { ctrlType::PAD8, texturetype::MIDDLEGROUND, "Wood", "MiddleImage", true },
        { ctrlType::PAD8, texturetype::HANDLE_1, "Wood", "Handle", true },
        { ctrlType::SAFETY_BUTTON, texturetype::BACKGROUND, "Wood", "UnlockedImage", true },
        { ctrlType::SAFETY_BUTTON, texturetype::FOREGROUND, "Wood", "LockedImage", true },
        { ctrlType::SAFETY_BUTTON, texturetype::HANDLE_1, "Wood", "Handle", true },
        { ctrlType::SAFETY_BUTTON, texturetype::FOREGROUND, "Unknown", "LockedImage", false },
    };
    // The rows are loaded one after another into the same scene. A new number for each makes the
    // lookup after a load find this row's control and not one of an earlier project.
    std::int32_t ID = 1;
    for (const Case& c : cases) {
        const std::string what = std::to_string(static_cast<int>(c.type)) + " " + c.part + " " + c.entry;
        auto r = record(ID, c.type, 1, ID - 1);
        r->textures[c.slot] = { c.entry, true };
        r->safetyButtonLockedColor = { 0.1f, 0.2f, 0.3f, 0.4f };
        s.load(projectOf({ r }));
        engine::SceneObject* part = s.control(ID)->findPart(c.part);
        ASSERT_NE(part, nullptr) << what;
        auto* img = part->getComponent<engine::ui::Image>();
        EXPECT_EQ(img->sprite() == wood, c.showsWood) << what;
        EXPECT_TRUE(img->preserveAspect()) << what << ": the flag is applied whatever the name";
        // The locked image is coloured whether or not its slot name was found. The alpha of 0.4 is
        // part of the check, so a reset to opaque white by the sprite step would show.
        if (c.type == ctrlType::SAFETY_BUTTON && c.slot == texturetype::FOREGROUND) {
            expectNear(documents::Color { img->color().r, img->color().g, img->color().b, img->color().a },
                r->safetyButtonLockedColor, what + ": the colour after the slot");
        }
        ++ID;
    }
}

// A gauge whose template has no "Handle" and two images named "Fill".
TEST(ControlFactory, AGaugeLacksAHandleAndHasTwoFills)
{
    uitest::ProjectScene s;
    templateGlobalManager& m = s.manager();
    auto c = record(1, ctrlType::GAUGE);
    c->foregroundColor = { 0.1f, 0.2f, 0.3f, 1 };
    c->handleColor = { 0.9f, 0.8f, 0.7f, 1 };
    // Creating the gauge directly skips the registry, which lets the test alter its parts before
    // they are loaded. That is also why the entry for the read back is put together by hand
    // further down.
    engine::SceneObject* GO = m.createGauge(c, false);
    ASSERT_NE(GO, nullptr);
    // Parts are found by name, so a new name is enough to make the handle missing while its image
    // stays in the tree. The renamed image then shows whether a load still reaches it.
    GO->findPart("Handle")->setName("Knob");
    // The second image is added directly under the gauge after the template's own children. It
    // therefore comes last in child order, and the read back below depends on that.
    auto* second = s.scene().createUiObject("Fill", GO)->addComponent<engine::ui::Image>();
    m.loadGauge(GO, *c);
    const auto fills = GO->getComponentsInChildren<engine::ui::Image>(true);
    int coloured = 0;
    for (auto* i : fills)
        if (i->object()->name() == "Fill") {
            EXPECT_EQ(i->color(), glm::vec4(0.1f, 0.2f, 0.3f, 1)) << "load colours every image of the name";
            ++coloured;
        }
    EXPECT_EQ(coloured, 2);
    EXPECT_NE(
        GO->findPart("Knob")->getComponent<engine::ui::Image>()->color(), glm::vec4(0.9f, 0.8f, 0.7f, 1));

    // After the load both images have the same colour, so the two must be made to differ before
    // the read back can show which of them it takes. The first keeps 0.1, 0.2, 0.3.
    second->setColor({ 0.5f, 0.5f, 0.5f, 1 });
    std::vector<std::int32_t> blocks;
    auto back = m.getDataOfGauge({ GO, c }, blocks);
    expectNear(
        back->foregroundColor, { 0.5f, 0.5f, 0.5f, 1 }, "save keeps the last of the name in child order");
    expectNear(back->handleColor, templateCtrl {}.handleColor, "no handle: the record default");
    // A gauge without a handle is a tolerated shape: neither the load nor the read back logs it.
    // The hat test further down shows the other case, where a missing image is logged.
    EXPECT_FALSE(s.logged("has no part named Handle"));
}

// The hit test of a safety button, a font the app does not have, a delay that is not a number.
TEST(ControlFactory, ASafetyButtonsHitTestAndUnknownFont)
{
    // The flag and the delay change together: the first pass has the hit test on and a delay of
    // 1.5, the second has it off and a delay that is not a number.
    for (bool on : { true, false }) {
        SCOPED_TRACE(on);
        uitest::ProjectScene s;
        auto c = record(1, ctrlType::SAFETY_BUTTON);
        c->AlphaHitTestActivated = on;
        c->alphaHitTestThreshold = 0.5f;
        c->fontName = "No Such Font";
        c->safetyButtonLockDelay = on ? 1.5f : NAN;
        s.load(projectOf({ c }));
        // The hit test hands its threshold to its images on its first frame, so they have to be
        // looked at after a step.
        s.step();
        auto* hit = s.control(1)->getComponentInChildren<alphaHitTest>(true);
        ASSERT_NE(hit, nullptr) << "the template carries a hit test";
        for (const auto& img : hit->images) {
            ASSERT_TRUE(img);
            EXPECT_FLOAT_EQ(img->alphaHitTestMinimumThreshold(), on ? 0.5f : 0.0f);
        }
        auto* label = s.control(1)->getComponentInChildren<engine::ui::Text>(true);
        // The template's font is read from a fresh instance instead of being written here, so a
        // change of font in the template does not break the test.
        const std::string templateFont = s.prefabs()
                                             .safetyButton.instantiate(s.scene())
                                             ->getComponentInChildren<engine::ui::Text>(true)
                                             ->font();
        EXPECT_EQ(label->font(), templateFont) << "an unknown font keeps the template's";
        std::vector<std::int32_t> blocks;
        auto back = s.manager().getDataOfControl(*s.manager().getFullControlData(s.control(1)), blocks);
        EXPECT_EQ(back->fontName, templateFont);
        EXPECT_EQ(back->AlphaHitTestActivated, on);
        // With the hit test off the images work with 0, yet the record still gets 0.5 back. The
        // threshold is kept apart from what the images use, so it survives a save while the test
        // is off.
        EXPECT_FLOAT_EQ(back->alphaHitTestThreshold, 0.5f);
        // A delay that is not a number never reaches the lock's timer.
        EXPECT_FLOAT_EQ(back->safetyButtonLockDelay, on ? 1.5f : 3.0f);
        // The fallback is reported on the pass with the bad delay and stays silent on the other.
        // The value that then remains is 3.0, as expected above.
        EXPECT_EQ(s.logged("safetyButtonLockDelay is not a finite number"), !on);
    }
}

// Anchors that are not finite numbers keep the template's, each pair with one log line, and
// the control's corners stay finite; a finite pair beside it is taken.
TEST(ControlFactory, ANonFiniteAnchorKeepsTheTemplates)
{
    uitest::ProjectScene s;
    auto nan = record(1, ctrlType::BUTTON);
    nan->anchMin = { 0.1f, 0.2f };
    // Only the maximum is bad here. The minimum beside it is still taken, which shows that the two
    // corners are judged separately.
    nan->anchMax = { NAN, NAN };
    auto inf = record(2, ctrlType::BUTTON);
    // One bad coordinate is enough to reject its corner: x is infinite and y is a usable 0.2, but
    // the template's minimum is kept for both.
    inf->anchMin = { INFINITY, 0.2f };
    inf->anchMax = { 0.6f, 0.7f };
    s.load(projectOf({ nan, inf }));
    s.step();
    // What the anchors are before a load writes them: the template's, in the live form.
    engine::RectTransform* shape
        = s.manager().createButton(record(3, ctrlType::BUTTON), false)->rectTransform();
    ASSERT_NE(shape, nullptr);
    const glm::vec2 templateMin = shape->anchorMin();
    const glm::vec2 templateMax = shape->anchorMax();

    engine::RectTransform* first = s.control(1)->rectTransform();
    EXPECT_EQ(first->anchorMin(), glm::vec2(0.1f, 0.2f));
    EXPECT_EQ(first->anchorMax(), templateMax);
    engine::RectTransform* second = s.control(2)->rectTransform();
    EXPECT_EQ(second->anchorMin(), templateMin);
    EXPECT_EQ(second->anchorMax(), glm::vec2(0.6f, 0.7f));
    for (auto* rt : { first, second })
        for (const glm::vec3& corner : rt->worldCorners())
            EXPECT_TRUE(std::isfinite(corner.x) && std::isfinite(corner.y)) << rt->object()->name();

    // Counting the lines checks that there is one for each corner and not for each coordinate.
    // Control 1 has two bad coordinates in one corner and control 2 has one, so three coordinates
    // give two lines.
    std::size_t lines = 0;
    for (const auto& line : s.logLines())
        if (line.find("is not a finite number") != std::string::npos)
            ++lines;
    EXPECT_EQ(lines, 2u);
    EXPECT_TRUE(s.logged("Control 1: anchMax is not a finite number"));
    EXPECT_TRUE(s.logged("Control 2: anchMin is not a finite number"));
}

TEST(ControlFactory, LiveAndTemplateForms)
{
    uitest::ProjectScene s;
    templateGlobalManager& m = s.manager();
    auto c = record(1, ctrlType::PANEL);
    engine::SceneObject* live = m.createPanel(c, false);
    ASSERT_NE(live, nullptr);
    // A live control comes out of the factory loose. Giving it a parent is a step of its own, and
    // setParent or a project load takes care of it.
    EXPECT_EQ(live->parent(), nullptr);
    auto* canvas = live->getComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    // Overriding the sorting is what makes the order of 10 count once this canvas is nested under
    // another. Without the override it would be drawn in its parent's order.
    EXPECT_EQ(canvas->sortingOrder(), 10);
    EXPECT_TRUE(canvas->overrideSorting());
    ASSERT_NE(live->getComponent<engine::ui::GraphicRaycaster>(), nullptr);
    EXPECT_FALSE(live->getComponent<engine::ui::GraphicRaycaster>()->ignoreReversedGraphics);
    EXPECT_FALSE(live->getComponent<DragPanel>()->isTemplate);
    EXPECT_TRUE(live->getComponentInChildren<DragSetAsNewParent>(true)->setNewParentAllowed);
    // The manager remembers the panel made in template form. Setting this for a live panel would
    // make later code take a user's own panel for the template.
    EXPECT_FALSE(m.panelCTRLTemplate) << "a live panel is not the panel template";

    // Building twice from one record gives two objects whose Edit components point at that same
    // record. The factory shares it and makes no copy, so a change through one is seen by the
    // other.
    engine::SceneObject* again = m.createPanel(c, false);
    EXPECT_EQ(again->getComponent<Edit>()->ctrlData, live->getComponent<Edit>()->ctrlData);
    EXPECT_EQ(live->getComponent<Edit>()->ctrlData, c);

    // The palette form is the mirror image of the live one: it has no canvas or raycaster of its
    // own, it is marked as a template, and it refuses to take other controls in as children.
    engine::SceneObject* palette = m.createPanel(c, true);
    EXPECT_EQ(palette->getComponent<engine::Canvas>(), nullptr);
    EXPECT_EQ(palette->getComponent<engine::ui::GraphicRaycaster>(), nullptr);
    EXPECT_TRUE(palette->getComponent<DragPanel>()->isTemplate);
    EXPECT_FALSE(palette->getComponentInChildren<DragSetAsNewParent>(true)->setNewParentAllowed);
    EXPECT_EQ(m.panelCTRLTemplate.get(), palette);

    // Turning a parented object live: a new canvas leaves it without a parent; when every
    // handle already has one, the parent stays.
    palette->setParent(&s.canvas(), false);
    m.setTemplate(palette, false);
    EXPECT_EQ(palette->parent(), nullptr);
    palette->setParent(&s.canvas(), false);
    m.setTemplate(palette, false);
    EXPECT_EQ(palette->parent(), &s.canvas());

    // An object without the component is reported and left alone, so attaching record data to the
    // wrong object does not end the program.
    engine::SceneObject* bare = s.scene().createUiObject("Bare");
    m.setEditScriptData(bare, c);
    EXPECT_TRUE(s.logged("Object Bare does not have the Edit script."));
}

TEST(ControlFactory, ALiveControlTakesTouchesThroughItsOwnCanvas)
{
    uitest::ProjectScene s;
    auto button = record(1, ctrlType::BUTTON, 1, 0);
    // The button covers the middle fifth of the screen each way, which gives the click a real area
    // to land on.
    button->anchMin = { 0.4f, 0.4f };
    button->anchMax = { 0.6f, 0.6f };
    s.load(projectOf({ button }));
    s.step();
    int clicks = 0;
    s.control(1)->getComponent<engine::ui::Button>()->onClick.addListener([&] { ++clicks; });
    EXPECT_TRUE(s.clickObject(*s.control(1)));
    s.step();
    EXPECT_EQ(clicks, 1);
    // Switching off this single component separates the two ways a touch could arrive. If the
    // canvas around the control could deliver it, the click below would still succeed.
    s.control(1)->getComponent<engine::ui::GraphicRaycaster>()->setEnabled(false);
    s.step();
    EXPECT_FALSE(s.clickObject(*s.control(1))) << "without its raycaster the control's canvas takes no touch";
}

TEST(ControlFactory, ReadBackEdgeCases)
{
    uitest::ProjectScene s;
    templateGlobalManager& m = s.manager();
    auto c = record(1, ctrlType::IMAGE);
    c->templateRatio = 1.5f;
    c->linkedGOID = 9;
    // Nothing is loaded and no parent is set, so the read back meets a control that is registered
    // but stands outside any screen.
    engine::SceneObject* loose = m.createImage(c, false);
    m.registerControl(loose, c);
    // A height of zero would make the width over height ratio a division by zero. The read back
    // then falls back on the 1.5 of the registered record.
    loose->rectTransform()->setSizeDelta({ 100, 0 });
    std::vector<std::int32_t> blocks;
    auto back = m.getDataOfImage(*m.getFullControlData(loose), blocks);
    EXPECT_EQ(back->childPos, -1) << "no parent";
    EXPECT_FLOAT_EQ(back->templateRatio, 1.5f) << "no height: the registered ratio stays";
    EXPECT_EQ(back->screen, 0) << "no parent: the links keep a new record's values";

    // A panel's link comes from its record, whatever its component holds.
    auto panel = record(2, ctrlType::PANEL);
    s.load(projectOf({ panel }));
    // The component's number is changed behind the record's back. The read back gives -1, the
    // value a new record holds, so a change to the link has to be made in the record to be saved.
    s.control(2)->getComponent<PanelExtendedFunc>()->linkedGOID = 40;
    EXPECT_EQ(m.getDataOfPanel(*m.getFullControlData(s.control(2)), blocks)->linkedGOID, -1);
}

TEST(ControlFactory, AMissingTemplatePartIsLoggedAndTheRestLoaded)
{
    uitest::ProjectScene s;
    templateGlobalManager& m = s.manager();
    auto c = record(1, ctrlType::POV);
    c->povOuter = { 0.5f, 0.25f, 0.125f, 1 };
    engine::SceneObject* pov = m.createPOV(c, false);
    // The part has to be gone before the load on the next line looks for it, so it is removed at
    // once and not left for the end of the frame.
    pov->findPart("MiddleImage")->destroyImmediate();
    m.loadPOV(pov, *c);
    EXPECT_TRUE(s.logged("has no image named MiddleImage"));
    EXPECT_EQ(
        pov->findPart("POV")->getComponent<engine::ui::Image>()->color(), glm::vec4(0.5f, 0.25f, 0.125f, 1));
}

TEST(ControlFactory, BestFitTruncatesLabelsAndThePadRestsWhereTheRecordSays)
{
    uitest::ProjectScene s;
    auto fitted = record(1, ctrlType::BUTTON, 1, 0);
    // The two labels of one button get opposite settings, so a load that applied one flag to both
    // would be caught. A fitted text is cut off at its frame, the other one may run over it.
    fitted->autoresize = true;
    fitted->toggleActiveAutoresize = false;
    auto pad = record(2, ctrlType::SLIDER_2D, 1, 1);
    // The pad takes half the screen each way. It needs a real size, because its rest position is a
    // distance from its centre and would be 0 on a pad without extent.
    pad->anchMin = { 0, 0 };
    pad->anchMax = { 0.5f, 0.5f };
    // The centre is given as a share of the pad, with 0.5 in the middle. That makes 0.25 lie left
    // of it, a negative x, and 0.75 above it, a positive y.
    pad->springCenterX = 0.25f;
    pad->springCenterY = 0.75f;
    s.load(projectOf({ fitted, pad }));
    auto* ext = s.control(1)->getComponent<buttonExtFunctions>();
    EXPECT_TRUE(ext->normalText->resizeTextForBestFit());
    EXPECT_EQ(ext->normalText->verticalOverflow(), engine::ui::VerticalWrapMode::Truncate);
    EXPECT_EQ(ext->buttonPressedText->verticalOverflow(), engine::ui::VerticalWrapMode::Overflow);
    // The pad reads its sizes on its first frame.
    s.step();
    auto* slider = s.control(2)->getComponentInChildren<Slider2D>(true);
    EXPECT_LT(slider->restPosition().x, 0) << "a quarter across: left of the centre";
    EXPECT_GT(slider->restPosition().y, 0) << "three quarters up: above the centre";
    EXPECT_FALSE(slider->atCentre());
}

TEST(ControlFactory, APanelsToggleGroupTakesItsToggles)
{
    uitest::ProjectScene s;
    auto panel = record(1, ctrlType::PANEL);
    panel->panelToggleGroup = true;
    // The last argument is the panel's number and the screen is -1: a control inside another one
    // is placed by its parent, not by a screen.
    auto t1 = record(2, ctrlType::TOGGLE_BUTTON, -1, 0, 1);
    auto t2 = record(3, ctrlType::TOGGLE_BUTTON, -1, 1, 1);
    s.load(projectOf({ panel, t1, t2 }));
    auto* group = s.control(1)->getComponentInChildren<engine::ui::ToggleGroup>(true);
    ASSERT_TRUE(group->enabled());
    // The panel's record leaves panelTogGrpAllowOff as a new record has it, so the group insists
    // on one toggle staying on.
    EXPECT_FALSE(group->allowSwitchOff());
    EXPECT_EQ(s.control(2)->getComponent<engine::ui::Toggle>()->group(), group);
    EXPECT_EQ(s.control(3)->getComponent<engine::ui::Toggle>()->group(), group);
}

TEST(ControlTemplates, EveryPartTheFactoryLooksForIsThere)
{
    uitest::ProjectScene s;
    // The factory finds these images by name. A part renamed in a template would otherwise show up
    // only as a log line and a colour that is not applied. Templates without an entry here still
    // go through the checks on their own part list.
    const std::map<std::string, std::vector<const char*>> images {
        { "togglePrefab", { "Background", "Checkmark" } },
        { "sliderPrefab", { "Background", "Fill", "Handle" } },
        { "panelPrefab", { "ContentPanel" } },
        { "POVPrefab", { "POV", "MiddleImage", "CenterImage", "Handle" } },
        { "multiAxisPrefab",
            { "MultiAxis", "Panel1", "Panel2", "Panel3", "Fill1", "Fill2", "Fill3", "Zero1", "Zero2", "Zero3",
                "Handle" } },
    };
    for (const project::controlTypeOps& row : project::controlTypeTable::rows()) {
        // Each row holds a pointer to a member of the prefab set, so the template checked here is
        // the one the factory builds that type from.
        const shell::ObjectTemplate& t = s.prefabs().*(row.objectTemplate);
        engine::SceneObject* root = t.instantiate(s.scene());
        ASSERT_NE(root, nullptr) << static_cast<int>(row.type);
        // A model is moved with its widget, never dragged on its own; a switch by its drag
        // area, its first child, so that presses beside it reach its positions.
        if (row.type == ctrlType::MULTI_SWITCH_RENDERER) {
            // The switch's first child is taken right after this, so a template without children
            // has to stop the test here.
            ASSERT_GT(root->childCount(), 0) << t.name;
            EXPECT_NE(root->child(0)->getComponent<DragPanel>(), nullptr) << t.name;
        } else if (row.type != ctrlType::MESH_HOLDER) {
            EXPECT_NE(root->getComponent<DragPanel>(), nullptr) << t.name;
        }
        // A switch's position reaches its block without a bridge of its own.
        if (row.type != ctrlType::MULTI_SWITCH_POSITION) {
            EXPECT_NE(root->getComponentInChildren<Edit>(true), nullptr) << t.name;
        }
        // Each template also lists its own parts. This finds a listed part that the instantiated
        // tree does not contain under that name.
        for (const auto& part : t.parts)
            EXPECT_NE(root->findPart(part.name), nullptr) << t.name << "/" << part.name;
        if (auto it = images.find(t.name); it != images.end())
            for (const char* name : it->second) {
                auto* o = root->findPart(name);
                EXPECT_TRUE(o && o->getComponent<engine::ui::Image>()) << t.name << "/" << name;
            }
        // Containers carry their Edit on the control object, never a child's first.
        if (row.type == ctrlType::PANEL || row.type == ctrlType::SLIDER_2D) {
            EXPECT_NE(root->getComponent<Edit>(), nullptr) << t.name;
        }
        // A hat's and a three-axis slider's Edit sits two levels below the control object.
        if (row.type == ctrlType::POV || row.type == ctrlType::MULTI_AXIS_SLIDER) {
            EXPECT_EQ(root->getComponentInChildren<Edit>(true)->object()->parent()->parent(), root) << t.name;
        }
        // The roots are removed one by one, so templates that use the same part names do not pile
        // up in the scene.
        root->destroy();
    }
    s.step();
}

} // namespace

namespace {

// The demo's built-in base templates: each reads as its type, and those of the types the
// factory builds make a template object that reads back as that type with its label.
TEST(BaseTemplates, EachReadsAsItsTypeAndTheBuildableOnesBuild)
{
    uitest::ProjectScene s;
    const std::pair<const char*, ctrlType> bases[]
        = { { "AcceleroBase", ctrlType::ACCELERO }, { "buttonBase", ctrlType::BUTTON },
              { "gaugeBase", ctrlType::GAUGE }, { "imageBase", ctrlType::IMAGE },
              { "mousePadBase", ctrlType::MOUSE_PAD }, { "multiAxisBase", ctrlType::MULTI_AXIS_SLIDER },
              { "multiSwitchBase", ctrlType::MULTI_SWITCH_RENDERER },
              { "multiSwitchPositionBase", ctrlType::MULTI_SWITCH_POSITION }, { "Pad8Base", ctrlType::PAD8 },
              { "panelBase", ctrlType::PANEL }, { "POVBase", ctrlType::POV },
              { "safetyButtonBase", ctrlType::SAFETY_BUTTON }, { "slider2DBase", ctrlType::SLIDER_2D },
              { "sliderBase", ctrlType::SLIDER_1D }, { "textBase", ctrlType::TEXT },
              { "toggleButtonBase", ctrlType::TOGGLE_BUTTON } };
    for (const auto& [name, type] : bases) {
        auto document = s.manager().getResourceXml(name);
        // A missing asset stops the whole loop here, because the record is parsed from this
        // document on the next line.
        ASSERT_NE(document, nullptr) << name;
        std::shared_ptr<templateCtrl> ctrl = templateCtrl::FromXml(document.get());
        ASSERT_NE(ctrl, nullptr) << name;
        EXPECT_EQ(ctrl->name, std::optional<std::string>(name));
        EXPECT_EQ(ctrl->type, type) << name;
        // The comparison is strict: equal corners would give a control without width or height
        // that could not be seen or grabbed.
        EXPECT_LT(ctrl->anchMin.x, ctrl->anchMax.x) << name;
        EXPECT_LT(ctrl->anchMin.y, ctrl->anchMax.y) << name;
        // A base template may exist before the factory can build its type. For such a type the
        // test ends with the file itself.
        if (!project::controlTypeTable::find(type))
            continue;
        // The template form is built and read back without being registered. The entry of object
        // and record is therefore put together by hand for the read back below.
        engine::SceneObject* object = s.manager().createControl(ctrl, true);
        ASSERT_NE(object, nullptr) << name;
        std::vector<std::int32_t> blocks;
        auto back = s.manager().getDataOfControl({ object, ctrl }, blocks);
        ASSERT_NE(back, nullptr) << name;
        EXPECT_EQ(back->type, type) << name;
        // Only the labelled types keep a text of their own.
        const bool labelled
            = type == ctrlType::BUTTON || type == ctrlType::TOGGLE_BUTTON || type == ctrlType::TEXT;
        // The text is optional, so a record may have none at all. Both that and an empty one are
        // left out, since an empty label has nothing to compare.
        if (labelled && ctrl->text && !ctrl->text->empty()) {
            EXPECT_EQ(back->text, ctrl->text) << name;
        }
    }
}

} // namespace

namespace {

// Files a resource under its name, replacing an earlier one of the same name. The caller gets the
// shared object and adds the mesh, texture or sprite to it afterwards, which works as long as that
// happens before a project is loaded.
std::shared_ptr<networkLayer::resource> registered(
    templateGlobalManager& m, const char* name, networkLayer::resourceType type)
{
    auto r = std::make_shared<networkLayer::resource>();
    r->name = name;
    r->type = type;
    m.allResources[name] = r;
    return r;
}

} // namespace

TEST(ControlFactory, AModelWidgetWithTwoModelsGoesBothWays)
{
    uitest::ProjectScene s;
    templateGlobalManager& m = s.manager();
    auto cube = registered(m, "cube", networkLayer::resourceType::MESH);
    cube->holderMesh = std::make_shared<engine::Mesh>();
    cube->holderMesh->setName("cube");
    auto wood = registered(m, "wood", networkLayer::resourceType::MESH_TEXTURE);
    wood->texture = std::make_shared<engine::Texture2D>(2, 2);
    auto pic = registered(m, "pic", networkLayer::resourceType::IMAGE_PNG);
    pic->sprite = sprite();
    // For most slots "NULL" is a reserved word that clears the image. Registering a real resource
    // under that name shows whether the model widget's background treats it as an ordinary name.
    auto nullNamed = registered(m, "NULL", networkLayer::resourceType::IMAGE_PNG);
    nullNamed->sprite = sprite();

    auto widget = record(1, ctrlType::MESH_RENDERER);
    widget->backgroundColor = { 0.1f, 0.2f, 0.3f, 1 };
    widget->textures.emplace(texturetype::BACKGROUND, networkLayer::textureData("NULL", false));
    widget->animationOn = true;
    widget->animationDelay = 1.5f;
    widget->rotationSpeedX = 2;
    widget->rotationSpeedY = 3;
    widget->rotationSpeedZ = 4;
    widget->dragForce = 5;
    widget->dragRotationSpeed = 6;
    widget->lightColor = { 0.7f, 0.6f, 0.5f, 1 };
    auto a = record(2, ctrlType::MESH_HOLDER, 1, 0);
    a->onMeshRenderer3DID = 1;
    a->meshHolder = "cube";
    a->meshTexture = "wood";
    a->meshMaterial = 1;
    a->meshScale = 2;
    a->meshRaycastTarget = false;
    a->ScreenNavToggle = true;
    a->ToScreen = 3;
    auto b = record(3, ctrlType::MESH_HOLDER, 1, 1);
    b->onMeshRenderer3DID = 1;
    // The second model names an image both as its mesh and as its texture. The name is found in
    // the registry but is of the wrong kind, so neither may be taken over.
    b->meshHolder = "pic";
    b->meshTexture = "pic";
    b->meshMaterial = 3;
    b->meshScale = NAN;
    s.load(projectOf({ widget, a, b }));

    engine::SceneObject* W = s.control(1);
    engine::SceneObject* A = s.control(2);
    engine::SceneObject* B = s.control(3);
    ASSERT_TRUE(W && A && B);
    auto* qev = W->getComponent<MeshRendererQEV>();
    ASSERT_NE(qev, nullptr);
    // The records link the models to the widget by onMeshRenderer3DID. Their screen number of 1
    // does not decide where they go.
    EXPECT_EQ(A->parent(), qev->meshHolderListRT->object()) << "models sit in the widget's list";
    EXPECT_EQ(W->getComponent<engine::ui::Image>()->sprite(), nullNamed->sprite)
        << "the widget's background looks \"NULL\" up like any name";
    // The single scale of 2 is applied to the three axes with x turned negative, which mirrors the
    // model. The read back has to undo this, and further down it gives a plain 2.
    EXPECT_EQ(A->transform().localScale(), glm::vec3(-2, 2, 2));
    EXPECT_TRUE(s.logged("meshScale is not a finite number"));
    auto* ra = A->getComponent<MeshHolderScript>()->meshHolderRenderer.get();
    auto* rb = B->getComponent<MeshHolderScript>()->meshHolderRenderer.get();
    // If the two shared one material, the second model's texture and mode would change the first
    // as well.
    EXPECT_NE(ra->material, rb->material) << "each model draws with its own material";
    EXPECT_EQ(ra->material->name, "Fade");
    EXPECT_EQ(ra->material->mainTexture, wood->texture);
    EXPECT_EQ(rb->material->mainTexture, nullptr) << "an image is no model texture";
    EXPECT_EQ(rb->material->name, "Opaque") << "meshMaterial 3 keeps the template's mode";
    EXPECT_EQ(B->getComponent<MeshHolderScript>()->meshHolderFilter->mesh, nullptr) << "an image is no mesh";

    auto T = m.getCurrentTemplate();
    // The records are picked by index below, so both their number and their order count: first the
    // widget, then its models in child order.
    ASSERT_EQ(T->controlList.size(), 3u);
    const auto& w = *T->controlList[0];
    const auto& sa = *T->controlList[1];
    const auto& sb = *T->controlList[2];
    EXPECT_EQ(w.type, ctrlType::MESH_RENDERER);
    expectNear(w.backgroundColor, widget->backgroundColor, "widget");
    EXPECT_TRUE(w.animationOn);
    EXPECT_FLOAT_EQ(w.animationDelay, 1.5f);
    EXPECT_FLOAT_EQ(w.rotationSpeedZ, 4);
    EXPECT_FLOAT_EQ(w.dragRotationSpeed, 6);
    expectNear(w.lightColor, widget->lightColor, "widget");
    EXPECT_EQ(sa.onMeshRenderer3DID, 1);
    EXPECT_EQ(sa.meshHolder, "cube");
    EXPECT_EQ(sa.meshTexture, "wood");
    EXPECT_EQ(sa.meshMaterial, 1);
    EXPECT_FLOAT_EQ(sa.meshScale, 2);
    EXPECT_FALSE(sa.meshRaycastTarget);
    EXPECT_TRUE(sa.ScreenNavToggle);
    EXPECT_EQ(sa.ToScreen, 3);
    // The refused texture comes back as the word "None", while the refused mesh comes back as an
    // optional without a value. What is saved follows the live model and not the names that were
    // filed.
    EXPECT_EQ(sb.meshTexture, "None");
    EXPECT_EQ(sb.meshMaterial, 3) << "kept as it came";
    EXPECT_FALSE(sb.meshHolder);
}

TEST(ControlFactory, AModelWidgetTakesItsLayerFromTheRegistryPoolAndGivesItBack)
{
    uitest::ProjectScene s;
    templateGlobalManager& m = s.manager();
    ASSERT_EQ(m.AvailableMeshLayer(), 10); // held elsewhere, so the widget's is not the default
    auto widget = record(1, ctrlType::MESH_RENDERER);
    auto model = record(2, ctrlType::MESH_HOLDER, 1, 0);
    model->onMeshRenderer3DID = 1;
    s.load(projectOf({ widget, model }));
    // The widget takes its layer when it starts running, so its screen has to be shown and one
    // frame has to pass before the number can be checked.
    s.screens.show(1);
    s.step();
    auto* qev = s.control(1)->getComponent<MeshRendererQEV>();
    ASSERT_NE(qev, nullptr);
    EXPECT_EQ(qev->meshLayer, 11);
    EXPECT_EQ(s.control(2)->layer(), 11) << "its model joins it";
    ASSERT_NE(LiveControlProject::instance, nullptr);
    // The lookup goes from an object to its record and matches the control object itself. The
    // model list inside the widget is part of a control but is not one, so it gets null below.
    auto found = LiveControlProject::instance->registeredRecordOf(s.control(2));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->ID, 2);
    EXPECT_EQ(LiveControlProject::instance->registeredRecordOf(qev->meshHolderListRT->object()), nullptr)
        << "an object that is no control has no record";

    // The layer is given back when the widget goes away, hence the frame after clearing. Layer 10
    // is still held by this test, so the pool's next free number is 11 again.
    m.clearCurrentTemplate();
    s.step();
    EXPECT_EQ(m.AvailableMeshLayer(), 11) << "the widget gave its layer back";
}

TEST(ControlFactory, AnInventoryGivesBackItsNameLayoutAndLook)
{
    // Both layouts are run because one of them is bound to be what the template already has. A
    // load that ignored the type would pass for that one and fail for the other.
    for (auto type : { networkLayer::InventoryType::BLOCKS, networkLayer::InventoryType::LINES }) {
        uitest::ProjectScene s;
        auto c = record(4, ctrlType::INVENTORY_BLOCKS);
        c->inventoryName = "bag";
        c->inventoryType = type;
        // The six greys rise in steps of 0.1, so two colours swapped on the way out or back would
        // differ by at least that much.
        c->inventoryBlockBackgroundColor = { 0.1f, 0.1f, 0.1f, 1 };
        c->inventoryBlockContentColor = { 0.2f, 0.2f, 0.2f, 1 };
        c->inventoryBlockEmptyColor = { 0.3f, 0.3f, 0.3f, 1 };
        c->inventoryBlockScrollColor = { 0.4f, 0.4f, 0.4f, 1 };
        c->inventoryBlockScrollZoneColor = { 0.5f, 0.5f, 0.5f, 1 };
        c->inventoryBlockTabsColor = { 0.6f, 0.6f, 0.6f, 1 };
        s.load(projectOf({ c }));
        auto T = s.manager().getCurrentTemplate();
        ASSERT_EQ(T->controlList.size(), 1u);
        const auto& back = *T->controlList[0];
        EXPECT_EQ(back.inventoryName, "bag");
        EXPECT_EQ(back.inventoryType, type);
        expectNear(back.inventoryBlockBackgroundColor, c->inventoryBlockBackgroundColor, "background");
        expectNear(back.inventoryBlockContentColor, c->inventoryBlockContentColor, "content");
        expectNear(back.inventoryBlockEmptyColor, c->inventoryBlockEmptyColor, "empty");
        expectNear(back.inventoryBlockScrollColor, c->inventoryBlockScrollColor, "scroll");
        expectNear(back.inventoryBlockScrollZoneColor, c->inventoryBlockScrollZoneColor, "zone");
        expectNear(back.inventoryBlockTabsColor, c->inventoryBlockTabsColor, "tabs");
    }
}

namespace {

// The slot set is re-sized only for another layout, and then before the images take the
// record's look: the free slots it makes show the template's empty look.
TEST(ControlFactory, AnInventoryResizesItsSlotsOnlyForAnotherLayoutAndBeforeItsImages)
{
    for (bool other : { false, true }) {
        SCOPED_TRACE(other);
        uitest::ProjectScene s;
        templateGlobalManager& m = s.manager();
        auto c = record(1, ctrlType::INVENTORY_BLOCKS);
        // The inventory is created but not loaded, which leaves time to set its size and note the
        // template's look before the record is applied.
        engine::SceneObject* GO = m.createInventoryBlocks(c, false);
        ASSERT_NE(GO, nullptr);
        auto* inv = GO->getComponentInChildren<inventoryBlock>(true);
        ASSERT_TRUE(inv && inv->emptySprite);
        // The size by itself makes no slots. They appear when the set is next rebuilt, so three
        // cells below mean that a rebuild took place.
        inv->sizeOfInventory = 3;
        const glm::vec4 templateEmpty = inv->emptySprite->color();
        const auto layout = inv->inventoryType();
        c->inventoryType = other
            ? (layout == networkLayer::InventoryType::BLOCKS ? networkLayer::InventoryType::LINES
                                                             : networkLayer::InventoryType::BLOCKS)
            : layout;
        c->inventoryBlockEmptyColor = { 0.1f, 0.2f, 0.3f, 1 };
        // If the template's colour happened to equal the record's, the check on the cells could
        // not tell which came first, so the test stops here in that case.
        ASSERT_NE(templateEmpty, glm::vec4(0.1f, 0.2f, 0.3f, 1));
        m.loadInventoryBlocks(GO, *c);
        EXPECT_EQ(inv->emptyButtons.size(), other ? 3u : 0u);
        // The cells are copies of the empty look at the moment they are made. Finding the
        // template's colour on them proves that the rebuild ran before the record's colour reached
        // the image.
        for (const auto& cell : inv->emptyButtons) {
            ASSERT_TRUE(cell && cell->img);
            EXPECT_EQ(cell->img->color(), templateEmpty);
        }
        EXPECT_EQ(inv->emptySprite->color(), glm::vec4(0.1f, 0.2f, 0.3f, 1));
        EXPECT_EQ(inv->inventoryType(), c->inventoryType);
    }
}

// Switch 1 on screen 2 holding positions 2 to 4 filed out of order, and a palette entry of
// the position template for adding more.
class SwitchFactory : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto sw = record(1, ctrlType::MULTI_SWITCH_RENDERER, 2);
        sw->MultiSwitchAsToggleGroupe = false;
        std::vector<std::shared_ptr<templateCtrl>> controls { sw };
        // The pairs are number and child position: 2 goes last, 3 first and 4 in between. The
        // labels P2, P3 and P4 should therefore come out as P3, P4, P2, an order that the order of
        // filing cannot produce.
        for (auto [ID, childPos] : { std::pair { 2, 2 }, std::pair { 3, 0 }, std::pair { 4, 1 } }) {
            auto p = record(ID, ctrlType::MULTI_SWITCH_POSITION, -1, childPos);
            p->onMultiSwitchRendererID = 1;
            p->text = "P" + std::to_string(ID);
            controls.push_back(p);
        }
        // Index 0 is the switch, so this is position 2. It is the only one with an unknown font
        // and an active hit test, and the other positions serve as the comparison.
        controls[1]->fontName = "No such font";
        controls[1]->AlphaHitTestActivated = true;
        controls[1]->alphaHitTestThreshold = 0.5f;
        s.load(projectOf(controls));
        // The number -1 and screen 0 mark a record that belongs to the palette and not to the
        // loaded project. Its text is what positions added later take their labels from.
        auto entry = record(-1, ctrlType::MULTI_SWITCH_POSITION, 0);
        entry->text = "Palette";
        m().addCtrlTemplate(entry, nullptr);
    }
    templateGlobalManager& m() { return s.manager(); }
    // Returns the object whose children are the positions. It is looked up anew on every call,
    // because a reload replaces the switch and an old pointer would dangle.
    engine::SceneObject* list()
    {
        return s.control(1)->getComponent<MultiSwitchRenderer>()->multiSwitchPosListRT->object();
    }
    // The labels come in child order. Positions that are switched off are included, so the result
    // describes the whole switch and not just the position being shown.
    std::vector<std::string> labels()
    {
        std::vector<std::string> out;
        for (auto* p : list()->getComponentsInChildren<MultiSwitchPsotionScript>(true))
            out.push_back(p->MSPText->text());
        return out;
    }
    // Reads the record anew from the live control. The control has to be registered, since the
    // entry is dereferenced without a check.
    std::shared_ptr<templateCtrl> back(std::int32_t ID)
    {
        std::vector<std::int32_t> blocks;
        return m().getDataOfControl(*m().getFullControlData(s.control(ID)), blocks);
    }

    uitest::ProjectScene s;
};

TEST_F(SwitchFactory, PositionsSitInTheirSwitchInRecordOrderAndReadBackTheirLinks)
{
    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(labels(), (std::vector<std::string> { "P3", "P4", "P2" }));
    EXPECT_FALSE(s.control(1)->getComponent<MultiSwitchRenderer>()->MSasToggleGroupe);
    EXPECT_FALSE(back(1)->MultiSwitchAsToggleGroupe);
    auto p = back(2);
    EXPECT_EQ(p->onMultiSwitchRendererID, 1);
    // A position belongs to its switch and not to a screen, so its screen stays at -1 even though
    // the switch itself is on screen 2.
    EXPECT_EQ(p->screen, -1);
    EXPECT_EQ(p->childPos, 2);
    // An unknown font keeps the template's.
    engine::SceneObject* fresh = s.prefabs().MultiSwitchPositionPrefab.instantiate(s.scene());
    // The font to expect is taken from a fresh instance of the template, so it does not have to be
    // named here.
    EXPECT_EQ(p->fontName, fresh->getComponentInChildren<MultiSwitchPsotionScript>()->MSPText->font());
}

TEST_F(SwitchFactory, TheHitTestTakesItsThresholdFromTheFirstFrame)
{
    auto* test = s.control(2)->getComponentInChildren<alphaHitTest>(true);
    ASSERT_NE(test, nullptr);
    // The loaded values sit in the component until its first frame, when they reach the images.
    // Without this step the image would not yet have the threshold.
    s.step();
    EXPECT_TRUE(test->AlphaHitTestActivated());
    EXPECT_FLOAT_EQ(test->images[0]->alphaHitTestMinimumThreshold(), 0.5f);
    EXPECT_FLOAT_EQ(
        s.control(3)->getComponentInChildren<alphaHitTest>(true)->images[0]->alphaHitTestMinimumThreshold(),
        0);
    EXPECT_TRUE(back(2)->AlphaHitTestActivated);
    EXPECT_FLOAT_EQ(back(2)->alphaHitTestThreshold, 0.5f);
}

TEST_F(SwitchFactory, ASavedSwitchKeepsItsPositionsButNotATemplateFormOne)
{
    engine::SceneObject* added = m().addMultiSwitchPosition(list(), 3, true);
    ASSERT_NE(added, nullptr);
    EXPECT_NE(m().getFullControlData(added), nullptr) << "registered";
    // Marking the position as a template after it was registered gives the one combination of
    // interest: the manager knows it, but it is not part of the project.
    added->getComponentInChildren<DragPanel>(true)->isTemplate = true;
    auto B = m().getCurrentTemplate();
    // Four are the switch and its three loaded positions. The fifth object is registered too and
    // is left out because of its template mark.
    ASSERT_EQ(B->controlList.size(), 4u);
    // The text is taken before the reload, because loading replaces the controls it describes.
    // Getting the same bytes afterwards shows that saving and loading settle and do not drift with
    // each round.
    const std::string bytes = B->ToXmlText();
    s.load(B);
    s.step();
    EXPECT_EQ(labels(), (std::vector<std::string> { "P3", "P4", "P2" }));
    EXPECT_EQ(m().getCurrentTemplate()->ToXmlText(), bytes);
}

TEST_F(SwitchFactory, APaletteSwitchGetsTwoNumberedPositionsOnItsFirstFrame)
{
    // The switch is filed after SetUp has put a position template into the palette. The switch
    // needs that template for making its own positions.
    m().addCtrlTemplate(record(-1, ctrlType::MULTI_SWITCH_RENDERER, 0), nullptr);
    engine::SceneObject* entry = m().templateControlList.back().GO.get();
    // The entry starts when its palette panel is first shown.
    for (engine::SceneObject* o = entry->parent(); o; o = o->parent())
        o->setActive(true);
    s.step();
    auto* renderer = entry->getComponentInChildren<MultiSwitchRenderer>(true);
    ASSERT_NE(renderer, nullptr);
    engine::SceneObject* positions = renderer->multiSwitchPosListRT->object();
    std::vector<std::string> texts;
    // Inactive children have to be asked for, since the second position is switched off and would
    // otherwise be missing from the list.
    for (auto* p : positions->getComponentsInChildren<MultiSwitchPsotionScript>(true)) {
        texts.push_back(p->MSPText->text());
        EXPECT_TRUE(p->DP->isTemplate);
    }
    // Each label is the palette position's text with a counter from 0 added, which shows that the
    // new positions are made from that entry.
    EXPECT_EQ(texts, (std::vector<std::string> { "Palette 0", "Palette 1" }));
    // Just the first position is shown, so a switch in the palette looks like one in use and not
    // like a stack of positions.
    EXPECT_TRUE(positions->child(0)->activeSelf());
    EXPECT_FALSE(positions->child(1)->activeSelf());
}

} // namespace
