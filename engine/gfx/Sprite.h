// A sprite: a rectangle of a texture with a pivot, a scale and 9-slice borders.
#pragma once

#include "engine/gfx/Texture2D.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

namespace engine {

// A sprite's rectangle in texture pixels, origin at the texture's lower-left corner.
struct PixelRect {
    float x { 0 };
    float y { 0 };
    float width { 0 };
    float height { 0 };
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The sprite shares its texture: several sprites may cut one texture, and the texture
// lives as long as any of them. A sprite holds no GPU state; the renderer draws it from
// its texture's upload. Main thread only.
class Sprite {
public:
    // rect is clipped to the texture; pivot is relative to the rectangle ((0.5, 0.5) is
    // the centre); pixelsPerUnit below or equal to 0 (or not finite) becomes 100; border
    // is (left, bottom, right, top) in pixels and is clamped to the rectangle (see border()).
    Sprite(std::shared_ptr<Texture2D> texture, PixelRect rect, glm::vec2 pivot, float pixelsPerUnit,
        glm::vec4 border = {});

    // A sprite over the whole texture, pivot at the centre, 100 pixels per unit.
    static std::shared_ptr<Sprite> create(std::shared_ptr<Texture2D> texture, glm::vec4 border = {});

    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    const PixelRect& rect() const { return rect_; }
    glm::vec2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // (left, bottom, right, top) in pixels. Each is at least 0; left + right never exceed
    // the width (right gives way) and bottom + top never exceed the height (top gives way).
    glm::vec4 border() const { return border_; }
    bool hasBorder() const { return border_ != glm::vec4(0.0f); }
    // Size in world units: rect size divided by pixelsPerUnit.
    glm::vec2 size() const;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // Clamps a (left, bottom, right, top) border to a width x height rectangle by the
    // rules of border().
    static glm::vec4 clampBorder(glm::vec4 border, float width, float height);

private:
    std::shared_ptr<Texture2D> texture_;
    PixelRect rect_;
    glm::vec2 pivot_ { 0.5f, 0.5f };
    float pixelsPerUnit_ { 100.0f };
    glm::vec4 border_ { 0.0f };
    std::string name_;
};

} // namespace engine
