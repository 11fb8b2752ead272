// What the draw list receives for the resource layer's textures and sprites.
#include "engine/render/GfxTextures.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::render;

TEST(GfxTextures, IdsFollowTheTextureObjectAndRevisionsFollowItsChanges)
{
    auto texture = std::make_shared<Texture2D>(4, 2);
    const TextureRef first = textureRef(texture);
    EXPECT_NE(first.id, 0u);
    EXPECT_EQ(first.width, 4);
    // The reference points at the texture's own pixels, so it is usable only while the texture
    // lives and keeps that buffer.
    EXPECT_EQ(first.rgba, texture->pixels().data());
    texture->apply();
    const TextureRef second = textureRef(texture);
    // The same id with another revision says that it is the same texture with newer contents.
    EXPECT_EQ(second.id, first.id);
    EXPECT_NE(second.revision, first.revision);

    // However the allocator places the next texture, it never inherits the old id.
    texture.reset();
    auto other = std::make_shared<Texture2D>(4, 2);
    EXPECT_NE(textureRef(other).id, first.id);

    EXPECT_TRUE(textureRef(nullptr).isWhite());
    EXPECT_TRUE(textureRef(std::make_shared<Texture2D>()).isWhite());
}

TEST(GfxTextures, SpriteRectAndBorderBecomeUvUnits)
{
    auto texture = std::make_shared<Texture2D>(64, 32);
    Sprite sprite(texture, engine::Rect{16, 8, 32, 16}, {0.5f, 0.5f}, 100, glm::vec4(4, 2, 8, 6));
    // Each edge is divided by the texture's size: 16 / 64 and 8 / 32 for the minimum, (16 + 32) /
    // 64 and (8 + 16) / 32 for the maximum.
    const UvRect uv = spriteUv(sprite);
    EXPECT_FLOAT_EQ(uv.min.x, 0.25f);
    EXPECT_FLOAT_EQ(uv.min.y, 0.25f);
    EXPECT_FLOAT_EQ(uv.max.x, 0.75f);
    EXPECT_FLOAT_EQ(uv.max.y, 0.75f);
    // Borders are also fractions of the whole texture, not of the sprite's rectangle, so left is 4
    // / 64 and not 4 / 32.
    const Edges border = spriteBorderUv(sprite);
    EXPECT_FLOAT_EQ(border.left, 4.0f / 64);
    EXPECT_FLOAT_EQ(border.bottom, 2.0f / 32);
    EXPECT_FLOAT_EQ(border.right, 8.0f / 64);
    EXPECT_FLOAT_EQ(border.top, 6.0f / 32);
}
