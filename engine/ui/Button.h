// A button: onClick when a press is released over it.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

// onClick fires on pointer-up over the object that took the press, while the button is
// interactable, active and enabled.
class Button : public Selectable, public engine::PointerClickHandler {
public:
    UiEvent<> onClick;

    void onPointerClick(engine::PointerEvent& event) override;
    // The click as a submit key or a test would give it; obeys the same conditions.
    void press();
};

} // namespace engine::ui
