// Drawing the built-in sprites again gives the committed files, pixel for pixel.
#include "tools/skinsprites/SkinSpriteArt.h"

#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

// Compares each sprite from drawAll() with the PNG of the same name in the assets folder, then
// checks the set of names and the border CSV.
TEST(SkinSpriteArt, RedrawingGivesTheCommittedPixelsAndBorders)
{
    const std::string folder = std::string(TARVIC_ASSETS_DIR) + "/sprites/";
    const auto sprites = skinsprites::drawAll();
    std::set<std::string> names;
    for (const auto& s : sprites) {
        names.insert(s.name);
        auto committed = engine::render::readPng(folder + s.name + ".png");
        ASSERT_TRUE(committed) << s.name;
        // Equal sizes must hold before the loop below, which reads both images at the same
        // coordinates.
        ASSERT_EQ(committed->width(), s.image.width()) << s.name;
        ASSERT_EQ(committed->height(), s.image.height()) << s.name;
        int differing = 0;
        for (int y = 0; y < s.image.height(); ++y)
            for (int x = 0; x < s.image.width(); ++x)
                differing += !(committed->at(x, y) == s.image.at(x, y));
        EXPECT_EQ(differing, 0) << s.name;
    }
    // The set merges repeated names, so a duplicate in drawAll() lowers this count.
    EXPECT_EQ(names.size(), 39u);
    for (const char* name : { "UISprite", "Checkmark", "InputFieldBackground", "Knob", "background_shadow" })
        EXPECT_TRUE(names.count(name)) << name;

    // Binary mode keeps line endings as stored, so a CRLF checkout fails against the table's "\n"
    // rows.
    std::ifstream table(folder + "SpriteBorders.csv", std::ios::binary);
    std::stringstream text;
    text << table.rdbuf();
    EXPECT_EQ(text.str(), skinsprites::borderTable(sprites));
}
