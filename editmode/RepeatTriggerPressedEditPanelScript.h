// The repeat-while-held section of the property window, shared by push buttons, toggles, safety
// buttons and switch positions.
#pragma once

#include "editmode/IPropertySections.h"
#include "engine/Component.h"
#include "engine/Handle.h"

#include <functional>
#include <string>

namespace engine::ui {
class InputField;
class Toggle;
} // namespace engine::ui
class buttonExtFunctions;
class toggleButtonExtendedFunctions;
class SafetyButton;
class MultiSwitchPsotionScript;

// On the window's "RepeatTriggerPressedParam" section. The field holds the delay in whole
// milliseconds; every edit that parses (device culture) stores it, at least 40 ms, in seconds
// on the edited component; the end of editing turns a shorter value into "40". For a type
// without the setting the section shows the values remembered from the last control that had
// it and edits nothing. Main thread.
class RepeatTriggerPressedEditPanelScript : public engine::Component, public editmode::IPropertySection {
public:
    // The shortest delay, in milliseconds.
    static constexpr float minimumDelay = 40;

    engine::Handle<engine::ui::Toggle> enableRepeatToggle;
    engine::Handle<engine::ui::InputField> repeatDelayIF;
    bool genericEnableRepeat { false };
    float genericDelay { 0.04f };

    // The edited component of each kind; only the one of the last Init's type is bound.
    static inline engine::Handle<buttonExtFunctions> BEF;
    static inline engine::Handle<toggleButtonExtendedFunctions> TBEF;
    static inline engine::Handle<SafetyButton> SB;
    static inline engine::Handle<MultiSwitchPsotionScript> MSPS;

    void Init(networkLayer::ctrlType type) override;
    void RepeatTriggerPressedDelayOnEndEdit();

private:
    // Binds the handlers to one component's two fields, reached through its handle.
    template <class C> void bind(engine::Handle<C> target);
    void show(bool enabled, float delaySeconds);
};
