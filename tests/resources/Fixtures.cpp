// Writers of the test inputs: libpng, libjpeg, libwebp (still and animation) and OpenCTM.
#include "tests/resources/Fixtures.h"

#define OPENCTM_NO_CPP
#include <cmath>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <openctm.h>
#include <png.h>
#include <stdexcept>
#include <webp/encode.h>
#include <webp/mux.h>
#include <zlib.h>

namespace fixtures {

// Builds image and mesh files in memory, mostly with the format libraries' own encoders, and hands
// them back as byte vectors. The PNG and WebP writers share one deterministic pixel pattern, which
// a test can recompute per pixel to check what a decoder returned. Where irregular data is needed,
// an integer hash of the pixel or vertex number takes the place of a random generator, so the
// input pixels and vertices repeat from run to run. The library-backed writers set up a context,
// feed it, collect the output in a Bytes and release what the library allocated.
Rgba patternPixel(int x, int y)
{
    // The casts wrap modulo 256: at (7, 0) red is 259, stored as 3. Alpha stays within 249..255,
    // so it varies enough to show a lost channel but no pixel is fully transparent.
    return { static_cast<std::uint8_t>(x * 37 + y), static_cast<std::uint8_t>(y * 11),
        static_cast<std::uint8_t>(x ^ y), static_cast<std::uint8_t>(255 - (x + y) % 7) };
}

namespace {

// Rows run from the top with no padding, so the stride is width * 4, which the WebP writers pass
// on.
std::vector<std::uint8_t> patternRgba(int width, int height)
{
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgba p = patternPixel(x, y);
            std::uint8_t* d = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
            d[0] = p.r;
            d[1] = p.g;
            d[2] = p.b;
            d[3] = p.a;
        }
    return rgba;
}

// PNG stores integers with the most significant byte first: 13 becomes 00 00 00 0d.
void appendBE32(Bytes& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

} // namespace

namespace {

// Xor-shifts and multiplications by odd constants can each be undone modulo 2^32, so different
// inputs never give the same output. Zero maps to zero, so the first pixel or vertex gets no
// noise.
std::uint32_t noise(std::uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// Declared here because png and photoPng call it ahead of its definition.
Bytes encodePng(const std::vector<std::uint8_t>& rgba, int width, int height, int level);

} // namespace

Bytes png(int width, int height, int level)
{
    return encodePng(patternRgba(width, height), width, height, level);
}

Bytes photoPng(int width, int height)
{
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* d = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
            // One hash serves the whole pixel: red, green and blue take separate groups of four
            // bits, so their noise differs. In a row 100 wide, x = 50 gives a red gradient of 127
            // and a final value of 127..142.
            const std::uint32_t n = noise(static_cast<std::uint32_t>(y * width + x));
            d[0] = static_cast<std::uint8_t>(x * 255 / width + (n & 15));
            d[1] = static_cast<std::uint8_t>(y * 255 / height + ((n >> 4) & 15));
            d[2] = static_cast<std::uint8_t>((x + y) * 127 / (width + height) + ((n >> 8) & 15));
            d[3] = 255;
        }
    return encodePng(rgba, width, height, 6);
}

namespace {

Bytes encodePng(const std::vector<std::uint8_t>& rgba, int width, int height, int level)
{
    png_structp write = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(write);
    Bytes out;
    // libpng reports errors by jumping back here, so this must be set before the calls below that
    // can fail. The structs are freed before the exception leaves, since nothing else owns them.
    if (setjmp(png_jmpbuf(write))) {
        png_destroy_write_struct(&write, &info);
        throw std::runtime_error("png fixture failed");
    }
    // libpng delivers the file in pieces; the callback appends each one to out, reached through
    // the io pointer.
    png_set_write_fn(
        write, &out,
        [](png_structp p, png_bytep data, png_size_t length) {
            auto* target = static_cast<Bytes*>(png_get_io_ptr(p));
            target->insert(target->end(), data, data + length);
        },
        nullptr);
    png_set_compression_level(write, level);
    // Eight-bit RGBA matches the four bytes per pixel that the row loop steps by, and without
    // interlacing one pass over the rows is enough.
    png_set_IHDR(write, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(write, info);
    for (int y = 0; y < height; ++y)
        png_write_row(write, rgba.data() + static_cast<std::size_t>(y) * width * 4);
    png_write_end(write, nullptr);
    png_destroy_write_struct(&write, &info);
    return out;
}

} // namespace

// Gives 33 bytes: the 8-byte signature and one complete IHDR chunk of 25. With nothing after it, a
// reader can judge the claimed size but has no pixels to decode.
Bytes pngHeaderOnly(std::uint32_t width, std::uint32_t height)
{
    Bytes out { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    // The type and data are gathered apart from out because the checksum covers exactly these
    // bytes.
    Bytes chunk { 'I', 'H', 'D', 'R' };
    appendBE32(chunk, width);
    appendBE32(chunk, height);
    // Bit depth 8 and colour type 6, which is RGBA, then the standard compression and filter
    // methods and no interlacing.
    chunk.insert(chunk.end(), { 8, 6, 0, 0, 0 });
    // The length counts the data alone, 4 + 4 + 5 bytes, and leaves out the type and the checksum.
    appendBE32(out, 13);
    out.insert(out.end(), chunk.begin(), chunk.end());
    // A correct checksum lets the reader get as far as the size instead of stopping at a damaged
    // chunk.
    appendBE32(out, static_cast<std::uint32_t>(crc32(0, chunk.data(), static_cast<uInt>(chunk.size()))));
    return out;
}

Bytes jpeg(int width, int height, Rgba colour, JpegKind kind)
{
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    // The error manager must be in place before the compressor is created. The standard one ends
    // the process on a fatal error, so a failure here does not arrive as an exception.
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Starting from a null buffer makes libjpeg allocate the output itself with malloc, which is
    // why it is released with std::free.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    const int components = kind == JpegKind::Grey ? 1 : kind == JpegKind::Cmyk ? 4 : 3;
    info.input_components = components;
    info.in_color_space = kind == JpegKind::Grey ? JCS_GRAYSCALE
        : kind == JpegKind::Cmyk                 ? JCS_CMYK
                                                 : JCS_RGB;
    // The defaults are derived from in_color_space, so that must already be set; the quality comes
    // afterwards or the defaults would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    // Adobe CMYK is stored inverted: no black ink is 255, and cyan ink 255 - r.
    const std::uint8_t pixel[4] = { colour.r, colour.g, colour.b, 255 };
    // The picture is one solid colour, so a single row is filled once and written for each
    // scanline. Grey has one component and so takes only the red value.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * components);
    for (int x = 0; x < width; ++x)
        for (int c = 0; c < components; ++c)
            row[x * components + c] = pixel[c];
    // jpeg_write_scanlines advances next_scanline, which ends the loop.
    while (info.next_scanline < info.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    // Finishing flushes the last data and settles buffer and size, so the copy must come after it.
    jpeg_finish_compress(&info);
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

Bytes webp(int width, int height)
{
    const auto rgba = patternRgba(width, height);
    std::uint8_t* output = nullptr;
    // Lossless coding lets a test compare decoded pixels exactly. A size of zero is how the
    // encoder reports failure.
    const std::size_t size = WebPEncodeLosslessRGBA(rgba.data(), width, height, width * 4, &output);
    if (size == 0)
        throw std::runtime_error("webp fixture failed");
    Bytes out(output, output + size);
    // The output belongs to libwebp's allocator and has to be returned through WebPFree once
    // copied.
    WebPFree(output);
    return out;
}

Bytes animatedWebp(int width, int height, int frameCount)
{
    WebPAnimEncoderOptions options;
    if (!WebPAnimEncoderOptionsInit(&options))
        throw std::runtime_error("webp animation options");
    WebPAnimEncoder* encoder = WebPAnimEncoderNew(width, height, &options);
    WebPConfig config;
    WebPConfigInit(&config);
    config.lossless = 1;
    int timestamp = 0;
    for (int f = 0; f < frameCount; ++f) {
        auto rgba = patternRgba(width, height);
        // Only red changes, by 40 per frame modulo 256, so frame 0 is the plain pattern and frame
        // 2 is 80 higher. Without a difference the encoder could merge neighbouring frames and the
        // count would drop.
        for (std::size_t i = 0; i < rgba.size(); i += 4)
            rgba[i] = static_cast<std::uint8_t>(rgba[i] + f * 40);
        WebPPicture picture;
        WebPPictureInit(&picture);
        picture.width = width;
        picture.height = height;
        // Selects ARGB storage, which lossless coding works on, instead of YUV.
        picture.use_argb = 1;
        WebPPictureImportRGBA(&picture, rgba.data(), width * 4);
        WebPAnimEncoderAdd(encoder, &picture, timestamp, &config);
        WebPPictureFree(&picture);
        timestamp += 100;
    }
    // A null frame closes the sequence, and its timestamp gives the last frame its duration. Three
    // frames start at 0, 100 and 200 ms and end at 300.
    WebPAnimEncoderAdd(encoder, nullptr, timestamp, nullptr);
    WebPData data;
    WebPDataInit(&data);
    WebPAnimEncoderAssemble(encoder, &data);
    WebPAnimEncoderDelete(encoder);
    // The assembled data outlives the encoder but not WebPDataClear, so it is copied in between.
    Bytes out(data.bytes, data.bytes + data.size);
    WebPDataClear(&data);
    if (out.empty())
        throw std::runtime_error("webp animation fixture failed");
    return out;
}

Bytes ctm(int cells, const CtmOptions& options)
{
    // A row of cells needs one more vertex than cells: 4 cells give 25 vertices and 32 triangles.
    const int side = cells + 1;
    std::vector<CTMfloat> vertices;
    std::vector<CTMfloat> normals;
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) {
            float dx = 0, dy = 0, dz = 0;
            if (options.jitter) {
                // A smooth height field with a sixteenth of a cell of noise across it.
                const std::uint32_t n = noise(static_cast<std::uint32_t>(j * side + i));
                // Each offset is at most 15/256 of a cell, so neighbours cannot swap places and no
                // triangle turns over in the plane.
                dx = static_cast<float>(n & 0xf) / 256.0f;
                dy = static_cast<float>((n >> 4) & 0xf) / 256.0f;
                dz = 2.0f * std::sin(0.15f * static_cast<float>(i)) * std::cos(0.11f * static_cast<float>(j));
            }
            vertices.insert(vertices.end(), { static_cast<float>(i) + dx, static_cast<float>(j) + dy, dz });
            normals.insert(normals.end(), { 0.0f, 0.0f, 1.0f });
        }
    std::vector<CTMuint> indices;
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            // a is the cell's corner with the lowest i and j. For 2 cells the first one gives (0,
            // 1, 4) and (0, 4, 3), counter-clockwise seen from +z, in agreement with the normals.
            const CTMuint a = static_cast<CTMuint>(j * side + i);
            indices.insert(indices.end(), { a, a + 1, a + side + 1, a, a + side + 1, a + side });
        }
    // Each set is shifted by its number so that reading the wrong one shows. With 4 cells, vertex
    // (1, 2) has (0.25, 0.5) in set 0 and (0.5, 0.25) in set 1.
    std::vector<std::vector<CTMfloat>> uvSets(options.uvSets);
    for (int k = 0; k < options.uvSets; ++k)
        for (int j = 0; j < side; ++j)
            for (int i = 0; i < side; ++i)
                uvSets[k].insert(uvSets[k].end(),
                    { static_cast<float>(i + k) / cells, static_cast<float>(j - k) / cells });
    // Four values per vertex, shared by all the attribute sets.
    std::vector<CTMfloat> attribs(static_cast<std::size_t>(side) * side * 4, 0.25f);

    CTMcontext context = ctmNewContext(CTM_EXPORT);
    // OpenCTM keeps pointers to these arrays, not copies, so the vectors must stay alive and
    // unresized until the save. The mesh must be defined before maps are added, because maps are
    // sized by its vertex count.
    ctmDefineMesh(context, vertices.data(), static_cast<CTMuint>(side * side), indices.data(),
        static_cast<CTMuint>(indices.size() / 3), options.normals ? normals.data() : nullptr);
    for (int k = 0; k < options.uvSets; ++k) {
        const std::string name = "uv" + std::to_string(k);
        ctmAddUVMap(context, uvSets[k].data(), name.c_str(), nullptr);
    }
    for (int k = 0; k < options.attribSets; ++k) {
        const std::string name = "attr" + std::to_string(k);
        ctmAddAttribMap(context, attribs.data(), name.c_str());
    }
    // CtmReaderTest computes its byte offsets from this comment's length of 7, so changing the
    // text moves them.
    ctmFileComment(context, "fixture");
    switch (options.method) {
    case CtmMethod::Raw:
        ctmCompressionMethod(context, CTM_METHOD_RAW);
        break;
    case CtmMethod::Mg1:
        ctmCompressionMethod(context, CTM_METHOD_MG1);
        break;
    case CtmMethod::Mg2:
        ctmCompressionMethod(context, CTM_METHOD_MG2);
        // Sets the step to which MG2 rounds positions; tests that compare positions need a
        // tolerance to match.
        ctmVertexPrecision(context, 0.001f);
        break;
    }
    Bytes out;
    ctmSaveCustom(
        context,
        [](const void* buffer, CTMuint count, void* user) -> CTMuint {
            auto* target = static_cast<Bytes*>(user);
            const auto* bytes = static_cast<const std::uint8_t*>(buffer);
            target->insert(target->end(), bytes, bytes + count);
            // Returning less than count would tell OpenCTM that the write failed.
            return count;
        },
        &out);
    // An error stays in the context until it is read, so one check covers the calls above. It must
    // be read before the context is freed.
    const CTMenum status = ctmGetError(context);
    ctmFreeContext(context);
    if (status != CTM_NONE)
        throw std::runtime_error(std::string("ctm fixture failed: ") + ctmErrorString(status));
    return out;
}

std::string base64(const Bytes& bytes)
{
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Rounds up to whole groups of four characters: 4 bytes need 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Adding to i instead of subtracting from the size keeps inputs shorter than two bytes from
    // wrapping the unsigned size.
    for (; i + 2 < bytes.size(); i += 3) {
        // Three bytes form 24 bits, cut into four 6-bit indices: 4d 61 6e becomes "TWFu". The top
        // index needs no mask, as nothing lies above it.
        const std::uint32_t v = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
        out += { alphabet[v >> 18], alphabet[(v >> 12) & 63], alphabet[(v >> 6) & 63], alphabet[v & 63] };
    }
    // One or two bytes may remain; missing bits count as zero and '=' fills the group, so 4d alone
    // becomes "TQ==".
    if (i + 1 == bytes.size()) {
        const std::uint32_t v = bytes[i] << 16;
        out += { alphabet[v >> 18], alphabet[(v >> 12) & 63], '=', '=' };
    } else if (i + 2 == bytes.size()) {
        const std::uint32_t v = bytes[i] << 16 | bytes[i + 1] << 8;
        out += { alphabet[v >> 18], alphabet[(v >> 12) & 63], alphabet[(v >> 6) & 63], '=' };
    }
    return out;
}

} // namespace fixtures
