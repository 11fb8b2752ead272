// An inventory built by the project manager follows the game's tag value through the real setter queue.
#include "actions/model/setterCommand.h"
#include "connection/ISetterQueue.h"
#include "controls/inventoryBlock.h"
#include "controls/inventoryButton.h"
#include "tests/controls/InventoryFixture.h"
#include "tests/controls/LiveScene.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace livetest;
using networkLayer::ctrlType;

namespace {

using controltest::cellsOf;

TEST(InventoryRoad, ATagValueThroughTheSetterQueueFillsTheCells)
{
    LiveScene s;
    auto block = std::make_shared<networkLayer::actionBlock>();
    block->ID = 10;
    networkLayer::setter follow;
    follow.type = networkLayer::setterType::INVENTORY_BLOCKS;
    follow.enableSetter = true;
    follow.EMTag1 = "bag";
    block->setters.push_back(follow);
    auto c = control(1, ctrlType::INVENTORY_BLOCKS, 10);
    c->inventoryName = "bag";
    s.load(projectOf({ c }, { block }));
    auto* inventory = s.control(1)->getComponentInChildren<inventoryBlock>();
    ASSERT_NE(inventory, nullptr);

    auto queue = networkLayer::ISetterQueue::instance.load();
    ASSERT_TRUE(queue);
    // The game's value of the inventory's tag, as the server pushes it; the queue keeps the
    // latest value per target, so each waits for the one before to show.
    const auto push = [&](const std::string& document, const std::string& expected) {
        auto pushed = std::make_shared<networkLayer::setterCommand>();
        pushed->type = networkLayer::setterType::INVENTORY_BLOCKS;
        pushed->EMTag = "bag";
        pushed->EMValue = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + document;
        pushed->sendingCtrlID = 9;
        queue->enqueueSetters({ pushed });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (cellsOf(*inventory) != expected && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            s.step();
        }
        return cellsOf(*inventory);
    };
    EXPECT_EQ(
        push(
            R"(<UpdateInventory inventoryName="bag" type="13" quantity="4" cellWidth="100" cellHeight="100" dragAllowed="true"/>)",
            "_ _ _ _"),
        "_ _ _ _");
    EXPECT_EQ(push(R"(<UpdateInventory inventoryName="bag" type="4">)"
                   R"(<itemOrderData type="1" EMTag="rope" quantity="2"/><itemOrderData type="0"/>)"
                   R"(<itemOrderData type="1" EMTag="lamp" quantity="1"/></UpdateInventory>)",
                  "rope _ lamp _"),
        "rope _ lamp _");
}

} // namespace
