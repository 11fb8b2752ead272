// The axis plot's line drawing and the plot sprite.
#include "editors/AxisPlot.h"

#include "actions/model/actionBlock.h"
#include "engine/Rounding.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace editors {

namespace {

// Turns a chain of value modifiers into a picture of its curve. makePlotSprite creates the
// texture, paints it white, lets drawPlot draw into the texture's own pixels and then applies
// them. drawPlot lays down the frame and centre axes first, so the curve sampled from the chain
// overwrites them where they cross. Lines go through drawAntiAliasLine, which splits the intensity
// of a column between two neighbouring pixels by the fraction of the exact height, and plot clips
// every write to the buffer.
constexpr glm::vec4 kBlack { 0, 0, 0, 1 };
constexpr glm::vec4 kBlue { 0, 0, 1, 1 };

std::uint8_t channel(double v)
{
    // Clamping comes before the cast, since a value outside 0 to 255 would not fit the byte; 0.5
    // gives 127.5, stored as 128.
    return static_cast<std::uint8_t>(std::nearbyint(std::clamp(v, 0.0, 1.0) * 255.0));
}

} // namespace

int AxisPlot::ipart(double x)
{
    // A plain cast would truncate towards zero: -0.25 must give -1, not 0, for fpart to stay the
    // matching remainder.
    return static_cast<int>(std::floor(x));
}

double AxisPlot::fpart(double x)
{
    // The rounding can yield a full 1.0: for 2.996 ipart is 2 and fpart is 1.0, so the pixel pair
    // gives all its intensity to row 3.
    return std::nearbyint((x - std::floor(x)) * 100.0) / 100.0;
}

double AxisPlot::rfpart(double x)
{
    return 1.0 - fpart(x);
}

void AxisPlot::plot(PlotPixels& pixels, int x, int y, double c, glm::vec4 colour)
{
    if (x < 0 || y < 0 || x >= pixels.width || y >= pixels.height)
        return;
    const std::size_t at
        = (static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.width) + static_cast<std::size_t>(x))
        * 4;
    // The span may be shorter than width * height * 4, so the byte range is checked as well as the
    // coordinates.
    if (at + 4 > pixels.rgba.size())
        return;
    pixels.rgba[at] = channel(colour.r * c);
    pixels.rgba[at + 1] = channel(colour.g * c);
    pixels.rgba[at + 2] = channel(colour.b * c);
    pixels.rgba[at + 3] = channel(colour.a);
}

void AxisPlot::drawAntiAliasLine(int x0In, int y0In, int x1In, int y1In, PlotPixels& pixels, glm::vec4 colour)
{
    std::int64_t x0 = x0In, y0 = y0In, x1 = x1In, y1 = y1In;
    // A steep line is walked along y by swapping the coordinates, which keeps the slope between -1
    // and 1 and leaves no gaps. From (0,0) to (2,10) it becomes (0,0) to (10,2), slope 0.2.
    const bool steep = std::llabs(y1 - y0) > std::llabs(x1 - x0);
    if (steep) {
        std::swap(x0, y0);
        std::swap(x1, y1);
    }
    if (x0 > x1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    // Swaps the coordinates back for steep lines. The 64-bit arguments let the neighbour at +1
    // pass the int range without overflow before it is dropped here.
    auto put = [&](std::int64_t x, std::int64_t y, double c) {
        if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX)
            return;
        if (steep)
            plot(pixels, static_cast<int>(y), static_cast<int>(x), c, colour);
        else
            plot(pixels, static_cast<int>(x), static_cast<int>(y), c, colour);
    };
    const double dx = static_cast<double>(x1 - x0);
    const double dy = static_cast<double>(y1 - y0);
    // After the steep swap dx is zero only when both points coincide.
    const double gradient = dx == 0 ? 0.0 : dy / dx;

    // Integer end points: both gaps are 0.5.
    const double yEnd0 = static_cast<double>(y0);
    const double gap0 = rfpart(static_cast<double>(x0) + 0.5);
    put(x0, ipart(yEnd0), rfpart(yEnd0) * gap0);
    put(x0, std::int64_t { ipart(yEnd0) } + 1, fpart(yEnd0) * gap0);
    double intery = yEnd0 + gradient;

    const double yEnd1 = static_cast<double>(y1);
    const double gap1 = fpart(static_cast<double>(x1) + 0.5);
    put(x1, ipart(yEnd1), rfpart(yEnd1) * gap1);
    put(x1, std::int64_t { ipart(yEnd1) } + 1, fpart(yEnd1) * gap1);

    // Only the columns inside the buffer are walked, so a long line outside costs nothing.
    const std::int64_t extent = steep ? pixels.height : pixels.width;
    std::int64_t first = x0 + 1;
    if (first < 0) {
        // The height must advance with the skipped columns: with x0 = -5, first is -4, so four
        // gradients are added to reach column 0.
        intery += gradient * static_cast<double>(-first);
        first = 0;
    }
    // Columns x0 and x1 are left out because the end points were drawn above.
    const std::int64_t last = std::min(x1 - 1, extent - 1);
    for (std::int64_t x = first; x <= last; ++x) {
        put(x, ipart(intery), rfpart(intery));
        put(x, std::int64_t { ipart(intery) } + 1, fpart(intery));
        intery += gradient;
    }
}

void AxisPlot::fill(PlotPixels& pixels, glm::vec4 colour)
{
    const std::uint8_t c[] = { channel(colour.r), channel(colour.g), channel(colour.b), channel(colour.a) };
    for (std::size_t i = 0; i + 4 <= pixels.rgba.size(); i += 4)
        std::copy(std::begin(c), std::end(c), pixels.rgba.begin() + static_cast<std::ptrdiff_t>(i));
}

void AxisPlot::drawPlot(PlotPixels& pixels, const Chain* chain)
{
    const int W = pixels.width;
    const int H = pixels.height;
    // Smaller plots would only draw lines of zero length.
    if (W < 3 || H < 3)
        return;
    // The last indices are W - 1 and H - 1; stopping at W - 2 and H - 2 keeps the second pixel of
    // each pair inside the buffer.
    const int w = W - 2;
    const int h = H - 2;
    drawAntiAliasLine(w / 2, 0, w / 2, h, pixels, kBlack);
    drawAntiAliasLine(0, h / 2, w, h / 2, pixels, kBlack);
    drawAntiAliasLine(0, 0, w, 0, pixels, kBlack);
    drawAntiAliasLine(w, 0, w, h, pixels, kBlack);
    drawAntiAliasLine(w, h, 0, h, pixels, kBlack);
    drawAntiAliasLine(0, h, 0, 0, pixels, kBlack);
    if (!chain)
        return;
    // Each end is used by two segments: computed once. A result off the plot is drawn
    // from one pixel beyond the buffer, so a huge or infinite slope stays a short line.
    auto at = [&](int i, bool& finite) {
        // The chain's input runs from 0 to 1 across the width and its result is scaled to the
        // height: with H = 102, a result of 0.5 lands on row 50.
        const float y = networkLayer::applyModifiers(*chain, static_cast<float>(i) / static_cast<float>(w))
            * static_cast<float>(h);
        finite = std::isfinite(y);
        if (!finite)
            return 0;
        return static_cast<int>(engine::roundHalfEven(std::clamp(y, -1.0f, static_cast<float>(H))));
    };
    bool finite0 = false;
    int y0 = at(0, finite0);
    for (int i = 0; i < w; ++i) {
        bool finite1 = false;
        const int y1 = at(i + 1, finite1);
        if (finite0 && finite1)
            drawAntiAliasLine(i, y0, i + 1, y1, pixels, kBlue);
        y0 = y1;
        finite0 = finite1;
    }
}

std::shared_ptr<engine::Sprite> AxisPlot::makePlotSprite(int W, int H, const Chain* chain)
{
    if (W <= 0 || H <= 0 || W > engine::Texture2D::maxDimension || H > engine::Texture2D::maxDimension)
        return nullptr;
    auto texture = std::make_shared<engine::Texture2D>(W, H);
    texture->setName("axisPlot");
    PlotPixels pixels { W, H, texture->mutablePixels() };
    // A new texture is transparent; the plot shows on white.
    fill(pixels, { 1, 1, 1, 1 });
    drawPlot(pixels, chain);
    texture->apply();
    const float fw = static_cast<float>(W);
    const float fh = static_cast<float>(H);
    return std::make_shared<engine::Sprite>(std::move(texture), engine::PixelRect { 0, 0, fw, fh },
        glm::vec2(0), 100.0f, glm::vec4(0, fh, fw, 0));
}

} // namespace editors
