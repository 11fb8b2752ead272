// Framebuffer set-up and the multisample resolve of render textures.
#include "engine/render/RenderTexture.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <algorithm>
#include <atomic>

namespace engine::render {

namespace {

// Ids start at 1, so the 0 that a new object holds in id_ never names a texture that create has
// finished. The atomic increment keeps ids distinct even if several threads draw from it.
std::atomic<std::uint64_t> nextId { 1 };

// Largest side we accept whatever the driver offers, to keep one texture's memory bounded.
constexpr int maxSide = 8192;

} // namespace

// The object sits in a unique_ptr before any GL name is made, so a failed return runs the
// destructor and frees whatever was built up to then. On success framebuffer and renderbuffer
// bindings are back at 0, while the new texture stays bound to GL_TEXTURE_2D.
std::unique_ptr<RenderTexture> RenderTexture::create(const GlApi& gl, const RenderTextureDesc& desc)
{
    GLint maxTexture = 0, maxSamples = 0;
    gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    gl.GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    const int limit = std::min(maxSide, static_cast<int>(maxTexture));
    // The limit itself is allowed: a driver offering 16384 gives 8192, one offering 4096 gives
    // 4096.
    if (desc.width <= 0 || desc.height <= 0 || desc.width > limit || desc.height > limit) {
        logError("render texture of " + std::to_string(desc.width) + "x" + std::to_string(desc.height)
            + " is outside 1.." + std::to_string(limit));
        return nullptr;
    }
    std::unique_ptr<RenderTexture> rt(new RenderTexture(gl));
    rt->desc_ = desc;
    // A request for 4 samples on a driver offering 8 becomes 2; a driver reporting 0 gives 1. The
    // inner max keeps the upper bound from falling below the lower one, which std::clamp does not
    // permit.
    rt->desc_.samples = std::clamp(desc.samples, 1, std::max(1, std::min(2, static_cast<int>(maxSamples))));
    rt->id_ = nextId++;

    gl.GenTextures(1, &rt->texture_);
    gl.BindTexture(GL_TEXTURE_2D, rt->texture_);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, desc.width, desc.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Only level 0 exists, and GL's default minification filter expects mipmaps, so without this
    // the texture would be incomplete for sampling.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    gl.GenFramebuffers(1, &rt->framebuffer_);
    gl.BindFramebuffer(GL_FRAMEBUFFER, rt->framebuffer_);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, rt->texture_, 0);
    const bool multisampled = rt->desc_.samples > 1;
    // Depth belongs on the framebuffer that is drawn into. With multisampling this one only
    // receives resolved colour, so the depth buffer is made below instead.
    if (desc.depth && !multisampled) {
        gl.GenRenderbuffers(1, &rt->depth_);
        gl.BindRenderbuffer(GL_RENDERBUFFER, rt->depth_);
        gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, desc.width, desc.height);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rt->depth_);
    }
    bool complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    if (complete && multisampled) {
        const GLsizei samples = rt->desc_.samples;
        gl.GenFramebuffers(1, &rt->msaaFramebuffer_);
        gl.BindFramebuffer(GL_FRAMEBUFFER, rt->msaaFramebuffer_);
        gl.GenRenderbuffers(1, &rt->msaaColor_);
        gl.BindRenderbuffer(GL_RENDERBUFFER, rt->msaaColor_);
        gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, desc.width, desc.height);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rt->msaaColor_);
        if (desc.depth) {
            gl.GenRenderbuffers(1, &rt->msaaDepth_);
            gl.BindRenderbuffer(GL_RENDERBUFFER, rt->msaaDepth_);
            // Sample count and size must match the colour buffer's, or the framebuffer is
            // incomplete.
            gl.RenderbufferStorageMultisample(
                GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, desc.width, desc.height);
            gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rt->msaaDepth_);
        }
        complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
    if (!complete) {
        logError("render texture framebuffer is incomplete");
        return nullptr;
    }
    return rt;
}

RenderTexture::~RenderTexture()
{
    if (msaaDepth_)
        gl_.DeleteRenderbuffers(1, &msaaDepth_);
    if (msaaColor_)
        gl_.DeleteRenderbuffers(1, &msaaColor_);
    if (msaaFramebuffer_)
        gl_.DeleteFramebuffers(1, &msaaFramebuffer_);
    if (depth_)
        gl_.DeleteRenderbuffers(1, &depth_);
    if (framebuffer_)
        gl_.DeleteFramebuffers(1, &framebuffer_);
    if (texture_)
        gl_.DeleteTextures(1, &texture_);
}

// Copies the multisampled colour into the texture at most once per markDrawn. When it does copy,
// it leaves framebuffer 0 bound, so a caller must bind its own target afterwards.
void RenderTexture::resolve() const
{
    if (!needsResolve_)
        return;
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, msaaFramebuffer_);
    gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    // A multisample resolve needs equal source and destination rectangles, hence no scaling here.
    // Depth is not carried over.
    gl_.BlitFramebuffer(
        0, 0, desc_.width, desc_.height, 0, 0, desc_.width, desc_.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    needsResolve_ = false;
}

void RenderTexture::markDrawn()
{
    // Without a multisampled buffer drawing lands in the texture directly, so the flag stays false
    // and resolve does nothing.
    needsResolve_ = msaaFramebuffer_ != 0;
    if (Engine* engine = Engine::current())
        engine->markForRedraw();
}

GLuint RenderTexture::colorTexture() const
{
    resolve();
    return texture_;
}

Image RenderTexture::readPixels() const
{
    resolve();
    Image image(desc_.width, desc_.height);
    // Reads the single-sample framebuffer, since glReadPixels cannot read a multisampled one.
    gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // RGBA rows are a multiple of 4 bytes (width 3 gives 12), so this alignment adds no padding;
    // setting it here overrides a value left by other code.
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl_.ReadPixels(0, 0, desc_.width, desc_.height, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    return image;
}

} // namespace engine::render
