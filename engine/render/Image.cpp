// PNG encoding and decoding through libpng's simplified API.
#include "engine/render/Image.h"

#include "engine/Log.h"

#include <cstring>
#include <fstream>
#include <png.h>

namespace engine::render {

namespace {

// Decoded images larger than this are refused before any allocation.
constexpr std::uint32_t maxPngSide = 16384;

} // namespace

// A negative side becomes 0, which makes the image empty. The buffer is sized from the members, so
// they must stay declared before pixels_; the product is taken in size_t to avoid int overflow.
Image::Image(int width, int height)
    : width_(width > 0 ? width : 0)
    , height_(height > 0 ? height : 0)
    , pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4u, 0)
{ }

// Coordinates are not checked. In an image 10 wide, (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
Rgba8 Image::at(int x, int y) const
{
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_)
                                         + static_cast<std::size_t>(x))
        * 4u];
    return { p[0], p[1], p[2], p[3] };
}

void Image::set(int x, int y, Rgba8 value)
{
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_)
                                   + static_cast<std::size_t>(x))
        * 4u];
    p[0] = value.r;
    p[1] = value.g;
    p[2] = value.b;
    p[3] = value.a;
}

std::optional<std::vector<std::uint8_t>> encodePng(const Image& image)
{
    if (image.empty()) {
        logError("PNG: refusing to encode an empty image");
        return std::nullopt;
    }
    png_image png;
    // libpng expects the control structure zeroed, with the version set, before its first use.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width());
    png.height = static_cast<png_uint_32>(image.height());
    png.format = PNG_FORMAT_RGBA;
    // A negative row stride starts at the last row, which turns our bottom-up rows into
    // the file's top-down order without a copy.
    const png_int_32 stride = -static_cast<png_int_32>(image.width() * 4);
    png_alloc_size_t size = 0;
    // With no buffer this call only works out the size; the second call does the writing.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.data(), stride, nullptr)) {
        logError(std::string("PNG: ") + png.message);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(size);
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.data(), stride, nullptr)) {
        logError(std::string("PNG: ") + png.message);
        return std::nullopt;
    }
    // The second call stores the number of bytes it really wrote in size.
    bytes.resize(size);
    return bytes;
}

bool writePng(const Image& image, const std::string& path)
{
    auto bytes = encodePng(image);
    if (!bytes)
        return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    out.close();
    // One test after close() covers a failed open, a short write and a failed final flush.
    if (!out) {
        logError("PNG: could not write " + path);
        return false;
    }
    return true;
}

std::optional<Image> readPng(const std::string& path)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        logError("PNG: cannot read " + path + ": " + png.message);
        return std::nullopt;
    }
    if (png.width == 0 || png.height == 0 || png.width > maxPngSide || png.height > maxPngSide) {
        logError("PNG: " + path + " has an unsupported size");
        // After a successful begin libpng holds read state, which has to be released when leaving
        // before the finish call.
        png_image_free(&png);
        return std::nullopt;
    }
    // Set after the begin call, which fills in the file's own format; this asks for conversion to
    // RGBA.
    png.format = PNG_FORMAT_RGBA;
    Image image(static_cast<int>(png.width), static_cast<int>(png.height));
    // The side limit keeps this within 16384 * 4 = 65536 bytes, so the cast and the negation
    // cannot overflow.
    const png_int_32 stride = -static_cast<png_int_32>(png.width * 4);
    if (!png_image_finish_read(&png, nullptr, image.data(), stride, nullptr)) {
        logError("PNG: " + path + ": " + png.message);
        png_image_free(&png);
        return std::nullopt;
    }
    return image;
}

} // namespace engine::render
