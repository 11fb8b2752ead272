// Filter tabs: the tab choice sent to the game, once per change.
#include "controls/inventoryTab.h"

#include "tests/controls/InventoryFixture.h"

using namespace controltest;
using T = networkLayer::UpdateInventoryType;

namespace {

// Runs filter tabs in a live inventory and checks that a tap changes the visible cells and sends
// one command per change of tab. Items carry lists of tab names, and a tab shows those items whose
// list holds its name.
class inventoryTabSuite : public ::testing::Test {
protected:
    InventoryScene ui;
};
using inventoryTab = inventoryTabSuite;

TEST_F(inventoryTab, TappingAnotherTabSendsItsChoiceOnceAndFilters)
{
    ui.sizeTo(3);
    ui.addItem("sword", 1, std::vector<std::string> { "weapons" });
    ui.addItem("apple", 1, std::vector<std::string> { "food" });
    for (auto tag : { "weapons", "food" }) {
        auto u = InventoryScene::update(T::ADD_TAB, tag);
        u.itemTab = tag;
        ui.apply(u);
    }
    ui.step(2);
    // Nobody has tapped yet: the first tab added, "weapons", is already the chosen one.
    EXPECT_EQ(ui.cells(), "sword");
    auto* food = ui.inventory->allTabs[1].get();
    EXPECT_TRUE(ui.clickObject(*food->object()));
    ui.step();
    EXPECT_EQ(ui.cells(), "apple");
    EXPECT_TRUE(ui.clickObject(*food->object())); // already chosen
    ui.step();
    std::vector<networkLayer::commandData> raw;
    const auto sent = ui.sent(1, &raw);
    // Extra frames give a wrongly repeated command time to appear before the count.
    ui.step(5);
    ASSERT_EQ(ui.sentCount(), 1u);
    EXPECT_EQ(sent[0].type, T::USE_TAB);
    EXPECT_EQ(sent[0].itemEMTag, std::optional<std::string>("food"));
    EXPECT_EQ(sent[0].inventoryName, std::optional<std::string>(""));
    EXPECT_EQ(raw[0].EMTag, "food");
}

} // namespace
