// Turning the resource layer's textures and sprites into what the draw list carries.
#pragma once

#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture2D.h"
#include "engine/render/DrawList.h"

#include <memory>

namespace engine::render {

// A reference to the texture's current pixels and revision. Each live texture gets an id of
// its own; a texture freed and another made at the same address get different ids, so the
// renderer never shows a stale upload. Main thread only, like the textures themselves.
TextureRef textureRef(const std::shared_ptr<Texture2D>& texture);

// The sprite's rect as texture coordinates, and its 9-slice border in the same units.
UvRect spriteUv(const Sprite& sprite);
Edges spriteBorderUv(const Sprite& sprite);
// The border in sprite pixels, for callers that scale it to backbuffer pixels themselves.
Edges spriteBorderPixels(const Sprite& sprite);

} // namespace engine::render
