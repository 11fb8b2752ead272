// One number toggle of the go-to-screen section.
#pragma once

#include "engine/Component.h"

// On each of the six number toggles; its toggle's change calls OnNumToggleChange with the
// toggle's screen number. Main thread.
class ScreenNavSelection : public engine::Component {
public:
    // While this toggle is on, the selected button's target screen := SelectedScreen; off
    // changes nothing.
    void OnNumToggleChange(int SelectedScreen);
};
