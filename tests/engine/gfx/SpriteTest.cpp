// Sprite: defaults of a whole-texture sprite and the clamping of rectangles and borders.
#include "engine/gfx/Sprite.h"

#include <gtest/gtest.h>
#include <limits>

using engine::Sprite;
using engine::Texture2D;

TEST(Sprite, WholeTextureSpriteHasCentrePivotAndHundredPixelsPerUnit)
{
    auto texture = std::make_shared<Texture2D>(200, 50);
    auto sprite = Sprite::create(texture, { 4, 16, 12, 8 });
    EXPECT_EQ(sprite->rect(), (engine::PixelRect { 0, 0, 200, 50 }));
    EXPECT_EQ(sprite->pivot(), glm::vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit(), 100.0f);
    // Size is in units, the pixels divided by pixels per unit: 200 / 100 = 2 and 50 / 100 = 0.5.
    EXPECT_EQ(sprite->size(), glm::vec2(2.0f, 0.5f));
    EXPECT_EQ(sprite->border(), glm::vec4(4, 16, 12, 8));
    EXPECT_EQ(sprite->texture(), texture);
}

TEST(Sprite, BordersAreClampedToTheRectangle)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        glm::vec4 in;
        glm::vec4 out;
    };
    // 20 wide, 10 high; (left, bottom, right, top).
    const Case cases[] = {
        { { -3, -1, -2, -5 }, { 0, 0, 0, 0 } },
        { { 15, 2, 10, 3 }, { 15, 2, 5, 3 } },
        { { 1, 8, 1, 8 }, { 1, 8, 1, 2 } },
        { { 30, 30, 4, 4 }, { 20, 10, 0, 0 } },
        { { nan, 2, nan, 2 }, { 0, 2, 0, 2 } },
    };
    // Left and bottom are clamped first, and right and top get what remains: 15 and 10 across a
    // width of 20 become 15 and 5, and a left of 30 takes all 20 and leaves 0. Negative values and
    // NaN become 0.
    for (const auto& c : cases) {
        EXPECT_EQ(Sprite::clampBorder(c.in, 20, 10), c.out)
            << c.in.x << "," << c.in.y << "," << c.in.z << "," << c.in.w;
    }
}

TEST(Sprite, RectangleIsClippedToTheTexture)
{
    auto texture = std::make_shared<Texture2D>(16, 16);
    // The origin is clamped before the size, so y goes from -4 to 0 while the height stays 10, and
    // the width of 100 shrinks to the 8 pixels right of x = 8. A negative pixels-per-unit value
    // falls back to 100.
    Sprite sprite(texture, { 8, -4, 100, 10 }, { 0, 1 }, -5.0f);
    EXPECT_EQ(sprite.rect(), (engine::PixelRect { 8, 0, 8, 10 }));
    EXPECT_FLOAT_EQ(sprite.pixelsPerUnit(), 100.0f);
}
