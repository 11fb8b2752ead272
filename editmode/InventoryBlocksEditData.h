// The property window's inventory section: colours and images of its six parts, its layout and its name.
#pragma once

#include "editmode/IPropertySections.h"
#include "engine/Component.h"
#include "engine/Handle.h"

class ResourcesManager;
class inventoryBlock;
namespace engine::ui {
class Image;
class InputField;
class Text;
} // namespace engine::ui

// On the window's "InventoryBlockParam" section; inventoryBlocksInit (Init) runs when the
// window opens on an inventory and binds it until the next one. Every change applies to the
// live inventory at once. Naming the inventory also makes its control's block hold exactly
// one setter, the inventory setter under the new name: the block is replaced by an edited
// copy, never changed while the setter thread may read it. Main thread.
class InventoryBlocksEditData : public engine::Component, public editmode::IPropertySection {
public:
    engine::Handle<engine::ui::Image> backgroundButton, tabButton, emptyButton, scrollButton,
        scrollZoneButton, contentPanelButton;
    engine::Handle<engine::ui::InputField> inventoryNameInputField;
    // "Blocks" or "Lines".
    engine::Handle<engine::ui::Text> inventoryTypeButtonText;

    static inline engine::Handle<ResourcesManager> RM;
    static inline engine::Handle<inventoryBlock> IB;

    void start() override;

    void Init(networkLayer::ctrlType) override { inventoryBlocksInit(); }
    void inventoryBlocksInit();

    void SetBackgroundColor();
    void SetTabColor();
    // The empty cells take the template's colour when the picker closes.
    void SetEmptyColor();
    void SetScrollColor();
    void SetScrollZoneColor();
    void SetContentPanelColor();
    void ImageSwapBackground();
    void ImageSwapTab();
    void ImageSwapEmpty();
    void ImageSwapScroll();
    void ImageSwapScrollZone();
    void ImageSwapContentPanel();

    void nameChanged();
    void setInventoryTypeBlocks();
    void setInventoryTypeLines();

private:
    void color(engine::ui::Image* button, engine::ui::Image* image);
    void image(int slot, engine::ui::Image* image, bool resetEmptyCells);
    ResourcesManager* resources();
};
