// Diagnostics: logs what a press on its widget's models would hit.
#pragma once

#include "engine/Component.h"
#include "engine/PointerEvent.h"

// On a 3D model widget's object: casts the widget's tap ray at each press and logs the name
// of the model it hits (or that it hit none). Does nothing else.
class Raybubling : public engine::Component, public engine::PointerDownHandler {
public:
    void onPointerDown(engine::PointerEvent& eventData) override;
};
