// Texture2D: row order, size checks and the change counter the renderer watches.
#include "engine/gfx/Texture2D.h"

#include <gtest/gtest.h>
#include <vector>

using engine::Color32;
using engine::Texture2D;

TEST(Texture2D, TopRowFirstInputPutsFirstRowAtTheTop)
{
    // Two rows of one pixel: red on top, blue below, as an image file stores them.
    const std::vector<std::uint8_t> rgba { 255, 0, 0, 255, 0, 0, 255, 255 };
    Texture2D texture;
    // getPixel counts y from the bottom. With the flag set the input's first row, red, lands at y
    // = 1; without it, at y = 0.
    ASSERT_TRUE(texture.setPixels(1, 2, rgba, true));
    EXPECT_EQ(texture.getPixel(0, 0), (Color32 { 0, 0, 255, 255 }));
    EXPECT_EQ(texture.getPixel(0, 1), (Color32 { 255, 0, 0, 255 }));

    ASSERT_TRUE(texture.setPixels(1, 2, rgba, false));
    EXPECT_EQ(texture.getPixel(0, 0), (Color32 { 255, 0, 0, 255 }));
}

TEST(Texture2D, RefusesBadSizesWithoutChange)
{
    Texture2D texture(2, 2);
    texture.setPixel(1, 1, { 1, 2, 3, 4 });
    // Three pixels' worth, 12 bytes, where a 2 by 2 texture needs 16.
    const std::vector<std::uint8_t> tooShort(4 * 3, 0);
    EXPECT_FALSE(texture.setPixels(2, 2, tooShort, true));
    EXPECT_FALSE(texture.resize(-1, 2));
    EXPECT_FALSE(texture.resize(Texture2D::maxDimension + 1, 1));
    // The size and the pixel set earlier must both survive, so each refusal has to come before
    // anything is overwritten.
    EXPECT_EQ(texture.width(), 2);
    EXPECT_EQ(texture.getPixel(1, 1), (Color32 { 1, 2, 3, 4 }));
    // Outside the texture: reads give transparent black, writes are ignored.
    texture.setPixel(2, 0, { 9, 9, 9, 9 });
    EXPECT_EQ(texture.getPixel(2, 0), Color32 {});
    EXPECT_EQ(texture.getPixel(-1, 0), Color32 {});
}

TEST(Texture2D, EveryVisibleChangeBumpsTheRevision)
{
    Texture2D texture(1, 1);
    auto last = texture.revision();
    // Compares with the revision seen last and then moves on to the current one, so each call
    // covers only what happened since the previous call. Calling it twice after one change would
    // give true and then false.
    auto changed = [&] {
        const bool bumped = texture.revision() != last;
        last = texture.revision();
        return bumped;
    };
    texture.resize(4, 4);
    EXPECT_TRUE(changed());
    const std::vector<std::uint8_t> pixels(4 * 4 * 4, 7);
    texture.setPixels(4, 4, pixels, false);
    EXPECT_TRUE(changed());
    texture.compress(false);
    EXPECT_TRUE(changed());
    EXPECT_TRUE(texture.compressed());
    texture.setFilterMode(engine::FilterMode::Point);
    EXPECT_TRUE(changed());
    // Bumps the revision even though nothing else changed since the last check.
    texture.apply();
    EXPECT_TRUE(changed());
    // The filter is already Point from the step above, so setting it again is no change and must
    // not bump the revision.
    texture.setFilterMode(engine::FilterMode::Point);
    EXPECT_FALSE(changed());
}

TEST(Texture2D, EveryTextureAndEveryCopyHasItsOwnId)
{
    Texture2D a(1, 1);
    Texture2D b;
    Texture2D copy(a);
    // A real texture's id is never 0, even when the texture is made directly.
    EXPECT_NE(a.id(), 0u);
    EXPECT_NE(a.id(), b.id());
    EXPECT_NE(copy.id(), a.id()) << "a copy must not reuse the original's GPU cache entry";

    const auto before = b.id();
    // Assignment gives b a third id, neither its old one nor a's.
    b = a;
    EXPECT_NE(b.id(), before) << "new contents under an old id could show stale pixels";
    EXPECT_NE(b.id(), a.id());
}
