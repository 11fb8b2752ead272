// An inventory control on a headless shell scene, with the real command queue, work queues and hand-fired
// timers.
#pragma once

#include "actions/controlManager.h"
#include "connection/commandType.h"
#include "controls/Edit.h"
#include "controls/InventoryTemplates.h"
#include "controls/inventoryBlock.h"
#include "controls/inventoryButton.h"
#include "controls/inventoryEmpty.h"
#include "controls/inventoryTab.h"
#include "documents/base/XmlHelpers.h"
#include "engine/Scene.h"
#include "link/multiThreadManager.h"
#include "tests/support/ControlDoubles.h"
#include "tests/support/RecordingSender.h"
#include "tests/support/ShellScene.h"

#include <gtest/gtest.h>

namespace controltest {

using RecordingSender = uitest::RecordingSender;

// An inventory's cells in screen order: an item's tag, "_" for a free slot.
inline std::string cellsOf(const inventoryBlock& inventory)
{
    // Built by walking the panel's children in order, so the string follows the order of the scene
    // objects and not that of the inventory's own list. An empty panel gives an empty string.
    std::string out;
    for (auto* child : inventory.contentPanel->children()) {
        // A removed cell can still be among the children while its destruction is pending;
        // counting it would show one cell too many.
        if (child->isDestroyPending())
            continue;
        if (!out.empty())
            out += ' ';
        auto* item = child->getComponent<inventoryButton>();
        // A child without an inventoryButton counts as a free slot, whatever else it carries.
        // Children holding "rope", nothing and "lamp" give "rope _ lamp".
        out += item ? item->EMTag : "_";
    }
    return out;
}

// Updates go in through apply, which hands them to the control and runs a frame. Results can then
// be read from three sides: cells() from the scene objects, entries() from the control's list, and
// sent() from the commands that reached the recording sender.
class InventoryScene : public uitest::ShellScene {
public:
    explicit InventoryScene(std::string name = "bag")
    {
        // Edit mode is static and outlives a scene, so it is reset on both ends to keep tests
        // independent.
        Edit::editMode = false;
        // Set before any inventory exists, so that no cell can be created while the factory is
        // still unset.
        inventoryButton::timerFactory = timers.factory();
        controls::registerControlTemplates(prefabs());
        scene().build([&] {
            scene().createObject("MultiThreadManagerGO")->addComponent<multiThreadManager>();
            queue = scene().createObject("controlManagerGO")->addComponent<controlManager>();
        });
        // The recorder is in place before the inventory is added and the first frames run, so
        // nothing the control queues can go elsewhere.
        queue->setNetworkLayer(sender);
        inventory = add(name);
        step(2);
    }
    ~InventoryScene() override
    {
        // The static factory comes from the timers member, which is destroyed right after this
        // body, so it must be dropped here.
        inventoryButton::timerFactory = nullptr;
        // The sprites are static too; left in place, pictures loaded by one test would still be
        // there for the next.
        inventoryBlock::clearSprites();
        Edit::editMode = false;
    }

    // May be called again for a second inventory. Each one is registered with the same number 42,
    // so the name and the returned pointer tell them apart.
    inventoryBlock* add(std::string name, glm::vec2 centre = { 640, 400 })
    {
        engine::SceneObject* root = prefabs().InventoryBlock.instantiate(scene());
        root->setParent(&canvas(), false);
        // With both anchors on the same corner, the size delta is the full size and the position
        // counts from that corner. The default 640, 400 is the middle of a 1280 by 800 canvas.
        root->rectTransform()->setAnchors({ 0, 0 }, { 0, 0 });
        root->rectTransform()->setSizeDelta({ 420, 400 });
        root->rectTransform()->setAnchoredPosition(centre);
        auto* block = root->getComponent<inventoryBlock>();
        block->inventoryName = name;
        project.registerControl(*root, 42, networkLayer::ctrlType::INVENTORY_BLOCKS);
        return block;
    }

    // A null target means the fixture's own inventory. The document is taken by value because the
    // name may be filled in before it is moved into the arguments.
    void apply(networkLayer::UpdateInventory u, inventoryBlock* target = nullptr)
    {
        target = target ? target : inventory;
        // A name already set is kept, so a test can hand a control a document that names another
        // inventory.
        if (!u.inventoryName)
            u.inventoryName = target->inventoryName;
        networkLayer::UpdatableArgs args;
        args.updateInventory = std::make_shared<networkLayer::UpdateInventory>(std::move(u));
        target->SilentUpdate(args);
        step();
    }

    // An empty tag leaves itemEMTag unset, which is not the same as a tag holding an empty string.
    static networkLayer::UpdateInventory update(
        networkLayer::UpdateInventoryType type, std::string tag = "", std::int32_t quantity = 0)
    {
        networkLayer::UpdateInventory u;
        u.type = type;
        if (!tag.empty())
            u.itemEMTag = tag;
        u.quantity = quantity;
        return u;
    }
    // The slot count travels in the quantity field: sizeTo(4) sends quantity 4 with cells of 100
    // by 100.
    void sizeTo(std::int32_t slots, bool drag = true)
    {
        auto u = update(networkLayer::UpdateInventoryType::SIZE_INVENTORY, "", slots);
        u.cellWidth = u.cellHeight = 100;
        u.dragAllowed = drag;
        apply(u);
    }
    void addItem(const std::string& tag, std::int32_t quantity = 1,
        std::optional<std::vector<std::string>> filters = {})
    {
        auto u = update(networkLayer::UpdateInventoryType::ADD_ITEM, tag, quantity);
        // Without filters the field stays unset, which differs from passing an empty list.
        u.tabFilters = std::move(filters);
        apply(u);
    }

    // The content's cells (cellsOf).
    std::string cells(inventoryBlock* target = nullptr) const
    {
        return cellsOf(target ? *target : *inventory);
    }
    // The list entries: an item's tag, "_" for a free slot.
    std::string entries() const
    {
        std::string out;
        for (const auto& e : inventory->IODs) {
            if (!out.empty())
                out += ' ';
            // A NORMAL entry that lacks a tag shows as "?", so it can't be mistaken for a free
            // slot.
            out += e.type == networkLayer::itemOrderDataType::NORMAL ? e.EMTag.value_or("?") : "_";
        }
        return out;
    }
    // Searches the fixture's own inventory only and returns the first live match, or null when
    // there is none, so callers must be sure the item exists.
    inventoryButton* cell(const std::string& tag) const
    {
        for (auto* child : inventory->contentPanel->children())
            if (auto* item = child->getComponent<inventoryButton>();
                item && item->EMTag == tag && !child->isDestroyPending())
                return item;
        return nullptr;
    }

    // The inventory documents sent so far, as the game reads them, waiting for `count`.
    std::vector<networkLayer::UpdateInventory> sent(
        std::size_t count, std::vector<networkLayer::commandData>* raw = nullptr)
    {
        std::vector<networkLayer::UpdateInventory> out;
        auto commands = sender->waitFor(count);
        for (const auto& c : commands) {
            auto document = documents::loadDocument(c.EMValue, "inventory message");
            auto u = networkLayer::UpdateInventory::FromXml(document.get());
            // A message that can't be read as an inventory document becomes a default one, so the
            // result keeps one entry per command and its indexes match those of raw.
            out.push_back(u ? *u : networkLayer::UpdateInventory {});
        }
        if (raw)
            *raw = commands;
        return out;
    }
    // Reads the count as it stands, under the sender's lock and without waiting, unlike sent().
    std::size_t sentCount()
    {
        std::lock_guard lock(sender->mutex);
        return sender->sent.size();
    }

    FakeControlProject project;
    FakeServerWarnings warnings;
    ManualTimers timers;
    std::shared_ptr<RecordingSender> sender = std::make_shared<RecordingSender>();
    // Both pointers refer to components owned by the scene and are valid only while it keeps them.
    controlManager* queue { nullptr };
    inventoryBlock* inventory { nullptr };
};

} // namespace controltest
