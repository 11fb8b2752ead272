// The settings of a toggle button that the project manager writes and reads back.
#pragma once

#include "engine/Component.h"

class toggleButtonExtendedFunctions : public engine::Component {
public:
    bool activeText { false };
    bool activeColor { false };
    // The toggle reports on while its widget is off.
    bool normallyOn { false };
    bool repeatPressedTrigger { false };
    float repeatPressedTriggerDelay { 0.04f };
};
