// Shelf packing of SDL2_ttf glyph bitmaps; a full atlas starts over rather than growing.
#include "engine/render/GlyphAtlas.h"

#include "engine/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cstring>
#include <filesystem>

namespace engine::render {

namespace {

// Rasterises glyphs and copies small images into one square page, and remembers where each one
// went. A caller turns a font name, size and style into an index with face(), then asks glyph()
// for each code point; image() serves pictures by id. Both answer from their maps when they can.
// Otherwise they take a box from pack(), write into pixels_ and widen the span of dirty rows for
// the uploader. When pack() finds no room the caller gets null and has to call reset(), which
// empties the page but keeps the faces, so face indices survive while glyph pointers and texture
// coordinates do not.
constexpr int padding = 1; // keeps bilinear sampling from bleeding into the neighbour

const char* const liberationDir = "/usr/share/fonts/truetype/liberation2/";
const char* const dejavuDir = "/usr/share/fonts/truetype/dejavu/";

std::string liberationSans(FontStyle style)
{
    static const char* const files[] = { "LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf",
        "LiberationSans-Italic.ttf", "LiberationSans-BoldItalic.ttf" };
    // The style's numeric value is the index, so the order of the files has to follow the enum;
    // the mask keeps the index within the four entries.
    return std::string(liberationDir) + files[static_cast<int>(style) & 3];
}

std::string dejavuSans(FontStyle style)
{
    static const char* const files[]
        = { "DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf" };
    return std::string(dejavuDir) + files[static_cast<int>(style) & 3];
}

} // namespace

std::string defaultFontFile(std::string_view name, FontStyle style)
{
    // With an error code, exists() answers false on a file system error instead of throwing.
    std::error_code ec;
    if (name == "DejaVu Sans" && std::filesystem::exists(dejavuSans(style), ec))
        return dejavuSans(style);
    if (std::filesystem::exists(liberationSans(style), ec))
        return liberationSans(style);
    // Returned without a check: if this file is absent too, opening it fails in face(), which logs
    // it and remembers -1.
    return dejavuSans(style);
}

std::u32string decodeUtf8(std::string_view text)
{
    std::u32string out;
    // Each pass consumes at least one byte and adds one code point, so the byte count is an upper
    // bound.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits tell how many continuation bytes follow: 0xE2 >> 4 is 0xE, so
        // two. A stray continuation byte such as 0x82 matches no case and gives -1.
        int extra = lead < 0x80   ? 0
            : (lead >> 5) == 0x6  ? 1
            : (lead >> 4) == 0xE  ? 2
            : (lead >> 3) == 0x1E ? 3
                                  : -1;
        char32_t cp = extra == 0 ? lead
            : extra == 1         ? (lead & 0x1Fu)
            : extra == 2         ? (lead & 0x0Fu)
                                 : (lead & 0x07u);
        // The last continuation byte sits at i + extra and must lie inside the text. A three-byte
        // form starting at index 1 of a 3-byte text fails, since 1 + 2 is not below 3.
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((c & 0xC0u) != 0x80u)
                ok = false;
            else
                cp = (cp << 6) | (c & 0x3Fu);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        static const char32_t minimum[] = { 0, 0x80, 0x800, 0x10000 };
        // Testing ok first keeps an extra of -1 from indexing the table. The bytes C0 80 decode to
        // 0, below the 0x80 minimum for two bytes, and are refused as overlong.
        if (ok && (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        if (ok) {
            out.push_back(cp);
            i += static_cast<std::size_t>(extra) + 1;
        } else {
            out.push_back(U'\uFFFD');
            // Only the lead byte is skipped, so decoding picks up again at the next valid
            // character: E2 82 41 gives U+FFFD, U+FFFD, then "A".
            ++i;
        }
    }
    return out;
}

// An open font with its cached ascent. The destructor closes the font only when owned is set;
// faces from a provider clear the flag because the provider keeps them.
struct GlyphAtlas::Face {
    TTF_Font* font = nullptr;
    int ascent = 0;
    bool owned = true;
    ~Face()
    {
        if (font && owned)
            TTF_CloseFont(font);
    }
};

GlyphAtlas::GlyphAtlas(int side, FontResolver resolver)
    : resolver_(std::move(resolver))
    , pixels_(side, side)
{
    clearPixels();
    reserveWhite();
    // With dirtyMin_ at 0 this marks the whole page dirty, so the first upload sends the cleared
    // background and the white block, neither of which marks its own rows.
    dirtyMax_ = pixels_.height();
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_)
        logError(std::string("SDL_ttf could not start: ") + TTF_GetError());
}

GlyphAtlas::GlyphAtlas(int side, FontProvider provider)
    : GlyphAtlas(side, FontResolver {})
{
    // face() looks at the provider before any resolver. If the provider is empty, the empty
    // resolver set above makes face() fall back to defaultFontFile().
    provider_ = std::move(provider);
}

GlyphAtlas::~GlyphAtlas()
{
    // SDL_ttf stays initialised: other font users (the UI's measuring) may have opened faces
    // on the same library without a reference of their own, and a TTF_Quit here would free
    // them underneath.
    faces_.clear();
}

// The result is a position in faces_, which only grows until the atlas is destroyed, so an index
// stays valid across reset(). The size is clamped before the key is built, so requests for 600 and
// 512 share one face.
int GlyphAtlas::face(const std::string& font, int pixelSize, FontStyle style)
{
    pixelSize = std::clamp(pixelSize, minPixelSize, maxPixelSize);
    const auto key = std::make_tuple(font, pixelSize, static_cast<int>(style));
    if (auto it = faceIndex_.find(key); it != faceIndex_.end())
        return it->second;
    int index = -1;
    if (provider_) {
        if (TTF_Font* ttf = provider_(font, style, pixelSize)) {
            auto face = std::make_unique<Face>();
            face->font = ttf;
            face->ascent = TTF_FontAscent(ttf);
            face->owned = false;
            faces_.push_back(std::move(face));
            index = static_cast<int>(faces_.size() - 1);
        } else {
            logWarning("font \"" + font + "\" has no face at size " + std::to_string(pixelSize));
        }
    } else if (ttfReady_) {
        const std::string file = resolver_ ? resolver_(font, style) : defaultFontFile(font, style);
        if (TTF_Font* ttf = TTF_OpenFont(file.c_str(), pixelSize)) {
            // Style files carry their own weight and slant; synthesise only what a file lacks.
            const bool fileIsStyled = file.find("Bold") != std::string::npos
                || file.find("Italic") != std::string::npos || file.find("Oblique") != std::string::npos;
            if (!fileIsStyled && style != FontStyle::Normal)
                TTF_SetFontStyle(ttf,
                    (style == FontStyle::Bold || style == FontStyle::BoldItalic ? TTF_STYLE_BOLD : 0)
                        | (style == FontStyle::Italic || style == FontStyle::BoldItalic ? TTF_STYLE_ITALIC
                                                                                        : 0));
            auto face = std::make_unique<Face>();
            face->font = ttf;
            face->ascent = TTF_FontAscent(ttf);
            faces_.push_back(std::move(face));
            index = static_cast<int>(faces_.size() - 1);
        } else {
            logWarning("font \"" + font + "\" (" + file + ") does not open: " + TTF_GetError());
        }
    }
    // A failed name is remembered too, so a missing font logs once and not every frame.
    faceIndex_.emplace(key, index);
    return index;
}

// Fills the page in rows from the bottom: boxes go left to right on the current shelf, and a new
// shelf opens above the tallest box when the width runs out. On a 1024 page with shelfX_ at 1000,
// a box 30 wide needs 1031 and moves up. Space is never given back one box at a time; only reset()
// frees it.
bool GlyphAtlas::pack(int width, int height, int& x, int& y)
{
    const int side = pixels_.width();
    // Refused before the shelf state changes, since a box this large would not fit even on an
    // empty page.
    if (width + padding > side || height + padding > side)
        return false;
    if (shelfX_ + width + padding > side) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height + padding > pixels_.height())
        return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += width + padding;
    shelfHeight_ = std::max(shelfHeight_, height + padding);
    return true;
}

// Null also comes back for the -1 that face() gives for a missing font, and reset() cannot cure
// that case. A returned pointer stays valid while other glyphs are added, because the map does not
// move its elements, but reset() ends its life.
const GlyphAtlas::Glyph* GlyphAtlas::glyph(int faceId, char32_t codepoint)
{
    if (faceId < 0 || faceId >= static_cast<int>(faces_.size()))
        return nullptr;
    // Face 2 with "A" (0x41) gives 0x0000000200000041; the two halves cannot overlap.
    const std::uint64_t key = (static_cast<std::uint64_t>(faceId) << 32) | codepoint;
    if (auto it = glyphs_.find(key); it != glyphs_.end())
        return &it->second;

    Face& face = *faces_[static_cast<std::size_t>(faceId)];
    Glyph glyph;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(face.font, codepoint, &minx, &maxx, &miny, &maxy, &advance) == 0)
        glyph.advance = static_cast<float>(advance);

    static const SDL_Color white { 255, 255, 255, 255 };
    SDL_Surface* surface = TTF_RenderGlyph32_Blended(face.font, codepoint, white);
    if (surface && SDL_LockSurface(surface) == 0) {
        // Crop the surface to its inked pixels; blanks keep a zero size and only advance.
        const SDL_PixelFormat* format = surface->format;
        auto alphaAt = [&](int x, int y) {
            const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
            Uint32 pixel = 0;
            // Copying the four bytes reads the pixel without assuming alignment; the format's mask
            // and shift then find alpha whatever the channel order.
            std::memcpy(&pixel, row + x * 4, 4);
            return static_cast<std::uint8_t>((pixel & format->Amask) >> format->Ashift);
        };
        // The bounds start inside out, so a surface without ink leaves x1 at -1 and fails the test
        // below.
        int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x)
                if (alphaAt(x, y)) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
        if (x1 >= x0 && y1 >= y0) {
            const int w = x1 - x0 + 1, h = y1 - y0 + 1;
            int ax = 0, ay = 0;
            // Nothing is stored on this path, so the same code point is rasterised again once the
            // caller has reset the page.
            if (!pack(w, h, ax, ay)) {
                SDL_UnlockSurface(surface);
                SDL_FreeSurface(surface);
                return nullptr;
            }
            // Surface rows run top-down, atlas rows bottom-up.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    pixels_.set(ax + x, ay + (h - 1 - y), Rgba8 { 255, 255, 255, alphaAt(x0 + x, y0 + y) });
            markDirty(ay, ay + h);
            const float side = static_cast<float>(pixels_.width());
            // The vertical offset set below counts up from the baseline: with an ascent of 20, ink
            // starting at surface row 5 and 12 rows high has its bottom at 20 - 5 - 12 = 3.
            // Descenders come out negative.
            glyph.size = glm::vec2(static_cast<float>(w), static_cast<float>(h));
            // The surface's left edge sits at the pen unless the glyph reaches left of it.
            glyph.offset = glm::vec2(
                static_cast<float>(std::min(0, minx) + x0), static_cast<float>(face.ascent - y0 - h));
            glyph.uv.min = glm::vec2(static_cast<float>(ax), static_cast<float>(ay)) / side;
            glyph.uv.max = glm::vec2(static_cast<float>(ax + w), static_cast<float>(ay + h)) / side;
        }
        SDL_UnlockSurface(surface);
    }
    if (surface)
        SDL_FreeSurface(surface);
    ++stats_.glyphsRasterised;
    // Blanks and glyphs that failed to render are stored as well, with zero size, so they are not
    // tried again on every use.
    return &glyphs_.emplace(key, glyph).first->second;
}

float GlyphAtlas::kerning(int faceId, char32_t previous, char32_t codepoint)
{
    // A previous code point of 0 means no kerning, which suits the first glyph of a run.
    if (faceId < 0 || faceId >= static_cast<int>(faces_.size()) || previous == 0)
        return 0.0f;
    return static_cast<float>(
        TTF_GetFontKerningSizeGlyphs32(faces_[static_cast<std::size_t>(faceId)]->font, previous, codepoint));
}

// Keeps one half-open span of rows, y1 excluded: 10 to 20 followed by 50 to 60 becomes 10 to 60.
// On a clean page y0 replaces dirtyMin_, which would otherwise hold the minimum at 0.
void GlyphAtlas::markDirty(int y0, int y1)
{
    dirtyMin_ = dirty() ? std::min(dirtyMin_, y0) : y0;
    dirtyMax_ = std::max(dirtyMax_, y1);
}

// `where` gives the image's own corner, inside the frame, so the caller must have packed a box two
// texels larger each way. For a width of 3, columns -1 to 3 read source columns 0, 0, 1, 2, 2.
void GlyphAtlas::copyImage(const PackedImage& where, const std::uint8_t* rgba)
{
    // Rows and columns -1 and width/height repeat the edge texels.
    for (int y = -1; y <= where.height; ++y) {
        const int sy = std::clamp(y, 0, where.height - 1);
        for (int x = -1; x <= where.width; ++x) {
            const int sx = std::clamp(x, 0, where.width - 1);
            const std::uint8_t* p = rgba
                + (static_cast<std::size_t>(sy) * static_cast<std::size_t>(where.width)
                      + static_cast<std::size_t>(sx))
                    * 4u;
            pixels_.set(where.x + x, where.y + y, Rgba8 { p[0], p[1], p[2], p[3] });
        }
    }
    markDirty(where.y - 1, where.y + where.height + 1);
}

const UvRect* GlyphAtlas::image(
    std::uint64_t id, std::uint64_t revision, int width, int height, const std::uint8_t* rgba)
{
    if (!rgba || width <= 0 || height <= 0 || width > maxImageSide || height > maxImageSide)
        return nullptr;
    if (auto it = images_.find(id); it != images_.end()) {
        PackedImage& packed = it->second;
        if (packed.width == width && packed.height == height) {
            // Same size, new content: the texels are overwritten in place, so coordinates handed
            // out earlier stay right.
            if (packed.revision != revision) {
                packed.revision = revision;
                copyImage(packed, rgba);
            }
            return &packed.uv;
        }
        // The entry has to go before the emplace at the end, which would leave an existing one
        // untouched.
        images_.erase(it); // resized: its old place stays unused until the next reset
    }
    int x = 0, y = 0;
    if (!pack(width + 2, height + 2, x, y))
        return nullptr;
    const float side = static_cast<float>(pixels_.width());
    // The +1 steps over the frame. A 16x16 image whose box lands at x = 5 starts at 6 and ends at
    // 22, both divided by the page side.
    PackedImage packed { UvRect { glm::vec2(static_cast<float>(x + 1), static_cast<float>(y + 1)) / side,
                             glm::vec2(static_cast<float>(x + 1 + width), static_cast<float>(y + 1 + height))
                                 / side },
        x + 1, y + 1, width, height, revision };
    copyImage(packed, rgba);
    ++stats_.imagesPacked;
    return &images_.emplace(id, packed).first->second.uv;
}

void GlyphAtlas::reset(int newSide)
{
    glyphs_.clear();
    images_.clear();
    if (newSide > 0 && newSide != pixels_.width())
        pixels_ = Image(newSide, newSide);
    clearPixels();
    // The shelves must be empty before reserveWhite(), and the pixels cleared before it, or its
    // block would be wiped.
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    reserveWhite();
    dirtyMin_ = 0;
    dirtyMax_ = pixels_.height();
    // Lets holders of old coordinates notice that they no longer apply.
    ++generation_;
    ++stats_.resets;
}

void GlyphAtlas::clearPixels()
{
    // Blank texels are white with no coverage, so filtering at glyph edges never darkens them.
    for (int y = 0; y < pixels_.height(); ++y)
        for (int x = 0; x < pixels_.width(); ++x)
            pixels_.set(x, y, Rgba8 { 255, 255, 255, 0 });
}

void GlyphAtlas::reserveWhite()
{
    // 4x4 so that bilinear sampling at its centre reads white only.
    int x = 0, y = 0;
    // Both callers have empty shelves here, so the block lands at (0, 0); the page needs a side of
    // at least 5 for it to fit.
    pack(4, 4, x, y);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            pixels_.set(x + i, y + j, Rgba8 { 255, 255, 255, 255 });
    // Two texels in from the corner is the point where the four middle texels meet, 2/1024 on a
    // 1024 page.
    whiteUv_ = (glm::vec2(static_cast<float>(x), static_cast<float>(y)) + 2.0f)
        / static_cast<float>(pixels_.width());
}

// To be called after the dirty rows are uploaded, as their range is lost here. dirtyMax_ must drop
// to 0 too, or the next markDirty() would keep the old upper end.
void GlyphAtlas::markClean()
{
    dirtyMin_ = dirtyMax_ = 0;
}

} // namespace engine::render
