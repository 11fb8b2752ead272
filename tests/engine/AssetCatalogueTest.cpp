/*
 * Checks a catalogue that keeps assets by kind and bare name. Most tests fill an empty catalogue
 * through add and addFile, then look up, list, unload or remove entries; the last one builds the
 * default catalogue and expects to find each embedded file in it. addFile derives the name by
 * dropping folder and extension, and lookups match that name exactly.
 */
#include "engine/AssetCatalogue.h"

#include "engine/EmbeddedAssets.h"
#include "engine/TextAsset.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A type the catalogue cannot know, which shows that any type can serve as a kind.
struct Sprite {
    int width = 0;
};

TEST(AssetCatalogue, FindsByExactNameOnly)
{
    AssetCatalogue assets { AssetCatalogue::Empty {} };
    assets.addFile("skins/whiteFlatSkin.xml", "<skin/>", true);
    EXPECT_EQ(assets.text("whiteFlatSkin"), "<skin/>");
    for (const char* miss : { "skins/whiteFlatSkin", "whiteFlatSkin.xml", "whiteflatskin", "../whiteFlatSkin",
             "", "skins\\whiteFlatSkin", "whiteFlatSkin " })
        EXPECT_EQ(assets.find<TextAsset>(miss), nullptr) << miss;
    // addFile strips a folder from its path, but add takes a finished name and refuses one that
    // contains a slash.
    EXPECT_FALSE(assets.add("../evil", std::make_shared<TextAsset>()));
    EXPECT_FALSE(assets.add("a/b", std::make_shared<TextAsset>()));
}

TEST(AssetCatalogue, KindsAreSeparateAndEnumerable)
{
    AssetCatalogue assets { AssetCatalogue::Empty {} };
    auto arrow = std::make_shared<Sprite>(Sprite { 16 });
    EXPECT_TRUE(assets.add("arrow", arrow));
    EXPECT_TRUE(assets.add("knob", std::make_shared<Sprite>(Sprite { 32 })));
    EXPECT_FALSE(assets.add("arrow", std::make_shared<Sprite>(Sprite { 99 }))) << "the first one stays";
    // Shares the name "arrow" with a sprite without a clash, since names are unique only within a
    // kind.
    assets.addFile("arrow.txt", "text", false);
    assets.addFile("fonts/Panel.TTF", "bytes", true);

    EXPECT_EQ(assets.find<Sprite>("arrow"), arrow);
    EXPECT_EQ(assets.text("arrow"), "text");
    EXPECT_EQ(assets.names<Sprite>(), (std::vector<std::string> { "arrow", "knob" }));
    auto font = assets.find<RawAsset>("Panel");
    ASSERT_TRUE(font);
    // The extension is stored in lower case, although the file was added as "Panel.TTF".
    EXPECT_EQ(font->extension, "ttf");
    EXPECT_EQ(font->bytes, "bytes");
    EXPECT_EQ(assets.find<TextAsset>("Panel"), nullptr);
}

TEST(AssetCatalogue, UnloadUnusedKeepsBuiltInAndHeldAssets)
{
    AssetCatalogue assets { AssetCatalogue::Empty {} };
    assets.add("builtIn", std::make_shared<Sprite>(), true);
    assets.add("loose", std::make_shared<Sprite>());
    auto held = std::make_shared<Sprite>();
    assets.add("held", held);
    // Only "loose" goes: "builtIn" is kept by its flag and "held" by the reference outside the
    // catalogue.
    EXPECT_EQ(assets.unloadUnused(), 1);
    EXPECT_EQ(assets.names<Sprite>(), (std::vector<std::string> { "builtIn", "held" }));
    held.reset();
    EXPECT_EQ(assets.unloadUnused(), 1);
    // The built-in flag protects against unloading, not against an explicit remove.
    EXPECT_TRUE(assets.remove<Sprite>("builtIn"));
    EXPECT_TRUE(assets.names<Sprite>().empty());
}

TEST(AssetCatalogue, CompiledInFolderIsLoaded)
{
    AssetCatalogue assets;
    for (const auto& file : embeddedFiles()) {
        std::string path = file.path;
        auto slash = path.rfind('/');
        std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
        name = name.substr(0, name.rfind('.'));
        EXPECT_TRUE(assets.find<TextAsset>(name) || assets.find<RawAsset>(name)) << path;
    }
}

} // namespace
