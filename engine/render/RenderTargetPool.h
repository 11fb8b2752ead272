// Render textures that fell out of use, kept so that the next camera asking for the same size takes one back.
#pragma once

#include "engine/render/RenderTexture.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace engine::render {

// A model view that is built again with every project load asks for a target of the same size
// each time. Making a new one each time leaves the old one's buffers to the allocator, which may
// keep them, so the process grows with every load; taking the idle one back costs nothing.
//
// acquire() hands out a shared texture that returns to the pool when its last holder lets go.
// Idle textures are kept up to `maxIdleBytes` (their estimated size, multisample and depth
// buffers included); past that the oldest idle ones are freed. A texture let go after the pool
// is gone is simply freed. Main thread only: textures are GL objects of the pool's context.
class RenderTargetPool {
public:
    using Maker = std::function<std::unique_ptr<RenderTexture>(const RenderTextureDesc&)>;
    static constexpr std::size_t defaultMaxIdleBytes = 64u << 20;

    explicit RenderTargetPool(Maker make, std::size_t maxIdleBytes = defaultMaxIdleBytes);
    ~RenderTargetPool();
    RenderTargetPool(const RenderTargetPool&) = delete;
    RenderTargetPool& operator=(const RenderTargetPool&) = delete;

    // An idle texture of exactly this description, else a new one; null when none can be made.
    std::shared_ptr<RenderTexture> acquire(const RenderTextureDesc& desc);

    std::size_t idleCount() const;
    std::size_t idleBytes() const;
    // Frees every idle texture.
    void clear();

    // What a texture of this description holds in memory, in bytes.
    static std::size_t estimatedBytes(const RenderTextureDesc& desc);

private:
    // Kept under the description it was asked for: the texture itself may hold fewer samples
    // than asked when the context offers fewer.
    struct Idle {
        RenderTextureDesc asked;
        std::unique_ptr<RenderTexture> texture;
    };
    struct State {
        std::vector<Idle> idle; // oldest first
        std::size_t idleBytes = 0;
        std::size_t maxIdleBytes = 0;
        void give(const RenderTextureDesc& asked, std::unique_ptr<RenderTexture> texture);
    };

    Maker make_;
    std::shared_ptr<State> state_;
};

} // namespace engine::render
