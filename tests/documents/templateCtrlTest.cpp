// Tests of the control document: attribute groups per type, read styles, texture slots, copies.
#include "documents/templateCtrl.h"

#include "DocumentTestUtil.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace networkLayer;
using documents::Color;
using documents::test::attributeNames;
using documents::test::attributeValues;
using documents::test::parse;

namespace {

// Sets nothing but the type, so the names returned are those the type alone brings in. They come
// in document order, which lets a comparison with a list check the order as well.
std::vector<std::string> writtenNames(ctrlType type)
{
    templateCtrl record;
    record.type = type;
    auto document = record.ToXml();
    return attributeNames(document->document_element());
}

// Matches the whole attribute name, so "povInner" is not found through a longer name that contains
// it.
bool writes(ctrlType type, const std::string& name)
{
    auto names = writtenNames(type);
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A record of `type` with every field away from its default, so that a copy shows what it keeps.
templateCtrl filled(ctrlType type)
{
    templateCtrl r;
    r.ID = 12;
    r.type = type;
    r.name = "Fire <1> & \"go\"";
    r.subType = 3;
    // Present but empty, unlike an absent text; both the empty and the filled form have to pass
    // through the writer.
    r.description = "";
    r.gameName = "Game";
    r.textures[texturetype::BACKGROUND] = textureData("bg", true);
    // A slot with an empty name is still a slot, so the map keeps two entries after reading.
    r.textures[texturetype::HANDLE_1] = textureData(std::string(), false);
    r.text = "Label";
    r.anchMin = { 0.1f, 0.2f };
    // One third has no finite decimal form, so this value shows how floats are shortened in the
    // text.
    r.anchMax = { 0.9f, 1.0f / 3.0f };
    r.fontColor = { 0.1f, 0.2f, 0.3f, 0.4f };
    r.fontName = "Arial";
    r.fontSize = 14;
    r.fontStyle = FontStyle::Italic;
    r.autoresize = true;
    r.backgroundColor = { 0.5f, 0.5f, 0.5f, 1 };
    r.foregroundColor = { 0.25f, 0, 0, 1 };
    r.activeColor = { 0, 1, 0, 1 };
    r.rotation = { 0, 0, 0.7071068f, 0.7071068f };
    r.screen = 2;
    r.onPanelID = 4;
    r.childPos = 1;
    r.linkedGOID = 9;
    r.panelToggleGroup = true;
    r.panelHorizontalStack = true;
    r.ScreenNavToggle = true;
    r.ToScreen = 5;
    r.handleColor = Color::white();
    r.springForce = 2.5f;
    r.springToCenter = true;
    r.springCenterX = 0.5f;
    r.springCenterY = 0.25f;
    r.slidingPanelOn = true;
    r.multiAxis2Fill = { 1, 0, 0, 1 };
    r.povInner = { 0, 0, 1, 1 };
    r.povOuter = { 0, 1, 1, 1 };
    r.AcceleroXRange = 45;
    r.AcceleroZInvert = true;
    r.toggleActiveText = true;
    r.toggleActiveTextStr = "On";
    r.toggleActiveFontSize = 30;
    r.toggleNormallyOn = true;
    r.safetyButtonLockDelay = 1.5f;
    r.safetyButtonLockedColor = { 1, 0, 0, 0.5f };
    r.inventoryName = "bag";
    r.inventoryType = InventoryType::LINES;
    r.mouseScrollBarColor = { 0.3f, 0.3f, 0.3f, 1 };
    r.mouseButtonX2Text = "X2";
    r.mouseAbsolute = true;
    r.animationOn = true;
    r.rotationSpeedY = -12.5f;
    r.lightColor = { 1, 1, 0.8f, 1 };
    r.meshHolder = "ship";
    r.meshScale = 0.01f;
    r.meshMaterial = 2;
    r.meshRaycastTarget = false;
    r.MultiSwitchAsToggleGroupe = false;
    r.templateRatio = 1.0f / 3.0f;
    r.lockRatio = true;
    r.actionBlockID = 7;
    r.repeatPressedTrigger = true;
    r.repeatPressedTriggerDelay = 0.1f;
    r.pressedVideoClip = "boom";
    r.pressedVideoClipColor = { 0.2f, 0.4f, 0.6f, 0.8f };
    r.strechVideoPos = true;
    r.inactiveLoopWebpClip = "idle";
    r.activeLoopWebpClipColor = { 0, 0, 0, 1 };
    r.AlphaHitTestActivated = true;
    r.alphaHitTestThreshold = 0.5f;
    return r;
}

// Pins which attributes are written for a type and in what order. The full lists cover the types
// without a group and the button; the table below samples single attributes of the others.
TEST(templateCtrl, AttributeGroupsFollowTheType)
{
    // These 20 attributes are written whatever the type. The button list below contains all of
    // them, mixed with its own 48.
    const std::vector<std::string> base { "ID", "name", "type", "subType", "description", "gameName", "text",
        "anchMin", "anchMax", "rotation", "screen", "onPanelID", "childPos", "onSlider2DID",
        "onMeshRenderer3DID", "onMultiSwitchRendererID", "actionBlockID", "templateRatio", "lockRatio",
        "autoresizeChildren" };
    EXPECT_EQ(writtenNames(ctrlType::NULL_), base);
    // Type numbers outside the enum, above or below it, must fall back to the base list instead of
    // failing in the writer.
    EXPECT_EQ(writtenNames(static_cast<ctrlType>(42)), base);
    EXPECT_EQ(writtenNames(static_cast<ctrlType>(-3)), base);
    // The groups are not appended after the base attributes: ScreenNavToggle stands between
    // anchMax and rotation, and activeColor before templateRatio. A new attribute therefore needs
    // its exact place here.
    const std::vector<std::string> button { "ID", "name", "type", "subType", "description", "gameName",
        "text", "anchMin", "anchMax", "ScreenNavToggle", "ToScreen", "repeatPressedTrigger",
        "repeatPressedTriggerDelay", "fontColor", "fontName", "fontSize", "fontStyle", "autoresize",
        "backgroundColor", "rotation", "screen", "onPanelID", "childPos", "onSlider2DID",
        "onMeshRenderer3DID", "onMultiSwitchRendererID", "actionBlockID", "toggleActiveText",
        "toggleActiveColor", "toggleActiveTextStr", "toggleActiveFontColor", "toggleActiveFontName",
        "toggleActiveFontSize", "toggleActiveFontStyle", "toggleActiveAutoresize", "toggleNormallyOn",
        "activeColor", "templateRatio", "lockRatio", "autoresizeChildren", "pressedVideoClip",
        "releasedVideoClip", "activatedLoopVideoClip", "deactivatedLoopVideoClip", "randomStartVideoClip",
        "pressedVideoClipColor", "releasedVideoClipColor", "activatedLoopVideoClipColor",
        "deactivatedLoopVideoClipColor", "leftVideoPos", "centreVideoPos", "rightVideoPos", "strechVideoPos",
        "activeIntroWebpClip", "inactiveIntroWebpClip", "activeLoopWebpClip", "inactiveLoopWebpClip",
        "randomStartWebpClip", "activeIntroWebpClipColor", "inactiveIntroWebpClipColor",
        "activeLoopWebpClipColor", "inactiveLoopWebpClipColor", "leftWebpPos", "centreWebpPos",
        "rightWebpPos", "strechWebpPos", "AlphaHitTestActivated", "alphaHitTestThreshold" };
    ASSERT_EQ(button.size(), 68u);
    EXPECT_EQ(writtenNames(ctrlType::BUTTON), button);
    // The panel adds 6 attributes to the 20 of the base.
    EXPECT_EQ(writtenNames(ctrlType::PANEL).size(), 26u);

    struct Case {
        ctrlType type;
        const char* name;
        bool written;
    };
    // The rows come mostly in contrasting pairs, so that a group given to one type too many shows
    // up: PAD8 has povOuter but not povInner, and SLIDER_2D has springCenterY where SLIDER_1D has
    // not. MESH_HOLDER takes the screen navigation without the repeat setting.
    const Case cases[] = {
        { ctrlType::PAD8, "povMiddle", true },
        { ctrlType::PAD8, "povOuter", true },
        { ctrlType::PAD8, "povInner", false },
        { ctrlType::POV, "povInner", true },
        { ctrlType::MESH_HOLDER, "ScreenNavToggle", true },
        { ctrlType::MESH_HOLDER, "repeatPressedTrigger", false },
        { ctrlType::MESH_HOLDER, "fontColor", false },
        { ctrlType::BUTTON, "foregroundColor", false },
        { ctrlType::GAUGE, "foregroundColor", true },
        { ctrlType::MULTI_SWITCH_RENDERER, "MultiSwitchAsToggleGroupe", true },
        { ctrlType::SAFETY_BUTTON, "AlphaHitTestActivated", true },
        { ctrlType::SLIDER_2D, "springCenterY", true },
        { ctrlType::SLIDER_1D, "springCenterY", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(writes(c.type, c.name), c.written) << static_cast<int>(c.type) << " " << c.name;

    // The panel's stacking flags are written horizontal first although declared vertical first.
    auto panel = writtenNames(ctrlType::PANEL);
    // If the horizontal flag were not written, find would return end() and the comparison would
    // fail as well.
    EXPECT_LT(std::find(panel.begin(), panel.end(), "panelHorizontalStack"),
        std::find(panel.begin(), panel.end(), "panelVerticalStack"));
}

// The copy is compared by its text, not as an object: fields outside the type's groups are not
// written and return as defaults, so the source and its copy are allowed to differ there.
TEST(templateCtrl, ACopyThroughXmlKeepsExactlyWhatTheWriterWrites)
{
    for (int t = 0; t <= 20; ++t) {
        templateCtrl source = filled(static_cast<ctrlType>(t));
        std::string written = documents::saveRaw(*source.ToXml());
        // The loaded document is a temporary that is gone after this statement, so the record must
        // hold its own texts by then.
        auto copy = templateCtrl::FromXml(documents::loadDocument(written).get());
        ASSERT_TRUE(copy) << t;
        EXPECT_EQ(documents::saveRaw(*copy->ToXml()), written) << "type " << t;
        // Texture slots are kept for each type number in the loop, whether or not the type has
        // image attributes.
        EXPECT_EQ(copy->textures.size(), 2u);
        EXPECT_EQ(copy->textures.at(texturetype::BACKGROUND), textureData("bg", true));
        // Compared with an empty string because the name is optional: an absent name would be
        // unequal here.
        EXPECT_EQ(copy->textures.at(texturetype::HANDLE_1).name, std::string());
    }
    auto button = templateCtrl::FromXml(filled(ctrlType::BUTTON).ToXml().get());
    ASSERT_TRUE(button);
    // The source had a foreground colour, but a button does not write one, so the copy shows the
    // default.
    EXPECT_EQ(button->foregroundColor, Color {});
    EXPECT_EQ(button->pressedVideoClipColor, (Color { 0.2f, 0.4f, 0.6f, 0.8f }));
    // The text holds seven digits, 0.3333333, which reads back as a float just below 1.0f / 3.0f.
    // A second writing gives the same seven digits, which is why the texts above agree although
    // this value moved.
    EXPECT_EQ(button->templateRatio, 0.3333333f);
    EXPECT_EQ(button->toggleActiveTextStr, "On");

    templateCtrl absent;
    // The name is among the base attributes even when it is unset, so the reader meets an empty
    // attribute and cannot tell it from a text that was absent.
    auto absentCopy = templateCtrl::FromXml(absent.ToXml().get());
    ASSERT_TRUE(absentCopy);
    EXPECT_EQ(absentCopy->name, std::string()); // absent texts come back empty
}

// Gives each attribute a value of its own before reading. With equal defaults, a reader that
// stored springCenterX in the field of springCenterY would go unnoticed; with distinct values the
// second writing differs.
TEST(templateCtrl, EveryWrittenAttributeReachesItsOwnFieldAndBack)
{
    for (int t = 0; t <= 20; ++t) {
        templateCtrl record;
        record.type = static_cast<ctrlType>(t);
        auto document = record.ToXml();
        // Changes the document in place and returns the values to expect. The type is left out
        // because it decides which groups are written: another type would change the set of
        // attributes itself.
        auto expected = documents::test::giveDistinctValues(document->document_element(), { "type" });
        auto back = templateCtrl::FromXml(document.get());
        ASSERT_TRUE(back) << t;
        EXPECT_EQ(documents::test::attributeValues(back->ToXml()->document_element()), expected)
            << "type " << t;
    }
}

TEST(templateCtrl, ReadStylesOfBadAndMissingValues)
{
    pugi::xml_document document;
    // Only the identity can refuse a record, and here it is missing, which is allowed and gives
    // -1. The bad values all fall back field by field, and the unknown attribute is ignored.
    auto r = templateCtrl::FromXml(parse(document,
        "<templateCtrl type='x' fontSize='12.5' fontStyle='bold' meshRaycastTarget='yes' "
        "repeatPressedTriggerDelay='0,04' anchMin='1;2;3' backgroundColor='1;0;0' screen=' 3 ' "
        "pressedVideoClipColor='red' toggleActiveFontSize='big' subType='' unknown='1'/>"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->ID, -1);
    EXPECT_EQ(r->type, ctrlType::NULL_);
    // A fraction is not cut down to 12; text that is not an integer gives 0.
    EXPECT_EQ(r->fontSize, 0);
    EXPECT_EQ(r->fontStyle, FontStyle::Normal);
    EXPECT_FALSE(r->meshRaycastTarget);
    // The comma is no decimal separator in the document, whatever the device uses, so '0,04' does
    // not parse.
    EXPECT_EQ(r->repeatPressedTriggerDelay, 0.0f);
    EXPECT_EQ(r->anchMin, documents::Vector2 {});
    EXPECT_EQ(r->backgroundColor, Color {});
    // Spaces around a number are accepted.
    EXPECT_EQ(r->screen, 3);
    // An unreadable video clip colour becomes white, while an unreadable background colour above
    // becomes the default colour. The two kinds of colour have different fallbacks, and a shared
    // reader must keep them apart.
    EXPECT_EQ(r->pressedVideoClipColor, Color::white());
    EXPECT_EQ(r->releasedVideoClipColor, Color {}); // missing video clip colour: the default
    EXPECT_EQ(r->activeIntroWebpClipColor, Color::white()); // missing WebP clip colour: the default
    EXPECT_EQ(r->toggleActiveFontSize, 0);
    EXPECT_EQ(r->subType, 0);

    pugi::xml_document other;
    // Numbers without a name in the enum are kept as they are, so a record of an unknown type does
    // not lose its type when it is written again. A leading plus sign is accepted.
    auto t = templateCtrl::FromXml(parse(other, "<templateCtrl type='42' ID='+5' inventoryType='7'/>"));
    ASSERT_TRUE(t);
    EXPECT_EQ(static_cast<int>(t->type), 42);
    EXPECT_EQ(t->ID, 5);
    EXPECT_EQ(static_cast<int>(t->inventoryType), 7);

    // An ID that is present must be an integer: 'abc' and '1.0' both refuse the record, although a
    // missing ID is accepted. The last row fails on the capital letter of the element name.
    for (const char* bad :
        { "<templateCtrl ID='abc'/>", "<templateCtrl ID='1.0'/>", "<TemplateCtrl ID='1'/>" }) {
        pugi::xml_document d;
        EXPECT_FALSE(templateCtrl::FromXml(parse(d, bad))) << bad;
    }
    // The cast picks the overload that takes a document pointer; the next check gives an empty
    // node. Both must answer with no record instead of crashing.
    EXPECT_FALSE(templateCtrl::FromXml(static_cast<const pugi::xml_document*>(nullptr)));
    EXPECT_FALSE(templateCtrl::FromXml(pugi::xml_node()));
}

TEST(templateCtrl, TextureSlotsFromChildrenAndLegacyList)
{
    struct Case {
        // The rest of the element after its ID, including the closing of the tag, so that a row
        // can add either an attribute or children.
        const char* body;
        std::vector<std::pair<int, textureData>> slots; // empty with `none` set: no record
        bool none;
    };
    // A legacy list holds type|name|flag entries divided by semicolons. In the second row the
    // empty name, the type 'x', the flag 'maybe' and the empty entry are each dropped, and only
    // slot 2 stays, its extra part ignored. Children are read differently: an empty name is kept
    // while a missing one drops the slot, and a bad flag reads as false instead of dropping it.
    const Case cases[] = {
        { "textures='0|bg|True;3|knob|False'/>", { { 0, { "bg", true } }, { 3, { "knob", false } } }, false },
        { "textures='0||True;x|a|True;1|b|maybe;;2|c|true|extra'/>", { { 2, { "c", true } } }, false },
        { "><textureData textureType='4' preserveAspect='TRUE'/></templateCtrl>", {}, false },
        { "><textureData textureType='4' name=''/></templateCtrl>", { { 4, { "", false } } }, false },
        { "><textureData textureType='x' name='a'/></templateCtrl>", {}, false },
        { "><textureData textureType='99' name='a' preserveAspect='yes'/></templateCtrl>",
            { { 99, { "a", false } } }, false },
        { "><textureData textureType='1' name='a'/><textureData textureType='1' name='b'/></templateCtrl>",
            {}, true },
        { "textures='0|a|True'><textureData textureType='0' name='b'/></templateCtrl>", {}, true },
        { "textures='5|a|True;5|b|False'/>", {}, true },
    };
    for (const Case& c : cases) {
        pugi::xml_document document;
        std::string xml = std::string("<templateCtrl ID='1' ") + c.body;
        auto r = templateCtrl::FromXml(parse(document, xml));
        // A slot given twice refuses the whole record instead of letting the last one win, be it
        // in two children, twice in the list, or once in each.
        if (c.none) {
            EXPECT_FALSE(r) << xml;
            continue;
        }
        ASSERT_TRUE(r) << xml;
        allTextureData expected;
        // The cast also lets 99 through, a slot number that the reader keeps as it stands.
        for (const auto& [type, slot] : c.slots)
            expected[static_cast<texturetype>(type)] = slot;
        EXPECT_EQ(r->textures, expected) << xml;
    }
}

TEST(templateCtrl, SlotMapCopiesAreIndependent)
{
    allTextureData source;
    source[texturetype::BACKGROUND] = textureData("a", false);
    source[texturetype::FOREGROUND] = textureData("b", true);
    allTextureData copy = source.Copy();
    // The copy holds its own slots, so a change to one of them must not reach the source.
    copy[texturetype::BACKGROUND].name = "changed";
    EXPECT_EQ(source[texturetype::BACKGROUND].name, "a");
    EXPECT_EQ(copy.size(), 2u);
}

} // namespace
