// The curve plot on a CPU pixel buffer: frame, axes, curve, Wu intensities and the edges.
#include "editors/AxisPlot.h"

#include "actions/model/linearValueModifier.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using editors::AxisPlot;
using editors::PlotPixels;

namespace {

// Checks the plot drawing on plain memory, without a GPU. The drawing tests start from a white
// Buffer, draw into its pixels view and read the result back as Rgba, whose int channels print as
// numbers when a check fails. FixedCurve, wrapped by chainOf, gives the plot a chain with known
// results; an empty chain plots the identity and a null one leaves the curve out. The last test
// goes through makePlotSprite and reads the texture instead.
struct Rgba {
    int r, g, b, a;
    friend bool operator==(const Rgba&, const Rgba&) = default;
    friend std::ostream& operator<<(std::ostream& o, const Rgba& c)
    {
        return o << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
    }
};

constexpr Rgba white { 255, 255, 255, 255 };
constexpr Rgba black { 0, 0, 0, 255 };

// A white buffer with guard bytes on both sides that no drawing may touch.
struct Buffer {
    // 64 bytes are 16 pixels on either side; a stray write farther away than that goes unnoticed.
    static constexpr std::size_t guard = 64;
    int width, height;
    std::vector<std::uint8_t> bytes;
    // Views the middle of bytes, so it must be declared after it, and a copied Buffer would still
    // point into the storage of the first.
    PlotPixels pixels;

    Buffer(int w, int h)
        : width(w)
        , height(h)
        , bytes(static_cast<std::size_t>(w * h * 4) + 2 * guard, 0x5A)
        , pixels { w, h, std::span<std::uint8_t>(bytes.data() + guard, static_cast<std::size_t>(w * h * 4)) }
    {
        AxisPlot::fill(pixels, { 1, 1, 1, 1 });
    }
    Rgba at(int x, int y) const
    {
        // Rows are packed without padding, four bytes a pixel: at width 102, pixel (10, 5) starts
        // at 64 + (5 * 102 + 10) * 4 = 2144.
        const std::size_t i = guard + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4;
        return { bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3] };
    }
    bool guardsIntact() const
    {
        // One index walks both guards, the front one forwards and the back one from the last byte
        // inwards.
        for (std::size_t i = 0; i < guard; ++i)
            if (bytes[i] != 0x5A || bytes[bytes.size() - 1 - i] != 0x5A)
                return false;
        return true;
    }
    int changed() const
    {
        // Counts pixels that differ from white, so one overwritten with white does not show here.
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                n += at(x, y) != white;
        return n;
    }
};

// A curve that returns a fixed result, or its input times a factor.
class FixedCurve : public networkLayer::linearValueModifier {
public:
    explicit FixedCurve(float result, bool scale = false)
        : result_(result)
        , scale_(scale)
    { }
    // With scale set, input 0 gives 0 for a finite factor but NaN for an infinite one, so one
    // curve can mix both kinds of result.
    float modify(float input) const override { return scale_ ? input * result_ : result_; }

private:
    float result_;
    bool scale_;
};

AxisPlot::Chain chainOf(std::unique_ptr<networkLayer::IValueModifier> m)
{
    AxisPlot::Chain c;
    // The chain takes over ownership; a unique_ptr can only be moved in.
    c.push_back(std::move(m));
    return c;
}

} // namespace

TEST(AxisPlot, DrawsTheFrameAndTheAxesInsideTheMarginOfOnePixel)
{
    // The plot spans the size minus two: columns 0 to 100 and rows 0 to 50, with the axes halfway
    // at 50 and 25. The samples at 49 and 51 lie on either side of the crossing axis.
    Buffer b(102, 52);
    AxisPlot::drawPlot(b.pixels, nullptr);
    for (int x : { 0, 10, 49, 51, 99, 100 }) {
        EXPECT_EQ(b.at(x, 0), black) << x;
        EXPECT_EQ(b.at(x, 50), black) << x;
        EXPECT_EQ(b.at(x, 25), black) << x;
    }
    for (int y : { 0, 7, 24, 26, 50 }) {
        EXPECT_EQ(b.at(0, y), black) << y;
        EXPECT_EQ(b.at(100, y), black) << y;
        EXPECT_EQ(b.at(50, y), black) << y;
    }
    EXPECT_EQ(b.at(10, 10), white);
    EXPECT_EQ(b.at(75, 40), white);
    EXPECT_TRUE(b.guardsIntact());
}

TEST(AxisPlot, DrawsTheChainAsOneSegmentPerColumn)
{
    Buffer b(102, 52);
    AxisPlot::Chain identity;
    AxisPlot::drawPlot(b.pixels, &identity);
    // Column 10: the ends of segments 9 and 10 at y 5 (half intensity); the pixel above,
    // at intensity 0, keeps the alpha and loses the colour.
    const Rgba halfBlue { 0, 0, 128, 255 };
    // Two segments write this pixel and it still reads 128, so a later write replaces the earlier
    // one and does not add to it.
    EXPECT_EQ(b.at(10, 5), halfBlue);
    EXPECT_EQ(b.at(10, 6), black);
    EXPECT_EQ(b.at(10, 4), white);
    // Y(0.37) * 50 = 18.5 rounds to 18 (halves to even).
    EXPECT_EQ(b.at(37, 18), halfBlue);
    EXPECT_EQ(b.at(37, 17), white);
    // The last segment ends at the frame's upper right corner; none goes beyond.
    EXPECT_EQ(b.at(100, 50), halfBlue);
    // Column 99 gives 49.5, which rounds to the even 50, so the last segment is flat. Blue on row
    // 50 also shows that the curve is drawn over the frame.
    EXPECT_EQ(b.at(99, 50), halfBlue);

    // A curve shifted up shows in other pixels: the segments follow the chain.
    Buffer raised(102, 52);
    // A constant 0.8 gives 0.8 * 50 = row 40 in every column.
    auto chain = chainOf(std::make_unique<FixedCurve>(0.8f));
    AxisPlot::drawPlot(raised.pixels, &chain);
    EXPECT_EQ(raised.at(10, 40), halfBlue);
    EXPECT_EQ(raised.at(10, 5), white);
}

TEST(AxisPlot, WuLinesScaleTheColourByIntensityAndKeepItsAlpha)
{
    struct Case {
        glm::vec4 colour;
        std::vector<std::pair<glm::ivec2, Rgba>> expected;
    };
    // (0, 0) to (4, 1): gradient 0.25, end points at half intensity.
    const Case cases[] = {
        { { 1, 1, 1, 1 },
            { { { 0, 0 }, { 128, 128, 128, 255 } }, { { 0, 1 }, { 0, 0, 0, 255 } },
                { { 1, 0 }, { 191, 191, 191, 255 } }, { { 1, 1 }, { 64, 64, 64, 255 } },
                { { 2, 0 }, { 128, 128, 128, 255 } }, { { 2, 1 }, { 128, 128, 128, 255 } },
                { { 3, 0 }, { 64, 64, 64, 255 } }, { { 3, 1 }, { 191, 191, 191, 255 } },
                { { 4, 1 }, { 128, 128, 128, 255 } }, { { 4, 2 }, { 0, 0, 0, 255 } } } },
        { { 0, 0, 0, 1 }, { { { 0, 0 }, black }, { { 1, 1 }, black }, { { 3, 0 }, black } } },
        { { 0, 0, 1, 1 }, { { { 1, 0 }, { 0, 0, 191, 255 } }, { { 1, 1 }, { 0, 0, 64, 255 } } } },
    };
    // At x 1 the line is at y 0.25, so row 0 gets 0.75 * 255 = 191 and row 1 gets 0.25 * 255 = 64.
    // Alpha is not scaled, which is why a black line stays opaque black at any intensity.
    for (const Case& c : cases) {
        Buffer b(6, 4);
        AxisPlot::drawAntiAliasLine(0, 0, 4, 1, b.pixels, c.colour);
        for (const auto& [p, rgba] : c.expected)
            EXPECT_EQ(b.at(p.x, p.y), rgba) << p.x << "," << p.y;
        EXPECT_EQ(b.at(5, 0), white);
        // The same line drawn backwards and steep (exchanged) gives the same pixels.
        Buffer back(6, 4);
        AxisPlot::drawAntiAliasLine(4, 1, 0, 0, back.pixels, c.colour);
        EXPECT_EQ(back.bytes, b.bytes);
    }
    Buffer steep(4, 6);
    // Steeper than 45 degrees, the line is stepped along y and the intensity is split between
    // neighbouring columns: at y 1, x is 0.25.
    AxisPlot::drawAntiAliasLine(0, 0, 1, 4, steep.pixels, { 1, 1, 1, 1 });
    EXPECT_EQ(steep.at(0, 1), (Rgba { 191, 191, 191, 255 }));
    EXPECT_EQ(steep.at(1, 1), (Rgba { 64, 64, 64, 255 }));
    // Fractional parts are kept to two decimals: 1/3 reads 0.33.
    EXPECT_DOUBLE_EQ(AxisPlot::fpart(1.0 / 3.0), 0.33);
    // The fraction is measured up from the floor, here -1, so negative input also gives a value
    // from 0 up.
    EXPECT_DOUBLE_EQ(AxisPlot::fpart(-0.25), 0.75);
    // The rest up to the next integer is 0.875, which reads 0.88 at two decimals.
    EXPECT_DOUBLE_EQ(AxisPlot::rfpart(2.125), 0.88);
}

TEST(AxisPlot, ResultsOffThePlotOrNotFiniteWriteNothingOutsideAndEndQuickly)
{
    const float inf = std::numeric_limits<float>::infinity();
    // Even 1e9 times the 50 rows is 5e10, beyond a 32-bit int, so such results have to be sorted
    // out before any conversion to a pixel row.
    for (float result : { 1e30f, -1e30f, inf, -inf, std::numeric_limits<float>::quiet_NaN(), 1e9f }) {
        SCOPED_TRACE(result);
        for (bool scale : { false, true }) {
            Buffer b(102, 52);
            // Scaling by a finite factor leaves column 0 on the plot and sends column 1 far off
            // it, so a segment crosses the edge.
            auto chain = chainOf(std::make_unique<FixedCurve>(result, scale));
            AxisPlot::drawPlot(b.pixels, &chain);
            EXPECT_TRUE(b.guardsIntact());
            EXPECT_EQ(b.at(10, 10), white);
        }
    }
    // Long lines far outside draw nothing and do not walk their length.
    Buffer b(8, 8);
    // The distance between these ends is 2^32 - 1, which does not fit in 32 bits, so the
    // difference has to be taken in a wider type.
    AxisPlot::drawAntiAliasLine(INT32_MIN, 3, INT32_MAX, 4, b.pixels, { 0, 0, 1, 1 });
    AxisPlot::drawAntiAliasLine(3, INT32_MIN, 3, INT32_MAX, b.pixels, { 0, 0, 1, 1 });
    AxisPlot::drawAntiAliasLine(-50, -50, -10, -40, b.pixels, { 0, 0, 1, 1 });
    // Both ends coincide, so there is no run to divide by for a gradient.
    AxisPlot::drawAntiAliasLine(2, 2, 2, 2, b.pixels, { 0, 0, 1, 1 });
    EXPECT_TRUE(b.guardsIntact());
}

TEST(AxisPlot, PlotsBelowThreePixelsDrawNothing)
{
    // At size 2 the span of size minus two is already zero, leaving no columns or rows to plot.
    // One short side is enough to draw nothing.
    for (auto [w, h] : { std::pair { 2, 40 }, std::pair { 40, 2 }, std::pair { 1, 1 } }) {
        Buffer b(w, h);
        AxisPlot::Chain identity;
        AxisPlot::drawPlot(b.pixels, &identity);
        EXPECT_EQ(b.changed(), 0) << w << "x" << h;
        EXPECT_TRUE(b.guardsIntact());
    }
}

TEST(AxisPlot, TheSpriteCoversAWhiteTextureWithTheBorderOfTheWholeRectangle)
{
    AxisPlot::Chain identity;
    auto sprite = AxisPlot::makePlotSprite(102, 52, &identity);
    // Stops the test on null, since the lines below dereference the sprite.
    ASSERT_NE(sprite, nullptr);
    const engine::Texture2D& t = *sprite->texture();
    EXPECT_EQ(t.width(), 102);
    EXPECT_EQ(t.height(), 52);
    EXPECT_EQ(t.getPixel(10, 10), (engine::Color32 { 255, 255, 255, 255 }));
    EXPECT_EQ(t.getPixel(0, 20), (engine::Color32 { 0, 0, 0, 255 }));
    EXPECT_EQ(sprite->rect(), (engine::PixelRect { 0, 0, 102, 52 }));
    EXPECT_EQ(sprite->pivot(), glm::vec2(0));
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit(), 100.0f);
    EXPECT_EQ(sprite->border(), glm::vec4(0, 52, 102, 0));
    EXPECT_GT(t.revision(), 1u) << "uploaded";
    // A size of zero, or one past the texture limit, is answered with null, so callers have to
    // check the result.
    EXPECT_EQ(AxisPlot::makePlotSprite(0, 52, &identity), nullptr);
    EXPECT_EQ(AxisPlot::makePlotSprite(engine::Texture2D::maxDimension + 1, 52, &identity), nullptr);
}
