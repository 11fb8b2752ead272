// An inventory of 1,000 items: the first build, a redisplay with its layout pass, and one drag swap;
// and an update of 24 pictures of which only two fit the item picture budget.
#include "actions/controlManager.h"
#include "controls/InventoryTemplates.h"
#include "controls/inventoryBlock.h"
#include "controls/inventoryButton.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/FakePlatform.h"
#include "engine/PeriodicTimer.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiPasses.h"
#include "shell/PrefabManager.h"
#include "tests/support/media/BlankPng.h"

#include <benchmark/benchmark.h>

namespace {

using networkLayer::UpdateInventoryType;

// Timers that never run: the benchmark presses nothing.
class IdleTimer : public engine::PeriodicTimer {
public:
    void start() override { }
    void stop() override { }
    bool running() const override { return false; }
};

// Drops the commands the inventory's queue sends, so no connection is needed.
class NullSender : public networkLayer::ICommandSender {
public:
    void sendCommands(const std::vector<networkLayer::commandData>&) override { }
};

constexpr int items = 1000;

// Builds a scene with one inventory of 1,000 places and keeps it for a benchmark. One stage should
// live at a time, because the timer factory it sets is shared by all inventory buttons.
struct InventoryStage {
    InventoryStage()
    {
        // Set before any button is created, so that no button gets a real timer. The destructor
        // clears it again.
        inventoryButton::timerFactory = [](std::chrono::milliseconds, engine::PeriodicTimer::Handler) {
            return std::make_unique<IdleTimer>();
        };
        // Installed before the first step, since the layout that the benchmarks measure runs in
        // these passes.
        engine::ui::installUiPasses(engine);
        engine::Scene& scene = engine.scene();
        scene.build([&] {
            auto* canvas = scene.createUiObject("Canvas");
            canvas->addComponent<engine::Canvas>();
            prefabs = scene.createObject("PrefabManagerGO")->addComponent<shell::PrefabManager>();
            queue = scene.createObject("controlManagerGO")->addComponent<controlManager>();
        });
        queue->setNetworkLayer(std::make_shared<NullSender>());
        // The templates must be registered before the next line can make an inventory from one of
        // them.
        controls::registerControlTemplates(*prefabs);
        engine::SceneObject* root = prefabs->InventoryBlock.instantiate(scene);
        root->setParent(scene.find("Canvas"), false);
        root->rectTransform()->setSizeDelta({ 800, 600 });
        inventory = root->getComponent<inventoryBlock>();
        // The updates built in this file all carry the same name, "bag", so they are addressed to
        // this block.
        inventory->inventoryName = "bag";
        // One frame passes before the first update, so that the new objects have been started by
        // then.
        engine.step(1.0 / 60);
        // Sets the size before any item arrives: 1,000 places of 64 by 64, with dragging allowed,
        // which the swap benchmark relies on.
        networkLayer::UpdateInventory size;
        size.inventoryName = "bag";
        size.type = UpdateInventoryType::SIZE_INVENTORY;
        size.quantity = items;
        size.cellWidth = size.cellHeight = 64;
        size.dragAllowed = true;
        apply(size);
    }
    ~InventoryStage() { inventoryButton::timerFactory = nullptr; }

    // Hands the block a copy of the update directly on this thread, past decoder and queues. The
    // caller's update stays usable for the next call, and making the copy is part of the timed
    // work.
    void apply(const networkLayer::UpdateInventory& u)
    {
        networkLayer::UpdatableArgs args;
        args.updateInventory = std::make_shared<networkLayer::UpdateInventory>(u);
        inventory->SilentUpdate(args);
    }
    // Lists all 1,000 items in rising or falling order. Reversed, place 0 holds item999 and place
    // 999 holds item0.
    static networkLayer::UpdateInventory allItems(bool reversed)
    {
        networkLayer::UpdateInventory u;
        u.inventoryName = "bag";
        u.type = reversed ? UpdateInventoryType::CHANGE_ITEMS_ORDER : UpdateInventoryType::UPDATE_ITEMS;
        std::vector<networkLayer::itemOrderData> list;
        for (int i = 0; i < items; ++i) {
            networkLayer::itemOrderData e;
            e.type = networkLayer::itemOrderDataType::NORMAL;
            e.EMTag = "item" + std::to_string(reversed ? items - 1 - i : i);
            // The quantity follows the place and not the item, so a reorder changes amounts too:
            // item0 has 0 in forward order, but 999 % 7 = 5 when reversed.
            e.quantity = i % 7;
            e.displayQuantity = networkLayer::itemQuantityDisplay::NORMAL;
            list.push_back(e);
        }
        u.itemsOrdered = std::move(list);
        return u;
    }

    // Declared before the engine, which is built on it; members are destroyed in reverse order, so
    // the platform outlives the engine.
    engine::FakePlatform platform;
    engine::Engine engine { platform };
    shell::PrefabManager* prefabs { nullptr };
    controlManager* queue { nullptr };
    inventoryBlock* inventory { nullptr };
};

void FirstBuildFromUpdateItems(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration needs a new stage, because a second update on the same one would find its
        // cells already built. Making and destroying the stage are both off the clock.
        auto stage = std::make_unique<InventoryStage>();
        const auto update = InventoryStage::allItems(false);
        state.ResumeTiming();
        stage->apply(update);
        stage->engine.step(1.0 / 60); // starts the new cells, then lays them out
        state.PauseTiming();
        stage.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(FirstBuildFromUpdateItems)->Unit(benchmark::kMillisecond)->Iterations(5);

void ReorderRedisplayAndLayout(benchmark::State& state)
{
    InventoryStage stage;
    // The cells are built and laid out before the loop, so only redisplays are timed.
    stage.apply(InventoryStage::allItems(false));
    stage.engine.step(1.0 / 60);
    const auto reversed = InventoryStage::allItems(true);
    const auto forward = InventoryStage::allItems(false);
    bool flip = false;
    for (auto _ : state) {
        // The stage starts in forward order, so the first pass applies the reversed list and later
        // passes alternate; each one therefore moves the items. The list's copy is timed with it.
        auto order = flip ? forward : reversed;
        // The forward list was made as UPDATE_ITEMS, so its type is overwritten to make both
        // directions the same kind of update.
        order.type = UpdateInventoryType::CHANGE_ITEMS_ORDER;
        flip = !flip;
        stage.apply(order);
        stage.engine.step(1.0 / 60); // the grid pass runs in the frame's late update
    }
}
BENCHMARK(ReorderRedisplayAndLayout)->Unit(benchmark::kMillisecond);

void OneDragSwap(benchmark::State& state)
{
    InventoryStage stage;
    stage.apply(InventoryStage::allItems(false));
    stage.engine.step(1.0 / 60);
    auto* content = stage.inventory->contentPanel.get();
    int target = 1;
    for (auto _ : state) {
        // The buttons are looked up by position in every iteration, so the pair is right even if
        // the last swap moved buttons among the children.
        auto* dragged = content->child(0)->getComponent<inventoryButton>();
        // The three calls play one whole drag and must keep this order: pick up the first button,
        // enter the target, let go. The same last argument ties them together.
        stage.inventory->dragButtonStart(dragged, 0);
        stage.inventory->pointerEnterButton(content->child(target)->getComponent<inventoryButton>(), 0);
        stage.inventory->dragButtonStop(0);
        // Steps the target through 1 to 900 and back: 899 gives 900, and 900 gives 1. It is never
        // 0, which would be the dragged button itself, and stays below the 1,000 cells.
        target = target % 900 + 1;
    }
}
BENCHMARK(OneDragSwap)->Unit(benchmark::kMicrosecond);

} // namespace

// 24 blank 8192 x 4096 PNGs (130 KB each, 128 MiB each decoded): two fill the 256 MiB budget.
// The goal is under 1.5 s for the whole update; decoding all 24 took about 6 s here.
void AppendPicturesBeyondTheBudget(benchmark::State& state)
{
    InventoryStage stage;
    networkLayer::UpdateInventory u;
    u.inventoryName = "bag";
    u.type = UpdateInventoryType::APPEND_ITEM_TEXTURES;
    std::vector<networkLayer::inventoryTextureData> records(24);
    const auto blank = mediatest::blankPng(8192, 4096);
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Each record has its own name, so the 24 entries count as different pictures although
        // their content is the same.
        records[i].name = "big" + std::to_string(i);
        records[i].data = blank;
    }
    u.textures = std::move(records);
    for (auto _ : state) {
        stage.apply(u);
        state.PauseTiming();
        // The sprites are static and outlive an update, so they are cleared off the clock;
        // otherwise the next iteration would start with the budget already used.
        inventoryBlock::clearSprites();
        state.ResumeTiming();
    }
}
// Wall time is reported, so that decoding done on other threads while the update waits would be
// counted too.
BENCHMARK(AppendPicturesBeyondTheBudget)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
