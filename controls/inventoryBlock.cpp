// Inventory updates, redisplay, layout, tabs, drag reordering and the messages to the game.
#include "controls/inventoryBlock.h"

#include "actions/controlManager.h"
#include "controls/LiveControlProject.h"
#include "controls/PointerHold.h"
#include "controls/ServerWarnings.h"
#include "controls/inventoryButton.h"
#include "controls/inventoryEmpty.h"
#include "controls/inventoryTab.h"
#include "documents/base/XmlHelpers.h"
#include "documents/resources/ImageDecoder.h"
#include "documents/templateCtrl.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "shell/MessageBoxScript.h"
#include "shell/PrefabManager.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <unordered_map>
#include <unordered_set>

namespace {

using networkLayer::itemOrderData;
using networkLayer::itemOrderDataType;
using networkLayer::UpdateInventory;
using networkLayer::UpdateInventoryType;

// Keeps an inventory as an ordered entry list, IODs, and shows it as cells under the content
// panel. Updates enter through SilentUpdate, which changes the list and rebuilds the display, or
// touches existing cells directly. Changes that move cells set layoutDirty_, and lateUpdate then
// places them. A drag swaps cells, rebuilds the list from them and sends the new order through
// send. The sprite pool is shared between inventories, so newly loaded pictures are offered to the
// cells of all registered ones.
glm::vec4 toVec(const documents::Color& c)
{
    return { c.r, c.g, c.b, c.a };
}

// The template is chosen by a pointer to member, so one function serves the item, free slot and
// tab templates. The result is null when the manager, the template or the component is missing,
// and callers must check it.
template <class T>
T* instantiate(const shell::ObjectTemplate shell::PrefabManager::*field, engine::Scene& scene)
{
    auto* prefabs = shell::PrefabManager::PMStatic.get();
    if (!prefabs || !(prefabs->*field))
        return nullptr;
    engine::SceneObject* root = (prefabs->*field).instantiate(scene);
    if (!root)
        return nullptr;
    if (auto* component = root->getComponent<T>())
        return component;
    // Without the wanted component nobody would hold the new object, so it is removed here rather
    // than left in the scene.
    root->destroyImmediate();
    return nullptr;
}

// A destroyed object can stay reachable while its destruction is pending, so a handle that still
// resolves is not enough. Callers run this before they count a list or use its handles unchecked.
template <class T> void dropDead(std::vector<engine::Handle<T>>& list)
{
    std::erase_if(list, [](const engine::Handle<T>& h) {
        return !h || h->isDestroyPending() || h->object()->isDestroyPending();
    });
}

} // namespace

void inventoryBlock::awake()
{
    // This registration lets appendUpdateSprites reach the cells of inventories other than the one
    // that received the pictures.
    allInventories.push_back(this);
    engine::Scene& s = scene();
    engine::SceneObject* holder = s.createUiObject("emptySpriteGO", object());
    // The holder stays inactive because it is a store, not a picture: it keeps the sprite and
    // colour that makeEmptyCell copies to new free slots.
    holder->setActive(false);
    auto* image = holder->addComponent<engine::ui::Image>();
    image->setMaterial("UI UnLit");
    // Free slots are faint until the record or the game gives them a look.
    image->setColor({ 1, 1, 1, 0.25f });
    emptySprite = engine::Handle<engine::ui::Image>(image);
}

// An inventory begins without tabs, so the scroll area takes the tab strip's room until addTab
// makes the first one.
void inventoryBlock::start()
{
    if (auto* t = tabs.get())
        t->setActive(false);
    applyNoTabGeometry();
    BlockRayCast();
}

void inventoryBlock::onDestroy()
{
    // The registry holds plain pointers, so an inventory left in it would be used after its
    // destruction by the next picture update.
    std::erase(allInventories, this);
    if (auto* image = emptySprite.get())
        image->object()->destroy();
}

void inventoryBlock::setInventoryType(networkLayer::InventoryType type)
{
    if (type == inventoryType_)
        return;
    inventoryType_ = type;
    // Adjusting the slots also marks the layout dirty, and that is what moves the existing cells
    // from a grid to lines or back.
    resetInventorySize();
}

// Dragging stops while a tab filters. exchangePositions rebuilds the list from the cells on show,
// so a swap in a filtered view would lose the hidden entries.
bool inventoryBlock::dragEnabled() const
{
    const inventoryTab* tab = selectedIT.get();
    return dragAllowed && (!tab || tab->notFilteredTab);
}

std::int32_t inventoryBlock::getCtrlID()
{
    // The record is looked up on first need and kept. While none is found the answer is -1 and the
    // next call tries again.
    if (!ctrl && LiveControlProject::instance)
        ctrl = LiveControlProject::instance->registeredRecordOf(object());
    return ctrl ? ctrl->ID : -1;
}

void inventoryBlock::BlockRayCast()
{
    controls::blockRaysUnlessPaletteEntry(*this, canvasGroup.get());
}

void inventoryBlock::NoisyUpdate(const networkLayer::UpdatableArgs&)
{
    shell::MessageBoxScript::open(scene(), {}, "ERROR! Inventory noisy update not implemented.",
        shell::MessageBoxScript::MessageBoxButtons::OK);
}

// The look is stored in the entry along with the tag and count, so a later rebuild can dress a new
// cell without the original message.
itemOrderData inventoryBlock::getIODFromUI(const UpdateInventory& u)
{
    itemOrderData e;
    e.type = itemOrderDataType::NORMAL;
    e.EMTag = u.itemEMTag;
    e.spriteName = u.spriteName;
    e.spriteColor = u.spriteColor;
    e.quantity = u.quantity;
    e.tabFilters = u.tabFilters;
    e.displayQuantity = u.displayQuantity;
    e.displayQuantitySize = u.displayQuantitySize;
    e.displayQuantityVertical = u.displayQuantityVertical;
    e.displayQuantityHorizontal = u.displayQuantityHorizontal;
    e.quantityMaxValue = u.quantityMaxValue;
    e.displayQuantityColor = u.displayQuantityColor;
    e.displayQuantityColorZero = u.displayQuantityColorZero;
    e.displaySliderColor = u.displaySliderColor;
    e.displaySliderBackgroundColor = u.displaySliderBackgroundColor;
    e.spriteSlider = u.spriteSlider;
    e.spriteBackgroundSlider = u.spriteBackgroundSlider;
    e.displayPaddingLeftRight = u.displayPaddingLeftRight;
    e.displayPaddingTopBottom = u.displayPaddingTopBottom;
    return e;
}

// When several cells share a tag, the one made earliest answers, which need not be the one shown
// first. An item hidden by a filtering tab may have no cell, so null does not prove that the list
// lacks it.
inventoryButton* inventoryBlock::firstCell(const std::optional<std::string>& EMTag)
{
    if (!EMTag)
        return nullptr;
    for (auto& h : buttons)
        if (auto* cell = h.get(); cell && !cell->isDestroyPending() && cell->EMTag == *EMTag)
            return cell;
    return nullptr;
}

// Updates for other inventories are ignored by name. Both names are optional, and two missing
// names count as equal.
void inventoryBlock::SilentUpdate(const networkLayer::UpdatableArgs& args)
{
    const UpdateInventory* u = args.updateInventory.get();
    if (!u || u->inventoryName != inventoryName)
        return;
    switch (u->type) {
    case UpdateInventoryType::ADD_ITEM: {
        // A new item fills the first free slot before the list grows: with A, free, B, adding C
        // gives A, C, B. Without a free entry it goes to the end.
        auto empty = std::find_if(IODs.begin(), IODs.end(),
            [](const itemOrderData& e) { return e.type == itemOrderDataType::EMPTY; });
        if (empty != IODs.end())
            *empty = getIODFromUI(*u);
        else
            IODs.push_back(getIODFromUI(*u));
        resetItemsDisplay();
        break;
    }
    case UpdateInventoryType::REMOVE_ITEM: {
        // The tag is tested for presence first, because two missing tags compare equal and an
        // update without one would otherwise remove an entry that has none. Only the first match
        // goes; later entries move up.
        auto it = std::find_if(IODs.begin(), IODs.end(),
            [&](const itemOrderData& e) { return u->itemEMTag && e.EMTag == u->itemEMTag; });
        if (it != IODs.end())
            IODs.erase(it);
        resetItemsDisplay();
        break;
    }
    case UpdateInventoryType::RESET_ITEMS:
        IODs.clear();
        resetItemsDisplay();
        break;
    case UpdateInventoryType::UPDATE_ITEMS:
        IODs = u->itemsOrdered.value_or(std::vector<itemOrderData> {});
        resetItemsDisplay();
        break;
    case UpdateInventoryType::CHANGE_ITEM_QUANTITY:
        if (auto* cell = firstCell(u->itemEMTag)) {
            cell->quantity = u->quantity;
            cell->setQuantityText();
            // The list keeps the count too, so a redisplay or a reorder does not bring the old one back.
            for (auto& e : IODs)
                if (e.type == itemOrderDataType::NORMAL && e.EMTag == u->itemEMTag) {
                    e.quantity = u->quantity;
                    break;
                }
            cell->IOD.quantity = u->quantity;
        } else {
            // Without a cell, as for an item under a filtering tab, only the list takes the new
            // count. It shows when a rebuild makes the cell.
            for (auto& e : IODs)
                if (e.type == itemOrderDataType::NORMAL && u->itemEMTag && e.EMTag == u->itemEMTag) {
                    e.quantity = u->quantity;
                    break;
                }
        }
        break;
    case UpdateInventoryType::CHANGE_ITEM_COLOR:
        if (auto* cell = firstCell(u->itemEMTag))
            cell->setColor(u->spriteColor);
        break;
    case UpdateInventoryType::CHANGE_ITEM_TEXTURE:
        // A picture name that is not in the pool leaves the cell's present picture in place.
        if (auto* cell = firstCell(u->itemEMTag))
            if (auto sprite = poolSprite(u->spriteName))
                cell->setSprite(sprite);
        break;
    case UpdateInventoryType::CHANGE_ITEMS_ORDER:
        changeItemsOrder(u->itemsOrdered);
        break;
    case UpdateInventoryType::CHANGE_ITEM_QUANTITY_DISPLAY:
        for (auto& h : buttons)
            if (auto* cell = h.get())
                cell->setQuantityTextParams(u->displayQuantity, u->displayQuantitySize,
                    u->displayQuantityVertical, u->displayQuantityHorizontal, u->quantityMaxValue,
                    u->displayQuantityColor, u->displayQuantityColorZero, u->displaySliderColor,
                    u->displaySliderBackgroundColor, poolSprite(u->spriteSlider),
                    poolSprite(u->spriteBackgroundSlider), u->displayPaddingLeftRight,
                    u->displayPaddingTopBottom);
        break;
    case UpdateInventoryType::ADD_TAB:
        addTab(*u);
        break;
    case UpdateInventoryType::REMOVE_TAB:
        removeTab(u->itemEMTag);
        break;
    case UpdateInventoryType::RESET_TAB:
        resetTabs();
        break;
    case UpdateInventoryType::SIZE_INVENTORY: {
        // Width and height are accepted or refused together, so a bad width also keeps the old
        // height. The finiteness test catches NaN, and a size of 0 is allowed.
        const bool sizesOk = std::isfinite(u->cellWidth) && std::isfinite(u->cellHeight) && u->cellWidth >= 0
            && u->cellHeight >= 0;
        if (sizesOk) {
            cellWidth = u->cellWidth;
            cellHeight = u->cellHeight;
        } else {
            engine::logWarning(
                "Inventory cell size is not a finite size of 0 or more; the current one is kept");
        }
        std::int32_t slots = u->quantity;
        if (slots < 0 || slots > maxSlots) {
            // The slot count is cut to the range rather than refused, since resetInventorySize
            // creates an object for each missing slot. A count of -3 becomes 0.
            slots = std::clamp(slots, 0, maxSlots);
            engine::logWarning(
                "Inventory size " + std::to_string(u->quantity) + " is cut to " + std::to_string(slots));
        }
        sizeOfInventory = slots;
        dragAllowed = u->dragAllowed;
        cellPadding = { u->padding, u->padding, u->padding, u->padding };
        cellSpacing = u->spacing;
        resetInventorySize();
        break;
    }
    case UpdateInventoryType::BACKGROUND_TEXTURES:
        restyle(*u);
        break;
    case UpdateInventoryType::APPEND_ITEM_TEXTURES:
        if (u->textures)
            appendUpdateSprites(*u->textures);
        break;
    case UpdateInventoryType::CLEAR_ITEM_TEXTURES:
        clearSprites();
        break;
    default:
        break;
    }
}

// The message supplies only tags and positions; the stored entries supply the rest. With A1, A2, B
// stored under the tags A, A, B, the order B, A, A gives B, A1, A2. One more A would find its
// queue empty and set mismatch. Stored entries that the order does not name are not carried over.
void inventoryBlock::changeItemsOrder(const std::optional<std::vector<itemOrderData>>& ordered)
{
    // Items hidden by a filtering tab have no cell, so the entries are found in the list itself.
    std::vector<itemOrderData> previous = std::move(IODs);
    // A moved-from vector has no guaranteed content, so it is cleared before the new order is
    // added.
    IODs.clear();
    // Each tag's entries in list order; the first one not yet taken answers.
    std::unordered_map<std::string, std::deque<std::size_t>> byTag;
    for (std::size_t i = 0; i < previous.size(); ++i)
        if (previous[i].type == itemOrderDataType::NORMAL && previous[i].EMTag)
            byTag[*previous[i].EMTag].push_back(i);
    bool mismatch = false;
    for (const itemOrderData& e : ordered.value_or(std::vector<itemOrderData> {})) {
        // Free slots have no tag to match, so they are taken from the message as they come.
        if (e.type == itemOrderDataType::EMPTY) {
            IODs.push_back(e);
            continue;
        }
        if (e.type != itemOrderDataType::NORMAL || !e.EMTag) {
            mismatch = true;
            continue;
        }
        auto it = byTag.find(*e.EMTag);
        if (it == byTag.end() || it->second.empty()) {
            mismatch = true;
            continue;
        }
        // Moving the stored entry keeps its count, picture and colours, whatever the incoming one
        // holds. Its index leaves the queue next, so no entry is moved twice.
        IODs.push_back(std::move(previous[it->second.front()]));
        it->second.pop_front();
    }
    if (mismatch)
        shell::MessageBoxScript::open(scene(), {},
            "Error on changing item order: the input list of item does not match current inventory.",
            shell::MessageBoxScript::MessageBoxButtons::OK);
    // The display is rebuilt even after a mismatch, with the entries that could be matched.
    resetItemsDisplay();
}

// Null means either no name or no such sprite in the pool. fillCell and the texture update then
// keep the old picture, while the slider sprites are passed on as null.
std::shared_ptr<engine::Sprite> inventoryBlock::poolSprite(const std::optional<std::string>& name)
{
    if (!name)
        return nullptr;
    for (const auto& s : allsprites)
        if (s && s->name() == *name)
            return s;
    return nullptr;
}

void inventoryBlock::fillCell(inventoryButton& cell, const itemOrderData& entry)
{
    // The cell carries its own copy of the entry, because exchangePositions rebuilds the list from
    // these copies after a drag.
    cell.IOD = entry;
    cell.quantity = entry.quantity;
    // In lines only the height is set here and the width is kept; layoutCells later stretches the
    // cell to the inner width.
    if (inventoryType_ == networkLayer::InventoryType::LINES)
        cell.object()->rectTransform()->setSizeDelta(
            { cell.object()->rectTransform()->sizeDelta().x, cellHeight });
    // A picture that has not arrived yet is no error: appendUpdateSprites offers new sprites to
    // existing cells when it does.
    if (auto sprite = poolSprite(entry.spriteName))
        cell.setSprite(sprite);
    cell.setColor(entry.spriteColor);
    cell.setQuantityTextParams(entry.displayQuantity, entry.displayQuantitySize,
        entry.displayQuantityVertical, entry.displayQuantityHorizontal, entry.quantityMaxValue,
        entry.displayQuantityColor, entry.displayQuantityColorZero, entry.displaySliderColor,
        entry.displaySliderBackgroundColor, poolSprite(entry.spriteSlider),
        poolSprite(entry.spriteBackgroundSlider), entry.displayPaddingLeftRight,
        entry.displayPaddingTopBottom);
}

// Makes a free slot with the stored look and puts it in the content and in emptyButtons. It adds
// nothing to IODs, so a caller that needs a matching entry must add it.
inventoryEmpty* inventoryBlock::makeEmptyCell(bool)
{
    auto* cell = instantiate<inventoryEmpty>(&shell::PrefabManager::InventoryEmpty, scene());
    if (!cell)
        return nullptr;
    cell->parentInventory = engine::Handle<inventoryBlock>(this);
    if (auto* image = emptySprite.get()) {
        cell->setSprite(image->sprite());
        cell->setColor(image->color());
    }
    if (auto* content = contentPanel.get())
        cell->object()->setParent(content, false);
    emptyButtons.emplace_back(cell);
    layoutDirty_ = true;
    return cell;
}

// Unlike makeEmptyCell, this leaves the new cell outside the content and without a look;
// takeItemCell does both afterwards.
inventoryButton* inventoryBlock::makeItemCell(const std::string& EMTag)
{
    auto* cell = instantiate<inventoryButton>(&shell::PrefabManager::InventoryButton, scene());
    if (!cell)
        return nullptr;
    cell->parentInventory = engine::Handle<inventoryBlock>(this);
    cell->EMTag = EMTag;
    buttons.emplace_back(cell);
    return cell;
}

// Cells about to be destroyed are left out, so they neither count as slots nor leave gaps in the
// layout.
std::vector<engine::SceneObject*> inventoryBlock::cellsInContent() const
{
    std::vector<engine::SceneObject*> out;
    if (auto* content = contentPanel.get())
        for (auto* child : content->children())
            if (!child->isDestroyPending())
                out.push_back(child);
    return out;
}

// Brings the cells in line with IODs and reuses existing ones where it can. It matches entries to
// spare cells by tag, makes the missing cells, removes the leftovers, fills up with free slots
// when dragging is on and sets the child order last.
void inventoryBlock::resetItemsDisplay()
{
    // A rebuild ends the drag in progress, since the sibling indices it remembers may no longer
    // belong to the same cells.
    draggingIB = {};
    lastEnteringIB = {};
    lastEnteringIE = {};
    dropDead(buttons);
    dropDead(emptyButtons);
    engine::SceneObject* content = contentPanel.get();
    if (!content)
        return;
    const inventoryTab* tab = selectedIT.get();
    // An entry is hidden only when it has a filter list that lacks the selected tab's tag. With
    // tab T1 selected, the filters T1, T2 show it, T2 alone hides it and no list at all shows it.
    const auto filteredOut = [&](const itemOrderData& e) {
        return tab && !tab->notFilteredTab && e.tabFilters
            && std::find(e.tabFilters->begin(), e.tabFilters->end(), tab->EMTag) == e.tabFilters->end();
    };
    const bool dragging = dragEnabled();
    // The cells stay in the content while the new order is worked out; the order is then set
    // in one step and the cells left over leave the content and go.
    std::vector<engine::SceneObject*> order;
    std::unordered_map<std::string, std::deque<inventoryButton*>> spareByTag;
    std::unordered_set<inventoryButton*> spareSet;
    // The handles can be used unchecked here because dropDead has just removed the empty ones.
    for (auto& h : buttons) {
        spareByTag[h->EMTag].push_back(h.get());
        spareSet.insert(h.get());
    }
    std::vector<inventoryEmpty*> spareEmpty;
    for (auto& h : emptyButtons)
        spareEmpty.push_back(h.get());
    const auto takeItemCell = [&](const itemOrderData& e) {
        const std::string tag = e.EMTag.value_or("");
        inventoryButton* cell = nullptr;
        // Cells wait in one queue per tag, so two entries with the same tag get two different
        // cells, in the order of the buttons list. A cell taken leaves spareSet, and what remains
        // there at the end is surplus.
        if (auto it = spareByTag.find(tag); it != spareByTag.end() && !it->second.empty()) {
            cell = it->second.front();
            it->second.pop_front();
            spareSet.erase(cell);
        } else if ((cell = makeItemCell(tag))) {
            cell->object()->setParent(content, false);
        }
        if (cell) {
            fillCell(*cell, e);
            order.push_back(cell->object());
        }
    };
    for (const itemOrderData& e : IODs) {
        if (filteredOut(e))
            continue;
        if (e.type == itemOrderDataType::NORMAL) {
            takeItemCell(e);
        } else if (e.type == itemOrderDataType::EMPTY && dragging) {
            inventoryEmpty* cell = nullptr;
            if (!spareEmpty.empty()) {
                cell = spareEmpty.back();
                spareEmpty.pop_back();
            } else {
                cell = makeEmptyCell(false);
            }
            if (cell)
                order.push_back(cell->object());
        }
    }
    std::vector<engine::SceneObject*> leaving;
    for (inventoryButton* cell : spareSet)
        leaving.push_back(cell->object());
    for (inventoryEmpty* cell : spareEmpty)
        leaving.push_back(cell->object());
    for (engine::SceneObject* o : leaving) {
        // Destruction may still be pending when the children are counted below, so the cell is
        // moved out of the content first.
        o->setParent(object(), false);
        o->destroy();
    }
    dropDead(buttons);
    dropDead(emptyButtons);
    if (dragging) {
        const std::int32_t items = static_cast<std::int32_t>(buttons.size());
        // With 10 slots, 4 items and 2 free cells the target is 6 free cells, so 4 more are made.
        // More items than slots give a negative target and nothing is added. Each new cell gets a
        // default entry, so the list keeps pace with the cells.
        while (static_cast<std::int32_t>(emptyButtons.size()) < sizeOfInventory - items) {
            inventoryEmpty* cell = makeEmptyCell(false);
            // Without this exit a missing template would loop forever, because the number of free
            // cells would not grow.
            if (!cell)
                break;
            order.push_back(cell->object());
            IODs.emplace_back();
        }
    }
    // Anything else still in the content (cells already going this frame) goes last.
    if (order.size() != static_cast<std::size_t>(content->childCount())) {
        std::unordered_set<engine::SceneObject*> placed(order.begin(), order.end());
        for (engine::SceneObject* child : content->children())
            if (!placed.count(child))
                order.push_back(child);
    }
    // The order goes in as one list after the cells have come and gone, so it covers all the
    // children the content has now.
    content->reorderChildren(order);
    layoutDirty_ = true;
}

// Fits the number of cells to sizeOfInventory by adding or removing free slots only. With 12
// slots, 9 items and 1 free cell, 2 are added. With 5 slots, 7 items and 2 free cells, both free
// cells go and the 7 items stay, which leads to the warning.
void inventoryBlock::resetInventorySize()
{
    // Needed before the loops below, which use the last handle unchecked.
    dropDead(emptyButtons);
    int count = static_cast<int>(cellsInContent().size());
    while (count < sizeOfInventory) {
        if (!makeEmptyCell(true))
            break;
        ++count;
    }
    while (count > sizeOfInventory && !emptyButtons.empty()) {
        emptyButtons.back()->object()->setParent(object(), false);
        emptyButtons.back()->object()->destroy();
        emptyButtons.pop_back();
        --count;
    }
    if (count > sizeOfInventory && emptyButtons.empty()) {
        // The items are kept although they exceed the size, and the game is told. When no
        // ServerWarnings exists, the log gets the message instead.
        if (ServerWarnings::instance)
            ServerWarnings::instance->sendWarning("Too much object in inventory",
                { networkLayer::TCPLayer::deviceType::GAME },
                networkLayer::commands::warningType::INVENTORY_TOO_MUCH_OBJECTS_FOR_INVENTORY_SIZE);
        else
            engine::logWarning("Too much object in inventory");
    }
    layoutDirty_ = true;
}

// One placement serves however many changes marked the layout since the last one, so code that
// adds or moves cells should set the flag and not call layoutCells itself.
void inventoryBlock::lateUpdate()
{
    if (layoutDirty_)
        layoutCells();
}

// Places the cells in child order, from the top left corner, and then sizes the content to hold
// them. Vertical positions are negative because the anchors and pivots sit at the top and y grows
// upwards.
void inventoryBlock::layoutCells()
{
    layoutDirty_ = false;
    auto* content = contentRT.get();
    if (!content)
        return;
    // The content hangs from the top of the view, as wide as the view, as tall as its cells.
    content->setAnchors({ 0, 1 }, { 1, 1 });
    content->setPivot({ 0.5f, 1 });
    const float width = content->rect().size.x;
    const float spacing = static_cast<float>(cellSpacing);
    const float left = static_cast<float>(cellPadding.left), top = static_cast<float>(cellPadding.top);
    // Padding wider than the view would give a negative width, so the inner width stops at 0.
    const float inner = std::max(0.0f, width - left - static_cast<float>(cellPadding.right));
    const auto cells = cellsInContent();
    float height = 0;
    if (inventoryType_ == networkLayer::InventoryType::LINES) {
        // With top padding 10, cells 50 high and spacing 5, three lines start at 10, 65 and 120,
        // and y ends at 175.
        float y = top;
        for (auto* cell : cells) {
            auto* rt = cell->rectTransform();
            rt->setAnchors({ 0, 1 }, { 0, 1 });
            rt->setPivot({ 0, 1 });
            rt->setSizeDelta({ inner, cellHeight });
            rt->setAnchoredPosition({ left, -y });
            y += cellHeight + spacing;
        }
        // The loop adds a gap after the last line too, so one is taken off: 175 becomes 170.
        // Without cells there was no gap to remove.
        height = cells.empty() ? top : y - spacing;
    } else {
        const float step = cellWidth + spacing;
        // A row has one gap fewer than it has cells, so one gap is added to the width before
        // dividing. With 320 inside, cells 100 wide and spacing 10, 330 / 110 gives 3 columns. A
        // step of 0 or less would spoil the division and gives one column; a view narrower than a
        // cell also gets one.
        const int columns
            = step > 0 ? std::max(1, static_cast<int>(std::floor((inner + spacing) / step))) : 1;
        int index = 0;
        for (auto* cell : cells) {
            auto* rt = cell->rectTransform();
            rt->setAnchors({ 0, 1 }, { 0, 1 });
            rt->setPivot({ 0, 1 });
            rt->setSizeDelta({ cellWidth, cellHeight });
            // The remainder picks the column and the quotient the row: with 3 columns, index 4
            // lands in column 1 of row 1, both counted from 0.
            rt->setAnchoredPosition({ left + static_cast<float>(index % columns) * step,
                -(top + static_cast<float>(index / columns) * (cellHeight + spacing)) });
            ++index;
        }
        // Rounds up, so a part-filled row counts: 7 cells in 3 columns give 9 / 3 = 3 rows. No
        // cells give 0 rows, and the height below then leaves out the gaps.
        const int rows = (index + columns - 1) / columns;
        height = top
            + (rows > 0 ? static_cast<float>(rows) * cellHeight + static_cast<float>(rows - 1) * spacing
                        : 0.0f);
    }
    height += static_cast<float>(cellPadding.bottom);
    // Both vertical anchors lie on the top edge, so the two offsets are the content's bottom and
    // top. The height comes from them, and the content returns to the top of its parent.
    content->setOffsetMin({ 0, -height });
    content->setOffsetMax({ 0, 0 });
}

// The filter works only during a rebuild, so changing the selection has to be followed by one. A
// null tab means no filter.
void inventoryBlock::setTab(inventoryTab* tab)
{
    selectedIT = engine::Handle<inventoryTab>(tab);
    resetItemsDisplay();
}

void inventoryBlock::applyNoTabGeometry()
{
    if (auto* t = tabs.get())
        t->setActive(false);
    // The lower anchor goes up to the top edge, and zero offsets leave no margin.
    if (auto* rt = tabRT.get()) {
        rt->setAnchorMin({ rt->anchorMin().x, 1 });
        rt->setOffsetMin({ 0, 0 });
        rt->setOffsetMax({ 0, 0 });
    }
    // The scroll area and its bar take the same upper anchor and the same top and bottom margins,
    // so they stay level with each other.
    if (auto* rt = scrollRT.get()) {
        rt->setAnchorMax({ rt->anchorMax().x, 1 });
        rt->setOffsetMax({ -5, -5 });
        rt->setOffsetMin({ 5, 5 });
    }
    if (auto* rt = scrollBarRT.get()) {
        rt->setAnchorMax({ rt->anchorMax().x, 1 });
        rt->setOffsetMax({ -5, -5 });
        rt->setOffsetMin({ 0, 5 });
    }
}

// Splits the block at 0.85 of its height: tabs above, scroll area and bar below. The three anchors
// must change together, or the tabs would overlap the cells or leave a gap.
void inventoryBlock::applyTabGeometry()
{
    if (auto* t = tabs.get())
        t->setActive(true);
    if (auto* rt = tabRT.get()) {
        rt->setAnchorMin({ rt->anchorMin().x, 0.85f });
        rt->setOffsetMax({ -5, -5 });
        rt->setOffsetMin({ 5, 0 });
    }
    if (auto* rt = scrollRT.get()) {
        rt->setAnchorMax({ rt->anchorMax().x, 0.85f });
        rt->setOffsetMax({ -5, -5 });
        rt->setOffsetMin({ 5, 5 });
    }
    if (auto* rt = scrollBarRT.get()) {
        rt->setAnchorMax({ rt->anchorMax().x, 0.85f });
        rt->setOffsetMax({ -5, -5 });
        rt->setOffsetMin({ 0, 5 });
    }
    layoutDirty_ = true;
}

void inventoryBlock::addTab(const UpdateInventory& u)
{
    // Tabs already going are dropped first, since only a truly empty list makes the next tab the
    // first one.
    dropDead(allTabs);
    const bool first = allTabs.empty();
    if (first)
        applyTabGeometry();
    auto* tab = instantiate<inventoryTab>(&shell::PrefabManager::InventoryTab, scene());
    if (!tab)
        return;
    auto* group = tabImage ? tabImage->getComponent<engine::ui::ToggleGroup>() : nullptr;
    if (auto* toggle = tab->toggle.get()) {
        if (group)
            toggle->setGroup(group);
        // The first tab is switched on, so adding it also selects it at the end of this method.
        if (first)
            toggle->setIsOn(true);
    }
    tab->parentInventory = engine::Handle<inventoryBlock>(this);
    tab->EMTag = u.itemEMTag.value_or("");
    tab->notFilteredTab = u.notFilteredTab;
    // A name that is missing or not in the pool leaves its sprite null, and setSprites receives it
    // that way.
    std::shared_ptr<engine::Sprite> inactive, active;
    for (const auto& s : allsprites) {
        if (!s)
            continue;
        if (u.spriteActiveName && s->name() == *u.spriteActiveName)
            active = s;
        else if (u.spriteInactiveName && s->name() == *u.spriteInactiveName)
            inactive = s;
    }
    tab->setSprites(inactive, active);
    tab->setColors(u.spriteInactiveColor, u.spriteActiveColor);
    tab->setText(u.itemTab.value_or(""));
    if (auto* t = tabs.get())
        tab->object()->setParent(t, false);
    allTabs.emplace_back(tab);
    // The rebuild comes last because the filter reads the tab's tag and notFilteredTab, which are
    // set by now. A toggle that is off leaves the selection and the cells as they are.
    if (tab->toggle && tab->toggle->isOn()) {
        selectedIT = engine::Handle<inventoryTab>(tab);
        resetItemsDisplay();
    }
}

void inventoryBlock::removeTab(const std::optional<std::string>& tag)
{
    dropDead(allTabs);
    // An update without a tag matches no tab, and when several tabs share a tag only the first one
    // goes.
    auto it = std::find_if(
        allTabs.begin(), allTabs.end(), [&](const auto& h) { return tag && h->EMTag == *tag; });
    if (it == allTabs.end())
        return;
    inventoryTab* tab = it->get();
    // The selection is cleared before the tab is destroyed, and the rebuild then shows the items
    // without a filter. The rebuild does not change allTabs, so the iterator stays valid for the
    // erase below.
    if (selectedIT.get() == tab) {
        selectedIT = {};
        resetItemsDisplay();
    }
    // The tab leaves its toggle group and its parent at once, so neither still holds it while its
    // destruction is pending.
    if (auto* toggle = tab->toggle.get())
        toggle->setGroup(nullptr);
    tab->object()->setParent(nullptr, false);
    tab->object()->destroy();
    allTabs.erase(it);
    if (allTabs.empty())
        applyNoTabGeometry();
}

void inventoryBlock::resetTabs()
{
    for (auto& h : allTabs)
        if (auto* tab = h.get()) {
            if (auto* toggle = tab->toggle.get())
                toggle->setGroup(nullptr);
            tab->object()->setParent(nullptr, false);
            tab->object()->destroy();
        }
    allTabs.clear();
    applyNoTabGeometry();
    // The selection must be cleared before the rebuild, or a tab still pending destruction could
    // go on filtering the items.
    selectedIT = {};
    resetItemsDisplay();
}

// Changes only what the update names: a missing colour or picture name leaves that part as it is.
// Colours are set directly, while pictures must already be in the pool.
void inventoryBlock::restyle(const UpdateInventory& u)
{
    const auto tint = [](engine::ui::Image* image, const networkLayer::OptionalColor& c) {
        if (image && c)
            image->setColor(toVec(*c));
    };
    tint(tabImage.get(), u.spriteTabsBackgroundColor);
    tint(HandleImage.get(), u.spriteScrollHandleColor);
    tint(ContentPanelImage.get(), u.spriteInventoryBackgroundColor);
    tint(background.get(), u.spriteBackgroundColor);
    tint(ScrollZoneImage.get(), u.spriteScrollZoneColor);
    if (u.spriteEmptySlotColor) {
        // The colour goes to the holder for slots made later and to the existing slots in the loop
        // below; doing only one would leave free slots looking different.
        tint(emptySprite.get(), u.spriteEmptySlotColor);
        for (auto& h : emptyButtons)
            if (h)
                h->setColor(toVec(*u.spriteEmptySlotColor));
    }
    // A pool sprite goes to every image that names it (one name may serve several images).
    for (const auto& s : allsprites) {
        if (!s)
            continue;
        const auto named = [&](const std::optional<std::string>& name) { return name && *name == s->name(); };
        if (named(u.spriteTabsBackgroundName) && tabImage)
            tabImage->setSprite(s);
        if (named(u.spriteScrollHandleName) && HandleImage)
            HandleImage->setSprite(s);
        if (named(u.spriteInventoryBackgroundName) && ContentPanelImage)
            ContentPanelImage->setSprite(s);
        if (named(u.spriteBackgroundName) && background)
            background->setSprite(s);
        if (named(u.spriteEmptySlotName)) {
            if (emptySprite)
                emptySprite->setSprite(s);
            for (auto& h : emptyButtons)
                if (h)
                    h->setSprite(s);
        }
        if (named(u.spriteScrollZoneName) && ScrollZoneImage)
            ScrollZoneImage->setSprite(s);
    }
}

// Copies the holder's look to the free slots that already exist. Call it after changing the holder
// directly, since makeEmptyCell reads the holder only for new slots.
void inventoryBlock::resetAllEmptyButtonImage()
{
    auto* image = emptySprite.get();
    if (!image)
        return;
    for (auto& h : emptyButtons)
        if (h) {
            h->setSprite(image->sprite());
            h->setColor(image->color());
        }
}

namespace {

// One line for all the pictures of an update skipped for one reason, naming the first few.
void logSkipped(const std::vector<std::string>& names, const char* reason)
{
    if (names.empty())
        return;
    // Seven skipped pictures are logged with their full count, the first five names and an
    // ellipsis, so a large update cannot flood the log.
    constexpr std::size_t named = 5;
    std::string list;
    for (std::size_t i = 0; i < names.size() && i < named; ++i)
        list += (i ? ", " : "") + names[i];
    if (names.size() > named)
        list += ", ...";
    engine::logWarning(std::to_string(names.size())
        + (names.size() == 1 ? " inventory texture" : " inventory textures") + " skipped: " + reason + " ("
        + list + ")");
}

} // namespace

// The sum is taken from the sprites themselves instead of a stored counter, so clearing or
// replacing sprites needs no bookkeeping. Sprites without a texture add nothing.
std::size_t inventoryBlock::poolBytes()
{
    std::size_t bytes = 0;
    for (const auto& s : allsprites)
        if (s && s->texture())
            bytes += s->texture()->byteSize();
    return bytes;
}

// Handles each picture in turn: read its size, check the budget, decode, replace the sprite of the
// same name. Failures are gathered by reason and logged once at the end, and one bad picture does
// not stop the rest.
void inventoryBlock::appendUpdateSprites(const std::vector<networkLayer::inventoryTextureData>& textures)
{
    std::vector<std::shared_ptr<engine::Sprite>> made;
    std::vector<std::string> undecodable;
    std::vector<std::string> overBudget;
    // Summed once and then kept current as sprites leave and join, so the whole pool is not added
    // up again for each picture.
    std::size_t pooled = poolBytes();
    auto bytesNamed = [](const std::string& name) {
        std::size_t bytes = 0;
        for (const auto& s : allsprites)
            if (s && s->name() == name && s->texture())
                bytes += s->texture()->byteSize();
        return bytes;
    };
    auto leavePool = [&](const std::string& name, std::size_t sameNameBytes) {
        // The size has to be measured before the erase. It is part of the running total, so the
        // unsigned subtraction cannot go below zero.
        pooled -= sameNameBytes;
        std::erase_if(allsprites, [&](const auto& s) { return s && s->name() == name; });
    };
    for (const auto& record : textures) {
        if (!record.data || record.data->empty())
            continue;
        const std::string name = record.name.value_or("");
        // One update may carry thousands of pictures: the header gives each one's decoded
        // size, so a picture that cannot fit is skipped without being decoded.
        int width = 0, height = 0;
        if (!resources::readImageSize(*record.data, width, height)) {
            undecodable.push_back(name);
            continue;
        }
        // Counts 4 bytes a pixel: 1024 by 512 gives 2,097,152. Both sides are widened before
        // multiplying, so the product is not computed in int.
        const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
        // Sprites of the same name leave the pool first, so they do not count against the budget.
        const std::size_t sameName = bytesNamed(name);
        // With a budget of 100, 90 in use and 30 of that under the same name, a picture of 35
        // fits, as 90 - 30 + 35 is 95. One of 45 makes 105 and is skipped, and the old sprite of
        // that name still leaves the pool.
        if (pooled - sameName + bytes > spritePoolBudgetBytes) {
            leavePool(name, sameName);
            overBudget.push_back(name);
            continue;
        }
        auto texture = std::make_shared<engine::Texture2D>();
        if (!resources::loadImage(*record.data, *texture)) {
            undecodable.push_back(name);
            continue;
        }
        // The old sprite goes only after decoding has succeeded, so a damaged picture leaves the
        // earlier one in use.
        leavePool(name, sameName);
        texture->setName(name);
        texture->compress(false);
        // The texture's own size is added after compression, as it may differ from the estimate
        // used for the check.
        pooled += texture->byteSize();
        auto sprite = engine::Sprite::create(texture);
        sprite->setName(name);
        allsprites.push_back(sprite);
        made.push_back(sprite);
    }
    logSkipped(undecodable, "could not be decoded");
    logSkipped(overBudget, "the item picture budget is used up");
    if (made.empty())
        return;
    // Cells keep the sprite they were given, so changing the pool alone would not alter what they
    // show. Only the sprites made in this call are offered.
    for (inventoryBlock* inventory : allInventories)
        for (auto& h : inventory->buttons)
            if (auto* cell = h.get())
                cell->updateSpriteIfNeeded(made);
}

void inventoryBlock::clearSprites()
{
    // The sprites are shared: images still showing one keep it alive, nothing dangles.
    allsprites.clear();
}

void inventoryBlock::dragButtonStart(inventoryButton* cell, int pointer)
{
    // One drag runs at a time: a second pointer is refused while the first still holds a cell.
    if (!dragEnabled() || draggingIB)
        return;
    draggingIB = engine::Handle<inventoryButton>(cell);
    // This index is the drag's home position. Later swaps are counted from it, not from where the
    // dragged cell is at that moment.
    dragChildIndexStart = cell->object()->siblingIndex();
    draggingPointerID = pointer;
}

void inventoryBlock::dragButtonStop(int pointer)
{
    // Another pointer being lifted must not end the drag. There is no order to send here, because
    // exchangePositions has already sent it after the swaps.
    if (pointer != draggingPointerID)
        return;
    draggingIB = {};
    lastEnteringIB = {};
    lastEnteringIE = {};
}

std::vector<inventoryBlock::exchangeData> inventoryBlock::swapsForEntering(
    const engine::SceneObject& entered) const
{
    // First the swap with the cell entered before is undone, then the new one is made.
    std::vector<exchangeData> list;
    // Dragging c in a b c d e f g h over f swaps 2 and 5. Moving on to h first swaps 2 and 5 back
    // and then swaps 2 and 7, giving a b h d e f g c. Only the home and the present target differ
    // from the start.
    if (lastEnteringIB)
        list.push_back({ dragChildIndexStart, lastButtonChildIndex });
    else if (lastEnteringIE)
        list.push_back({ dragChildIndexStart, lastEmptyChildIndex });
    // Going back over the cell that was moved to the home position gives a pair of equal indices.
    // exchangePositions skips it, so only the undo remains and the starting order returns.
    list.push_back({ dragChildIndexStart, entered.siblingIndex() });
    return list;
}

void inventoryBlock::pointerEnterButton(inventoryButton* cell, int pointer)
{
    if (!draggingIB || cell == draggingIB.get() || pointer != draggingPointerID)
        return;
    // The list must be built before the fields below change, since it needs the previously entered
    // cell to undo its swap.
    const auto list = swapsForEntering(*cell->object());
    // Read before the swap moves the cell: this is the place the dragged cell is about to take,
    // and so the one the next undo needs.
    lastButtonChildIndex = cell->object()->siblingIndex();
    lastEnteringIB = engine::Handle<inventoryButton>(cell);
    lastEnteringIE = {};
    if (auto* content = contentPanel.get())
        exchangePositions(*content, list);
}

void inventoryBlock::pointerEnterEmpty(inventoryEmpty* cell, int pointer)
{
    if (!draggingIB || pointer != draggingPointerID)
        return;
    // Works as for item cells. Setting one last-entered handle and clearing the other keeps a
    // single swap to undo.
    const auto list = swapsForEntering(*cell->object());
    lastEmptyChildIndex = cell->object()->siblingIndex();
    lastEnteringIE = engine::Handle<inventoryEmpty>(cell);
    lastEnteringIB = {};
    if (auto* content = contentPanel.get())
        exchangePositions(*content, list);
}

void inventoryBlock::exchangePositions(engine::SceneObject& content, const std::vector<exchangeData>& list)
{
    // The swaps are repeated on this local copy, so the second pair sees the result of the first
    // and the list below is built from the final order.
    std::vector<engine::SceneObject*> children = content.children();
    const int count = static_cast<int>(children.size());
    for (const auto& pair : list) {
        // An index outside the children, or a pair that would swap a cell with itself, is passed
        // over without stopping the remaining pairs.
        if (pair.pos1 < 0 || pair.pos1 >= count || pair.pos2 < 0 || pair.pos2 >= count
            || pair.pos1 == pair.pos2)
            continue;
        // The lower index is filled first. Swapping 1 and 3 in a b c d e moves d to 1, giving a d
        // b c e, and then b to 3, giving a d c b e.
        const int low = std::min(pair.pos1, pair.pos2), high = std::max(pair.pos1, pair.pos2);
        engine::SceneObject* first = children[static_cast<std::size_t>(low)];
        engine::SceneObject* second = children[static_cast<std::size_t>(high)];
        std::swap(children[static_cast<std::size_t>(low)], children[static_cast<std::size_t>(high)]);
        // Two moves swap them in the scene and leave every other child where it was.
        second->setSiblingIndex(low);
        first->setSiblingIndex(high);
    }
    IODs.clear();
    // Children without an inventoryButton become default entries, so the list keeps one entry per
    // child and its positions match the sibling indices.
    for (auto* child : children) {
        if (auto* cell = child->getComponent<inventoryButton>())
            IODs.push_back(cell->IOD);
        else
            IODs.emplace_back();
    }
    layoutDirty_ = true;
    // With no swaps asked for, the list is still rebuilt from the cells, but no message goes out.
    if (list.empty())
        return;
    UpdateInventory u;
    u.type = UpdateInventoryType::CHANGE_ITEMS_ORDER;
    u.inventoryName = inventoryName;
    // The message carries the complete order after the swaps, not the pairs themselves.
    u.itemsOrdered = IODs;
    send(u, inventoryName.value_or(""));
}

void inventoryBlock::sendUseItem(const std::string& EMTag, std::int32_t quantity)
{
    UpdateInventory u;
    u.type = UpdateInventoryType::USE_ITEM;
    u.inventoryName = inventoryName;
    u.itemEMTag = EMTag;
    u.quantity = quantity;
    send(u, inventoryName.value_or(""));
}

void inventoryBlock::sendUseTab(const std::string& tabTag)
{
    UpdateInventory u;
    u.type = UpdateInventoryType::USE_TAB;
    u.inventoryName = std::string();
    u.itemEMTag = tabTag;
    // A tab message is queued under the tab's own tag, while item and order messages are queued
    // under the inventory's name.
    send(u, tabTag);
}

// Outgoing inventory messages pass through here. The manager is loaded once, so the pointer tested
// is the pointer used, and without one the message is dropped with a warning instead of being kept
// for later.
void inventoryBlock::send(const UpdateInventory& u, const std::string& tag)
{
    auto* manager = controlManager::controlManagerStatic.load();
    if (!manager) {
        engine::logWarning("Inventory message not sent: no command queue");
        return;
    }
    const auto document = u.ToXml();
    // The control's ID travels beside the document and is -1 when no record is known for this
    // object.
    manager->enqueueControlChange(
        tag, documents::saveRaw(*document), networkLayer::EMType::INVENTORY, getCtrlID());
}
