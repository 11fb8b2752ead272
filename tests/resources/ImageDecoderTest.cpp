// Image decoding: row order, format by signature, size caps and refusal of damaged files.
#include "documents/resources/ImageDecoder.h"

#include "tests/resources/Fixtures.h"

#include <gtest/gtest.h>

using resources::loadImage;

// Decodes generated PNG and JPEG bytes into a texture and checks pixels, size limits and refusals.
// Expected values come from the same pattern or colour that the fixture was written with, so no
// image files are needed. Refusal cases demand an error message as well as a false result, and
// loading must then leave the caller's texture untouched. Reading only the size is tested apart
// from loading, because it accepts a file whose header is whole but whose pixel data is cut short.
TEST(ImageDecoder, PngKeepsEveryPixelWithTheTopRowOnTop)
{
    // Unequal sides expose swapped dimensions, and both differ from the texture's initial 4 x 4,
    // so the loader has to resize it.
    const int w = 5, h = 3;
    engine::Texture2D texture(4, 4);
    std::string error;
    ASSERT_TRUE(loadImage(fixtures::png(w, h), texture, &error)) << error;
    ASSERT_EQ(texture.width(), w);
    ASSERT_EQ(texture.height(), h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Texture row 0 is the bottom one while the pattern counts from the top: with h = 3,
            // texture row 0 is compared with file row 2.
            const auto expected = fixtures::patternPixel(x, h - 1 - y);
            EXPECT_EQ(
                texture.getPixel(x, y), (engine::Color32 { expected.r, expected.g, expected.b, expected.a }))
                << x << "," << y;
        }
}

TEST(ImageDecoder, JpegDecodesToOpaqueRgba)
{
    using fixtures::JpegKind;
    struct Case {
        JpegKind kind;
        engine::Color32 expected;
    };
    // Grey carries only the red value, so 200 returns in all three channels. The CMYK case must
    // come back as the same RGB colour as the plain one.
    const Case cases[] = {
        { JpegKind::Colour, { 200, 40, 90, 255 } },
        { JpegKind::Grey, { 200, 200, 200, 255 } },
        { JpegKind::Cmyk, { 200, 40, 90, 255 } },
    };
    for (const auto& c : cases) {
        engine::Texture2D texture;
        std::string error;
        ASSERT_TRUE(loadImage(fixtures::jpeg(16, 8, { 200, 40, 90, 255 }, c.kind), texture, &error)) << error;
        EXPECT_EQ(texture.width(), 16);
        EXPECT_EQ(texture.height(), 8);
        // The colour is uniform, so any pixel would do. JPEG is lossy, hence the tolerance of 4 on
        // colour, but alpha is not stored and must be exactly 255.
        const auto p = texture.getPixel(3, 6);
        EXPECT_NEAR(p.r, c.expected.r, 4) << static_cast<int>(c.kind);
        EXPECT_NEAR(p.g, c.expected.g, 4) << static_cast<int>(c.kind);
        EXPECT_NEAR(p.b, c.expected.b, 4) << static_cast<int>(c.kind);
        EXPECT_EQ(p.a, 255);
    }
}

TEST(ImageDecoder, RefusedInputLeavesTheTextureAsItWas)
{
    const auto goodPng = fixtures::png(8, 8);
    const auto goodJpeg = fixtures::jpeg(8, 8, { 1, 2, 3, 255 });
    struct Case {
        const char* what;
        fixtures::Bytes bytes;
    };
    // The cases range from no recognisable signature, through a signature with nothing behind it,
    // to cut data and sizes that are zero or too large.
    const Case cases[] = {
        { "empty", {} },
        { "text", { 'h', 'e', 'l', 'l', 'o' } },
        { "png signature only", fixtures::Bytes(goodPng.begin(), goodPng.begin() + 8) },
        { "truncated png", fixtures::Bytes(goodPng.begin(), goodPng.begin() + goodPng.size() / 2) },
        { "truncated jpeg", fixtures::Bytes(goodJpeg.begin(), goodJpeg.begin() + goodJpeg.size() / 2) },
        { "png header of 30000x30000", fixtures::pngHeaderOnly(30000, 30000) },
        { "png header of 0x10", fixtures::pngHeaderOnly(0, 10) },
        { "jpeg signature only", { 0xff, 0xd8, 0xff } },
    };
    for (const auto& c : cases) {
        engine::Texture2D texture(4, 4);
        // A marker pixel in a texture of another size than the 8 x 8 sources reveals both a resize
        // and an overwrite by a load that fails.
        texture.setPixel(0, 0, { 9, 9, 9, 9 });
        std::string error;
        EXPECT_FALSE(loadImage(c.bytes, texture, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(texture.width(), 4) << c.what;
        EXPECT_EQ(texture.getPixel(0, 0), (engine::Color32 { 9, 9, 9, 9 })) << c.what;
    }
}

TEST(ImageDecoder, SizeCapsApplyBeforeDecoding)
{
    resources::ImageLimits limits;
    // Only the side limit is lowered here, so 65 is refused for being one too long, first as a
    // width and then as a height.
    limits.maxSide = 64;
    engine::Texture2D texture;
    std::string error;
    EXPECT_FALSE(loadImage(fixtures::png(65, 2), texture, &error, limits));
    // The message must name the offending size.
    EXPECT_NE(error.find("65x2"), std::string::npos) << error;
    EXPECT_FALSE(loadImage(fixtures::jpeg(8, 65, { 0, 0, 0, 255 }), texture, nullptr, limits));
    // 8 x 8 is 64 pixels, one over the limit, though both sides are well within 64.
    limits.maxPixels = 63;
    EXPECT_FALSE(loadImage(fixtures::png(8, 8), texture, nullptr, limits));
    // A side of 64 and 64 * 2 = 128 pixels meet both limits exactly, which shows that they are
    // inclusive.
    EXPECT_TRUE(loadImage(fixtures::png(64, 2), texture, nullptr, resources::ImageLimits { 64, 128 }));
}

TEST(ImageDecoder, HeaderSizeIsReadWithoutDecodingAndRefusesWhatLoadingWould)
{
    struct Case {
        const char* what;
        fixtures::Bytes bytes;
        int width; // 0: refused
        int height;
    };
    const auto goodJpeg = fixtures::jpeg(24, 10, { 1, 2, 3, 255 });
    // Large enough that half the file still contains the complete header, so the cut falls in the
    // data behind it.
    const auto bigPng = fixtures::png(300, 200);
    const Case cases[] = {
        { "png", fixtures::png(7, 3), 7, 3 },
        { "jpeg", goodJpeg, 24, 10 },
        { "truncated png", fixtures::Bytes(bigPng.begin(), bigPng.begin() + bigPng.size() / 2), 300, 200 },
        { "png header of 30000x30000", fixtures::pngHeaderOnly(30000, 30000), 0, 0 },
        { "png header of 0x10", fixtures::pngHeaderOnly(0, 10), 0, 0 },
        { "jpeg signature only", { 0xff, 0xd8, 0xff }, 0, 0 },
        { "text", { 'h', 'e', 'l', 'l', 'o' }, 0, 0 },
    };
    for (const auto& c : cases) {
        // The starting values match no expected size, so a call that reports success without
        // setting them is caught.
        int width = -1, height = -1;
        std::string error;
        const bool read = resources::readImageSize(c.bytes, width, height, &error);
        // A zero expected width marks a case to refuse; one comparison therefore covers both
        // outcomes.
        EXPECT_EQ(read, c.width > 0) << c.what << ": " << error;
        if (c.width > 0) {
            EXPECT_EQ(width, c.width) << c.what;
            EXPECT_EQ(height, c.height) << c.what;
        } else {
            EXPECT_FALSE(error.empty()) << c.what;
        }
    }
}
