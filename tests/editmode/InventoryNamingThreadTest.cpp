// Naming an inventory in the property window while the setter thread applies the game's inventory updates.
#include "actions/model/actionBlock.h"
#include "actions/model/setterCommand.h"
#include "connection/ISetterQueue.h"
#include "controls/Edit.h"
#include "controls/inventoryBlock.h"
#include "editmode/InventoryBlocksEditData.h"
#include "engine/ui/InputField.h"
#include "shell/WidgetBuilders.h"
#include "tests/controls/InventoryFixture.h"
#include "tests/controls/LiveScene.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

using networkLayer::ctrlType;

// Builds one inventory update whose tag serves both as the setter's key and as the inventoryName
// in the XML. size becomes the quantity attribute, which the last check of the test reads back as
// a number of cells.
std::shared_ptr<networkLayer::setterCommand> update(const std::string& tag, int size)
{
    auto c = std::make_shared<networkLayer::setterCommand>();
    c->type = networkLayer::setterType::INVENTORY_BLOCKS;
    c->EMTag = tag;
    c->EMValue = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><UpdateInventory inventoryName=\"" + tag
        + "\" type=\"13\" quantity=\"" + std::to_string(size)
        + "\" cellWidth=\"100\" cellHeight=\"100\" dragAllowed=\"true\"/>";
    c->sendingCtrlID = 9;
    return c;
}

} // namespace

// Renames run on the test thread while a second thread keeps enqueueing updates, so the two
// overlap. The checks on the block come only after that thread has been joined.
TEST(InventoryNamingThreads, RenamingSwapsBlocksWhileTheSetterThreadReadsThem)
{
    livetest::LiveScene s;
    auto c = livetest::control(1, ctrlType::INVENTORY_BLOCKS, -1);
    c->inventoryName = "bag";
    s.load(livetest::projectOf({ c }, {}));
    s.step(2);
    auto* inventory = s.control(1)->getComponentInChildren<inventoryBlock>();
    ASSERT_TRUE(inventory);
    InventoryBlocksEditData* section = nullptr;
    engine::ui::InputField* field = nullptr;
    // section and field are assigned inside this callback, so they are usable only once build has
    // run it.
    s.scene().build([&] {
        engine::SceneObject* o = s.scene().createUiObject("InventoryBlockParam", &s.canvas());
        section = o->addComponent<InventoryBlocksEditData>();
        field = shell::widgets::inputField(s.scene(), "InventoryName", o);
        section->inventoryNameInputField = engine::Handle<engine::ui::InputField>(field);
        return 0;
    });
    // This static is shared beyond the test, so it is reset at the end.
    Edit::contextualMenuParent = s.control(1)->handle();
    section->inventoryBlocksInit();
    const auto name = [&](const std::string& n) {
        field->setText(n);
        section->nameChanged();
    };
    name("bag");

    std::atomic<bool> stop { false };
    // Each batch carries both names, so one of its updates matches whichever name the inventory
    // has at that moment.
    std::thread feeder([&] {
        int size = 1;
        while (!stop.load()) {
            if (auto queue = networkLayer::ISetterQueue::instance.load())
                queue->enqueueSetters({ update("bag", size), update("pack", size) });
            // Cycles 1, 2, 3, 1 and so never reaches 4, the size kept for the final check.
            size = size % 3 + 1;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    for (int i = 0; i < 80; ++i) {
        // Starts at "pack" because "bag" is already set, so each pass is a real change; the last,
        // i = 79, gives "bag".
        name(i % 2 ? "bag" : "pack");
        s.step();
    }
    stop = true;
    // The thread captures stop by reference, so it must end before stop goes out of scope.
    feeder.join();
    name("bag");
    s.step(3);

    auto block = s.manager().getActionBlock(s.manager().getControlData(s.control(1))->actionBlockID);
    ASSERT_TRUE(block);
    // Eighty renames must leave a single setter, not one per name used.
    ASSERT_EQ(block->setters.size(), 1u);
    EXPECT_EQ(block->setters[0].EMTag1, "bag");

    // An update under the name reaches the inventory.
    networkLayer::ISetterQueue::instance.load()->enqueueSetters({ update("bag", 4) });
    // Delivery may take several steps, so the scene is stepped until four empty cells show or ten
    // seconds pass.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (controltest::cellsOf(*inventory) != "_ _ _ _" && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        s.step();
    }
    EXPECT_EQ(controltest::cellsOf(*inventory), "_ _ _ _");
    Edit::contextualMenuParent = {};
}
