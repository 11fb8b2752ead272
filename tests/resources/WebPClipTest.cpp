// WebPClip: canvas size from the header and the error for anything else.
#include "documents/resources/WebPClip.h"

#include "tests/resources/Fixtures.h"

#include <gtest/gtest.h>

namespace {

// Wraps the bytes as a shared, constant buffer, so a test can check that a clip holds this very
// buffer and not a copy.
WebPClip::Bytes share(fixtures::Bytes bytes)
{
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
}

} // namespace

TEST(WebPClip, ReadsTheCanvasSizeAndSharesTheBytes)
{
    for (auto bytes : { fixtures::webp(7, 5), fixtures::animatedWebp(7, 5, 3) }) {
        auto data = share(std::move(bytes));
        WebPClip clip("anim", data);
        EXPECT_EQ(clip.name, "anim");
        EXPECT_EQ(clip.Width, 7);
        EXPECT_EQ(clip.Height, 5);
        // Compares the pointers, not the contents, so a clip that copied its bytes would fail.
        EXPECT_EQ(clip.data, data);
    }
}

TEST(WebPClip, InvalidHeadersRaiseTheHeaderError)
{
    const auto good = fixtures::webp(4, 4);
    fixtures::Bytes hugeCanvas = fixtures::animatedWebp(4, 4, 2);
    // VP8X canvas width minus one, 24 bits at offset 24: 16384 wide.
    hugeCanvas[24] = 0xff;
    // Low byte first, 0x3fff is 16383; adding one gives 16384, just above the 16383 that libwebp
    // allows for a side.
    hugeCanvas[25] = 0x3f;
    hugeCanvas[26] = 0x00;
    // From no bytes at all, through a bare signature and a container header without an image
    // chunk, to another format and an oversized canvas.
    const fixtures::Bytes cases[] = {
        {},
        { 'R', 'I', 'F', 'F' },
        fixtures::Bytes(good.begin(), good.begin() + 12),
        fixtures::png(2, 2),
        hugeCanvas,
    };
    for (const auto& bytes : cases) {
        try {
            WebPClip clip("x", share(bytes));
            ADD_FAILURE() << "accepted " << bytes.size() << " bytes";
        } catch (const WebPClip::InvalidHeader& e) {
            EXPECT_STREQ(e.what(), "Invalid WebP header detected");
        }
    }
    // Starting from 1 makes the zeros below meaningful: both sizes are reset even though the call
    // throws.
    int w = 1, h = 1;
    EXPECT_THROW(WebPClip::GetWebPDimensions(nullptr, w, h), WebPClip::InvalidHeader);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}
