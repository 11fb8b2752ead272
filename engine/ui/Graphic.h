// Base of every drawn widget: colour, raycast target, material and the selectable tint.
#pragma once

#include "engine/Component.h"
#include "engine/RectTransform.h"
#include "engine/gfx/Texture2D.h"
#include "engine/render/DrawList.h"

#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace engine::ui {

// What a canvas hands each graphic when it is drawn.
struct DrawContext {
    // Product of the canvas groups' alphas above the graphic.
    float alpha { 1.0f };
    // The graphic's rect and its local-to-screen matrix, when the caller's walk down the
    // tree already has them; otherwise the graphic works them out from its object.
    const engine::Rect* rect { nullptr };
    const glm::mat4* world { nullptr };
};

// A graphic lives on an object with a RectTransform and fills its rect. Its colour is
// stored as given (components may hold values outside 0..1; drawing clamps). Selectables
// tint it through a separate multiplier so its own colour stays what its owner set.
class Graphic : public engine::Component {
public:
    glm::vec4 color() const { return color_; }
    void setColor(glm::vec4 value);

    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool value) { raycastTarget_ = value; }

    const std::string& material() const { return material_; }
    void setMaterial(std::string name);

    // The selectable tint: multiplies the colour when drawn; a cross-fade moves it to a
    // target over `duration` seconds of unscaled time (0: at once).
    glm::vec4 tint() const { return tint_; }
    void crossFadeTint(glm::vec4 target, float duration);

    // The colour drawn this frame: colour times tint times the groups' alpha.
    glm::vec4 drawnColor(const DrawContext& context) const;

    // Adds the graphic's commands in screen pixels.
    virtual void emit(engine::render::DrawList& list, const DrawContext& context) = 0;
    // Whether a point of the rect (local space, inside the rect) counts as a hit;
    // images refine it by their sprite's alpha.
    virtual bool hitAt(glm::vec2 localPoint) const;

    void onEnable() override;
    void onDisable() override;
    void update() override;

    // The four screen corners of a local rectangle, in draw-list order (lower-left,
    // lower-right, upper-right, upper-left).
    std::array<glm::vec2, 4> screenCorners(const engine::Rect& local) const;
    std::array<glm::vec2, 4> screenCorners(const engine::Rect& local, const DrawContext& context) const;

    // The rect and the local-to-screen matrix to draw with (see DrawContext). The rect is
    // empty on an object without a RectTransform.
    engine::Rect drawingRect(const DrawContext& context) const;
    glm::mat4 drawingMatrix(const DrawContext& context) const;

protected:
    // The draw-list handle of a CPU texture; null and empty textures draw plain white.
    static engine::render::TextureRef textureRefOf(const std::shared_ptr<engine::Texture2D>& texture);

private:
    glm::vec4 color_ { 1.0f };
    bool raycastTarget_ { true };
    std::string material_;
    glm::vec4 tint_ { 1.0f };
    glm::vec4 fadeFrom_ { 1.0f };
    glm::vec4 fadeTo_ { 1.0f };
    float fadeDuration_ { 0 };
    float fadeElapsed_ { 0 };
};

} // namespace engine::ui
