// What actions need of the project manager and the live controls.
#pragma once

#include "documents/base/DocumentEnums.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {
class SceneObject;
}

namespace networkLayer {

class IUpdatable;

// The components of a live control that set actions update.
enum class updatableComponent {
    toggleButtonExtendedFunctions,
    sliderExtendedFunctions,
    Slider2D,
    buttonExtFunctions,
    textExtendedFunctions,
    SafetyButton,
    POV,
    MultiAxisSlider,
    GaugesExtendedFunc,
    // Looked up among the parents of the control's object (a multi-switch position's switch).
    MultiSwitchRenderer,
    inventoryBlock,
};

// Lookups by control ID. controlType may be called from any thread; the others only on the
// main thread, where the scene lives. Every lookup answers none for an ID that names no live
// control, so a queued step whose control is gone does nothing.
class IActionControls {
public:
    virtual ~IActionControls() = default;
    // The record type of the live control with that ID (the project manager's getControlData).
    virtual std::optional<ctrlType> controlType(std::int32_t ID) = 0;
    // The first component of that kind in the control's object tree, inactive objects included.
    virtual IUpdatable* updatable(std::int32_t ID, updatableComponent component) = 0;
    // The same for the control whose object is GO (a setter's step holds the object, not the
    // ID, which a reload may give to another control). Main thread.
    virtual IUpdatable* updatableIn(engine::SceneObject& GO, updatableComponent component) = 0;
    // The on-state of the first toggle widget in the control's tree.
    virtual std::optional<bool> toggleState(std::int32_t ID) = 0;
    // The slider's originalValueOfSlider (NaN when the control holds no slider).
    virtual std::optional<float> sliderValue(std::int32_t ID) = 0;
    // The IDs of the live controls whose actionBlockID is that block's, in registration order
    // (the setters apply a batch to them).
    virtual std::vector<std::int32_t> controlsUsingActionBlock(std::int32_t actionBlockID) = 0;
    // positionX, positionY, positionZ of the Slider2D in the control's tree.
    virtual std::optional<std::array<float, 3>> slider2DPosition(std::int32_t ID) = 0;
};

} // namespace networkLayer
