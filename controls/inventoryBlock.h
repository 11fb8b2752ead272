// The inventory control: the game's items in a scrolled grid or list, filter tabs, and the messages taps,
// long presses, drags and tabs send back.
#pragma once

#include "actions/IUpdatable.h"
#include "documents/UpdateInventory.h"
#include "documents/base/DocumentEnums.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class inventoryButton;
class inventoryEmpty;
class inventoryTab;

namespace networkLayer {
class templateCtrl;
}

// The game drives it through SilentUpdate (updates named after another inventory are
// ignored). In drag mode (drag allowed and no filtering tab) the content holds one cell per
// list entry in list order, padded with free slots up to sizeOfInventory; under a filtering
// tab it shows only the matching items. Every user act is queued to the game at once as an
// UpdateInventory document (tag value of kind INVENTORY). Cells and tabs are made, refilled
// and destroyed only here. Main thread only; allInventories and allsprites are main-thread data.
class inventoryBlock : public engine::Component, public networkLayer::IUpdatable {
public:
    struct exchangeData {
        int pos1 { 0 };
        int pos2 { 0 };
    };
    struct Padding {
        int left { 0 }, top { 0 }, right { 0 }, bottom { 0 };
    };

    // More slots than this are cut to it (with a log line): each slot is a scene object.
    static constexpr std::int32_t maxSlots = 10'000;
    // Item textures decoded into the pool may hold at most this many bytes all together.
    static inline std::size_t spritePoolBudgetBytes = 256u * 1024u * 1024u;

    static inline std::vector<inventoryBlock*> allInventories;
    static inline std::vector<std::shared_ptr<engine::Sprite>> allsprites;

    // Set in the object template.
    engine::Handle<engine::SceneObject> tabs;
    engine::Handle<engine::SceneObject> contentPanel;
    engine::Handle<engine::RectTransform> tabRT, scrollRT, scrollBarRT, contentRT;
    engine::Handle<engine::ui::Image> background, tabImage, ContentPanelImage, HandleImage, ScrollZoneImage;
    engine::Handle<engine::ui::CanvasGroup> canvasGroup;

    engine::Handle<engine::ui::Image> emptySprite;
    std::optional<std::string> inventoryName;
    std::shared_ptr<networkLayer::templateCtrl> ctrl;
    std::vector<networkLayer::itemOrderData> IODs;
    std::vector<engine::Handle<inventoryButton>> buttons;
    std::vector<engine::Handle<inventoryEmpty>> emptyButtons;
    std::vector<engine::Handle<inventoryTab>> allTabs;
    engine::Handle<inventoryTab> selectedIT;
    float cellWidth { 100 }, cellHeight { 100 };
    Padding cellPadding;
    int cellSpacing { 0 };
    std::int32_t sizeOfInventory { 0 };
    bool dragAllowed { false };
    engine::Handle<inventoryButton> draggingIB;
    int draggingPointerID { 0 };
    int dragChildIndexStart { 0 };
    engine::Handle<inventoryButton> lastEnteringIB;
    int lastButtonChildIndex { 0 };
    engine::Handle<inventoryEmpty> lastEnteringIE;
    int lastEmptyChildIndex { 0 };

    networkLayer::InventoryType inventoryType() const { return inventoryType_; }
    void setInventoryType(networkLayer::InventoryType type);
    bool dragEnabled() const;

    void SilentUpdate(const networkLayer::UpdatableArgs& args) override;
    void NoisyUpdate(const networkLayer::UpdatableArgs& args) override;

    void resetInventorySize();
    void resetItemsDisplay();
    void setTab(inventoryTab* tab);
    void dragButtonStart(inventoryButton* cell, int pointer);
    void dragButtonStop(int pointer);
    void pointerEnterButton(inventoryButton* cell, int pointer);
    void pointerEnterEmpty(inventoryEmpty* cell, int pointer);
    void exchangePositions(engine::SceneObject& content, const std::vector<exchangeData>& list);
    void resetAllEmptyButtonImage();
    static networkLayer::itemOrderData getIODFromUI(const networkLayer::UpdateInventory& u);
    std::int32_t getCtrlID();
    void BlockRayCast();
    static void appendUpdateSprites(const std::vector<networkLayer::inventoryTextureData>& textures);
    static void clearSprites();

    // Queues a USE_ITEM for an item (from its cell) and a USE_TAB for a tab.
    void sendUseItem(const std::string& EMTag, std::int32_t quantity);
    void sendUseTab(const std::string& tabTag);

    // The first pool sprite of that name, or null.
    static std::shared_ptr<engine::Sprite> poolSprite(const std::optional<std::string>& name);

    void awake() override;
    void start() override;
    void lateUpdate() override;
    void onDestroy() override;

private:
    void send(const networkLayer::UpdateInventory& u, const std::string& tag);
    std::vector<exchangeData> swapsForEntering(const engine::SceneObject& entered) const;
    void applyNoTabGeometry();
    void applyTabGeometry();
    void addTab(const networkLayer::UpdateInventory& u);
    void removeTab(const std::optional<std::string>& tag);
    void resetTabs();
    void changeItemsOrder(const std::optional<std::vector<networkLayer::itemOrderData>>& ordered);
    void restyle(const networkLayer::UpdateInventory& u);
    void fillCell(inventoryButton& cell, const networkLayer::itemOrderData& entry);
    inventoryEmpty* makeEmptyCell(bool alwaysMinHeight);
    inventoryButton* makeItemCell(const std::string& EMTag);
    inventoryButton* firstCell(const std::optional<std::string>& EMTag);
    std::vector<engine::SceneObject*> cellsInContent() const;
    void layoutCells();
    static std::size_t poolBytes();

    networkLayer::InventoryType inventoryType_ { networkLayer::InventoryType::BLOCKS };
    bool layoutDirty_ { true };
};
