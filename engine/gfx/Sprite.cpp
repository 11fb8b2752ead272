// Sprite construction with its rectangle and borders kept inside the texture.
#include "engine/gfx/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Replaces non-finite numbers with a fallback, the first step in turning whatever a caller passes
// into a sprite that fits its texture. The constructor clips the rectangle to the texture, then
// the borders to the clipped rectangle, so that order matters. create() goes through the same
// constructor with a rectangle covering the whole texture.
float finiteOr(float value, float fallback)
{
    return std::isfinite(value) ? value : fallback;
}

} // namespace

Sprite::Sprite(std::shared_ptr<Texture2D> texture, PixelRect rect, glm::vec2 pivot, float pixelsPerUnit,
    glm::vec4 border)
    : texture_(std::move(texture))
    , pivot_(finiteOr(pivot.x, 0.5f), finiteOr(pivot.y, 0.5f))
    , pixelsPerUnit_(std::isfinite(pixelsPerUnit) && pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f)
{
    // Reads the member because the parameter has already been moved from. Without a texture both
    // limits are 0, so the rectangle and borders collapse to zero.
    const float texW = texture_ ? static_cast<float>(texture_->width()) : 0.0f;
    const float texH = texture_ ? static_cast<float>(texture_->height()) : 0.0f;
    rect_.x = std::clamp(finiteOr(rect.x, 0.0f), 0.0f, texW);
    rect_.y = std::clamp(finiteOr(rect.y, 0.0f), 0.0f, texH);
    // Depends on the clipped x: in a texture 64 wide, x = 48 with width 32 leaves a width of 16.
    rect_.width = std::clamp(finiteOr(rect.width, 0.0f), 0.0f, texW - rect_.x);
    rect_.height = std::clamp(finiteOr(rect.height, 0.0f), 0.0f, texH - rect_.y);
    border_ = clampBorder(border, rect_.width, rect_.height);
}

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture2D> texture, glm::vec4 border)
{
    PixelRect rect;
    if (texture) {
        rect.width = static_cast<float>(texture->width());
        rect.height = static_cast<float>(texture->height());
    }
    return std::make_shared<Sprite>(std::move(texture), rect, glm::vec2(0.5f, 0.5f), 100.0f, border);
}

glm::vec2 Sprite::size() const
{
    return { rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_ };
}

glm::vec4 Sprite::clampBorder(glm::vec4 border, float width, float height)
{
    // std::clamp needs an upper bound no lower than its lower one, so negative sizes become 0
    // first.
    width = std::max(finiteOr(width, 0.0f), 0.0f);
    height = std::max(finiteOr(height, 0.0f), 0.0f);
    float left = std::clamp(finiteOr(border.x, 0.0f), 0.0f, width);
    float bottom = std::clamp(finiteOr(border.y, 0.0f), 0.0f, height);
    float right = std::max(finiteOr(border.z, 0.0f), 0.0f);
    float top = std::max(finiteOr(border.w, 0.0f), 0.0f);
    // With width 10, left 7 and right 6, right shrinks to 3.
    if (left + right > width)
        right = width - left;
    if (bottom + top > height)
        top = height - bottom;
    return { left, bottom, right, top };
}

} // namespace engine
