// Colour, tint cross-fades and corner maths shared by the graphics.
#include "engine/ui/Graphic.h"

#include "engine/Engine.h"
#include "engine/ui/CanvasSet.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::ui {

// Keeps a graphic's colour and fading tint, and maps its rect to screen corners. A changed colour
// or material asks for a redraw; crossFadeTint starts a fade that update advances, requesting
// frames until it ends. A rect or matrix given in the draw context takes precedence over the
// object's own.
void Graphic::setColor(glm::vec4 value)
{
    // Compared bit for bit, so that setting NaN again is no change.
    if (std::memcmp(&value, &color_, sizeof value) == 0)
        return;
    color_ = value;
    markForRedraw();
}

void Graphic::setMaterial(std::string name)
{
    if (name == material_)
        return;
    material_ = std::move(name);
    markForRedraw();
}

void Graphic::crossFadeTint(glm::vec4 target, float duration)
{
    markForRedraw();
    // A NaN, infinite, zero or negative duration applies the target now, and the zero duration
    // also stops a running fade.
    if (!std::isfinite(duration) || duration <= 0) {
        tint_ = fadeTo_ = target;
        fadeDuration_ = 0;
        return;
    }
    // Starting from the present tint lets a new fade interrupt an old one without a jump.
    fadeFrom_ = tint_;
    fadeTo_ = target;
    fadeDuration_ = duration;
    fadeElapsed_ = 0;
    requestFrames();
}

glm::vec4 Graphic::drawnColor(const DrawContext& context) const
{
    glm::vec4 c = color_ * tint_;
    // The groups' alpha scales only the alpha channel; the colour channels are not premultiplied.
    c.a *= context.alpha;
    return c;
}

bool Graphic::hitAt(glm::vec2) const
{
    return true;
}

void Graphic::onEnable()
{
    CanvasSet::invalidate();
}
void Graphic::onDisable()
{
    CanvasSet::invalidate();
}

void Graphic::update()
{
    if (fadeDuration_ <= 0)
        return;
    const double dt = engine() ? engine()->time().unscaledDeltaTime() : 0.0;
    fadeElapsed_ += static_cast<float>(dt);
    const float t = std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f);
    // Fading from 1 to 0.5 over 0.2 s, after 0.05 s t is 0.25 and the tint 0.875. The clamp makes
    // a late frame land on the target.
    tint_ = fadeFrom_ + (fadeTo_ - fadeFrom_) * t;
    if (t >= 1)
        fadeDuration_ = 0;
    else
        requestFrames();
    markForRedraw();
}

engine::render::TextureRef Graphic::textureRefOf(const std::shared_ptr<engine::Texture2D>& texture)
{
    engine::render::TextureRef ref;
    if (!texture || texture->empty())
        return ref;
    ref.id = texture->id();
    ref.revision = texture->revision();
    ref.width = texture->width();
    ref.height = texture->height();
    // A bare pointer, not a copy: the pixel storage must stay alive and in place while the
    // reference is in use.
    ref.rgba = texture->pixels().data();
    ref.smooth = texture->filterMode() == engine::FilterMode::Bilinear;
    return ref;
}

std::array<glm::vec2, 4> Graphic::screenCorners(const engine::Rect& r) const
{
    return screenCorners(r, DrawContext {});
}

engine::Rect Graphic::drawingRect(const DrawContext& context) const
{
    if (context.rect)
        return *context.rect;
    auto* rt = object()->rectTransform();
    return rt ? rt->rect() : engine::Rect {};
}

glm::mat4 Graphic::drawingMatrix(const DrawContext& context) const
{
    return context.world ? *context.world : object()->transform().localToWorld();
}

std::array<glm::vec2, 4> Graphic::screenCorners(const engine::Rect& r, const DrawContext& context) const
{
    const glm::mat4 m = drawingMatrix(context);
    auto at = [&](float x, float y) { return glm::vec2(m * glm::vec4(x, y, 0, 1)); };
    const glm::vec2 lo = r.min;
    const glm::vec2 hi = r.max();
    return { at(lo.x, lo.y), at(hi.x, lo.y), at(hi.x, hi.y), at(lo.x, hi.y) };
}

} // namespace engine::ui
