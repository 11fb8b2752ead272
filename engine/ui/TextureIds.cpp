// Ids handed out per live texture, forgotten when the texture goes.
#include "engine/ui/TextureIds.h"

#include <map>

namespace engine::ui {

// Builds the draw-list reference of a texture, using a static table from address to id so that a
// live texture gets the same id on each call.
engine::render::TextureRef textureRefOf(const std::shared_ptr<engine::Texture2D>& texture)
{
    engine::render::TextureRef ref;
    if (!texture || texture->empty())
        return ref;
    struct Entry {
        std::weak_ptr<engine::Texture2D> texture;
        uint64_t id;
    };
    static std::map<const engine::Texture2D*, Entry> ids;
    static uint64_t next = 1ull << 40; // apart from ids other producers hand out
    auto it = ids.find(texture.get());
    // An address alone does not prove identity: an expired entry belongs to a dead texture whose
    // address was reused, so a new id replaces it.
    if (it == ids.end() || it->second.texture.expired()) {
        // Dead entries are swept only when a large table is about to grow.
        if (ids.size() > 4096)
            std::erase_if(ids, [](const auto& e) { return e.second.texture.expired(); });
        it = ids.insert_or_assign(texture.get(), Entry { texture, next++ }).first;
    }
    ref.id = it->second.id;
    ref.revision = texture->revision();
    ref.width = texture->width();
    ref.height = texture->height();
    ref.rgba = texture->pixels().data();
    ref.smooth = texture->filterMode() == engine::FilterMode::Bilinear;
    return ref;
}

} // namespace engine::ui
