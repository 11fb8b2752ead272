// Decoding the built-in sprites with their borders, and the holder of the skin assets.
#include "shell/SkinSpriteHolder.h"

#include "engine/AssetCatalogue.h"
#include "engine/TextAsset.h"
#include "engine/gfx/Sprite.h"
#include "shell/ShellSetup.h"
#include "tests/support/UiScene.h"
#include "tests/support/log/LogCapture.h"

#include <gtest/gtest.h>

namespace {

// Returns a copy of the raw bytes. The result of find is dereferenced unchecked, so the name must
// be a raw asset in this catalogue.
std::string pngOf(const engine::AssetCatalogue& assets, const std::string& name)
{
    return assets.find<engine::RawAsset>(name)->bytes;
}

} // namespace

// Checks what buildShellObjects leaves on the holder and in the engine's catalogue. The sizes are
// those of the shipped assets, so adding a sprite, skin or base template means changing the number
// here.
TEST(SkinSpriteHolder, EveryBuiltInSpriteIsMadeWithItsBorder)
{
    uitest::UiScene s;
    s.scene().build([&] {
        shell::buildShellObjects(s.scene());
        return 0;
    });
    s.step();
    engine::SceneObject* holderObject = s.scene().find("SkinSpriteHolderGO");
    ASSERT_NE(holderObject, nullptr);
    auto* holder = holderObject->getComponent<shell::SkinSpriteHolder>();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->sprites.size(), 23u);
    EXPECT_EQ(holder->textures.size(), 23u);
    EXPECT_EQ(holder->skins.size(), 5u);
    EXPECT_EQ(holder->baseTemplates.size(), 13u) << "the demo palette's base templates";
    EXPECT_NE(holder->SkinInstructions, nullptr);

    auto& assets = s.engine().assets();
    for (const char* name : { "UISprite", "Checkmark", "InputFieldBackground", "Knob" })
        EXPECT_NE(assets.find<engine::Sprite>(name), nullptr) << name;
    auto ui = assets.find<engine::Sprite>("UISprite");
    EXPECT_EQ(ui->border(), glm::vec4(10));
    EXPECT_EQ(ui->pivot(), glm::vec2(0.5f));
    EXPECT_EQ(ui->pixelsPerUnit(), 100);
    EXPECT_EQ(ui->rect(), (engine::PixelRect { 0, 0, 32, 32 }));
    // The order is left, bottom, right, top, so this border is 16 wide at the sides and 12 high at
    // the bottom and top.
    EXPECT_EQ(assets.find<engine::Sprite>("graySwitchOn")->border(), glm::vec4(16, 12, 16, 12));
    EXPECT_EQ(assets.find<engine::Sprite>("Checkmark")->border(), glm::vec4(0));
    // The streamed message is evaluated just when the check fails, so front is not called on an
    // empty log.
    EXPECT_TRUE(s.logLines().empty()) << s.logLines().front();
}

// Feeds the loader one usable image among inputs it must pass over, and counts the log lines so
// that nothing is reported twice.
TEST(SkinSpriteHolder, BadImagesAndStrayBordersAreLoggedAndSkipped)
{
    testsupport::LogCapture log;
    engine::AssetCatalogue builtIn;
    // Starts empty so that the entries added below are the whole input; the full catalogue beside
    // it merely lends the bytes of a real image.
    engine::AssetCatalogue assets { engine::AssetCatalogue::Empty {} };
    assets.add("good",
        std::make_shared<engine::RawAsset>(engine::RawAsset { "good", "png", pngOf(builtIn, "Knob") }));
    // Its kind is png, so decoding is tried and fails with a log line. The ttf entry after it is
    // not an image and is passed over without one.
    assets.add("bad", std::make_shared<engine::RawAsset>(engine::RawAsset { "bad", "png", "not a png" }));
    assets.add("font", std::make_shared<engine::RawAsset>(engine::RawAsset { "font", "ttf", "x" }));
    // The table mixes both line endings. The ghost row names no image and badline holds a letter
    // for a number; both are logged. The row for bad is well formed, and its image has already
    // been reported.
    assets.add("SpriteBorders",
        std::make_shared<engine::TextAsset>(engine::TextAsset { "SpriteBorders",
            "name,left,bottom,right,top\r\ngood,1,2,3,4\r\nghost,1,1,1,1\nbadline,1,x,1,1\nbad,2,2,2,2\n" }));

    auto made = shell::loadBuiltInSprites(assets);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->name(), "good");
    EXPECT_EQ(made[0]->border(), glm::vec4(1, 2, 3, 4));
    EXPECT_EQ(assets.find<engine::Sprite>("bad"), nullptr);
    EXPECT_EQ(assets.find<engine::Sprite>("font"), nullptr);
    EXPECT_TRUE(log.contains("Built-in sprite bad not decoded"));
    EXPECT_TRUE(log.contains("ghost"));
    EXPECT_TRUE(log.contains("badline"));
    // One line each for bad, ghost and badline.
    EXPECT_EQ(log.snapshot().size(), 3u);

    EXPECT_TRUE(shell::loadBuiltInSprites(assets).empty()) << "a second call keeps the sprites it made";
}
