// Button click.
#include "engine/ui/Button.h"

namespace engine::ui {

// Left clicks go through press, which invokes onClick only while isInteractable holds; other
// buttons are ignored.
void Button::onPointerClick(engine::PointerEvent& event)
{
    if (event.button != engine::PointerButton::Left)
        return;
    press();
}

void Button::press()
{
    if (!isInteractable())
        return;
    onClick.invoke();
}

} // namespace engine::ui
