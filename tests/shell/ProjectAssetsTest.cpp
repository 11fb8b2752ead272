// The built-in asset lookups that stand for the project manager's until it exists.
#include "shell/ProjectAssets.h"

#include "engine/TextAsset.h"
#include "engine/gfx/Sprite.h"
#include "shell/SkinSpriteHolder.h"
#include "tests/support/UiScene.h"

#include <gtest/gtest.h>

namespace {

// Looks up XML, sprites, fonts and materials by name through the current ProjectAssets and checks
// what is found, what gives an empty result and what is logged. Each test works on a scene of its
// own, whose catalogue is filled by addText or by loading the built-in sprites before the lookups
// run. The last test publishes another instance through the shared static pointer and takes it
// away again, which brings the default lookups back.
void addText(engine::AssetCatalogue& assets, const std::string& name, const std::string& text)
{
    assets.add(name, std::make_shared<engine::TextAsset>(engine::TextAsset { name, text }));
}

} // namespace

TEST(ProjectAssets, XmlOfATextAssetMissingIsSilentAndBrokenIsLogged)
{
    uitest::UiScene s;
    // The topPanel element is never closed, so the text is found but cannot be parsed.
    addText(s.engine().assets(), "broken", "<UISkin><topPanel></UISkin>");
    shell::ProjectAssets& lookups = shell::ProjectAssets::current();

    auto list = lookups.getResourceXml("SkinInstructions");
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list->document_element().name(), "SkinInstructions");
    EXPECT_EQ(lookups.getResourceXml("noSuchAsset"), nullptr);
    // Checked before the broken asset is read: a missing name gives null without a log line, and
    // the single line counted below then belongs to the broken one.
    EXPECT_TRUE(s.logLines().empty());
    EXPECT_EQ(lookups.getResourceXml("broken"), nullptr);
    ASSERT_EQ(s.logLines().size(), 1u);
    // rfind with position 0 tests for a prefix; what follows the colon is left open.
    EXPECT_EQ(s.logLines()[0].rfind("Error while loading XML: ", 0), 0u);
}

TEST(ProjectAssets, SelectorsFindExactNamesOnly)
{
    uitest::UiScene s;
    shell::loadBuiltInSprites(s.engine().assets());
    shell::ProjectAssets& lookups = shell::ProjectAssets::current();

    auto checkmark = lookups.spriteSelector("Checkmark");
    ASSERT_NE(checkmark, nullptr);
    EXPECT_EQ(checkmark->name(), "Checkmark");
    // Each name is close to the real one but differs by case, folder, path step or extension, or
    // is empty. None may be tidied up into a match.
    for (const char* name : { "checkmark", "sprites/Checkmark", "../Checkmark", "..", "", "Checkmark.png" })
        EXPECT_EQ(lookups.spriteSelector(name), nullptr) << name;
    for (const char* name : { "../whiteFlatSkin", "skins/whiteFlatSkin", "/whiteFlatSkin" })
        EXPECT_EQ(lookups.getResourceXml(name), nullptr) << name;

    EXPECT_EQ(lookups.fontSelector("Arial"), "Arial");
    EXPECT_EQ(lookups.fontSelector("arial"), std::nullopt);
    for (const char* name : { "UI UnLit", "UI Font NotMaskable", "UI Font Unlit Maskable" })
        EXPECT_EQ(lookups.materialSelector(name), name);
    // Differs from the accepted "UI UnLit" in the case of one letter, so material names are
    // case-sensitive too.
    EXPECT_EQ(lookups.materialSelector("UI Unlit"), std::nullopt);
    EXPECT_EQ(lookups.getSelectedResource("Checkmark"), nullptr) << "nothing is registered yet";
    EXPECT_EQ(lookups.Canvas(), &s.canvas());
}

TEST(ProjectAssets, APublishedInstanceAnswersInstead)
{
    uitest::UiScene s;
    // Built from two null pointers, this instance finds nothing, not even the SkinInstructions
    // that the default lookups return.
    shell::BuiltInAssets none(nullptr, nullptr);
    shell::ProjectAssets::instance = &none;
    EXPECT_EQ(&shell::ProjectAssets::current(), &none);
    EXPECT_EQ(shell::ProjectAssets::current().getResourceXml("SkinInstructions"), nullptr);
    EXPECT_EQ(shell::ProjectAssets::current().Canvas(), nullptr);
    // The instance is a local, so the shared pointer must be cleared before the test ends.
    shell::ProjectAssets::instance = nullptr;
    EXPECT_EQ(shell::ProjectAssets::current().Canvas(), &s.canvas());
}
