// RGBA8 texture storage and its change counter.
#include "engine/gfx/Texture2D.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// Limits the sides a texture may take, the check that sizing calls make before they touch any
// state. Pixels live in one tightly packed buffer whose length always equals width * height * 4,
// and the index arithmetic of getPixel() and setPixel() relies on it. Calls that replace the
// buffer or change a setting end in apply(), which tells the renderer to upload again.
bool validSize(int width, int height)
{
    return width >= 0 && height >= 0 && width <= Texture2D::maxDimension && height <= Texture2D::maxDimension;
}

std::size_t byteCount(int width, int height)
{
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
}

} // namespace

Texture2D::Texture2D(int width, int height)
{
    resize(width, height);
}

Color32 Texture2D::getPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return {};
    // In a texture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4u;
    return { p[0], p[1], p[2], p[3] };
}

// Doesn't call apply(), so a caller can write many pixels and then apply() once for a single
// upload.
void Texture2D::setPixel(int x, int y, Color32 colour)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4u;
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
    p[3] = colour.a;
}

bool Texture2D::resize(int width, int height)
{
    if (!validSize(width, height))
        return false;
    // A single zero side makes both zero, so an empty texture is stored as 0 x 0.
    if (width == 0 || height == 0)
        width = height = 0;
    // Swapping with a new vector releases the old allocation, which assigning or clearing could
    // keep as spare capacity.
    std::vector<std::uint8_t>(byteCount(width, height), 0).swap(pixels_);
    width_ = width;
    height_ = height;
    apply();
    return true;
}

bool Texture2D::setPixels(int width, int height, std::span<const std::uint8_t> rgba, bool topRowFirst)
{
    if (!validSize(width, height) || rgba.size() != byteCount(width, height))
        return false;
    if (width == 0 || height == 0)
        return resize(0, 0);
    // Filling a separate buffer keeps the source intact while rows are flipped, even if rgba views
    // this texture's own pixels.
    std::vector<std::uint8_t> bottomUp(rgba.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4u;
    if (topRowFirst) {
        // With height 3, source row 0 lands in row 2 and row 2 in row 0.
        for (int y = 0; y < height; ++y)
            std::memcpy(bottomUp.data() + static_cast<std::size_t>(height - 1 - y) * row,
                rgba.data() + static_cast<std::size_t>(y) * row, row);
    } else {
        std::memcpy(bottomUp.data(), rgba.data(), rgba.size());
    }
    return setPixels(width, height, std::move(bottomUp));
}

bool Texture2D::setPixels(int width, int height, std::vector<std::uint8_t>&& rgbaBottomRowFirst)
{
    if (!validSize(width, height) || rgbaBottomRowFirst.size() != byteCount(width, height))
        return false;
    if (width == 0 || height == 0)
        return resize(0, 0);
    pixels_ = std::move(rgbaBottomRowFirst);
    width_ = width;
    height_ = height;
    apply();
    return true;
}

bool Texture2D::swapPixels(std::vector<std::uint8_t>& rgbaBottomRowFirst)
{
    // Only the byte count is compared; width and height stay as they are, so the buffer must have
    // the same row layout.
    if (rgbaBottomRowFirst.size() != pixels_.size())
        return false;
    pixels_.swap(rgbaBottomRowFirst);
    apply();
    return true;
}

// Bumps the revision on every call, even with an unchanged setting, unlike the filter and wrap
// setters.
void Texture2D::compress(bool highQuality)
{
    compressed_ = true;
    highQuality_ = highQuality;
    apply();
}

void Texture2D::setFilterMode(FilterMode mode)
{
    if (filter_ == mode)
        return;
    filter_ = mode;
    apply();
}

void Texture2D::setWrapMode(WrapMode mode)
{
    if (wrap_ == mode)
        return;
    wrap_ = mode;
    apply();
}

} // namespace engine
