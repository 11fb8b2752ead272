// Turning draw commands into vertex batches, then into one draw call per change of texture.
#include "engine/render/GlRenderer.h"

#include "engine/Log.h"
#include "engine/render/GlProgram.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace engine::render {

namespace {

// Everything is drawn flat on the target (w is 1), so perspective-correct interpolation
// would only cost a division per fragment, which software rasterisers feel. GLSL ES 3.00
// has no such qualifier and keeps the default.
#define PLANAR_VARYINGS "#ifdef GL_ES\n#define planar\n#else\n#define planar noperspective\n#endif\n"

// Draws a frame in two phases: build turns the sorted commands into vertices, indices and batches
// in memory, and draw then uploads and submits them. Building comes first because glyphs and small
// images enter the shared page while quads are made, and uploadAtlas must send those rows before
// anything samples them. When the page runs out of room, it is reset and the whole list is built
// again. Other textures live in a cache keyed by id, stamped with the frame counter when used and
// evicted after a long idle time.
const char* const vertexBody = PLANAR_VARYINGS R"(
in vec2 aPos;
in vec2 aUv;
in vec4 aColor;
in vec4 aClip;
uniform vec2 uViewport;
planar out vec2 vUv;
planar out vec4 vColor;
flat out vec4 vClip;
void main()
{
    vUv = aUv;
    vColor = aColor;
    vClip = aClip;
    gl_Position = vec4(aPos / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const fragmentBody = PLANAR_VARYINGS R"(
planar in vec2 vUv;
planar in vec4 vColor;
flat in vec4 vClip;
uniform sampler2D uTexture;
out vec4 fragColor;
void main()
{
    if (gl_FragCoord.x < vClip.x || gl_FragCoord.y < vClip.y || gl_FragCoord.x > vClip.z || gl_FragCoord.y > vClip.w)
        discard;
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

std::uint8_t channel(float value)
{
    if (!(value > 0.0f)) // NaN included
        return 0;
    if (value >= 1.0f)
        return 255;
    return static_cast<std::uint8_t>(std::lround(value * 255.0f));
}

// Drawn with an alpha that rounds to 0, a quad leaves every pixel as it was (colour and
// alpha alike under this blending), so it is left out: invisible parts of widgets are
// common, and each costs a software rasteriser as much fill as a visible one.
bool invisible(const Color& color)
{
    // Testing the rounded byte keeps this in step with what addQuad stores: an alpha of 0.0019
    // gives 0.48 and rounds to 0, while 0.002 gives 0.51 and is drawn.
    return channel(color.a) == 0;
}

// A point of the quad spanned by its four corners, s across and t up, both 0..1.
glm::vec2 bilinear(const std::array<glm::vec2, 4>& c, float s, float t)
{
    // The corners go round the quad: c[0] at (0,0), c[1] at (1,0), c[2] at (1,1), c[3] at (0,1).
    // With s 0.25 and t 0 the result is three quarters c[0] and one quarter c[1].
    return (1 - s) * (1 - t) * c[0] + s * (1 - t) * c[1] + s * t * c[2] + (1 - s) * t * c[3];
}

std::array<glm::vec2, 4> uvCorners(const UvRect& uv)
{
    // Same corner order as bilinear, because addQuad pairs positions and coordinates by index.
    return { uv.min, glm::vec2(uv.max.x, uv.min.y), uv.max, glm::vec2(uv.min.x, uv.max.y) };
}

} // namespace

// Keeps a reference to `gl`, which must therefore outlive the renderer. Construction does not
// throw when the shaders fail: setUp returns early, program_ stays 0 and draw does nothing.
GlRenderer::GlRenderer(const GlApi& gl, FontResolver fonts)
    : gl_(gl)
    , atlas_(pageSide, std::move(fonts))
{
    setUp();
}

GlRenderer::GlRenderer(const GlApi& gl, FontProvider fonts)
    : gl_(gl)
    , atlas_(pageSide, std::move(fonts))
{
    setUp();
}

void GlRenderer::setUp()
{
    // The order of the names gives locations 0 to 3, which the attribute pointers below use as
    // plain numbers.
    GLuint program = buildProgram(gl_, vertexBody, fragmentBody, { "aPos", "aUv", "aColor", "aClip" });
    if (!program)
        return;
    program_ = program;
    viewportUniform_ = gl_.GetUniformLocation(program_, "uViewport");
    gl_.UseProgram(program_);
    // A sampler holds a texture unit, not a texture name. Unit 0 is set once here, while the
    // program is in use, and draw binds each batch's texture to that unit.
    gl_.Uniform1i(gl_.GetUniformLocation(program_, "uTexture"), 0);

    gl_.GenVertexArrays(1, &vao_);
    gl_.GenBuffers(1, &vbo_);
    gl_.GenBuffers(1, &ibo_);
    // The vertex array remembers the attribute layout and the index buffer, so draw gets both back
    // by binding it. The array buffer binding is not part of it, which is why draw binds vbo_
    // again before uploading.
    gl_.BindVertexArray(vao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    gl_.EnableVertexAttribArray(0);
    gl_.EnableVertexAttribArray(1);
    gl_.EnableVertexAttribArray(2);
    gl_.EnableVertexAttribArray(3);
    gl_.VertexAttribPointer(
        0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    gl_.VertexAttribPointer(
        1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    // Normalised bytes: 255 reaches the shader as 1.0, so a colour takes four bytes per vertex
    // instead of sixteen.
    gl_.VertexAttribPointer(
        2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, r)));
    gl_.VertexAttribPointer(
        3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, clip)));
    gl_.BindVertexArray(0);

    gl_.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    // Rows of four-byte pixels are always a multiple of 4 long, so this alignment adds no padding
    // between them.
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 4);

    const Image& atlas = atlas_.pixels();
    gl_.GenTextures(1, &atlasTexture_);
    gl_.BindTexture(GL_TEXTURE_2D, atlasTexture_);
    // Gives the page its storage at full size, so that uploadAtlas can later replace just the
    // changed rows.
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlas.width(), atlas.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
        atlas.data());
    atlasTextureSide_ = atlas.width();
    // The default minifying filter expects mipmaps. With only level 0 present the texture would be
    // incomplete and could not be sampled properly.
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    atlas_.markClean();
}

// The names are tested because setUp may have stopped before making them. Render textures from
// createRenderTexture belong to their callers and are not freed here.
GlRenderer::~GlRenderer()
{
    for (auto& [id, texture] : textures_)
        gl_.DeleteTextures(1, &texture.name);
    if (atlasTexture_)
        gl_.DeleteTextures(1, &atlasTexture_);
    if (ibo_)
        gl_.DeleteBuffers(1, &ibo_);
    if (vbo_)
        gl_.DeleteBuffers(1, &vbo_);
    if (vao_)
        gl_.DeleteVertexArrays(1, &vao_);
    if (program_)
        gl_.DeleteProgram(program_);
}

std::unique_ptr<RenderTexture> GlRenderer::createRenderTexture(const RenderTextureDesc& desc) const
{
    return RenderTexture::create(gl_, desc);
}

// Framebuffer 0 is the window's own.
void GlRenderer::render(const DrawList& list, glm::ivec2 viewport, std::optional<Color> clear)
{
    draw(0, list, viewport, clear);
}

// The viewport is the target's full size, so positions in the list count in the target's pixels.
void GlRenderer::renderTo(RenderTexture& target, const DrawList& list, std::optional<Color> clear)
{
    draw(target.drawFramebuffer(), list, { target.width(), target.height() }, clear);
    target.markDrawn();
}

// Tries the sources in order: render texture, plain white, shared page, own texture. The inPage
// pointer is used only while the current command's quads are made and is not stored in a batch.
GlRenderer::Source GlRenderer::textureFor(const TextureRef& ref)
{
    if (ref.renderTexture)
        return { ref.renderTexture->colorTexture(), nullptr };
    if (ref.id == 0 || !ref.rgba)
        return {};
    if (ref.width <= 0 || ref.height <= 0 || ref.width > maxTextureSize_ || ref.height > maxTextureSize_) {
        // Draws white rather than reading past the caller's pixels or failing in the driver.
        return {};
    }
    // Small smooth images live in the shared page, so that whole screens draw in one call.
    if (ref.smooth && ref.width <= GlyphAtlas::maxImageSide && ref.height <= GlyphAtlas::maxImageSide) {
        if (const UvRect* where = atlas_.image(ref.id, ref.revision, ref.width, ref.height, ref.rgba))
            return { atlasTexture_, where };
        pageOverflowed_ = true; // drawn from its own texture this time; the page starts over
    }
    return { standaloneTexture(ref), nullptr };
}

// Even a small smooth image gets a cache entry here, apart from any copy in the page. That entry
// ages like the others, so a name should be asked for again each frame rather than kept.
GLuint GlRenderer::textureName(const TextureRef& ref)
{
    if (ref.renderTexture)
        return ref.renderTexture->colorTexture();
    if (ref.id == 0 || !ref.rgba || ref.width <= 0 || ref.height <= 0 || ref.width > maxTextureSize_
        || ref.height > maxTextureSize_)
        return 0;
    return standaloneTexture(ref);
}

// Does the least upload that fits: new storage for a new or resized image, an overwrite in place
// for a changed revision, otherwise only a bind. A 256x256 image seen at revision 3 and now at 4
// takes the overwrite. Callers must have checked id, pixels and size first.
GLuint GlRenderer::standaloneTexture(const TextureRef& ref)
{
    // An unknown id gets a default entry whose name is 0, which marks it as fresh. The frame stamp
    // protects it from evictTextures.
    CachedTexture& cached = textures_[ref.id];
    cached.lastFrame = frame_;
    const bool fresh = cached.name == 0;
    if (fresh)
        gl_.GenTextures(1, &cached.name);
    gl_.BindTexture(GL_TEXTURE_2D, cached.name);
    if (fresh || cached.width != ref.width || cached.height != ref.height) {
        gl_.TexImage2D(
            GL_TEXTURE_2D, 0, GL_RGBA8, ref.width, ref.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, ref.rgba);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        ++stats_.textureUploads;
    } else if (cached.revision != ref.revision) {
        gl_.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, ref.width, ref.height, GL_RGBA, GL_UNSIGNED_BYTE, ref.rgba);
        ++stats_.textureUploads;
    }
    // Filtering is compared apart from the pixels, since the same id can be asked for smooth and
    // then nearest without needing another upload.
    if (fresh || cached.smooth != ref.smooth) {
        const GLint filter = ref.smooth ? GL_LINEAR : GL_NEAREST;
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    }
    cached.revision = ref.revision;
    cached.width = ref.width;
    cached.height = ref.height;
    cached.smooth = ref.smooth;
    return cached.name;
}

void GlRenderer::addQuad(const std::array<glm::vec2, 4>& corners, const std::array<glm::vec2, 4>& textureUvs,
    const Color& color, const Source& source)
{
    // Untextured quads sample the page's white texel, so they share a batch with text; images
    // in the page have their coordinates mapped into their place there.
    std::array<glm::vec2, 4> uvs = textureUvs;
    GLuint texture = source.texture;
    if (!texture) {
        texture = atlasTexture_;
        uvs.fill(atlas_.whiteUv());
    } else if (source.inPage) {
        // Maps 0..1 into the image's place: with a place from 0.25 to 0.375, a coordinate of 0.5
        // becomes 0.25 + 0.5 * 0.125 = 0.3125.
        for (glm::vec2& uv : uvs)
            uv = source.inPage->min + uv * (source.inPage->max - source.inPage->min);
    }
    // Only the last batch may be extended. Joining an earlier batch of the same texture would draw
    // this quad beneath things added in between.
    if (batches_.empty() || batches_.back().texture != texture)
        batches_.push_back(Batch { texture, static_cast<GLsizei>(indices_.size()), 0 });
    const std::uint8_t r = channel(color.r), g = channel(color.g), b = channel(color.b), a = channel(color.a);
    // Taken before the vertices are added, so it is the index of the first one. With 8 vertices
    // present the two triangles are 8, 9, 10 and 8, 10, 11.
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    for (int i = 0; i < 4; ++i)
        vertices_.push_back(
            Vertex { corners[static_cast<std::size_t>(i)].x, corners[static_cast<std::size_t>(i)].y,
                uvs[static_cast<std::size_t>(i)].x, uvs[static_cast<std::size_t>(i)].y,
                { currentClip_.x, currentClip_.y, currentClip_.z, currentClip_.w }, r, g, b, a });
    for (std::uint32_t i : { 0u, 1u, 2u, 0u, 2u, 3u })
        indices_.push_back(base + i);
    batches_.back().indexCount += 6;
    ++stats_.quads;
}

// Cuts the quad into a 3x3 grid and sends each visible cell to addQuad. Cells are placed by
// fractions of the sides, so a rotated quad is sliced along its own axes.
void GlRenderer::addSliced(const SlicedQuad& quad, const Source& texture)
{
    const auto& c = quad.corners;
    const float width = glm::distance(c[0], c[1]);
    const float height = glm::distance(c[0], c[3]);
    // Both lengths are divisors below. The negated tests reject NaN as well as zero.
    if (!(width > 0.0f) || !(height > 0.0f))
        return;
    Edges px = quad.borderPx;
    // With 0.0f as the first argument, std::max also turns NaN into 0, because it returns the
    // first when the comparison is false.
    px.left = std::max(0.0f, px.left);
    px.right = std::max(0.0f, px.right);
    px.bottom = std::max(0.0f, px.bottom);
    px.top = std::max(0.0f, px.top);
    // Borders wider than the quad shrink together, so opposite edges meet in the middle.
    if (px.left + px.right > width) {
        // For a width of 30 with borders 20 and 40, k is 0.5 and they become 10 and 20, leaving no
        // middle column.
        const float k = width / (px.left + px.right);
        px.left *= k;
        px.right *= k;
    }
    if (px.bottom + px.top > height) {
        const float k = height / (px.bottom + px.top);
        px.bottom *= k;
        px.top *= k;
    }
    // Cell edges as fractions: a width of 100 with borders 10 and 20 gives 0, 0.1, 0.8 and 1.
    const float s[4] = { 0.0f, px.left / width, 1.0f - px.right / width, 1.0f };
    const float t[4] = { 0.0f, px.bottom / height, 1.0f - px.top / height, 1.0f };
    // The texture borders are not scaled by k, so a shrunken border still shows its whole strip of
    // the image, only squeezed.
    const float u[4] = { quad.uv.min.x, quad.uv.min.x + quad.borderUv.left,
        quad.uv.max.x - quad.borderUv.right, quad.uv.max.x };
    const float v[4] = { quad.uv.min.y, quad.uv.min.y + quad.borderUv.bottom,
        quad.uv.max.y - quad.borderUv.top, quad.uv.max.y };
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !quad.fillCenter)
                continue;
            // A border of 0 makes an empty row or column, which would cost vertices and cover
            // nothing.
            if (!(s[col + 1] > s[col]) || !(t[row + 1] > t[row]))
                continue;
            const std::array<glm::vec2, 4> corners { bilinear(c, s[col], t[row]),
                bilinear(c, s[col + 1], t[row]), bilinear(c, s[col + 1], t[row + 1]),
                bilinear(c, s[col], t[row + 1]) };
            const UvRect uv { { u[col], v[row] }, { u[col + 1], v[row + 1] } };
            addQuad(corners, uvCorners(uv), quad.color, texture);
        }
    }
}

// Lays glyphs out along an unrotated baseline and turns only the finished corners, so advances and
// kerning need no rotation. A negative face skips the run without marking the page as full.
void GlRenderer::addText(const TextRun& run)
{
    const int face = atlas_.face(run.font, run.pixelSize, run.style);
    if (face < 0)
        return;
    // An infinite or NaN angle counts as no rotation, which keeps NaN out of the vertices.
    const bool rotated = run.rotation != 0.0f && std::isfinite(run.rotation);
    const float cosR = std::cos(run.rotation), sinR = std::sin(run.rotation);
    auto turn = [&](glm::vec2 p) {
        if (!rotated)
            return p;
        const glm::vec2 d = p - run.pivot;
        // For a quarter turn, a point 10 to the right of the pivot ends up 10 above it.
        return run.pivot + glm::vec2(d.x * cosR - d.y * sinR, d.x * sinR + d.y * cosR);
    };
    for (const TextLine& line : run.lines) {
        glm::vec2 pen = line.baseline;
        // Starts at 0 on each line, so the last character of one line is not kerned against the
        // first of the next.
        char32_t previous = 0;
        for (char32_t cp : decodeUtf8(line.text)) {
            pen.x += atlas_.kerning(face, previous, cp);
            previous = cp;
            const GlyphAtlas::Glyph* glyph = atlas_.glyph(face, cp);
            // A missing glyph is taken as a full page. The rest of the run is given up, and build
            // reports failure so that draw can reset the page and try again.
            if (!glyph) {
                pageOverflowed_ = true;
                return;
            }
            // Glyphs without width, such as spaces, still move the pen below.
            if (glyph->size.x > 0.0f) {
                const glm::vec2 lo = pen + glyph->offset;
                const glm::vec2 hi = lo + glyph->size;
                // Glyph coordinates already refer to the page, so inPage stays null; setting it
                // would map them twice.
                addQuad({ turn(lo), turn({ hi.x, lo.y }), turn(hi), turn({ lo.x, hi.y }) },
                    uvCorners(glyph->uv), run.color, Source { atlasTexture_, nullptr });
            }
            pen.x += glyph->advance;
        }
    }
}

// Can run twice in one frame, so it starts by dropping the previous result, including the quad
// count. After an overflow it still goes through the remaining commands, and the lists stay
// drawable even when it returns false.
bool GlRenderer::build(const DrawList& list)
{
    pageOverflowed_ = false;
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    stats_.quads = 0;
    const auto& clips = list.clips();
    for (const DrawList::Command& cmd : list.sortedCommands()) {
        // Clips are whole pixels: a fragment's centre must lie inside, as with a scissor box.
        currentClip_ = glm::vec4(-1e9f, -1e9f, 1e9f, 1e9f);
        // A negative index means no clip, and the huge box set above then lets every pixel
        // through.
        if (cmd.clip >= 0) {
            const Rect& clip = clips[static_cast<std::size_t>(cmd.clip)];
            // A clip from 10.4 to 20.6 becomes 10 to 21, so pixel centres 10.5 to 20.5 pass.
            const glm::vec2 lo = glm::round(clip.min), hi = glm::round(clip.max);
            // An empty, inverted or NaN clip drops the command before it can take up page space or
            // upload a texture.
            if (!(hi.x > lo.x && hi.y > lo.y))
                continue;
            currentClip_ = glm::vec4(lo, hi);
        }
        switch (cmd.kind) {
        case DrawList::Kind::Quad: {
            const Quad& quad = list.quads()[cmd.index];
            // Tested before textureFor is called, so an invisible quad does not touch the texture
            // cache or the page either.
            if (invisible(quad.color))
                break;
            addQuad(quad.corners, uvCorners(quad.uv), quad.color, textureFor(quad.texture));
            break;
        }
        case DrawList::Kind::Sliced: {
            const SlicedQuad& quad = list.slicedQuads()[cmd.index];
            if (invisible(quad.color))
                break;
            addSliced(quad, textureFor(quad.texture));
            break;
        }
        case DrawList::Kind::Text: {
            const TextRun& run = list.texts()[cmd.index];
            if (invisible(run.color))
                break;
            addText(run);
            break;
        }
        }
    }
    return !pageOverflowed_;
}

void GlRenderer::uploadAtlas()
{
    if (!atlas_.dirty())
        return;
    const Image& pixels = atlas_.pixels();
    gl_.BindTexture(GL_TEXTURE_2D, atlasTexture_);
    // A page of another size needs new storage. The texture name stays the same, so batches
    // already built with it remain valid.
    if (pixels.width() != atlasTextureSide_) {
        gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels.width(), pixels.height(), 0, GL_RGBA,
            GL_UNSIGNED_BYTE, pixels.data());
        atlasTextureSide_ = pixels.width();
        atlas_.markClean();
        ++stats_.textureUploads;
        return;
    }
    // The maximum row is exclusive. Dirty rows 64 to 96 in a page 1024 wide mean 32 rows, starting
    // at byte 64 * 1024 * 4 = 262144.
    const int y0 = atlas_.dirtyMinRow(), rows = atlas_.dirtyMaxRow() - y0;
    gl_.TexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, pixels.width(), rows, GL_RGBA, GL_UNSIGNED_BYTE,
        pixels.data() + static_cast<std::size_t>(y0) * static_cast<std::size_t>(pixels.width()) * 4u);
    atlas_.markClean();
    ++stats_.textureUploads;
}

// Runs after drawing, when this frame's textures carry the current stamp. With a limit of 600, one
// last used in frame 100 goes in frame 701. Erasing returns the next iterator, so the loop
// advances only when it keeps an entry.
void GlRenderer::evictTextures()
{
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastFrame > evictAfter_) {
            gl_.DeleteTextures(1, &it->second.name);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlRenderer::draw(
    GLuint framebuffer, const DrawList& list, glm::ivec2 viewport, std::optional<Color> clear)
{
    // Counts calls of both render and renderTo, so eviction ages are in draws rather than in
    // frames shown on screen.
    ++frame_;
    stats_ = FrameStats {};
    // Leaves the statistics at zero and the target untouched, without even the clear.
    if (!ok() || viewport.x <= 0 || viewport.y <= 0)
        return;
    const std::uint64_t rasterisedBefore = atlas_.stats().glyphsRasterised;
    // A full page grows once and otherwise starts over, keeping only what this frame draws.
    // What still does not fit is drawn from textures of its own, or for text, dropped for
    // this frame. A screen that overflows every frame logs now and then, not every frame.
    if (!build(list)) {
        // Decided before the stamp changes, so the second warning below follows the same choice.
        // After a log in frame 5 the next can come in frame 1006.
        const bool log = lastOverflowLog_ == 0 || frame_ - lastOverflowLog_ > 1000;
        if (log) {
            logWarning("texture page full; starting it over");
            lastOverflowLog_ = frame_;
        }
        const int side = atlas_.pixels().width();
        // A side of 1024 doubles to 2048 if the driver allows it; at 2048 the doubled 4096 is
        // capped and the page restarts at the same size.
        atlas_.reset(std::min(maxPageSide, std::min(static_cast<int>(maxTextureSize_), side * 2)));
        // The first build's coordinates point into the old page layout, so the whole list has to
        // be built again after the reset.
        if (!build(list) && log)
            logWarning("this frame's text and images do not fit one texture page");
    }
    stats_.glyphsRasterised = static_cast<int>(atlas_.stats().glyphsRasterised - rasterisedBefore);
    uploadAtlas();

    gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl_.Viewport(0, 0, viewport.x, viewport.y);
    // Set on each draw because other passes may have left different state. The scissor test and
    // colour mask also limit Clear, so they come before it.
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Disable(GL_CULL_FACE);
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (clear) {
        gl_.ClearColor(clear->r, clear->g, clear->b, clear->a);
        gl_.Clear(GL_COLOR_BUFFER_BIT);
    }
    if (!batches_.empty()) {
        gl_.Enable(GL_BLEND);
        // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.75, where the
        // colour factors would give 0.5.
        gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl_.UseProgram(program_);
        gl_.Uniform2f(viewportUniform_, static_cast<float>(viewport.x), static_cast<float>(viewport.y));
        gl_.BindVertexArray(vao_);
        gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
        // The buffers keep their storage and only grow, so a steady screen reallocates nothing.
        const std::size_t vertexBytes = vertices_.size() * sizeof(Vertex);
        const std::size_t indexBytes = indices_.size() * sizeof(std::uint32_t);
        // Growth at least doubles: with 1000 bytes held, a need of 1100 allocates 2000 and a need
        // of 5000 allocates 5000. The allocation leaves the contents undefined until BufferSubData
        // fills them.
        if (vertexBytes > vertexCapacity_) {
            vertexCapacity_ = std::max(vertexBytes, vertexCapacity_ * 2);
            gl_.BufferData(
                GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr, GL_DYNAMIC_DRAW);
        }
        if (indexBytes > indexCapacity_) {
            indexCapacity_ = std::max(indexBytes, indexCapacity_ * 2);
            gl_.BufferData(
                GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCapacity_), nullptr, GL_DYNAMIC_DRAW);
        }
        gl_.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), vertices_.data());
        gl_.BufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), indices_.data());
        gl_.ActiveTexture(GL_TEXTURE0);
        // Batches are drawn in the order they were built, which is what puts later commands on
        // top.
        for (const Batch& batch : batches_) {
            gl_.BindTexture(GL_TEXTURE_2D, batch.texture);
            // The last argument is a byte offset into the bound index buffer: first index 12 means
            // offset 48.
            gl_.DrawElements(GL_TRIANGLES, batch.indexCount, GL_UNSIGNED_INT,
                reinterpret_cast<void*>(
                    static_cast<std::uintptr_t>(batch.firstIndex) * sizeof(std::uint32_t)));
            ++stats_.drawCalls;
        }
        // Unbinding keeps a later index buffer binding elsewhere from replacing the one this
        // vertex array remembers.
        gl_.BindVertexArray(0);
    }
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    evictTextures();
}

// Leaves framebuffer 0 bound. The empty check keeps ReadPixels from writing where there is no
// storage.
Image GlRenderer::readBackbuffer(glm::ivec2 size) const
{
    Image image(size.x, size.y);
    if (image.empty())
        return image;
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl_.ReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    return image;
}

} // namespace engine::render
