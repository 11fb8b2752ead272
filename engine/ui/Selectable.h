// Base of the widgets the user acts on: interactable state and the colour tint transition.
#pragma once

#include "engine/Component.h"
#include "engine/PointerEvent.h"
#include "engine/ui/Graphic.h"

#include <glm/glm.hpp>

namespace engine::ui {

struct ColorBlock {
    glm::vec4 normalColor { 1.0f };
    glm::vec4 highlightedColor { 0.96f, 0.96f, 0.96f, 1.0f };
    glm::vec4 pressedColor { 0.784f, 0.784f, 0.784f, 1.0f };
    glm::vec4 selectedColor { 0.96f, 0.96f, 0.96f, 1.0f };
    glm::vec4 disabledColor { 0.784f, 0.784f, 0.784f, 0.5f };
    float colorMultiplier { 1.0f };
    float fadeDuration { 0.1f };
};

// A selectable reacts only while interactable, active and enabled, and while every
// canvas group above it allows interaction. Its state (normal, highlighted, pressed,
// selected, disabled) tints the target graphic with the matching colour of the block.
class Selectable : public engine::Component,
                   public engine::PointerDownHandler,
                   public engine::PointerUpHandler,
                   public engine::PointerEnterHandler,
                   public engine::PointerExitHandler,
                   public engine::SelectHandler,
                   public engine::DeselectHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

    bool interactable() const { return interactable_; }
    void setInteractable(bool value);
    // Interactable, active and enabled, and allowed by the canvas groups.
    bool isInteractable() const;

    Graphic* targetGraphic() const { return targetGraphic_.get(); }
    void setTargetGraphic(Graphic* graphic);
    const ColorBlock& colors() const { return colors_; }
    void setColors(const ColorBlock& colors);

    State currentState() const;
    bool isPressed() const { return pressed_; }

    void onPointerDown(engine::PointerEvent& event) override;
    void onPointerUp(engine::PointerEvent& event) override;
    void onPointerEnter(engine::PointerEvent& event) override;
    void onPointerExit(engine::PointerEvent& event) override;
    void onSelect() override;
    void onDeselect() override;

    void onEnable() override;
    void onDisable() override;
    void update() override;

protected:
    void refreshTransition(bool instant);

private:
    bool interactable_ { true };
    engine::Handle<Graphic> targetGraphic_;
    ColorBlock colors_;
    bool pressed_ { false };
    bool hovered_ { false };
    bool selected_ { false };
    State shown_ { State::Normal };
    bool shownInteractable_ { true };
};

} // namespace engine::ui
