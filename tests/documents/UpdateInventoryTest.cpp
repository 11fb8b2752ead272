// Tests of the inventory update documents: the three forms, optional colours and children.
#include "documents/UpdateInventory.h"

#include "DocumentTestUtil.h"

#include <gtest/gtest.h>

using namespace networkLayer;
using documents::Color;
using documents::test::attributeNames;
using documents::test::parse;

namespace {

using Names = std::vector<std::string>;

// Builds a well-filled UpdateInventory, then checks what each type writes, what reads back, and
// what odd children or values turn into. everything() sets texts, sizes, lists and, on request,
// the optional colours, so a name missing from a short form was dropped because of the type and
// not because the field was empty. The tests write it through appendToNode or ToXml and compare
// attribute names or saved text, or read XML through FromXml and compare fields. Some fields, such
// as spriteSlider, stay at their defaults, and the read-back test relies on that.
UpdateInventory everything(UpdateInventoryType type, bool withColours)
{
    UpdateInventory u;
    u.inventoryName = "bag";
    u.type = type;
    u.quantity = 3;
    u.itemEMTag = "potion";
    u.spriteName = "potionSprite";
    u.itemTab = "Drinks";
    u.cellWidth = 64.5f;
    u.cellHeight = 32;
    u.dragAllowed = true;
    u.displayQuantity = itemQuantityDisplay::FRACTION;
    // Thirteen optional colours are set together or not at all; the attribute counts below depend
    // on this list matching the colour names of the full form.
    if (withColours) {
        for (OptionalColor* c :
            { &u.spriteColor, &u.displayQuantityColor, &u.displayQuantityColorZero, &u.displaySliderColor,
                &u.displaySliderBackgroundColor, &u.spriteActiveColor, &u.spriteInactiveColor,
                &u.spriteBackgroundColor, &u.spriteTabsBackgroundColor, &u.spriteInventoryBackgroundColor,
                &u.spriteScrollHandleColor, &u.spriteScrollZoneColor, &u.spriteEmptySlotColor })
            *c = Color { 0.1f, 0.2f, 0.3f, 0.4f };
    }
    // One filled slot and one default slot, so that the full form has to write both. The filled
    // slot's own colour is set whatever withColours says.
    itemOrderData item;
    item.type = itemOrderDataType::NORMAL;
    item.EMTag = "potion";
    item.quantity = 2;
    item.spriteColor = Color::white();
    item.tabFilters = std::vector<std::string> { "Drinks", "All" };
    itemOrderData empty;
    u.itemsOrdered = std::vector<itemOrderData> { item, empty };
    inventoryTextureData texture;
    texture.name = "potionSprite";
    texture.data = std::vector<std::uint8_t> { 0x89, 'P', 'N', 'G' };
    // A texture with a name but no bytes, to show that missing data stays missing after a read.
    inventoryTextureData noBytes;
    noBytes.name = "none";
    u.textures = std::vector<inventoryTextureData> { texture, noBytes };
    u.tabFilters = std::vector<std::string> { "Drinks" };
    return u;
}

TEST(UpdateInventory, TheTypeChoosesTheForm)
{
    // Resets the caller's document before building the element, so a node from an earlier call is
    // no longer valid. Each returned node must be checked before the next call with the same
    // document.
    auto root = [](const UpdateInventory& u, pugi::xml_document& keep) {
        keep.reset();
        pugi::xml_node element = keep.append_child("UpdateInventory");
        u.appendToNode(element);
        return element;
    };
    pugi::xml_document document;

    pugi::xml_node useItem = root(everything(UpdateInventoryType::USE_ITEM, true), document);
    EXPECT_EQ(attributeNames(useItem), (Names { "inventoryName", "type", "quantity", "itemEMTag" }));
    // The type is written as its number and not as the enumerator's name.
    EXPECT_STREQ(useItem.attribute("type").value(), "17");
    // The source holds slots, textures and a tab filter, yet this form writes no children.
    EXPECT_FALSE(useItem.first_child());

    pugi::xml_node useTab = root(everything(UpdateInventoryType::USE_TAB, false), document);
    EXPECT_STREQ(useTab.attribute("type").value(), "18");
    EXPECT_EQ(attributeNames(useTab).size(), 4u);

    UpdateInventory order = everything(UpdateInventoryType::CHANGE_ITEMS_ORDER, true);
    pugi::xml_node orderElement = root(order, document);
    // Reordering drops itemEMTag although it is set, and its slots shrink to three attributes,
    // which is enough to say which item sits where and how many there are.
    EXPECT_EQ(attributeNames(orderElement), (Names { "inventoryName", "type", "quantity" }));
    EXPECT_EQ(attributeNames(orderElement.first_child()), (Names { "type", "EMTag", "quantity" }));
    EXPECT_FALSE(orderElement.first_child().first_child()); // lite slots carry no filters
    // An absent list and a present but empty one must write the same thing: the three attributes
    // and no children.
    for (auto items :
        { std::optional<std::vector<itemOrderData>> {}, std::optional(std::vector<itemOrderData> {}) }) {
        order.itemsOrdered = items;
        pugi::xml_node bare = root(order, document);
        EXPECT_EQ(attributeNames(bare).size(), 3u);
        EXPECT_FALSE(bare.first_child());
    }

    // Order matters here, since the vectors are compared element by element. The list has 42
    // names, 13 of them containing "Color".
    const Names full { "inventoryName", "type", "quantity", "displayQuantity", "displayQuantitySize",
        "displayQuantityVertical", "displayQuantityHorizontal", "quantityMaxValue", "displayQuantityColor",
        "displayQuantityColorZero", "displaySliderColor", "displaySliderBackgroundColor", "spriteSlider",
        "spriteBackgroundSlider", "displayPaddingLeftRight", "displayPaddingTopBottom", "itemEMTag",
        "spriteName", "spriteColor", "itemTab", "cellWidth", "cellHeight", "spacing", "padding",
        "spriteActiveName", "spriteInactiveName", "spriteBackgroundName", "spriteTabsBackgroundName",
        "spriteInventoryBackgroundName", "spriteScrollHandleName", "spriteScrollZoneName",
        "spriteEmptySlotName", "spriteActiveColor", "spriteInactiveColor", "spriteBackgroundColor",
        "spriteTabsBackgroundColor", "spriteInventoryBackgroundColor", "spriteScrollHandleColor",
        "spriteScrollZoneColor", "spriteEmptySlotColor", "dragAllowed", "notFilteredTab" };
    EXPECT_EQ(attributeNames(root(everything(UpdateInventoryType::ADD_ITEM, true), document)), full);
    Names withoutColours;
    for (const std::string& name : full) {
        if (name.find("Color") == std::string::npos)
            withoutColours.push_back(name);
    }
    // 42 names less the 13 colours gives 29. An absent colour is left out entirely, unlike an
    // absent text, which is written as an empty attribute.
    ASSERT_EQ(withoutColours.size(), 29u);
    EXPECT_EQ(
        attributeNames(root(everything(UpdateInventoryType::ADD_ITEM, false), document)), withoutColours);

    // Children of the full form: slots, then images, then tab filters.
    pugi::xml_node fullElement = root(everything(UpdateInventoryType::ADD_ITEM, false), document);
    Names children;
    for (const pugi::xml_node& child : fullElement.children())
        children.emplace_back(child.name());
    EXPECT_EQ(children,
        (Names {
            "itemOrderData", "itemOrderData", "inventoryTextureData", "inventoryTextureData", "tabFilter" }));
    // spriteColor appears although this inventory was built without colours, because the slot
    // carries its own. The slot's tab filters are not among its attributes.
    EXPECT_EQ(attributeNames(fullElement.first_child()),
        (Names { "type", "EMTag", "spriteName", "spriteColor", "quantity", "displayQuantity",
            "displayQuantitySize", "displayQuantityVertical", "displayQuantityHorizontal", "quantityMaxValue",
            "spriteSlider", "spriteBackgroundSlider", "displayPaddingLeftRight",
            "displayPaddingTopBottom" }));
}

TEST(UpdateInventory, FullFormReadsBackEqual)
{
    for (bool colours : { false, true }) {
        UpdateInventory source = everything(UpdateInventoryType::UPDATE_ITEMS, colours);
        std::string text = documents::saveRaw(*source.ToXml());
        // The loaded document is a temporary that ends with this statement, so the result has to
        // hold its own copies of what it read.
        auto back = UpdateInventory::FromXml(documents::loadDocument(text).get());
        ASSERT_TRUE(back);
        // Absent texts come back empty; everything else is as it was.
        EXPECT_EQ(documents::saveRaw(*back->ToXml()), text);
        EXPECT_EQ(back->cellWidth, 64.5f);
        // In the round without colours both sides are empty, so this checks absence as well as
        // value.
        EXPECT_EQ(back->spriteEmptySlotColor, source.spriteEmptySlotColor);
        EXPECT_EQ(back->spriteSlider, std::string());
        EXPECT_EQ((*back->itemsOrdered)[0].tabFilters, (std::vector<std::string> { "Drinks", "All" }));
        EXPECT_FALSE((*back->textures)[1].data);
    }
}

TEST(UpdateInventory, EveryWrittenAttributeReachesItsOwnFieldAndBack)
{
    auto document = everything(UpdateInventoryType::ADD_ITEM, true).ToXml();
    pugi::xml_node root = document->document_element();
    // Changes the tree in place, so it must run before FromXml. The type is kept because it
    // selects the form. By the helper's rules inventoryName "bag" becomes "text 100" and quantity
    // "3" becomes "101". Composite pieces end in 1, as in "0.1101", so no trailing zero is lost
    // when they are formatted again.
    auto expected = documents::test::giveDistinctValues(root, { "type" });
    // Numbering starts again at 100 here, so slot values can repeat root values. That does no
    // harm, as each element is compared with its own list.
    auto slotExpected = documents::test::giveDistinctValues(root.child("itemOrderData"), { "type" });
    auto back = UpdateInventory::FromXml(document.get());
    ASSERT_TRUE(back);
    auto written = back->ToXml();
    EXPECT_EQ(documents::test::attributeValues(written->document_element()), expected);
    EXPECT_EQ(
        documents::test::attributeValues(written->document_element().child("itemOrderData")), slotExpected);
}

TEST(UpdateInventory, ChildrenDecideWhichListsArePresent)
{
    struct Case {
        const char* xml;
        bool itemsPresent;
        std::size_t items;
        std::optional<std::vector<std::string>> tabFilters;
        bool texturesPresent;
    };
    // Any child, even a comment, makes itemsOrdered present though possibly empty, while an
    // element without children leaves it absent. The other two lists need an element of their own
    // kind. A tabFilter without its attribute still makes tabFilters present but adds no entry.
    const Case cases[] = {
        { "<UpdateInventory type='3'/>", false, 0, std::nullopt, false },
        { "<UpdateInventory><tabFilter tabEMTag='t'/></UpdateInventory>", true, 0,
            std::vector<std::string> { "t" }, false },
        { "<UpdateInventory><tabFilter/></UpdateInventory>", true, 0, std::vector<std::string> {}, false },
        { "<UpdateInventory><!-- x --></UpdateInventory>", true, 0, std::nullopt, false },
        { "<UpdateInventory><itemOrderData type='1' EMTag='a' quantity='4'/><inventoryTextureData name='n' "
          "data='!!'/></UpdateInventory>",
            true, 1, std::nullopt, true },
    };
    for (const Case& c : cases) {
        pugi::xml_document document;
        // The helper parses with comments kept; without that the comment case would look like an
        // element with no children.
        auto u = UpdateInventory::FromXml(parse(document, c.xml));
        ASSERT_TRUE(u) << c.xml;
        EXPECT_EQ(u->itemsOrdered.has_value(), c.itemsPresent) << c.xml;
        if (u->itemsOrdered) {
            EXPECT_EQ(u->itemsOrdered->size(), c.items) << c.xml;
        }
        EXPECT_EQ(u->tabFilters, c.tabFilters) << c.xml;
        EXPECT_EQ(u->textures.has_value(), c.texturesPresent) << c.xml;
    }

    pugi::xml_document document;
    // Bad values do not reject the document. Each one falls back by itself, and the fields and
    // children around it are still read.
    auto u = UpdateInventory::FromXml(parse(document,
        "<UpdateInventory type='USE' quantity='2.0' spriteColor='1;0;0' dragAllowed='yes' "
        "displayQuantityColor='1;0;0;1'>"
        "<itemOrderData type='1' EMTag='a' quantity='4'/><inventoryTextureData name='n' "
        "data='!!'/></UpdateInventory>"));
    ASSERT_TRUE(u);
    EXPECT_EQ(u->type, UpdateInventoryType::NONE);
    // "2.0" is not an integer in this grammar, so the quantity becomes 0 and not 2.
    EXPECT_EQ(u->quantity, 0);
    // Three pieces do not make a colour, so the optional stays empty.
    EXPECT_FALSE(u->spriteColor);
    // Alpha comes first in the text: "1;0;0;1" is a=1, r=0, g=0, b=1.
    EXPECT_EQ(u->displayQuantityColor, (Color { 0, 0, 1, 1 }));
    EXPECT_FALSE(u->dragAllowed);
    // A slot with three attributes must equal a default slot with those three fields set, so the
    // missing attributes leave the defaults alone.
    itemOrderData lite;
    lite.type = itemOrderDataType::NORMAL;
    lite.EMTag = "a";
    lite.quantity = 4;
    EXPECT_EQ((*u->itemsOrdered)[0], lite);
    EXPECT_EQ((*u->textures)[0].name, "n");
    // "!!" is not Base64, so the bytes are absent while the texture and its name remain.
    EXPECT_FALSE((*u->textures)[0].data);

    pugi::xml_document other;
    // The root name is matched with case, so a lower-case first letter gives no result.
    EXPECT_FALSE(UpdateInventory::FromXml(parse(other, "<updateInventory/>")));
    // The cast picks the overload taking a document pointer, and null gives an empty result.
    EXPECT_FALSE(UpdateInventory::FromXml(static_cast<const pugi::xml_document*>(nullptr)));
}

} // namespace
