// The inventory section: filling it, colour and image picks of the six parts, naming and layout.
#include "editmode/InventoryBlocksEditData.h"

#include "actions/model/actionBlock.h"
#include "actions/model/setter.h"
#include "controls/Edit.h"
#include "controls/inventoryBlock.h"
#include "editmode/EditTextPanel.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "project/ResourcesManager.h"
#include "project/templateGlobalManager.h"

namespace {

using networkLayer::InventoryType;
using networkLayer::texturetype;

// Fills the inventory section from the selected control and carries its edits back to the live
// inventory, the control's record and its action block. inventoryBlocksInit binds IB, and the
// colour, image, name and layout operations then act through that handle, doing nothing to an
// inventory that is gone. Colours go through the property window's picker and images through the
// resources manager. A new name also has to reach the action block's setter, since that is how the
// game's documents find the inventory.
templateGlobalManager* manager(engine::Scene& scene)
{
    // The manager in this scene comes first; the static one serves when the object or its
    // component is not found.
    if (engine::SceneObject* go = scene.find("templateGlobalManagerGO"))
        if (auto* m = go->getComponent<templateGlobalManager>())
            return m;
    return templateGlobalManager::TGMStatic.load();
}

// The inventory's one setter: the game's inventory documents under `name` reach it.
networkLayer::setter inventorySetter(const std::string& name)
{
    networkLayer::setter s;
    s.type = networkLayer::setterType::INVENTORY_BLOCKS;
    s.enableSetter = true;
    s.EMTag1 = name;
    return s;
}

} // namespace

void InventoryBlocksEditData::start()
{
    if (engine::SceneObject* go = scene().find("ResourcesManagerGO"))
        RM = engine::Handle<ResourcesManager>(go->getComponent<ResourcesManager>());
}

ResourcesManager* InventoryBlocksEditData::resources()
{
    // Running start again repeats the lookup when the section is used before its first frame or
    // after the manager was destroyed.
    if (!RM.get())
        start();
    return RM.get();
}

void InventoryBlocksEditData::inventoryBlocksInit()
{
    engine::SceneObject* selected = Edit::contextualMenuParent.get();
    inventoryBlock* inventory = selected ? selected->getComponent<inventoryBlock>() : nullptr;
    // Assigned before the null check, so that selecting a control without an inventory unbinds the
    // previous one and later picks cannot change it.
    IB = engine::Handle<inventoryBlock>(inventory);
    if (!inventory) {
        engine::logWarning("The inventory section found no inventory on the selected control");
        return;
    }
    // Pairs each swatch with the part whose colour it shows. The entries point at the handles,
    // which are resolved in the loop, so a pair with either side missing is skipped and the others
    // are still filled.
    const std::pair<const engine::Handle<engine::ui::Image>*, const engine::Handle<engine::ui::Image>*>
        parts[] = { { &backgroundButton, &inventory->background }, { &tabButton, &inventory->tabImage },
            { &emptyButton, &inventory->emptySprite }, { &scrollButton, &inventory->HandleImage },
            { &scrollZoneButton, &inventory->ScrollZoneImage },
            { &contentPanelButton, &inventory->ContentPanelImage } };
    for (const auto& [button, image] : parts)
        if (engine::ui::Image* b = button->get())
            if (engine::ui::Image* i = image->get())
                b->setColor(i->color());
    // Filling the field must not count as an edit by the user, so its change event is not raised.
    // An inventory without a name shows an empty field.
    if (engine::ui::InputField* f = inventoryNameInputField.get())
        f->setTextWithoutNotify(inventory->inventoryName.value_or(std::string()));
    // A type other than these two leaves the label's text as it was.
    if (engine::ui::Text* label = inventoryTypeButtonText.get()) {
        if (inventory->inventoryType() == InventoryType::LINES)
            label->setText("Lines");
        else if (inventory->inventoryType() == InventoryType::BLOCKS)
            label->setText("Blocks");
    }
}

void InventoryBlocksEditData::color(engine::ui::Image* button, engine::ui::Image* image)
{
    EditTextPanel* window = EditTextPanel::staticEditTextPanel.get();
    if (window && IB.get())
        window->SetImageColor(button, image);
}

void InventoryBlocksEditData::SetBackgroundColor()
{
    if (inventoryBlock* i = IB.get())
        color(backgroundButton.get(), i->background.get());
}
void InventoryBlocksEditData::SetTabColor()
{
    if (inventoryBlock* i = IB.get())
        color(tabButton.get(), i->tabImage.get());
}
void InventoryBlocksEditData::SetScrollColor()
{
    if (inventoryBlock* i = IB.get())
        color(scrollButton.get(), i->HandleImage.get());
}
void InventoryBlocksEditData::SetScrollZoneColor()
{
    if (inventoryBlock* i = IB.get())
        color(scrollZoneButton.get(), i->ScrollZoneImage.get());
}
void InventoryBlocksEditData::SetContentPanelColor()
{
    if (inventoryBlock* i = IB.get())
        color(contentPanelButton.get(), i->ContentPanelImage.get());
}

// Works like the other colour picks, with one step more: the picker colours emptySprite while it
// is open, and the empty cells are reset from the callback once it closes.
void InventoryBlocksEditData::SetEmptyColor()
{
    EditTextPanel* window = EditTextPanel::staticEditTextPanel.get();
    inventoryBlock* inventory = IB.get();
    if (!window || !inventory)
        return;
    // The callback may run much later, so it holds its own copy of the handle. It still means this
    // inventory if IB is bound to another by then, and does nothing if the inventory was
    // destroyed.
    engine::Handle<inventoryBlock> target = IB;
    window->SetImageColor(emptyButton.get(), inventory->emptySprite.get(), [target] {
        if (inventoryBlock* i = target.get())
            i->resetAllEmptyButtonImage();
    });
}

// Opens the resource window for one slot of the selected control's record, with the live image as
// the target. Nothing opens unless the resources manager, the selection, the project manager and
// the inventory are all there.
void InventoryBlocksEditData::image(int slot, engine::ui::Image* target, bool resetEmptyCells)
{
    ResourcesManager* rm = resources();
    engine::SceneObject* selected = Edit::contextualMenuParent.get();
    templateGlobalManager* tgm = manager(scene());
    if (!rm || !selected || !tgm || !IB.get())
        return;
    rm->activateWindow(tgm->getControlData(selected), static_cast<texturetype>(slot), target, selected);
    if (resetEmptyCells) {
        // Copied for the same reason as in SetEmptyColor: the callback can outlive the present
        // binding of IB.
        engine::Handle<inventoryBlock> inventory = IB;
        rm->callback = [inventory] {
            if (inventoryBlock* i = inventory.get())
                i->resetAllEmptyButtonImage();
        };
    }
}

void InventoryBlocksEditData::ImageSwapBackground()
{
    if (inventoryBlock* i = IB.get())
        image(static_cast<int>(texturetype::INVENTORY_BACKGROUND), i->background.get(), false);
}
void InventoryBlocksEditData::ImageSwapTab()
{
    if (inventoryBlock* i = IB.get())
        image(static_cast<int>(texturetype::INVENTORY_TAB), i->tabImage.get(), false);
}
// The one slot that passes true, because its picture is repeated in the empty cells and they have
// to be reset after the pick.
void InventoryBlocksEditData::ImageSwapEmpty()
{
    if (inventoryBlock* i = IB.get())
        image(static_cast<int>(texturetype::INVENTORY_EMPTY), i->emptySprite.get(), true);
}
void InventoryBlocksEditData::ImageSwapScroll()
{
    if (inventoryBlock* i = IB.get())
        image(static_cast<int>(texturetype::INVENTORY_SCROLL), i->HandleImage.get(), false);
}
void InventoryBlocksEditData::ImageSwapScrollZone()
{
    if (inventoryBlock* i = IB.get())
        image(static_cast<int>(texturetype::INVENTORY_SCROLL_ZONE), i->ScrollZoneImage.get(), false);
}
void InventoryBlocksEditData::ImageSwapContentPanel()
{
    if (inventoryBlock* i = IB.get())
        image(static_cast<int>(texturetype::INVENTORY_CONTENT_PANEL), i->ContentPanelImage.get(), false);
}

// Writes the name to the record, to the live inventory and to the setter of the control's action
// block. Entering "Bag" gives both names that text and leaves the block with a single setter whose
// EMTag1 is "Bag".
void InventoryBlocksEditData::nameChanged()
{
    engine::ui::InputField* field = inventoryNameInputField.get();
    inventoryBlock* inventory = IB.get();
    engine::SceneObject* selected = Edit::contextualMenuParent.get();
    templateGlobalManager* tgm = manager(scene());
    if (!field || !inventory || !selected || !tgm)
        return;
    const std::string name = field->text();
    std::shared_ptr<networkLayer::templateCtrl> ctrl = tgm->getControlData(selected);
    ctrl->name = name;
    inventory->inventoryName = name;

    if (std::shared_ptr<networkLayer::actionBlock> held = tgm->getActionBlock(ctrl->actionBlockID)) {
        // The setter thread may be reading the held block's setters: edit a copy, swap it in.
        std::shared_ptr<networkLayer::actionBlock> edited = held->copy();
        // The old setters go first; otherwise documents under the former name would still reach
        // this inventory.
        edited->setters.clear();
        edited->setters.push_back(inventorySetter(name));
        tgm->updateActionBlock(std::move(edited));
        return;
    }
    // Reached when the control's actionBlockID leads to no block, so one is made and linked to the
    // record.
    std::shared_ptr<networkLayer::actionBlock> block = networkLayer::actionBlock::createBasic(
        ctrl->type, networkLayer::joyCtrlMode::TARVIC, false, nullptr);
    if (!block) {
        engine::logWarning("The inventory's name is kept, but no action block could be made for it");
        return;
    }
    // Not yet in the project, so no other thread sees it while it changes.
    block->setters.clear();
    block->setters.push_back(inventorySetter(name));
    // The ID has to be read before the next line, which moves the pointer away and leaves block
    // empty.
    ctrl->actionBlockID = block->ID;
    tgm->appendActionBlock(std::move(block));
}

// Changes the layout of the live inventory and the button's label; the record is not written here.
// The label uses the same word that inventoryBlocksInit shows for this type, so reopening the
// section gives the same text.
void InventoryBlocksEditData::setInventoryTypeBlocks()
{
    if (inventoryBlock* i = IB.get())
        i->setInventoryType(InventoryType::BLOCKS);
    if (engine::ui::Text* label = inventoryTypeButtonText.get())
        label->setText("Blocks");
}

void InventoryBlocksEditData::setInventoryTypeLines()
{
    if (inventoryBlock* i = IB.get())
        i->setInventoryType(InventoryType::LINES);
    if (engine::ui::Text* label = inventoryTypeButtonText.get())
        label->setText("Lines");
}
