// One texture page shared by every text run and small image: glyphs rasterised once with
// SDL2_ttf, small textures copied in, and a white texel for plain fills.
#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/Image.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

struct _TTF_Font;

namespace engine::render {

// Hands out an open face for a font name, style and pixel size, or null. The faces stay
// owned by the provider and must outlive the atlas; the UI passes its own font library
// here so that text is drawn with exactly the faces it was measured with.
using FontProvider = std::function<_TTF_Font*(std::string_view name, FontStyle style, int pixelSize)>;

// Maps a font name and style to a font file. The default knows "Arial" (Liberation Sans) and
// "DejaVu Sans" and sends every other name to Arial, then to DejaVu Sans.
using FontResolver = std::function<std::string(std::string_view name, FontStyle style)>;
std::string defaultFontFile(std::string_view name, FontStyle style);

class GlyphAtlas {
public:
    struct Glyph {
        glm::vec2 offset { 0.0f }; // lower-left of the bitmap from the pen on the baseline
        glm::vec2 size { 0.0f }; // bitmap size in pixels; zero for blanks
        UvRect uv;
        float advance = 0.0f;
    };

    struct Stats {
        std::uint64_t glyphsRasterised = 0;
        std::uint64_t imagesPacked = 0;
        std::uint64_t resets = 0;
    };

    // Images with a larger side keep a texture of their own.
    static constexpr int maxImageSide = 256;

    // Sizes outside these bounds are clamped, whatever a document asks for.
    static constexpr int minPixelSize = 1;
    static constexpr int maxPixelSize = 512;

    explicit GlyphAtlas(int side = 1024, FontResolver resolver = defaultFontFile);
    GlyphAtlas(int side, FontProvider provider);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // A face for the font at this size and style, -1 when no font file opens.
    int face(const std::string& font, int pixelSize, FontStyle style);

    // The glyph of `codepoint`, rasterised into the atlas on first use. Null when the atlas is
    // full: the caller then calls reset() and lays its text out again.
    const Glyph* glyph(int face, char32_t codepoint);
    float kerning(int face, char32_t previous, char32_t codepoint);

    // Where image `id` lies in the page, copied in on first use and again when `revision`
    // changes. A one-texel frame repeating the image's edges keeps filtering at its border
    // from reading a neighbour. Null when it is too large or the page is full (then reset()
    // and lay out again). `rgba` is width*height*4 bytes, row 0 at the bottom.
    const UvRect* image(
        std::uint64_t id, std::uint64_t revision, int width, int height, const std::uint8_t* rgba);

    // Forgets every packed glyph and image (faces stay open) and bumps generation(). With a
    // side given, the page takes that size; it starts small and grows only when full.
    void reset(int newSide = 0);
    std::uint64_t generation() const { return generation_; }

    // White pixels with coverage in alpha, row 0 at the bottom, and the rows changed since the
    // last markClean(); an uploader sends only those.
    const Image& pixels() const { return pixels_; }
    bool dirty() const { return dirtyMax_ > dirtyMin_; }
    int dirtyMinRow() const { return dirtyMin_; }
    int dirtyMaxRow() const { return dirtyMax_; }
    void markClean();

    const Stats& stats() const { return stats_; }

    // A texel that is always opaque white, so untextured fills batch together with text.
    glm::vec2 whiteUv() const { return whiteUv_; }

private:
    struct Face;
    bool pack(int width, int height, int& x, int& y);
    void clearPixels();
    void reserveWhite();

    FontResolver resolver_;
    FontProvider provider_;
    Image pixels_;
    std::vector<std::unique_ptr<Face>> faces_;
    std::map<std::tuple<std::string, int, int>, int> faceIndex_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_; // (face << 32) | codepoint
    struct PackedImage {
        UvRect uv;
        int x, y, width, height;
        std::uint64_t revision;
    };
    std::unordered_map<std::uint64_t, PackedImage> images_;
    void copyImage(const PackedImage& where, const std::uint8_t* rgba);
    void markDirty(int y0, int y1);
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    int dirtyMin_ = 0, dirtyMax_ = 0;
    std::uint64_t generation_ = 0;
    glm::vec2 whiteUv_ { 0.0f };
    Stats stats_;
    bool ttfReady_ = false;
};

// Decodes UTF-8, turning each malformed byte into U+FFFD, so text from a document never stops
// the renderer.
std::u32string decodeUtf8(std::string_view text);

} // namespace engine::render
