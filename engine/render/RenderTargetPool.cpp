// Handing out, taking back and bounding idle render textures.
#include "engine/render/RenderTargetPool.h"

#include <algorithm>

namespace engine::render {

namespace {

// Reuses render textures between holders. acquire() takes an idle texture with equal size, depth
// and samples or makes one, and wraps it in a shared pointer whose deleter passes it to
// State::give(). That puts it at the back of the idle list and frees from the front while the byte
// total is over the limit. The list and idleBytes must change together, by the estimate for the
// description asked for.
bool sameTarget(const RenderTextureDesc& a, const RenderTextureDesc& b)
{
    return a.width == b.width && a.height == b.height && a.depth == b.depth && a.samples == b.samples;
}

} // namespace

RenderTargetPool::RenderTargetPool(Maker make, std::size_t maxIdleBytes)
    : make_(std::move(make))
    , state_(std::make_shared<State>())
{
    state_->maxIdleBytes = maxIdleBytes;
}

RenderTargetPool::~RenderTargetPool()
{
    clear();
}

std::size_t RenderTargetPool::estimatedBytes(const RenderTextureDesc& desc)
{
    const std::size_t pixels = static_cast<std::size_t>(std::max(desc.width, 0))
        * static_cast<std::size_t>(std::max(desc.height, 0));
    // For 100x100 with depth and 4 samples: 40000 for the sampled colour plus 10000 * 4 * 8 gives
    // 360000 bytes.
    const std::size_t perSample = 4 + (desc.depth ? 4 : 0);
    // The sampled colour texture, plus either a depth buffer or the multisample colour and depth.
    std::size_t bytes = pixels * 4;
    if (desc.samples > 1)
        bytes += pixels * static_cast<std::size_t>(desc.samples) * perSample;
    else if (desc.depth)
        bytes += pixels * 4;
    return bytes;
}

void RenderTargetPool::State::give(const RenderTextureDesc& asked, std::unique_ptr<RenderTexture> texture)
{
    const std::size_t bytes = estimatedBytes(asked);
    // A texture over the whole limit would otherwise push out every idle one and then itself.
    if (bytes > maxIdleBytes)
        return; // freed here, with the unique pointer
    idle.push_back({ asked, std::move(texture) });
    idleBytes += bytes;
    while (idleBytes > maxIdleBytes && !idle.empty()) {
        idleBytes -= estimatedBytes(idle.front().asked);
        idle.erase(idle.begin());
    }
}

std::shared_ptr<RenderTexture> RenderTargetPool::acquire(const RenderTextureDesc& desc)
{
    std::unique_ptr<RenderTexture> texture;
    auto& idle = state_->idle;
    // The most recently returned first: it is the likeliest to be the one a reload asks for again.
    auto found
        = std::find_if(idle.rbegin(), idle.rend(), [&](const Idle& i) { return sameTarget(i.asked, desc); });
    if (found != idle.rend()) {
        texture = std::move(found->texture);
        state_->idleBytes -= estimatedBytes(found->asked);
        // A reverse iterator's base() points one element past it, so stepping on first yields the
        // found element.
        idle.erase(std::next(found).base());
    } else {
        texture = make_(desc);
        if (!texture)
            return nullptr;
    }
    // A weak reference lets the state die with the pool; the deleter then finds nothing to lock
    // and frees the texture itself.
    std::weak_ptr<State> home = state_;
    return std::shared_ptr<RenderTexture>(texture.release(), [home, desc](RenderTexture* t) {
        std::unique_ptr<RenderTexture> owned(t);
        if (auto state = home.lock())
            state->give(desc, std::move(owned));
    });
}

std::size_t RenderTargetPool::idleCount() const
{
    return state_->idle.size();
}

std::size_t RenderTargetPool::idleBytes() const
{
    return state_->idleBytes;
}

void RenderTargetPool::clear()
{
    state_->idle.clear();
    state_->idleBytes = 0;
}

} // namespace engine::render
