// The pictures of the built-in UI sprites, drawn from shapes so that they can be made again.
#pragma once

#include "engine/render/Image.h"

#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace skinsprites {

struct SpriteArt {
    std::string name;
    engine::render::Image image;
    // 9-slice border in pixels: left, bottom, right, top.
    glm::ivec4 border { 0 };
};

// Every built-in sprite, in a fixed order. Only exact float arithmetic and square roots
// go into a pixel, so every build draws the same bytes.
std::vector<SpriteArt> drawAll();

// The border table's text: a header line, then "name,left,bottom,right,top" per sliced sprite.
std::string borderTable(const std::vector<SpriteArt>& sprites);

} // namespace skinsprites
