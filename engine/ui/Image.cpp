// Image drawing and its alpha hit test.
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

// Draws an image as a plain, textured or nine-sliced quad, and tests hits against the sprite's
// alpha. Both drawing and the alpha test start from the drawn rect, which shrinks inside the
// object's rect when the aspect is preserved. Without a usable texture, drawing falls back to a
// flat colour and the hit test accepts the point.
engine::render::UvRect uvOf(const engine::Sprite& s)
{
    const auto& t = *s.texture();
    const auto& r = s.rect();
    const glm::vec2 size(std::max(1, t.width()), std::max(1, t.height()));
    return { glm::vec2(r.x, r.y) / size, glm::vec2(r.x + r.width, r.y + r.height) / size };
}

// Has to pass before the sprite or its texture is dereferenced; the callers rely on it for that.
bool drawable(const std::shared_ptr<engine::Sprite>& s)
{
    return s && s->texture() && !s->texture()->empty();
}

} // namespace

engine::Rect Image::drawnRect() const
{
    return drawnRect(DrawContext {});
}

engine::Rect Image::drawnRect(const DrawContext& context) const
{
    const engine::Rect r = drawingRect(context);
    if (!preserveAspect_ || type_ != Type::Simple || !drawable(sprite_))
        return r;
    const float w = sprite_->rect().width;
    const float h = sprite_->rect().height;
    // Keeps the aspect and the divisions below from dividing by zero.
    if (w <= 0 || h <= 0 || r.size.x <= 0 || r.size.y <= 0)
        return r;
    const float aspect = w / h;
    glm::vec2 size = r.size;
    // The longer side gives way. A square sprite in a 200 x 100 rect is drawn 100 x 100, and the
    // pivot shares out the spare 100: pivot x 0 keeps it left, 0.5 moves it 50 to the right.
    if (size.x / size.y > aspect)
        size.x = size.y * aspect;
    else
        size.y = size.x / aspect;
    const glm::vec2 pivot = object()->rectTransform()->pivot();
    return { r.min + (r.size - size) * pivot, size };
}

void Image::emit(engine::render::DrawList& list, const DrawContext& context)
{
    const engine::Rect r = drawnRect(context);
    if (!(r.size.x > 0 && r.size.y > 0))
        return;
    const glm::vec4 color = drawnColor(context);
    const auto corners = screenCorners(r, context);
    if (!drawable(sprite_)) {
        engine::render::Quad q;
        q.corners = corners;
        q.color = color;
        list.add(q);
        return;
    }
    const auto texture = textureRefOf(sprite_->texture());
    const auto uv = uvOf(*sprite_);
    if (type_ == Type::Sliced && sprite_->hasBorder()) {
        const glm::vec4 border = sprite_->border();
        const glm::vec2 tex(
            std::max(1, sprite_->texture()->width()), std::max(1, sprite_->texture()->height()));
        // Borders are authored for 100 pixels per unit; the canvas scale maps units to pixels.
        const float unitsPerPixel = 100.0f / sprite_->pixelsPerUnit();
        // Screen length of one layout unit, taken along the first edge. A rect 200 wide that
        // covers 300 on screen gives 1.5, so a border of 10 at 100 pixels per unit is drawn 15
        // wide.
        const float toScreen = glm::length(corners[1] - corners[0]) / r.size.x;
        engine::render::SlicedQuad q;
        q.corners = corners;
        q.texture = texture;
        q.uv = uv;
        q.borderUv = { border.x / tex.x, border.y / tex.y, border.z / tex.x, border.w / tex.y };
        const float k = unitsPerPixel * (std::isfinite(toScreen) ? toScreen : 1.0f);
        q.borderPx = { border.x * k, border.y * k, border.z * k, border.w * k };
        q.fillCenter = fillCenter_;
        q.color = color;
        list.add(q);
        return;
    }
    engine::render::Quad q;
    q.corners = corners;
    q.texture = texture;
    q.uv = uv;
    q.color = color;
    list.add(q);
}

bool Image::hitAt(glm::vec2 p) const
{
    // With no positive threshold the answer is yes before any geometry is looked at.
    if (!(alphaThreshold_ > 0) || !drawable(sprite_))
        return true;
    const engine::Rect r = drawnRect();
    if (!(r.size.x > 0 && r.size.y > 0) || !r.contains(p))
        return false;
    // Simple mapping of the rect onto the sprite rect; sliced images sample the same way,
    // which is exact for their centre.
    const auto& sr = sprite_->rect();
    const glm::vec2 f = (p - r.min) / r.size;
    const int x = static_cast<int>(std::floor(sr.x + f.x * sr.width));
    const int y = static_cast<int>(std::floor(sr.y + f.y * sr.height));
    const auto& tex = *sprite_->texture();
    // A point on the far edge maps one past the last texel: in a 64 wide texture, 64 becomes 63.
    const int cx = std::clamp(x, 0, tex.width() - 1);
    const int cy = std::clamp(y, 0, tex.height() - 1);
    // At a threshold of 0.5, an alpha byte of 128 (0.502) is a hit and 127 (0.498) is not.
    return static_cast<float>(tex.getPixel(cx, cy).a) / 255.0f >= alphaThreshold_;
}

} // namespace engine::ui
