// The OpenGL backend: draws a DrawList in as few batched draw calls as its textures allow.
#pragma once

#include "engine/render/GlApi.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine::render {

// Plain fills, text and small smooth images all sample one shared texture page (glyphs,
// images copied in, a white texel), and clips are tested per fragment, so a typical screen
// is one draw call; only large or nearest-filtered textures and render textures break the
// batch. Commands are drawn by canvas sorting order, then in the order they were added.
class GlRenderer final : public Renderer {
public:
    // Needs the context of `gl` current on this thread for its whole life. Check ok().
    explicit GlRenderer(const GlApi& gl, FontResolver fonts = defaultFontFile);
    GlRenderer(const GlApi& gl, FontProvider fonts);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    bool ok() const { return program_ != 0; }

    void render(const DrawList& list, glm::ivec2 viewport, std::optional<Color> clear) override;
    // The same into a render texture, which a later frame can show through a TextureRef.
    void renderTo(RenderTexture& target, const DrawList& list, std::optional<Color> clear);

    std::unique_ptr<RenderTexture> createRenderTexture(const RenderTextureDesc& desc) const;
    // The backbuffer as drawn so far (before the swap), row 0 at the bottom.
    Image readBackbuffer(glm::ivec2 size) const;

    // The texture's own GL name (uploaded when new or changed), never a place in the shared
    // page; for passes with texture coordinates of their own, such as meshes. 0 for none.
    GLuint textureName(const TextureRef& ref);

    const FrameStats& lastFrame() const override { return stats_; }
    const GlyphAtlas& atlas() const { return atlas_; }
    std::size_t cachedTextures() const { return textures_.size(); }

    // GPU copies of textures not drawn for this many frames are freed.
    void setTextureEvictionFrames(std::uint64_t frames) { evictAfter_ = frames; }

private:
    void setUp();

    // The shared page starts at the smaller side and grows once to the larger when full.
    static constexpr int pageSide = 1024;
    static constexpr int maxPageSide = 2048;

    struct Vertex {
        float x, y, u, v;
        float clip[4]; // x0, y0, x1, y1 in target pixels; fragments outside are dropped
        std::uint8_t r, g, b, a;
    };
    struct Batch {
        GLuint texture;
        GLsizei firstIndex;
        GLsizei indexCount;
    };
    // Where a quad's texels come from: a texture (0: the page's white texel), and for
    // images packed into the page, their place there.
    struct Source {
        GLuint texture = 0;
        const UvRect* inPage = nullptr;
    };
    struct CachedTexture {
        GLuint name = 0;
        std::uint64_t revision = 0;
        int width = 0, height = 0;
        bool smooth = true;
        std::uint64_t lastFrame = 0;
    };

    void draw(GLuint framebuffer, const DrawList& list, glm::ivec2 viewport, std::optional<Color> clear);
    bool build(const DrawList& list);
    Source textureFor(const TextureRef& ref);
    GLuint standaloneTexture(const TextureRef& ref);
    void addQuad(const std::array<glm::vec2, 4>& corners, const std::array<glm::vec2, 4>& uvs,
        const Color& color, const Source& source);
    void addSliced(const SlicedQuad& quad, const Source& texture);
    void addText(const TextRun& run);
    void uploadAtlas();
    void evictTextures();

    const GlApi& gl_;
    GlyphAtlas atlas_;
    int atlasTextureSide_ = 0;
    GLuint program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0, atlasTexture_ = 0;
    GLint viewportUniform_ = -1;
    std::size_t vertexCapacity_ = 0, indexCapacity_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<Batch> batches_;
    glm::vec4 currentClip_ { 0.0f };
    bool pageOverflowed_ = false;
    std::unordered_map<std::uint64_t, CachedTexture> textures_;
    std::uint64_t frame_ = 0;
    std::uint64_t evictAfter_ = 600;
    std::uint64_t lastOverflowLog_ = 0;
    GLint maxTextureSize_ = 0;
    FrameStats stats_;
};

} // namespace engine::render
