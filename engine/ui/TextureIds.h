// Stable draw-list identities for CPU textures.
#pragma once

#include "engine/gfx/Texture2D.h"
#include "engine/render/DrawList.h"

#include <memory>

namespace engine::ui {

// The renderer keys its GPU copies by id; a texture keeps its id for as long as it lives
// and a new texture at a reused address gets a new one. Main thread only.
engine::render::TextureRef textureRefOf(const std::shared_ptr<engine::Texture2D>& texture);

} // namespace engine::ui
