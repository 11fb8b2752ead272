// The settings of a one-axis slider that the project manager writes and reads back.
#pragma once

#include "engine/Component.h"

class sliderExtendedFunctions : public engine::Component {
public:
    bool springToCenter { false };
    float springCenterX { 0 };
    float springForce { 0 };

    // The value of the first slider widget in the control's tree (inactive ones included),
    // NaN when the control holds none.
    float originalValueOfSlider() const;
};
