// The press-and-drag area of the picker's hue strip or saturation/value square.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PointerEvent.h"

namespace engine::ui {

class HSVPicker;

// On the strip's or the square's object: a press and every drag step with the left button
// (or a touch) move the picker to the pointer's place in this object's rect, clamped to it.
// A point that cannot be mapped onto the rect (edge-on) moves nothing.
class HSVPickerSurface : public engine::Component,
                         public engine::PointerDownHandler,
                         public engine::InitializePotentialDragHandler,
                         public engine::DragHandler {
public:
    enum class Kind { HueStrip, SaturationValueSquare };

    Kind kind { Kind::SaturationValueSquare };
    engine::Handle<HSVPicker> picker;

    void onPointerDown(engine::PointerEvent& event) override;
    void onInitializePotentialDrag(engine::PointerEvent& event) override;
    void onDrag(engine::PointerEvent& event) override;

private:
    void moveTo(const engine::PointerEvent& event);
};

} // namespace engine::ui
