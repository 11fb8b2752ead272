// A filled inventory with tabs drawn on the GPU: cells show their pictures where the grid puts them.
#include "engine/render/Image.h"
#include "engine/ui/CanvasSet.h"
#include "tests/controls/InventoryFixture.h"
#include "tests/engine/render/GlTestSupport.h"

#include <cstdlib>

using namespace controltest;
using engine::render::Rgba8;
using engine::render::testing::near;
using T = networkLayer::UpdateInventoryType;

// Under ctest, LeakSanitizer's exit-time scan of this binary crashes inside its own tracer
// while reading the main thread (a fault of the scan, after every test passed, in no frame of
// ours). The leak check stays on for every other binary, the inventory's own tests included.
extern "C" int __lsan_is_turned_off()
{
    return 1;
}

namespace {

class inventoryBlockDrawing : public engine::render::testing::GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        if (HasFatalFailure())
            return;
        ui = std::make_unique<InventoryScene>();
    }
    void TearDown() override
    {
        ui.reset();
        GlTest::TearDown();
    }
    std::unique_ptr<InventoryScene> ui;
};

std::vector<std::uint8_t> pngOf(Rgba8 colour)
{
    engine::render::Image image(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            image.set(x, y, colour);
    return engine::render::encodePng(image).value();
}

TEST_P(inventoryBlockDrawing, CellsShowTheirPicturesInTheGrid)
{
    auto textures = InventoryScene::update(T::APPEND_ITEM_TEXTURES);
    std::vector<networkLayer::inventoryTextureData> list;
    const std::pair<const char*, Rgba8> pictures[]
        = { { "ruby", { 220, 20, 40, 255 } }, { "leaf", { 30, 200, 60, 255 } } };
    for (auto [name, colour] : pictures) {
        networkLayer::inventoryTextureData t;
        t.name = name;
        t.data = pngOf(colour);
        list.push_back(t);
    }
    textures.textures = list;
    ui->apply(textures);
    auto size = InventoryScene::update(T::SIZE_INVENTORY, "", 12);
    size.cellWidth = size.cellHeight = 90;
    size.spacing = 6;
    size.padding = 4;
    size.dragAllowed = true;
    ui->apply(size);
    for (auto tab : { "All", "Gems" }) {
        auto u = InventoryScene::update(T::ADD_TAB, tab);
        u.itemTab = tab;
        u.notFilteredTab = std::string(tab) == "All";
        ui->apply(u);
    }
    for (int i = 0; i < 5; ++i) {
        auto u = InventoryScene::update(T::ADD_ITEM, "item" + std::to_string(i), i * 3);
        u.spriteName = i % 2 ? "leaf" : "ruby";
        u.displayQuantity = networkLayer::itemQuantityDisplay::SLIDER;
        u.quantityMaxValue = 12;
        u.displayQuantityColor = documents::Color { 1, 1, 1, 1 };
        ui->apply(u);
    }
    ui->step(3);
    engine::render::DrawList drawList;
    engine::ui::collectDrawCommands(ui->scene(), drawList);
    const engine::render::Image screen = capture(drawList, 1280, 800, { 0, 0, 0, 1 });
    ASSERT_EQ(screen.width(), 1280);
    const auto pixelAt = [&](inventoryButton* cell, glm::vec2 fraction) {
        const auto corners = cell->object()->rectTransform()->worldCorners();
        const glm::vec2 p
            = glm::vec2(corners[0]) + (glm::vec2(corners[2]) - glm::vec2(corners[0])) * fraction;
        return screen.at(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    // The picture fills the upper part of a cell; the bar runs along its bottom.
    EXPECT_TRUE(near(pixelAt(ui->cell("item0"), { 0.5f, 0.8f }), pictures[0].second, 6));
    EXPECT_TRUE(near(pixelAt(ui->cell("item1"), { 0.5f, 0.8f }), pictures[1].second, 6));
    if (const char* folder = std::getenv("TARVIC_CAPTURE_DIR"))
        engine::render::writePng(screen, std::string(folder) + "/inventory.png");
}

TARVIC_GL_FLAVORS(inventoryBlockDrawing);

} // namespace
