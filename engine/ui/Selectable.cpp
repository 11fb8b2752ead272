// Selectable state and tint.
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"

namespace engine::ui {

// Turns pointer, selection and enable events into flags, derives one state from them and fades the
// target graphic to that state's colour. The event handlers set a flag and call refreshTransition,
// which records the state shown. update() compares that record with the current state, to catch
// changes that arrive without an event.
void Selectable::setInteractable(bool value)
{
    if (interactable_ == value)
        return;
    interactable_ = value;
    // Otherwise the widget would look pressed when made interactable again. Hover is kept, as the
    // pointer may still be over it.
    if (!value)
        pressed_ = false;
    refreshTransition(false);
}

bool Selectable::isInteractable() const
{
    return interactable_ && isActiveAndEnabled() && !isDestroyPending()
        && CanvasGroup::allowsInteraction(object());
}

void Selectable::setTargetGraphic(Graphic* graphic)
{
    targetGraphic_ = engine::Handle<Graphic>(graphic);
    refreshTransition(true);
}

void Selectable::setColors(const ColorBlock& colors)
{
    colors_ = colors;
    refreshTransition(true);
}

Selectable::State Selectable::currentState() const
{
    // The order of the tests is the priority: a selected widget under the pointer shows as
    // selected, not highlighted.
    if (!isInteractable())
        return State::Disabled;
    if (pressed_)
        return State::Pressed;
    if (selected_)
        return State::Selected;
    if (hovered_)
        return State::Highlighted;
    return State::Normal;
}

void Selectable::refreshTransition(bool instant)
{
    const State state = currentState();
    // Recorded even without a graphic, or update() would see a difference and refresh on every
    // call.
    shown_ = state;
    shownInteractable_ = state != State::Disabled;
    Graphic* g = targetGraphic_.get();
    if (!g)
        return;
    glm::vec4 c = colors_.normalColor;
    switch (state) {
    case State::Normal:
        c = colors_.normalColor;
        break;
    case State::Highlighted:
        c = colors_.highlightedColor;
        break;
    case State::Pressed:
        c = colors_.pressedColor;
        break;
    case State::Selected:
        c = colors_.selectedColor;
        break;
    case State::Disabled:
        c = colors_.disabledColor;
        break;
    }
    // The multiplier scales alpha too: a disabled alpha of 0.5 with multiplier 2 becomes 1.
    g->crossFadeTint(c * colors_.colorMultiplier, instant ? 0.0f : colors_.fadeDuration);
}

void Selectable::onPointerDown(engine::PointerEvent& event)
{
    if (event.button != engine::PointerButton::Left || !isInteractable())
        return;
    pressed_ = true;
    refreshTransition(false);
}

void Selectable::onPointerUp(engine::PointerEvent& event)
{
    if (event.button != engine::PointerButton::Left)
        return;
    // Not tied to isInteractable(), so a press is released even if interaction was blocked
    // meanwhile.
    pressed_ = false;
    refreshTransition(false);
}

void Selectable::onPointerEnter(engine::PointerEvent&)
{
    // Noted even while disabled, so the right state shows once interaction is allowed.
    hovered_ = true;
    refreshTransition(false);
}

void Selectable::onPointerExit(engine::PointerEvent&)
{
    hovered_ = false;
    refreshTransition(false);
}

void Selectable::onSelect()
{
    selected_ = true;
    refreshTransition(false);
}

void Selectable::onDeselect()
{
    selected_ = false;
    refreshTransition(false);
}

void Selectable::onEnable()
{
    refreshTransition(true);
}

void Selectable::onDisable()
{
    // A widget enabled again starts neither pressed nor hovered; selection is kept.
    pressed_ = hovered_ = false;
    refreshTransition(true);
}

void Selectable::update()
{
    // Canvas groups change without telling their selectables; follow them here.
    const State state = currentState();
    if (state != shown_)
        refreshTransition(false);
}

} // namespace engine::ui
