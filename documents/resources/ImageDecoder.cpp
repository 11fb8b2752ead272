// libpng and libjpeg decoding: headers first, size caps, then one pixel buffer.
#include "documents/resources/ImageDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <png.h>
#include <vector>

namespace resources {

namespace {

// Image bytes are recognised by their signature, their header size is checked against the caller's
// limits and the texture's maximum side, and only then is a pixel buffer allocated. loadImage
// sends the bytes to the PNG or JPEG path, and both fill an RGBA buffer bottom row first, then
// move it into the texture as the last step, so a decoding error leaves the texture untouched.
// readImageSize applies the same size check but stops after the header. On the JPEG path, libjpeg
// errors come back by longjmp, so a decompressor must be set up in a fixed order: error handlers,
// setjmp, create, source, header.
bool withinLimits(std::uint64_t width, std::uint64_t height, const ImageLimits& limits, std::string* error)
{
    // The side tests come before the product, so the multiplication sees only sides that fit an
    // int and cannot overflow 64 bits. With the default limits 8192x4096 is exactly 33554432
    // pixels and passes, while 8192x8192 passes the side test but fails on pixels.
    if (width == 0 || height == 0 || width > static_cast<std::uint64_t>(limits.maxSide)
        || height > static_cast<std::uint64_t>(limits.maxSide) || width * height > limits.maxPixels
        || width > static_cast<std::uint64_t>(engine::Texture2D::maxDimension)
        || height > static_cast<std::uint64_t>(engine::Texture2D::maxDimension)) {
        if (error)
            *error
                = "image size " + std::to_string(width) + "x" + std::to_string(height) + " is out of range";
        return false;
    }
    return true;
}

bool decodePng(std::span<const std::uint8_t> bytes, engine::Texture2D& texture, std::string* error,
    const ImageLimits& limits)
{
    png_image image;
    // The simplified libpng API needs a zeroed structure with its version set before the first
    // call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        if (error)
            *error = std::string("PNG: ") + image.message;
        png_image_free(&image);
        return false;
    }
    if (!withinLimits(image.width, image.height, limits, error)) {
        png_image_free(&image);
        return false;
    }
    // Asking for RGBA makes libpng expand every PNG colour type to four bytes per pixel, which the
    // buffer size and the stride below rely on.
    image.format = PNG_FORMAT_RGBA;
    const int width = static_cast<int>(image.width);
    const int height = static_cast<int>(image.height);
    // The cast to size_t comes first, so the whole product is computed in size_t and not in int.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4u);
    // A negative stride makes libpng store the first row last: bottom row first, as the
    // texture keeps it, with no second pass.
    const png_int_32 stride = -static_cast<png_int_32>(width * 4);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), stride, nullptr)) {
        if (error)
            *error = std::string("PNG: ") + image.message;
        png_image_free(&image);
        return false;
    }
    png_image_free(&image);
    return texture.setPixels(width, height, std::move(pixels));
}

// base must stay the first member: libjpeg hands back only a pointer to it, and the callbacks cast
// that pointer to the whole structure to reach jump and message.
struct JpegErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Replaces libjpeg's default error exit, which would end the process. libjpeg does not expect this
// callback to return, so it stores the text and jumps to the setjmp of the function that owns the
// manager.
[[noreturn]] void jpegFail(j_common_ptr info)
{
    auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    manager->base.format_message(info, manager->message);
    std::longjmp(manager->jump, 1);
}

// Drops warnings and trace output, so recoverable damage neither prints anything nor stops the
// decode.
void jpegQuiet(j_common_ptr, int)
{ }

// Corrupt progressive files can ask for an unbounded number of scans; real files use a
// handful.
void jpegProgress(j_common_ptr info)
{
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > 1000) {
        auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
        // The setjmp branch reads only manager.message, so the text is put there directly; this
        // stop has no libjpeg error code to format.
        std::snprintf(manager->message, sizeof manager->message, "too many scans");
        std::longjmp(manager->jump, 1);
    }
}

// Kept apart from the C++ objects it fills: a longjmp out of libjpeg lands here, and no
// frame with destructors lies between this function and libjpeg.
bool decodeJpegInto(std::span<const std::uint8_t> bytes, const ImageLimits& limits,
    std::vector<std::uint8_t>& pixels, int& width, int& height, std::string* error)
{
    jpeg_decompress_struct info;
    JpegErrorManager manager;
    jpeg_progress_mgr progress;
    // Zeroing makes jpeg_destroy_decompress harmless in the error branch even when
    // jpeg_create_decompress itself fails before it has allocated anything.
    std::memset(&info, 0, sizeof info);
    info.err = jpeg_std_error(&manager.base);
    manager.base.error_exit = jpegFail;
    manager.base.emit_message = jpegQuiet;
    manager.message[0] = '\0';
    progress.progress_monitor = jpegProgress;

    // Must come before the first libjpeg call that can fail. The direct call returns 0 and goes
    // on; a longjmp from a callback returns here with 1, and the decompressor is released in this
    // one place.
    if (setjmp(manager.jump)) {
        if (error)
            *error = std::string("JPEG: ") + manager.message;
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    // Set after jpeg_create_decompress, which clears the structure apart from the error manager
    // and would wipe an earlier assignment.
    info.progress = &progress;
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // Checked before jpeg_start_decompress, which allocates working memory according to the image
    // size.
    if (!withinLimits(info.image_width, info.image_height, limits, error)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Grey and colour files convert to RGBA inside libjpeg; four-channel print files come
    // out as CMYK and are converted below.
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    // Both flags are copied to locals because the CMYK conversion runs after the decompressor has
    // been destroyed.
    const bool inverted = info.saw_Adobe_marker;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    // The row arithmetic below assumes four bytes per pixel, and the output size is what the
    // buffer is sized by, so both are confirmed before the resize.
    if (info.output_components != 4 || !withinLimits(info.output_width, info.output_height, limits, error)) {
        if (error && info.output_components != 4)
            *error = "JPEG: unexpected channel count";
        jpeg_destroy_decompress(&info);
        return false;
    }
    // The vector belongs to the caller, so a jump out of the scanline loop skips no destructor and
    // the buffer is freed normally.
    pixels.resize(static_cast<std::size_t>(width) * height * 4u);
    const std::size_t row = static_cast<std::size_t>(width) * 4u;
    // jpeg_read_scanlines advances output_scanline, which drives both the loop and the target row.
    // With a height of 3, scanlines 0, 1 and 2 go to rows 2, 1 and 0.
    while (info.output_scanline < info.output_height) {
        // Bottom row first: scanline 0 is the image's top row.
        JSAMPROW target = pixels.data() + (static_cast<std::size_t>(height) - 1 - info.output_scanline) * row;
        jpeg_read_scanlines(&info, &target, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    if (cmyk) {
        // Files with an Adobe marker store CMYK inverted (255 is no ink), as Photoshop
        // writes them; the others store ink amounts.
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            unsigned c = pixels[i], m = pixels[i + 1], y = pixels[i + 2], k = pixels[i + 3];
            // Brings both conventions to 255 meaning no ink, so one formula serves both. Stored
            // ink amounts of 55 cyan and 127 black become 200 and 128, and red is 200 * 128 / 255
            // = 100.
            if (!inverted) {
                c = 255 - c;
                m = 255 - m;
                y = 255 - y;
                k = 255 - k;
            }
            pixels[i] = static_cast<std::uint8_t>(c * k / 255);
            pixels[i + 1] = static_cast<std::uint8_t>(m * k / 255);
            pixels[i + 2] = static_cast<std::uint8_t>(y * k / 255);
            // The fourth byte held black until now; it becomes opaque alpha.
            pixels[i + 3] = 255;
        }
    }
    return true;
}

// Reads the header only; kept apart from C++ objects for the same reason as decodeJpegInto.
bool readJpegSize(std::span<const std::uint8_t> bytes, unsigned& width, unsigned& height, std::string* error)
{
    jpeg_decompress_struct info;
    JpegErrorManager manager;
    std::memset(&info, 0, sizeof info);
    info.err = jpeg_std_error(&manager.base);
    manager.base.error_exit = jpegFail;
    manager.base.emit_message = jpegQuiet;
    manager.message[0] = '\0';
    if (setjmp(manager.jump)) {
        if (error)
            *error = std::string("JPEG: ") + manager.message;
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    width = info.image_width;
    height = info.image_height;
    jpeg_destroy_decompress(&info);
    return true;
}

// Owns the buffer that decodeJpegInto fills, which keeps the vector's destructor outside the range
// of any longjmp.
bool decodeJpeg(std::span<const std::uint8_t> bytes, engine::Texture2D& texture, std::string* error,
    const ImageLimits& limits)
{
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
    if (!decodeJpegInto(bytes, limits, pixels, width, height, error))
        return false;
    return texture.setPixels(width, height, std::move(pixels));
}

} // namespace

ImageFormat sniffImageFormat(std::span<const std::uint8_t> bytes)
{
    static constexpr std::uint8_t png[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    if (bytes.size() >= sizeof png && std::memcmp(bytes.data(), png, sizeof png) == 0)
        return ImageFormat::Png;
    // The start-of-image marker is two bytes; the third is the first byte of the marker that must
    // follow it.
    if (bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff)
        return ImageFormat::Jpeg;
    return ImageFormat::Unknown;
}

bool readImageSize(std::span<const std::uint8_t> bytes, int& width, int& height, std::string* error,
    const ImageLimits& limits)
{
    std::uint64_t w = 0, h = 0;
    switch (sniffImageFormat(bytes)) {
    case ImageFormat::Png: {
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        // The result is kept rather than tested at once, so that the image is freed on one path
        // for success and failure alike.
        const bool read = png_image_begin_read_from_memory(&image, bytes.data(), bytes.size());
        if (!read && error)
            *error = std::string("PNG: ") + image.message;
        w = image.width;
        h = image.height;
        png_image_free(&image);
        if (!read)
            return false;
        break;
    }
    case ImageFormat::Jpeg: {
        unsigned jw = 0, jh = 0;
        if (!readJpegSize(bytes, jw, jh, error))
            return false;
        w = jw;
        h = jh;
        break;
    }
    case ImageFormat::Unknown:
        if (error)
            *error = "not a PNG or JPEG image";
        return false;
    }
    // The caller's width and height are written only after this check, so they keep their old
    // values on any failure.
    if (!withinLimits(w, h, limits, error))
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool loadImage(std::span<const std::uint8_t> bytes, engine::Texture2D& texture, std::string* error,
    const ImageLimits& limits)
{
    switch (sniffImageFormat(bytes)) {
    case ImageFormat::Png:
        return decodePng(bytes, texture, error, limits);
    case ImageFormat::Jpeg:
        return decodeJpeg(bytes, texture, error, limits);
    case ImageFormat::Unknown:
        break;
    }
    if (error)
        *error = "not a PNG or JPEG image";
    return false;
}

} // namespace resources
