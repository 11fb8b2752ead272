// Writers and readers of the inventory update, slot and image elements.
#include "documents/UpdateInventory.h"

#include "documents/base/XmlHelpers.h"
#include "engine/Log.h"

namespace networkLayer {

using documents::addValue;
using documents::readDirect;
using documents::readGuarded;
using documents::readText;

namespace {

// An absent colour leaves no attribute at all, so the reader, which fills a colour only from an
// attribute it meets, leaves the field absent as well.
void addOptional(pugi::xml_node& element, const char* name, const OptionalColor& color)
{
    if (color)
        addValue(element, name, *color);
}

// Assigns only after a successful parse. Text that is not a colour leaves the field as it was,
// which is absent in a freshly made record. Because the callers walk the attributes in order, a
// repeated attribute with a readable colour replaces the earlier one.
void readOptional(const pugi::xml_attribute& a, OptionalColor& field)
{
    if (auto color = documents::parseColor(a.value()))
        field = *color;
}

// The quantity and its display settings, which a slot and a whole update both carry, under the
// same names and in the same order.
template <class Record> void addQuantityDisplay(pugi::xml_node& element, const Record& r)
{
    // The template compiles for both itemOrderData and UpdateInventory because they declare these
    // fields under identical names. A field added here needs a member in both classes and a
    // matching branch in readQuantityDisplay, or it is written and then ignored on reading.
    addValue(element, "quantity", r.quantity);
    addValue(element, "displayQuantity", r.displayQuantity);
    addValue(element, "displayQuantitySize", r.displayQuantitySize);
    addValue(element, "displayQuantityVertical", r.displayQuantityVertical);
    addValue(element, "displayQuantityHorizontal", r.displayQuantityHorizontal);
    addValue(element, "quantityMaxValue", r.quantityMaxValue);
    addOptional(element, "displayQuantityColor", r.displayQuantityColor);
    addOptional(element, "displayQuantityColorZero", r.displayQuantityColorZero);
    addOptional(element, "displaySliderColor", r.displaySliderColor);
    addOptional(element, "displaySliderBackgroundColor", r.displaySliderBackgroundColor);
    addValue(element, "spriteSlider", r.spriteSlider);
    addValue(element, "spriteBackgroundSlider", r.spriteBackgroundSlider);
    addValue(element, "displayPaddingLeftRight", r.displayPaddingLeftRight);
    addValue(element, "displayPaddingTopBottom", r.displayPaddingTopBottom);
}

// Reads `a` when it is one of the attributes above; false for any other name.
template <class Record> bool readQuantityDisplay(const pugi::xml_attribute& a, std::string_view n, Record& r)
{
    // The names are distinct, so the order of the tests does not matter.
    if (n == "quantity")
        readGuarded(a, r.quantity);
    else if (n == "displayQuantity")
        readGuarded(a, r.displayQuantity);
    else if (n == "displayQuantitySize")
        readGuarded(a, r.displayQuantitySize);
    else if (n == "displayQuantityVertical")
        readGuarded(a, r.displayQuantityVertical);
    else if (n == "displayQuantityHorizontal")
        readGuarded(a, r.displayQuantityHorizontal);
    else if (n == "quantityMaxValue")
        readGuarded(a, r.quantityMaxValue);
    else if (n == "displayQuantityColor")
        readOptional(a, r.displayQuantityColor);
    else if (n == "displayQuantityColorZero")
        readOptional(a, r.displayQuantityColorZero);
    else if (n == "displaySliderColor")
        readOptional(a, r.displaySliderColor);
    else if (n == "displaySliderBackgroundColor")
        readOptional(a, r.displaySliderBackgroundColor);
    else if (n == "spriteSlider")
        readText(a, r.spriteSlider);
    else if (n == "spriteBackgroundSlider")
        readText(a, r.spriteBackgroundSlider);
    else if (n == "displayPaddingLeftRight")
        readGuarded(a, r.displayPaddingLeftRight);
    else if (n == "displayPaddingTopBottom")
        readGuarded(a, r.displayPaddingTopBottom);
    else
        return false;
    // True means that the name was recognised, not that its value was readable: a colour that
    // fails to parse still ends here, and the caller moves on to the next attribute.
    return true;
}

// An absent list and a present but empty one both write no child, so the two look the same in the
// document and both read back as absent.
void addTabFilters(pugi::xml_node& element, const std::optional<std::vector<std::string>>& filters)
{
    if (!filters)
        return;
    for (const std::string& filter : *filters) {
        pugi::xml_node child = element.append_child("tabFilter");
        addValue(child, "tabEMTag", std::string_view(filter));
    }
}

// Adds a `tabFilter` child's tag; false when the list would pass its bound.
bool readTabFilter(const pugi::xml_node& child, std::optional<std::vector<std::string>>& filters)
{
    // The list becomes present before the tag is looked at, so a `tabFilter` child without a
    // `tabEMTag` still turns an absent list into an empty one.
    if (!filters)
        filters.emplace();
    // pugixml returns an empty handle for a missing attribute. Such a child adds no entry and does
    // not count towards the bound.
    pugi::xml_attribute tag = child.attribute("tabEMTag");
    if (!tag)
        return true;
    // The size is tested before the entry is added, so 10000 tags are accepted and the 10001st
    // refuses the document. A slot's list and the update's own list are counted separately against
    // the same limit.
    if (filters->size() >= UpdateInventory::kMaxTabFilters) {
        engine::logError("UpdateInventory: too many tab filters; the update is not read");
        return false;
    }
    filters->emplace_back(tag.value());
    return true;
}

} // namespace

// ---- itemOrderData ----

void itemOrderData::appendToXmlNode(pugi::xml_node& parent) const
{
    // A pugixml node is a handle into the tree, so filling `element` fills the child that was just
    // appended to `parent`.
    pugi::xml_node element = parent.append_child("itemOrderData");
    appendToNode(element);
}

// Uses the same element name as the full form. Nothing in the document marks which form was
// written; the reader simply finds fewer attributes.
void itemOrderData::appendToXmlNodeLite(pugi::xml_node& parent) const
{
    pugi::xml_node element = parent.append_child("itemOrderData");
    appendToNodeLite(element);
}

// Attributes go on the slot's element itself, while the tab filters become its child elements, one
// per tag.
void itemOrderData::appendToNode(pugi::xml_node& element) const
{
    addValue(element, "type", type);
    addValue(element, "EMTag", EMTag);
    addValue(element, "spriteName", spriteName);
    addOptional(element, "spriteColor", spriteColor);
    addQuantityDisplay(element, *this);
    addTabFilters(element, tabFilters);
}

// Sprite, colours, display settings and tab filters are left out, so a slot written this way reads
// back with those fields at their defaults, for example quantityMaxValue 0 and no tab filter list.
void itemOrderData::appendToNodeLite(pugi::xml_node& element) const
{
    addValue(element, "type", type);
    addValue(element, "EMTag", EMTag);
    addValue(element, "quantity", quantity);
}

// Fills a record that starts at its defaults, so an attribute missing from the element leaves its
// field untouched. Attributes and children with unknown names are skipped without an error.
std::unique_ptr<itemOrderData> itemOrderData::FromXml(const pugi::xml_node& node)
{
    if (!documents::isElement(node, "itemOrderData"))
        return nullptr;
    auto r = std::make_unique<itemOrderData>();
    for (const pugi::xml_attribute& a : node.attributes()) {
        std::string_view n = a.name();
        // The shared attributes are tried first, and `quantity` is handled there, which is why it
        // has no branch below.
        if (readQuantityDisplay(a, n, *r))
            continue;
        if (n == "type")
            readGuarded(a, r->type);
        else if (n == "EMTag")
            readText(a, r->EMTag);
        else if (n == "spriteName")
            readText(a, r->spriteName);
        else if (n == "spriteColor")
            readOptional(a, r->spriteColor);
    }
    // A filter list that passes its bound discards the whole slot. UpdateInventory::FromXml then
    // gives up the whole update rather than keeping a shortened list.
    for (const pugi::xml_node& child : node.children()) {
        if (documents::isElement(child, "tabFilter") && !readTabFilter(child, r->tabFilters))
            return nullptr;
    }
    return r;
}

// ---- inventoryTextureData ----

void inventoryTextureData::appendToXmlNode(pugi::xml_node& parent) const
{
    pugi::xml_node element = parent.append_child("inventoryTextureData");
    appendToNode(element);
}

void inventoryTextureData::appendToNode(pugi::xml_node& element) const
{
    // The name is written whether or not there are bytes, so an image record without data still
    // produces its element.
    addValue(element, "name", name);
    if (data)
        documents::addBase64(element, "data", *data);
}

std::unique_ptr<inventoryTextureData> inventoryTextureData::FromXml(const pugi::xml_node& node)
{
    if (!documents::isElement(node, "inventoryTextureData"))
        return nullptr;
    auto r = std::make_unique<inventoryTextureData>();
    for (const pugi::xml_attribute& a : node.attributes()) {
        std::string_view n = a.name();
        if (n == "name") {
            readText(a, r->name);
        } else if (n == "data") {
            // A failed decode costs the record its bytes but not its name, and the update that
            // holds it goes on being read. Passing a count limit is treated more strictly and
            // refuses the update.
            r->data = documents::decodeBase64(a.value());
            if (!r->data)
                engine::logWarning("inventoryTextureData: the data of an image is not Base64; it is dropped");
        }
    }
    return r;
}

// ---- UpdateInventory ----

std::unique_ptr<pugi::xml_document> UpdateInventory::ToXml() const
{
    // The root is filled by the same appendToNode that appendToXmlNode uses, so a standalone
    // document and an embedded element carry the same content.
    auto document = documents::newDocument();
    pugi::xml_node root = document->append_child("UpdateInventory");
    appendToNode(root);
    return document;
}

void UpdateInventory::appendToXmlNode(pugi::xml_node& parent) const
{
    pugi::xml_node element = parent.append_child("UpdateInventory");
    appendToNode(element);
}

void UpdateInventory::appendToNode(pugi::xml_node& element) const
{
    // The form depends on `type` alone. Type 17 or 18 gives the lite form and 8 the order form;
    // anything else, such as 4, NONE or a number that names no member, gives the full form. Fields
    // that the chosen form does not write are lost from the document even when they are set.
    switch (type) {
    case UpdateInventoryType::USE_ITEM:
    case UpdateInventoryType::USE_TAB:
        appendToNodeLite(element);
        break;
    case UpdateInventoryType::CHANGE_ITEMS_ORDER:
        appendToNodeForOrderData(element);
        break;
    default:
        appendToNodeFull(element);
        break;
    }
}

// No children are written, so slots, images and tab filters held by the record do not appear, and
// after reading all three lists are absent.
void UpdateInventory::appendToNodeLite(pugi::xml_node& element) const
{
    addValue(element, "inventoryName", inventoryName);
    addValue(element, "type", type);
    addValue(element, "quantity", quantity);
    addValue(element, "itemEMTag", itemEMTag);
}

// Carries the slot sequence in the order of the vector. The slots use their lite form, and the
// update's itemEMTag, images and tab filters are not written.
void UpdateInventory::appendToNodeForOrderData(pugi::xml_node& element) const
{
    addValue(element, "inventoryName", inventoryName);
    addValue(element, "type", type);
    addValue(element, "quantity", quantity);
    if (itemsOrdered) {
        for (const itemOrderData& item : *itemsOrdered)
            item.appendToXmlNodeLite(element);
    }
}

void UpdateInventory::appendToNodeFull(pugi::xml_node& element) const
{
    addValue(element, "inventoryName", inventoryName);
    addValue(element, "type", type);
    // Writes `quantity` together with its display settings, so it must not be added again
    // separately in this form.
    addQuantityDisplay(element, *this);
    addValue(element, "itemEMTag", itemEMTag);
    addValue(element, "spriteName", spriteName);
    addOptional(element, "spriteColor", spriteColor);
    addValue(element, "itemTab", itemTab);
    addValue(element, "cellWidth", cellWidth);
    addValue(element, "cellHeight", cellHeight);
    addValue(element, "spacing", spacing);
    addValue(element, "padding", padding);
    addValue(element, "spriteActiveName", spriteActiveName);
    addValue(element, "spriteInactiveName", spriteInactiveName);
    addValue(element, "spriteBackgroundName", spriteBackgroundName);
    addValue(element, "spriteTabsBackgroundName", spriteTabsBackgroundName);
    addValue(element, "spriteInventoryBackgroundName", spriteInventoryBackgroundName);
    addValue(element, "spriteScrollHandleName", spriteScrollHandleName);
    addValue(element, "spriteScrollZoneName", spriteScrollZoneName);
    addValue(element, "spriteEmptySlotName", spriteEmptySlotName);
    addOptional(element, "spriteActiveColor", spriteActiveColor);
    addOptional(element, "spriteInactiveColor", spriteInactiveColor);
    addOptional(element, "spriteBackgroundColor", spriteBackgroundColor);
    addOptional(element, "spriteTabsBackgroundColor", spriteTabsBackgroundColor);
    addOptional(element, "spriteInventoryBackgroundColor", spriteInventoryBackgroundColor);
    addOptional(element, "spriteScrollHandleColor", spriteScrollHandleColor);
    addOptional(element, "spriteScrollZoneColor", spriteScrollZoneColor);
    addOptional(element, "spriteEmptySlotColor", spriteEmptySlotColor);
    addValue(element, "dragAllowed", dragAllowed);
    addValue(element, "notFilteredTab", notFilteredTab);
    // Slots, images and tab filters are siblings under one element. The reader tells them apart by
    // element name, so their relative order matters only within a kind.
    if (itemsOrdered) {
        for (const itemOrderData& item : *itemsOrdered)
            item.appendToXmlNode(element);
    }
    if (textures) {
        for (const inventoryTextureData& texture : *textures)
            texture.appendToXmlNode(element);
    }
    addTabFilters(element, tabFilters);
}

std::unique_ptr<UpdateInventory> UpdateInventory::FromXml(const pugi::xml_document* document)
{
    // A null document gives null, as does a document for which rootElement yields an empty node.
    if (!document)
        return nullptr;
    pugi::xml_node root = documents::rootElement(*document, "UpdateInventory");
    return root ? FromXml(root) : nullptr;
}

// Reads all three written forms with one pass, since it goes by attribute and child names and
// never consults `type` to decide what to expect. Returning null drops everything read so far, so
// a caller never sees a partly filled update.
std::unique_ptr<UpdateInventory> UpdateInventory::FromXml(const pugi::xml_node& node)
{
    if (!documents::isElement(node, "UpdateInventory"))
        return nullptr;
    auto r = std::make_unique<UpdateInventory>();
    for (const pugi::xml_attribute& a : node.attributes()) {
        std::string_view n = a.name();
        // The quantity and its display settings are consumed here, and the chain below deals with
        // what belongs to the update alone.
        if (readQuantityDisplay(a, n, *r))
            continue;
        // A name that matches no branch is ignored, so additional attributes do not make the
        // update unreadable.
        if (n == "inventoryName")
            readText(a, r->inventoryName);
        else if (n == "type")
            readGuarded(a, r->type);
        else if (n == "itemEMTag")
            readText(a, r->itemEMTag);
        else if (n == "spriteName")
            readText(a, r->spriteName);
        else if (n == "spriteColor")
            readOptional(a, r->spriteColor);
        else if (n == "itemTab")
            readText(a, r->itemTab);
        else if (n == "cellWidth")
            readGuarded(a, r->cellWidth);
        else if (n == "cellHeight")
            readGuarded(a, r->cellHeight);
        else if (n == "spacing")
            readGuarded(a, r->spacing);
        else if (n == "padding")
            readGuarded(a, r->padding);
        else if (n == "spriteActiveName")
            readText(a, r->spriteActiveName);
        else if (n == "spriteInactiveName")
            readText(a, r->spriteInactiveName);
        else if (n == "spriteBackgroundName")
            readText(a, r->spriteBackgroundName);
        else if (n == "spriteTabsBackgroundName")
            readText(a, r->spriteTabsBackgroundName);
        else if (n == "spriteInventoryBackgroundName")
            readText(a, r->spriteInventoryBackgroundName);
        else if (n == "spriteScrollHandleName")
            readText(a, r->spriteScrollHandleName);
        else if (n == "spriteScrollZoneName")
            readText(a, r->spriteScrollZoneName);
        else if (n == "spriteEmptySlotName")
            readText(a, r->spriteEmptySlotName);
        else if (n == "spriteActiveColor")
            readOptional(a, r->spriteActiveColor);
        else if (n == "spriteInactiveColor")
            readOptional(a, r->spriteInactiveColor);
        else if (n == "spriteBackgroundColor")
            readOptional(a, r->spriteBackgroundColor);
        else if (n == "spriteTabsBackgroundColor")
            readOptional(a, r->spriteTabsBackgroundColor);
        else if (n == "spriteInventoryBackgroundColor")
            readOptional(a, r->spriteInventoryBackgroundColor);
        else if (n == "spriteScrollHandleColor")
            readOptional(a, r->spriteScrollHandleColor);
        else if (n == "spriteScrollZoneColor")
            readOptional(a, r->spriteScrollZoneColor);
        else if (n == "spriteEmptySlotColor")
            readOptional(a, r->spriteEmptySlotColor);
        else if (n == "dragAllowed")
            readDirect(a, r->dragAllowed);
        else if (n == "notFilteredTab")
            readDirect(a, r->notFilteredTab);
    }

    // Any child node at all, even one that is not a slot, makes the slot list present.
    if (node.first_child())
        r->itemsOrdered.emplace();
    // The loop body runs only when there is a child, and in that case the slot list has already
    // been created, so itemsOrdered can be dereferenced below without a test. An update with
    // images and no slots therefore reads back with an empty slot list rather than an absent one.
    for (const pugi::xml_node& child : node.children()) {
        if (documents::isElement(child, "itemOrderData")) {
            auto item = itemOrderData::FromXml(child);
            // The element name has just been checked, so null here means that the slot's tab
            // filters passed their bound.
            if (!item)
                return nullptr;
            // Tested before adding: 100000 slots are accepted and the next one refuses the update.
            if (r->itemsOrdered->size() >= kMaxItems) {
                engine::logError("UpdateInventory: too many slots; the update is not read");
                return nullptr;
            }
            r->itemsOrdered->push_back(std::move(*item));
        } else if (documents::isElement(child, "inventoryTextureData")) {
            // Unlike the slot list, the image list becomes present only when an image element is
            // met.
            if (!r->textures)
                r->textures.emplace();
            if (r->textures->size() >= kMaxTextures) {
                engine::logError("UpdateInventory: too many images; the update is not read");
                return nullptr;
            }
            // The result is dereferenced without a test because inventoryTextureData::FromXml
            // returns null only for a wrong element name, which the branch has already ruled out.
            // If that reader gains another way to refuse, this line needs a null check.
            r->textures->push_back(std::move(*inventoryTextureData::FromXml(child)));
        } else if (documents::isElement(child, "tabFilter")) {
            // Fills the update's own filters; those of a slot are children of the slot's element
            // and are read by itemOrderData::FromXml.
            if (!readTabFilter(child, r->tabFilters))
                return nullptr;
        }
    }
    return r;
}

} // namespace networkLayer
