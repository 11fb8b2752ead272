// Inventory update documents: one change to an inventory control, its slots and its images.
#pragma once

#include "documents/base/ValueForms.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace networkLayer {

enum class UpdateInventoryType : std::int32_t {
    NONE = 0,
    ADD_ITEM = 1,
    REMOVE_ITEM = 2,
    RESET_ITEMS = 3,
    UPDATE_ITEMS = 4,
    CHANGE_ITEM_QUANTITY = 5,
    CHANGE_ITEM_COLOR = 6,
    CHANGE_ITEM_TEXTURE = 7,
    CHANGE_ITEMS_ORDER = 8,
    CHANGE_ITEM_QUANTITY_DISPLAY = 9,
    ADD_TAB = 10,
    REMOVE_TAB = 11,
    RESET_TAB = 12,
    SIZE_INVENTORY = 13,
    BACKGROUND_TEXTURES = 14,
    APPEND_ITEM_TEXTURES = 15,
    CLEAR_ITEM_TEXTURES = 16,
    USE_ITEM = 17,
    USE_TAB = 18,
};

enum class itemOrderDataType : std::int32_t { EMPTY = 0, NORMAL = 1 };
enum class itemQuantityDisplay : std::int32_t { NONE = 0, NORMAL = 1, FRACTION = 2, SLIDER = 3 };
enum class itemQuantityDisplaySize : std::int32_t { SMALL = 0, MEDIUM = 1, BIG = 2, FULL = 3 };
enum class itemQuantityDisplayPositionVertical : std::int32_t { BOTTOM = 0, CENTER = 1, TOP = 2 };
enum class itemQuantityDisplayPositionHorizontal : std::int32_t { RIGHT = 0, CENTER = 1, LEFT = 2 };

// A colour that may be absent: written only when present, and present after reading only when
// its attribute parsed.
using OptionalColor = std::optional<documents::Color>;

// One slot of an inventory's ordered list.
class itemOrderData {
public:
    itemOrderDataType type { itemOrderDataType::EMPTY };
    std::optional<std::string> EMTag;
    std::optional<std::string> spriteName;
    OptionalColor spriteColor;
    std::int32_t quantity { 0 };
    std::optional<std::vector<std::string>> tabFilters;
    itemQuantityDisplay displayQuantity { itemQuantityDisplay::NONE };
    itemQuantityDisplaySize displayQuantitySize { itemQuantityDisplaySize::SMALL };
    itemQuantityDisplayPositionVertical displayQuantityVertical {
        itemQuantityDisplayPositionVertical::BOTTOM
    };
    itemQuantityDisplayPositionHorizontal displayQuantityHorizontal {
        itemQuantityDisplayPositionHorizontal::RIGHT
    };
    std::int32_t quantityMaxValue { 0 };
    OptionalColor displayQuantityColor;
    OptionalColor displayQuantityColorZero;
    OptionalColor displaySliderColor;
    OptionalColor displaySliderBackgroundColor;
    std::optional<std::string> spriteSlider;
    std::optional<std::string> spriteBackgroundSlider;
    std::int32_t displayPaddingLeftRight { 0 };
    std::int32_t displayPaddingTopBottom { 0 };

    // Appends an `itemOrderData` child in full form / in lite form (`type`, `EMTag`, `quantity`).
    void appendToXmlNode(pugi::xml_node& parent) const;
    void appendToXmlNodeLite(pugi::xml_node& parent) const;
    void appendToNode(pugi::xml_node& element) const;
    void appendToNodeLite(pugi::xml_node& element) const;
    // Reads either form; null only for an empty node or another name.
    static std::unique_ptr<itemOrderData> FromXml(const pugi::xml_node& node);

    bool operator==(const itemOrderData&) const = default;
};

// A named image (encoded bytes) carried by an update.
class inventoryTextureData {
public:
    std::optional<std::string> name;
    std::optional<std::vector<std::uint8_t>> data;

    void appendToXmlNode(pugi::xml_node& parent) const;
    // `name`, then `data` in Base64 only when the bytes are present.
    void appendToNode(pugi::xml_node& element) const;
    // Text that is not Base64 leaves `data` absent; the record is still returned.
    static std::unique_ptr<inventoryTextureData> FromXml(const pugi::xml_node& node);

    bool operator==(const inventoryTextureData&) const = default;
};

// One change to an inventory control, from the server or from the app.
class UpdateInventory {
public:
    // An update beyond these counts is refused whole.
    static constexpr std::size_t kMaxItems = 100'000;
    static constexpr std::size_t kMaxTextures = 10'000;
    static constexpr std::size_t kMaxTabFilters = 10'000;

    std::optional<std::string> inventoryName;
    UpdateInventoryType type { UpdateInventoryType::NONE };
    std::int32_t quantity { 0 };
    std::optional<std::string> itemEMTag;
    std::optional<std::string> spriteName;
    OptionalColor spriteColor;
    std::optional<std::string> itemTab;
    std::optional<std::vector<std::string>> tabFilters;
    itemQuantityDisplay displayQuantity { itemQuantityDisplay::NONE };
    itemQuantityDisplaySize displayQuantitySize { itemQuantityDisplaySize::SMALL };
    itemQuantityDisplayPositionVertical displayQuantityVertical {
        itemQuantityDisplayPositionVertical::BOTTOM
    };
    itemQuantityDisplayPositionHorizontal displayQuantityHorizontal {
        itemQuantityDisplayPositionHorizontal::RIGHT
    };
    std::int32_t quantityMaxValue { 0 };
    OptionalColor displayQuantityColor;
    OptionalColor displayQuantityColorZero;
    OptionalColor displaySliderColor;
    OptionalColor displaySliderBackgroundColor;
    std::optional<std::string> spriteSlider;
    std::optional<std::string> spriteBackgroundSlider;
    std::int32_t displayPaddingLeftRight { 0 };
    std::int32_t displayPaddingTopBottom { 0 };
    float cellWidth { 0 };
    float cellHeight { 0 };
    std::int32_t spacing { 0 };
    std::int32_t padding { 0 };
    std::optional<std::string> spriteActiveName;
    std::optional<std::string> spriteInactiveName;
    std::optional<std::string> spriteBackgroundName;
    std::optional<std::string> spriteTabsBackgroundName;
    std::optional<std::string> spriteInventoryBackgroundName;
    std::optional<std::string> spriteScrollHandleName;
    std::optional<std::string> spriteScrollZoneName;
    std::optional<std::string> spriteEmptySlotName;
    OptionalColor spriteActiveColor;
    OptionalColor spriteInactiveColor;
    OptionalColor spriteBackgroundColor;
    OptionalColor spriteTabsBackgroundColor;
    OptionalColor spriteInventoryBackgroundColor;
    OptionalColor spriteScrollHandleColor;
    OptionalColor spriteScrollZoneColor;
    OptionalColor spriteEmptySlotColor;
    bool dragAllowed { false };
    bool notFilteredTab { false };
    std::optional<std::vector<itemOrderData>> itemsOrdered;
    std::optional<std::vector<inventoryTextureData>> textures;

    // A new document whose root `UpdateInventory` is filled by appendToNode. Its whole text,
    // declaration included, is what travels as the tag value.
    std::unique_ptr<pugi::xml_document> ToXml() const;
    void appendToXmlNode(pugi::xml_node& parent) const;
    // USE_ITEM and USE_TAB: lite form; CHANGE_ITEMS_ORDER: order-data form; else full form.
    void appendToNode(pugi::xml_node& element) const;
    void appendToNodeLite(pugi::xml_node& element) const;
    void appendToNodeForOrderData(pugi::xml_node& element) const;
    void appendToNodeFull(pugi::xml_node& element) const;

    static std::unique_ptr<UpdateInventory> FromXml(const pugi::xml_document* document);
    // Null for an empty node, another name, or more entries than the bounds above.
    static std::unique_ptr<UpdateInventory> FromXml(const pugi::xml_node& node);

    bool operator==(const UpdateInventory&) const = default;
};

} // namespace networkLayer
