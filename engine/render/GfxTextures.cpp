// Ids for textures, kept against weak references so that an address reused after a free is noticed.
#include "engine/render/GfxTextures.h"

#include <algorithm>
#include <unordered_map>

namespace engine::render {

namespace {

// Gives each live texture a lasting id and turns textures and sprites into the references, uv
// rects and borders that draws carry. A process-wide map keyed by address remembers the ids, and
// the weak pointer beside each id tells whether that address still belongs to the same object.
// textureRef asks idOf, which registers unknown textures and now and then sweeps out dead entries.
// The map and counter are shared without a lock.
struct Entry {
    std::weak_ptr<Texture2D> texture;
    std::uint64_t id;
};

std::unordered_map<const Texture2D*, Entry>& registry()
{
    static std::unordered_map<const Texture2D*, Entry> entries;
    return entries;
}

std::uint64_t nextId = 1u << 20; // apart from the small ids tests and render textures use

void pruneExpired()
{
    auto& entries = registry();
    static std::size_t pruneAt = 256;
    if (entries.size() < pruneAt)
        return;
    for (auto it = entries.begin(); it != entries.end();)
        it = it->second.texture.expired() ? entries.erase(it) : std::next(it);
    // The threshold follows the survivors, so sweeps stay rare: 300 live entries put the next one
    // at 600, 40 put it at 256.
    pruneAt = std::max<std::size_t>(256, entries.size() * 2);
}

std::uint64_t idOf(const std::shared_ptr<Texture2D>& texture)
{
    auto& entries = registry();
    auto it = entries.find(texture.get());
    if (it != entries.end() && !it->second.texture.expired() && it->second.texture.lock() == texture)
        return it->second.id;
    // The sweep may erase the entry `it` points to, so the iterator is not used after this.
    pruneExpired();
    const std::uint64_t id = nextId++;
    entries[texture.get()] = Entry{texture, id};
    return id;
}

} // namespace

TextureRef textureRef(const std::shared_ptr<Texture2D>& texture)
{
    TextureRef ref;
    // The default ref has id 0, which draws as plain white.
    if (!texture || texture->empty())
        return ref;
    ref.id = idOf(texture);
    ref.revision = texture->revision();
    ref.width = texture->width();
    ref.height = texture->height();
    // The ref takes no share in the texture, so the caller must keep it alive until the frame is
    // drawn.
    ref.rgba = texture->pixels().data();
    ref.smooth = texture->filterMode() == FilterMode::Bilinear;
    return ref;
}

UvRect spriteUv(const Sprite& sprite)
{
    const auto& texture = sprite.texture();
    if (!texture || texture->empty())
        return {};
    const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    const engine::Rect& r = sprite.rect();
    // In a 128x64 texture, a 32x32 rect at (64, 0) gives u 0.5 to 0.75 and v 0 to 0.5.
    return UvRect{{r.x / w, r.y / h}, {(r.x + r.width) / w, (r.y + r.height) / h}};
}

Edges spriteBorderPixels(const Sprite& sprite)
{
    const glm::vec4 b = sprite.border();
    return Edges{b.x, b.y, b.z, b.w};
}

Edges spriteBorderUv(const Sprite& sprite)
{
    const auto& texture = sprite.texture();
    if (!texture || texture->empty())
        return {};
    const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    const Edges px = spriteBorderPixels(sprite);
    return Edges{px.left / w, px.bottom / h, px.right / w, px.top / h};
}

} // namespace engine::render
