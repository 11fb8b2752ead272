// PNG and JPEG decoding into textures, with the image size checked before any pixel memory.
#pragma once

#include "engine/gfx/Texture2D.h"

#include <cstdint>
#include <span>
#include <string>

namespace resources {

enum class ImageFormat { Unknown, Png, Jpeg };

// Caps on a decoded image; a header beyond them is refused before pixels are allocated.
struct ImageLimits {
    int maxSide { 8192 };
    std::uint64_t maxPixels { 32ull * 1024 * 1024 };
};

// The format the bytes' signature names; the declared kind of a resource plays no part.
ImageFormat sniffImageFormat(std::span<const std::uint8_t> bytes);

// Reads the width and height from a PNG's or JPEG's header without decoding any pixel, so
// a caller can charge a budget before it decodes. False (error set when given) for bytes
// that are no such image or whose size is beyond the limits, as loadImage would refuse them.
bool readImageSize(std::span<const std::uint8_t> bytes, int& width, int& height, std::string* error = nullptr,
    const ImageLimits& limits = {});

// Decodes a PNG or JPEG image into texture as RGBA8, bottom row first, giving it the
// image's own size. On failure the texture is left as it was, false is returned and
// error (when given) says why. Never throws for bad input.
bool loadImage(std::span<const std::uint8_t> bytes, engine::Texture2D& texture, std::string* error = nullptr,
    const ImageLimits& limits = {});

} // namespace resources
