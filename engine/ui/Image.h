// A sprite (or plain colour) filling its rect, simple or 9-sliced.
#pragma once

#include "engine/RectTransform.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Graphic.h"

#include <memory>

namespace engine::ui {

class Image : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1 };

    const std::shared_ptr<engine::Sprite>& sprite() const { return sprite_; }
    void setSprite(std::shared_ptr<engine::Sprite> sprite) { assign(sprite_, std::move(sprite)); }
    Type type() const { return type_; }
    void setType(Type type) { assign(type_, type); }
    bool fillCenter() const { return fillCenter_; }
    void setFillCenter(bool value) { assign(fillCenter_, value); }
    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool value) { assign(preserveAspect_, value); }
    // Hits need at least this sprite alpha (0..1); 0 makes the whole rect a hit.
    float alphaHitTestMinimumThreshold() const { return alphaThreshold_; }
    void setAlphaHitTestMinimumThreshold(float value) { alphaThreshold_ = value; }

    // The rectangle drawn inside the object's rect (smaller with preserveAspect).
    engine::Rect drawnRect() const;
    engine::Rect drawnRect(const DrawContext& context) const;

    void emit(engine::render::DrawList& list, const DrawContext& context) override;
    bool hitAt(glm::vec2 localPoint) const override;

private:
    template <class T> void assign(T& field, T value)
    {
        if (field != value) {
            field = std::move(value);
            markForRedraw();
        }
    }

    std::shared_ptr<engine::Sprite> sprite_;
    Type type_ { Type::Simple };
    bool fillCenter_ { true };
    bool preserveAspect_ { false };
    float alphaThreshold_ { 0 };
};

} // namespace engine::ui
