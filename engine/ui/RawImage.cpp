// Raw image drawing.
#include "engine/ui/RawImage.h"

namespace engine::ui {

// Draws one quad over the component's rectangle, filled from either a plain texture or a render
// texture. Setting one to a non-null value drops the other, so emit() never has to choose between
// two.
void RawImage::setTexture(std::shared_ptr<engine::Texture2D> texture)
{
    texture_ = std::move(texture);
    // Null clears only this slot and leaves a render texture in place.
    if (texture_)
        renderTexture_.reset();
    markForRedraw();
}

void RawImage::setRenderTexture(std::shared_ptr<engine::render::RenderTexture> texture)
{
    renderTexture_ = std::move(texture);
    if (renderTexture_)
        texture_.reset();
    markForRedraw();
}

void RawImage::setUvRect(engine::render::UvRect value)
{
    if (value.min == uvRect_.min && value.max == uvRect_.max)
        return;
    uvRect_ = value;
    markForRedraw();
}

void RawImage::emit(engine::render::DrawList& list, const DrawContext& context)
{
    if (!object()->rectTransform())
        return;
    const engine::Rect r = drawingRect(context);
    // The negated test also rejects NaN sizes, which a plain "<= 0" would let through.
    if (!(r.size.x > 0 && r.size.y > 0))
        return;
    engine::render::Quad q;
    q.corners = screenCorners(r, context);
    q.uv = uvRect_;
    q.color = drawnColor(context);
    if (renderTexture_) {
        q.texture.id = renderTexture_->id();
        q.texture.width = renderTexture_->width();
        q.texture.height = renderTexture_->height();
        q.texture.renderTexture = renderTexture_.get();
    } else {
        q.texture = textureRefOf(texture_);
    }
    list.add(q);
}

} // namespace engine::ui
