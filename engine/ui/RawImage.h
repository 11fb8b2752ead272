// A texture or a render texture shown in a rect, with a uv rectangle.
#pragma once

#include "engine/gfx/Texture2D.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Graphic.h"

#include <memory>

namespace engine::ui {

// Shows one of a CPU texture or a render texture; setting one clears the other.
class RawImage : public Graphic {
public:
    const std::shared_ptr<engine::Texture2D>& texture() const { return texture_; }
    void setTexture(std::shared_ptr<engine::Texture2D> texture);
    const std::shared_ptr<engine::render::RenderTexture>& renderTexture() const { return renderTexture_; }
    void setRenderTexture(std::shared_ptr<engine::render::RenderTexture> texture);

    // In texture coordinates, (0, 0) the lower-left corner.
    engine::render::UvRect uvRect() const { return uvRect_; }
    void setUvRect(engine::render::UvRect value);

    void emit(engine::render::DrawList& list, const DrawContext& context) override;

private:
    std::shared_ptr<engine::Texture2D> texture_;
    std::shared_ptr<engine::render::RenderTexture> renderTexture_;
    engine::render::UvRect uvRect_;
};

} // namespace engine::ui
