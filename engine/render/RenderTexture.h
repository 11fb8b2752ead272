// An offscreen colour target (RGBA8) with optional 24-bit depth and 2x multisampling.
#pragma once

#include "engine/render/GlApi.h"
#include "engine/render/Image.h"

#include <cstdint>
#include <memory>

namespace engine::render {

struct RenderTextureDesc {
    int width = 0;
    int height = 0;
    bool depth = false;
    int samples = 1; // 1 or 2; more is clamped to what the context offers
};

// Drawing goes to drawFramebuffer(); with multisampling that is a separate buffer, and
// colorTexture() resolves into the sampled texture first when something was drawn since.
// Owned GL objects are freed with the render texture; the context must still be current.
class RenderTexture {
public:
    // Null (and a log line) when the size is outside what the context allows or the
    // framebuffer is incomplete.
    static std::unique_ptr<RenderTexture> create(const GlApi& gl, const RenderTextureDesc& desc);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return desc_.width; }
    int height() const { return desc_.height; }
    int samples() const { return desc_.samples; }
    bool hasDepth() const { return desc_.depth; }
    // Unique for the life of the process, so caches can tell render textures apart.
    std::uint64_t id() const { return id_; }

    GLuint drawFramebuffer() const { return msaaFramebuffer_ ? msaaFramebuffer_ : framebuffer_; }
    GLuint colorTexture() const;
    // Called by whatever drew into it: the widget showing it must be drawn again, so this
    // also marks the running engine's frame for redraw (marks inside the render pass are
    // dropped, as that pass already shows them).
    void markDrawn();

    // The resolved pixels, row 0 at the bottom. glReadPixels serves both GL and GL ES.
    Image readPixels() const;

private:
    explicit RenderTexture(const GlApi& gl)
        : gl_(gl)
    { }
    void resolve() const;

    const GlApi& gl_;
    RenderTextureDesc desc_;
    std::uint64_t id_ = 0;
    GLuint framebuffer_ = 0, texture_ = 0, depth_ = 0;
    GLuint msaaFramebuffer_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
    mutable bool needsResolve_ = false;
};

} // namespace engine::render
