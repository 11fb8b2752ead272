// The inventory control: updates from the game, slots, tabs, reordering by drag and the pool of item
// pictures.
#include "controls/inventoryBlock.h"

#include "engine/render/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "tests/controls/InventoryFixture.h"
#include "tests/support/media/BlankPng.h"

#include <cmath>

using namespace controltest;
using T = networkLayer::UpdateInventoryType;
using networkLayer::itemOrderData;
using networkLayer::itemOrderDataType;

namespace {

// An entry for a real item. A default-constructed itemOrderData stands for a free slot instead,
// which is why the lists below mix the two.
itemOrderData item(const std::string& tag, std::int32_t quantity = 1)
{
    itemOrderData e;
    e.type = itemOrderDataType::NORMAL;
    e.EMTag = tag;
    e.quantity = quantity;
    return e;
}

// Encodes a real 2 by 2 picture of one colour, so the tests take the same decoding path as
// pictures from the game. Decoded it needs 2 * 2 * 4 = 16 bytes, the number the budget test relies
// on.
std::vector<std::uint8_t> pngOf(glm::u8vec4 colour)
{
    engine::render::Image image(2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            image.set(x, y, { colour.r, colour.g, colour.b, colour.a });
    return engine::render::encodePng(image).value();
}

// The fixture is aliased to inventoryBlock so that the tests are listed under that name. Inside
// this namespace the plain name therefore means the fixture, and the control has to be written
// ::inventoryBlock.
class inventoryBlockSuite : public ::testing::Test {
protected:
    InventoryScene ui;
};
using inventoryBlock = inventoryBlockSuite;

// Each row runs its steps on a scene of its own and then compares the cells, the warnings sent to
// the game and the message boxes. In the cells text a tag is an item and an underscore a free
// slot, in display order.
TEST_F(inventoryBlock, SlotScenarios)
{
    struct Row {
        const char* name;
        std::function<void(InventoryScene&)> steps;
        std::string cells;
        std::size_t warnings;
        std::size_t boxes;
    };
    const auto order = [](InventoryScene& s, std::vector<itemOrderData> list) {
        auto u = InventoryScene::update(T::CHANGE_ITEMS_ORDER);
        u.itemsOrdered = std::move(list);
        s.apply(u);
    };
    const Row rows[] = {
        { "an item takes the first free slot",
            [](auto& s) {
                s.sizeTo(6);
                s.addItem("x");
            },
            "x _ _ _ _ _", 0, 0 },
        { "removing the first of three moves the others up and pads a slot",
            [](auto& s) {
                s.sizeTo(6);
                s.addItem("a");
                s.addItem("b");
                s.addItem("c");
                s.apply(InventoryScene::update(T::REMOVE_ITEM, "a"));
            },
            "b c _ _ _ _", 0, 0 },
        { "an item without a free slot is appended without a warning",
            [](auto& s) {
                s.sizeTo(2);
                s.addItem("a");
                s.addItem("b");
                s.addItem("c");
            },
            "a b c", 0, 0 },
        { "shrinking below the items drops the free slots and warns once",
            [](auto& s) {
                s.sizeTo(6);
                for (auto t : { "a", "b", "c", "d" })
                    s.addItem(t);
                // Four items and two free slots shrink to a size of 2. Items are not thrown away
                // to fit: the free slots go, the four stay, and the game gets one warning.
                s.sizeTo(2);
            },
            "a b c d", 1, 0 },
        { "a new order names b, a and a free slot; c goes",
            [&](auto& s) {
                s.sizeTo(6);
                for (auto t : { "a", "b", "c" })
                    s.addItem(t);
                // The list replaces the whole order, so c is removed because it is not named. The
                // three entries are then padded with free slots up to the size of 6.
                order(s, { item("b"), item("a"), itemOrderData {} });
            },
            "b a _ _ _ _", 0, 0 },
        { "an order naming an unknown item shows the box and keeps the rest",
            [&](auto& s) {
                s.sizeTo(3);
                s.addItem("a");
                s.addItem("b");
                // There is no item zz, so its entry is dropped and reported in a box. The order of
                // b and a still applies, and a free slot fills the third place.
                order(s, { item("b"), item("zz"), item("a") });
            },
            "b a _", 0, 1 },
        { "a negative size counts as no slot",
            [](auto& s) {
                s.addItem("a");
                // Taken as size 0, which the one item already exceeds, hence the same warning as
                // for shrinking. The item itself stays.
                s.sizeTo(-4);
            },
            "a", 1, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        InventoryScene s;
        row.steps(s);
        EXPECT_EQ(s.cells(), row.cells);
        EXPECT_EQ(s.warnings.sent.size(), row.warnings);
        if (!s.warnings.sent.empty()) {
            EXPECT_EQ(s.warnings.sent[0].message, "Too much object in inventory");
            EXPECT_EQ(
                s.warnings.sent[0].destination, std::vector { networkLayer::TCPLayer::deviceType::GAME });
        }
        EXPECT_EQ(s.messageBoxes().size(), row.boxes);
    }
}

// Takes the path of a pushed tag value: text to document, document to update, update to control.
// Neither rope nor lamp was added before, so the document itself brings the items in.
TEST_F(inventoryBlock, AnUpdateDocumentUnderTheInventorysTagFillsTheCells)
{
    // The value the game pushes, as the text of the tag named after the inventory.
    const std::string value
        = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><UpdateInventory inventoryName=\"bag\" type=\"4\">"
          "<itemOrderData type=\"1\" EMTag=\"rope\" quantity=\"2\"/><itemOrderData type=\"0\"/>"
          "<itemOrderData type=\"1\" EMTag=\"lamp\" quantity=\"1\"/></UpdateInventory>";
    auto document = documents::loadDocument(value, "tag value");
    networkLayer::UpdatableArgs args;
    args.updateInventory = networkLayer::UpdateInventory::FromXml(document.get());
    ASSERT_TRUE(args.updateInventory);
    // The size has to be set first. The document has three entries, one of them a free slot in the
    // middle that must keep its place, and the fourth cell is padding.
    ui.sizeTo(4);
    ui.inventory->SilentUpdate(args);
    ui.step();
    EXPECT_EQ(ui.cells(), "rope _ lamp _");
    EXPECT_EQ(ui.cell("rope")->quantity, 2);
}

// The control keeps a list of entries beside the cells it shows. While dragging is possible the
// list has to include the free slots too, or positions in the two would not match.
TEST_F(inventoryBlock, ListEntriesFollowTheCellsInDragMode)
{
    ui.sizeTo(6);
    ui.addItem("x");
    EXPECT_EQ(ui.entries(), "x _ _ _ _ _");
}

// An unusable width or height is logged and leaves the former 100, instead of spoiling the layout.
// A count is cut to maxSlots, so a huge number from the game does not create that many cells.
TEST_F(inventoryBlock, BadSizesKeepTheCurrentValuesAndHugeCountsAreCut)
{
    auto u = InventoryScene::update(T::SIZE_INVENTORY, "", 3);
    u.cellWidth = std::nanf("");
    u.cellHeight = -5;
    ui.apply(u);
    EXPECT_EQ(ui.inventory->cellWidth, 100);
    EXPECT_EQ(ui.inventory->cellHeight, 100);
    EXPECT_TRUE(ui.logged("cell size"));
    // Valid cell sizes now, so that the count is the one thing left to be corrected.
    u.cellWidth = u.cellHeight = 10;
    u.quantity = 2'147'483'647;
    ui.apply(u);
    EXPECT_EQ(ui.inventory->sizeOfInventory, ::inventoryBlock::maxSlots);
    EXPECT_TRUE(ui.logged("is cut to 10000"));
}

// A quantity belongs to the entry in the list, not to the cell that shows it. Otherwise a change
// made while a tab hides the item would be lost when the cells are built again.
TEST_F(inventoryBlock, QuantityChangesReachTheListAlsoForHiddenItems)
{
    ui.sizeTo(4);
    ui.addItem("sword", 1, std::vector<std::string> { "weapons" });
    ui.addItem("apple", 1, std::vector<std::string> { "food" });
    ui.apply(InventoryScene::update(T::CHANGE_ITEM_QUANTITY, "sword", 7));
    auto tab = InventoryScene::update(T::ADD_TAB, "food");
    ui.apply(tab);
    // Adding the tab also selects it. The sword is filtered out, and no free slots are shown while
    // a filter is active.
    EXPECT_EQ(ui.cells(), "apple");
    ui.apply(InventoryScene::update(T::CHANGE_ITEM_QUANTITY, "sword", 9)); // hidden now
    ui.apply(InventoryScene::update(T::RESET_TAB));
    ASSERT_TRUE(ui.cell("sword"));
    EXPECT_EQ(ui.cell("sword")->quantity, 9);
    // The sword was added first, so it is entry 0.
    EXPECT_EQ(ui.inventory->IODs[0].quantity, 9);
}

// The sword has no cell under the food tab but is still in the inventory. The order has to be
// checked against the list of items and not against the visible cells, or the sword would be
// reported as unknown. The list holds no free slots here although the size is 4, since the tab
// filters.
TEST_F(inventoryBlock, OrderUnderAFilteringTabKeepsHiddenItemsWithoutABox)
{
    ui.sizeTo(4);
    ui.addItem("sword", 1, std::vector<std::string> { "weapons" });
    ui.addItem("apple", 1, std::vector<std::string> { "food" });
    ui.apply(InventoryScene::update(T::ADD_TAB, "food"));
    auto u = InventoryScene::update(T::CHANGE_ITEMS_ORDER);
    u.itemsOrdered = std::vector { item("apple"), item("sword") };
    ui.apply(u);
    EXPECT_TRUE(ui.messageBoxes().empty());
    EXPECT_EQ(ui.entries(), "apple sword");
}

// Changing the texture of an item touches just its present cell, while the item keeps the sprite
// name it was added with. The next rebuild of the cells therefore brings red back. The quantity
// display is the opposite case: sent for a, it applies to b as well.
TEST_F(inventoryBlock, CellLooksAreTransientButQuantityDisplayReachesEveryItem)
{
    networkLayer::inventoryTextureData red, blue;
    red.name = "red";
    red.data = pngOf({ 255, 0, 0, 255 });
    blue.name = "blue";
    blue.data = pngOf({ 0, 0, 255, 255 });
    auto textures = InventoryScene::update(T::APPEND_ITEM_TEXTURES);
    textures.textures = std::vector { red, blue };
    ui.apply(textures);
    auto a = InventoryScene::update(T::ADD_ITEM, "a", 1);
    a.spriteName = "red";
    ui.sizeTo(3);
    ui.apply(a);
    ui.addItem("b");
    auto texture = InventoryScene::update(T::CHANGE_ITEM_TEXTURE, "a");
    texture.spriteName = "blue";
    ui.apply(texture);
    EXPECT_EQ(ui.cell("a")->img->sprite()->name(), "blue");
    // No item has this tag. The removal changes nothing in the list but still rebuilds the cells,
    // which is what ends the blue picture.
    ui.apply(InventoryScene::update(T::REMOVE_ITEM, "nothing"));
    EXPECT_EQ(ui.cell("a")->img->sprite()->name(), "red");

    auto display = InventoryScene::update(T::CHANGE_ITEM_QUANTITY_DISPLAY, "a");
    display.displayQuantity = networkLayer::itemQuantityDisplay::NORMAL;
    ui.apply(display);
    for (auto tag : { "a", "b" })
        EXPECT_TRUE(ui.cell(tag)->btnTxt) << tag;
}

// A filtering tab shows the matching items without padding and turns dragging off, because
// positions among the visible cells are not those of the full list. A tab marked as not filtered
// shows everything with its free slots and allows dragging.
TEST_F(inventoryBlock, TabsFilterItemsAndStopDrags)
{
    ui.sizeTo(5);
    ui.addItem("sword", 1, std::vector<std::string> { "weapons" });
    ui.addItem("apple", 1, std::vector<std::string> { "food" });
    // The coin belongs to no tab, so the weapons filter does not hide it.
    ui.addItem("coin");
    struct Row {
        const char* tag;
        bool notFiltered;
        std::string cells;
        bool drag;
    };
    const Row rows[] = {
        { "weapons", false, "sword coin", false },
        { "all", true, "sword apple coin _ _", true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        // Drops the tab of the row before, so that allTabs[0] is the one this row adds.
        ui.apply(InventoryScene::update(T::RESET_TAB));
        auto u = InventoryScene::update(T::ADD_TAB, row.tag);
        u.notFilteredTab = row.notFiltered;
        // The title carries markup on purpose: text from the game has to appear as written, so
        // rich text must be off on the label.
        u.itemTab = std::string("<b>") + row.tag;
        ui.apply(u);
        EXPECT_EQ(ui.cells(), row.cells);
        EXPECT_EQ(ui.inventory->dragEnabled(), row.drag);
        EXPECT_TRUE(ui.inventory->tabs->activeSelf());
        EXPECT_FALSE(ui.inventory->allTabs[0]->txt->supportRichText());
    }
    // This was the last tab. The filter ends, the tab strip is hidden and its lower anchor moves
    // up to the top edge.
    ui.apply(InventoryScene::update(T::REMOVE_TAB, "all"));
    EXPECT_EQ(ui.cells(), "sword apple coin _ _");
    EXPECT_FALSE(ui.inventory->tabs->activeSelf());
    EXPECT_FLOAT_EQ(ui.inventory->tabRT->anchorMin().y, 1.0f);
}

// The drag is played by calling the handlers directly. Each entry into another cell or slot during
// one drag changes the order at once and sends it to the game, so there are two messages and not
// just a final one.
TEST_F(inventoryBlock, DraggingOverACellThenAFreeSlotSwapsAndSendsEachOrder)
{
    ui.sizeTo(4);
    for (auto t : { "a", "b", "c" })
        ui.addItem(t);
    ASSERT_EQ(ui.cells(), "a b c _");
    ui.inventory->dragButtonStart(ui.cell("a"), 0);
    ui.inventory->pointerEnterButton(ui.cell("b"), 0);
    EXPECT_EQ(ui.cells(), "b a c _");
    auto* empty = ui.inventory->contentPanel->child(3)->getComponent<inventoryEmpty>();
    ui.inventory->pointerEnterEmpty(empty, 0);
    // The second move is not applied on top of the first, which would give "b _ c a". It exchanges
    // places 0 and 3 of the order at the start of the drag, "a b c _", so b returns to where it
    // was.
    EXPECT_EQ(ui.cells(), "_ b c a");
    EXPECT_EQ(ui.entries(), "_ b c a");
    std::vector<networkLayer::commandData> raw;
    const auto messages = ui.sent(2, &raw);
    ASSERT_EQ(messages.size(), 2u);
    for (const auto& m : messages) {
        EXPECT_EQ(m.type, T::CHANGE_ITEMS_ORDER);
        EXPECT_EQ(m.inventoryName, std::optional<std::string>("bag"));
    }
    // The free slot is sent as an entry too, so the game can tell positions: a is at index 3
    // although there are three items.
    EXPECT_EQ(messages[1].itemsOrdered->size(), 4u);
    EXPECT_EQ(messages[1].itemsOrdered->at(3).EMTag, std::optional<std::string>("a"));
    // The command goes out under the name of the inventory, not under that of the dragged item.
    EXPECT_EQ(raw[0].EMTag, "bag");
}

// The pool is static and shared by the inventories. A picture sent again under a known name
// replaces the pooled one, and cells in both inventories have to switch to it, although the update
// is applied to the first alone.
TEST_F(inventoryBlock, NewPicturesReachEveryInventoryAndThePoolKeepsOneOfAName)
{
    ::inventoryBlock* second = ui.add("chest", { 200, 200 });
    ui.step();
    const auto withPicture = [&](::inventoryBlock* target, const char* tag) {
        auto u = InventoryScene::update(T::ADD_ITEM, tag, 1);
        u.spriteName = "gem";
        ui.apply(u, target);
    };
    auto textures = InventoryScene::update(T::APPEND_ITEM_TEXTURES);
    networkLayer::inventoryTextureData gem;
    gem.name = "gem";
    gem.data = pngOf({ 255, 0, 0, 255 });
    textures.textures = std::vector { gem };
    ui.apply(textures);
    withPicture(ui.inventory, "x");
    withPicture(second, "y");
    gem.data = pngOf({ 0, 255, 0, 255 });
    textures.textures = std::vector { gem };
    ui.apply(textures);
    EXPECT_EQ(::inventoryBlock::allsprites.size(), 1u);
    // A reference into the pool itself, so it must not be read after clearSprites has emptied the
    // pool.
    const auto& pool = ::inventoryBlock::allsprites[0];
    EXPECT_EQ(ui.cell("x")->img->sprite(), pool);
    for (auto* child : second->contentPanel->children()) {
        // The panel may also hold free slots, which have no inventoryButton and are passed over.
        if (auto* cell = child->getComponent<inventoryButton>()) {
            EXPECT_EQ(cell->img->sprite(), pool);
        }
    }
    // Clearing drops the pool's share only; cells keep what they show.
    ::inventoryBlock::clearSprites();
    EXPECT_TRUE(ui.cell("x")->img->sprite());
}

// One name may serve several parts of the panel, so the search must not stop at the first image
// that uses it. The handle is not named in the update and has to keep its own picture.
TEST_F(inventoryBlock, APanelPictureNamedForSeveralImagesGoesToEach)
{
    auto textures = InventoryScene::update(T::APPEND_ITEM_TEXTURES);
    networkLayer::inventoryTextureData frame;
    frame.name = "frame";
    frame.data = pngOf({ 9, 9, 9, 255 });
    textures.textures = std::vector { frame };
    ui.apply(textures);
    // Creates the free slots first, so that emptyButtons has an entry and existing slots are seen
    // to take the new picture.
    ui.sizeTo(2);
    auto u = InventoryScene::update(T::BACKGROUND_TEXTURES);
    u.spriteBackgroundName = u.spriteTabsBackgroundName = u.spriteEmptySlotName = std::string("frame");
    u.spriteScrollZoneColor = documents::Color { 1, 0, 0, 1 };
    ui.apply(u);
    const auto& sprite = ::inventoryBlock::allsprites[0];
    EXPECT_EQ(ui.inventory->background->sprite(), sprite);
    EXPECT_EQ(ui.inventory->tabImage->sprite(), sprite);
    EXPECT_EQ(ui.inventory->emptySprite->sprite(), sprite);
    EXPECT_EQ(ui.inventory->emptyButtons.at(0)->img->sprite(), sprite);
    EXPECT_EQ(ui.inventory->ScrollZoneImage->color(), glm::vec4(1, 0, 0, 1));
    EXPECT_NE(ui.inventory->HandleImage->sprite(), sprite);
}

TEST_F(inventoryBlock, PicturesPastThePoolBudgetAreSkipped)
{
    // The budget is static, so the old value is kept and put back before the first assertion. A
    // failing ASSERT leaves the test at once, and the small budget would then apply to the tests
    // after it.
    const std::size_t budget = ::inventoryBlock::spritePoolBudgetBytes;
    ::inventoryBlock::spritePoolBudgetBytes = 20; // one 2 x 2 picture
    auto textures = InventoryScene::update(T::APPEND_ITEM_TEXTURES);
    networkLayer::inventoryTextureData a, b, broken;
    a.name = "a";
    a.data = pngOf({ 1, 2, 3, 255 });
    b.name = "b";
    b.data = a.data;
    broken.name = "broken";
    broken.data = std::vector<std::uint8_t> { 1, 2, 3 };
    // The broken record comes first to show that it neither stops the ones after it nor uses up
    // budget. Then a takes 16 of the 20 bytes, and b would bring the total to 32 and is skipped.
    textures.textures = std::vector { broken, a, b };
    ui.apply(textures);
    ::inventoryBlock::spritePoolBudgetBytes = budget;
    ASSERT_EQ(::inventoryBlock::allsprites.size(), 1u);
    EXPECT_EQ(::inventoryBlock::allsprites[0]->name(), "a");
    EXPECT_TRUE(ui.logged("budget"));
}

TEST_F(inventoryBlock, PicturesThatCannotFitAreSkippedUndecodedWithOneLineForTheUpdate)
{
    // 128 MiB each once decoded: two fill the 256 MiB budget, the other 22 are never decoded.
    const auto blank = mediatest::blankPng(8192, 4096);
    // The records share their bytes but need different names, because the pool keeps one picture
    // of a name and would otherwise replace instead of add.
    std::vector<networkLayer::inventoryTextureData> records(24);
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i].name = "big" + std::to_string(i);
        records[i].data = blank;
    }
    auto textures = InventoryScene::update(T::APPEND_ITEM_TEXTURES);
    textures.textures = records;
    ui.apply(textures);
    // Exactly two, which needs a pool that is empty at the start and the default budget.
    ASSERT_EQ(::inventoryBlock::allsprites.size(), 2u);
    EXPECT_EQ(::inventoryBlock::allsprites[0]->name(), "big0");
    EXPECT_EQ(::inventoryBlock::allsprites[1]->name(), "big1");
    std::vector<std::string> budgetLines;
    for (const auto& line : ui.logLines())
        if (line.find("budget") != std::string::npos)
            budgetLines.push_back(line);
    ASSERT_EQ(budgetLines.size(), 1u) << "one line for the whole update";
    // The line has to carry the number skipped, 24 - 2 = 22, since there is no separate line for
    // each picture.
    EXPECT_NE(budgetLines[0].find("22 inventory textures"), std::string::npos) << budgetLines[0];
}

// An update naming another inventory leaves this one without cells, although it asks for three
// slots. A noisy update is not carried out in any form; it just reports itself in a box.
TEST_F(inventoryBlock, OtherNamesAreIgnoredAndNoisyUpdatesOnlyShowTheBox)
{
    auto u = InventoryScene::update(T::SIZE_INVENTORY, "", 3);
    u.inventoryName = std::string("other");
    ui.apply(u);
    EXPECT_EQ(ui.cells(), "");
    networkLayer::UpdatableArgs args;
    ui.inventory->NoisyUpdate(args);
    ui.step();
    ASSERT_EQ(ui.messageBoxes().size(), 1u);
    EXPECT_EQ(uitest::ShellScene::messageOf(*ui.messageBoxes()[0]),
        "ERROR! Inventory noisy update not implemented.");
}

TEST_F(inventoryBlock, GridAndListLayouts)
{
    auto u = InventoryScene::update(T::SIZE_INVENTORY, "", 5);
    u.cellWidth = 100;
    u.cellHeight = 50;
    u.spacing = 10;
    u.padding = 5;
    u.dragAllowed = true;
    ui.apply(u);
    ui.step();
    // Anchored positions count from the top left of the content with y pointing up, so lower rows
    // have a more negative y.
    const auto at = [&](int index) {
        return ui.inventory->contentPanel->child(index)->rectTransform()->anchoredPosition();
    };
    // The 389-unit content less its padding fits three 100-wide cells with 10 between them.
    EXPECT_EQ(at(3), glm::vec2(5, -65));
    ui.inventory->setInventoryType(networkLayer::InventoryType::LINES);
    ui.step();
    // As a list each cell has a row of its own, so index 3 lies below three rows: -(5 + 3 * (50 +
    // 10)) = -185. The height of 50 is kept.
    EXPECT_EQ(at(3), glm::vec2(5, -185));
    EXPECT_FLOAT_EQ(ui.inventory->contentPanel->child(3)->rectTransform()->rect().size.y, 50.0f);
}

TEST_F(inventoryBlock, TheScrollBarFollowsTheCellsAndScrollsThem)
{
    auto u = InventoryScene::update(T::SIZE_INVENTORY, "", 40);
    u.cellWidth = 100;
    u.cellHeight = 50;
    ui.apply(u);
    ui.step(2);
    auto* bar = ui.inventory->scrollBarRT->object()->getComponent<engine::ui::Scrollbar>();
    auto* view = ui.inventory->scrollRT->object()->getComponent<engine::ui::ScrollRect>();
    ASSERT_TRUE(bar && view);
    EXPECT_EQ(view->verticalScrollbar(), bar);
    EXPECT_GT(bar->size(), 0.0f);
    EXPECT_LT(bar->size(), 1.0f) << "forty cells do not fit: the handle shows the visible share";
    // Value 0 is the lower end for the bar and for the normalized position of the view alike, so
    // the two have to agree after a frame.
    bar->setValue(0);
    ui.step();
    EXPECT_NEAR(view->verticalNormalizedPosition(), 0.0f, 1e-3f)
        << "moving the bar scrolls to the last cells";
}

} // namespace
