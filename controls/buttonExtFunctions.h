// The settings of a push button that the project manager writes and reads back.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cstdint>

// The parts are set in the object template: normalText is its "Label" text and
// buttonPressedText its "LabelActive" text. Touch handling grows around these fields.
class buttonExtFunctions : public engine::Component {
public:
    engine::Handle<engine::ui::Image> normalImage;
    engine::Handle<engine::ui::Image> pressedImage;
    engine::Handle<engine::ui::Text> normalText;
    engine::Handle<engine::ui::Text> buttonPressedText;
    // Show the "LabelActive" text, and the active colour, while pressed.
    bool activeText { false };
    bool activeColor { false };
    // A press switches to screen ToScreen.
    bool ScreenNavToggle { false };
    std::int32_t ToScreen { 0 };
    bool repeatPressedTrigger { false };
    // Seconds between repeated presses while held.
    float repeatPressedTriggerDelay { 0.04f };
};
