// The alpha hit test of the property window's advanced image section: on or off, and the
// threshold under which a transparent pixel lets touches through.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine::ui {
class InputField;
class Toggle;
} // namespace engine::ui
class alphaHitTest;

// On the window's "advancedImageParam" section; fills itself each time the section is shown,
// from the selected control's alphaHitTest (held in AHT). A control without one is edited not
// at all. The typed threshold is read in the device's culture and kept within 0..1; text that
// does not parse sets it to 0 and the field to "0". Main thread.
class alphaHitTestEditData : public engine::Component {
public:
    engine::Handle<engine::ui::Toggle> activeAlphaHitTestToggle;
    engine::Handle<engine::ui::InputField> tresholdIF;
    // Set once the widgets show the edited component, so that filling them changes nothing.
    bool initialised { false };
    float treshold { 0 };

    static inline engine::Handle<alphaHitTest> AHT;

    void onEnable() override;
    void onDisable() override;
    void ActivateAlphaHitTest();
    void SetTresholdAlphaHitTest();
};
