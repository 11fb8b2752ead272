// Drawing the axis-curve plot: Wu's anti-aliased lines over a CPU pixel buffer.
#pragma once

#include "actions/model/IValueModifier.h"
#include "engine/gfx/Sprite.h"

#include <cstdint>
#include <glm/vec4.hpp>
#include <memory>
#include <span>
#include <vector>

namespace editors {

// RGBA8 pixels, bottom row first (as Texture2D holds them), width * height * 4 bytes.
struct PlotPixels {
    int width { 0 };
    int height { 0 };
    std::span<std::uint8_t> rgba;
};

// The drawing is pure: it touches only the buffer it is given, never a texture upload.
// Coordinates count from the lower left corner, y upwards; writes outside the buffer are
// dropped. Main thread or any thread, on a buffer of its own.
class AxisPlot {
public:
    using Chain = std::vector<std::unique_ptr<networkLayer::IValueModifier>>;

    // floor(x); x must be finite and within the int range.
    static int ipart(double x);
    // The fractional part x - floor(x), rounded to two decimals with halves to even.
    static double fpart(double x);
    static double rfpart(double x);
    // Overwrites the pixel with the colour's channels times c and the colour's own alpha.
    static void plot(PlotPixels& pixels, int x, int y, double c, glm::vec4 colour);
    // Xiaolin Wu's line between integer end points, each end point at half intensity. A
    // line of zero length has no direction and is drawn as its one end point.
    static void drawAntiAliasLine(int x0, int y0, int x1, int y1, PlotPixels& pixels, glm::vec4 colour);

    static void fill(PlotPixels& pixels, glm::vec4 colour);
    // The frame, the axes and, with a chain, its curve as width - 2 segments. A buffer
    // below 3 pixels in either direction is left as it is. Segments with an end that is
    // not finite are left out; ends beyond the buffer are drawn from one pixel outside it.
    static void drawPlot(PlotPixels& pixels, const Chain* chain);

    // A new white W x H texture with the plot, uploaded, and the plot image's sprite over
    // it; the sprite holds the texture, so the image's next sprite frees both. Null for a
    // size of 0 or above the texture limit.
    static std::shared_ptr<engine::Sprite> makePlotSprite(int W, int H, const Chain* chain);
};

} // namespace editors
