// The toggle button: normally-on inversion, linked panels, on/off look, repeat while on, server updates.
#pragma once

#include "actions/IUpdatable.h"
#include "controls/VideoAspectRatioController.h"
#include "documents/templateCtrl.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Signal.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <cstdint>
#include <memory>

// Sits beside the toolkit toggle on the control's root. The logical state (pressed) is the
// visible state XOR normallyOn. OnValueChanged carries the logical state to the bridge,
// OnActivateLinkedPanel the same state with the control's ID to linked panels.
//
// On its first frame the toggle shows the off look and tells its linked panels the state
// (pressed when normally on), but not the bridge: loading a project sends nothing to the PC,
// whose setters bring the controls in line instead. Repeats run from update() every frame
// while pressed.
//
// The video widget (VARC, skipped when not set) follows the visible state: its pressed state
// while the toggle is on, its released state while off, also when the toggle is shown.
class toggleButtonExtendedFunctions : public engine::Component, public networkLayer::IUpdatable {
public:
    bool disableValueChanged { false };
    engine::Signal<bool> OnValueChanged;
    engine::Signal<std::int32_t, bool> OnActivateLinkedPanel;
    engine::Handle<engine::ui::Text> labelTxt;
    engine::Handle<engine::ui::Text> labelActiveTxt;
    engine::Handle<engine::ui::Image> backgroundImg;
    engine::Handle<engine::ui::Image> checkmarkImg;
    engine::Handle<engine::ui::Toggle> toggle;
    engine::Handle<VideoAspectRatioController> VARC;
    bool activeText { false };
    bool activeColor { false };
    bool isOn { true };
    // The toggle reports on while its widget is off.
    bool normallyOn { false };
    bool buttonPressed { false };
    bool repeatPressedTrigger { false };
    float repeatPressedTriggerDelay { 0.04f };
    float rPTDRemainigTime { 0 };
    std::shared_ptr<networkLayer::templateCtrl> ctrlData;

    void onEnable() override;
    void start() override;
    void update() override;

    // The toolkit toggle's own value event lands here.
    void ToggleValueChanged();
    void valueChangedFunc(bool status);

    void SilentUpdate(const networkLayer::UpdatableArgs& args) override;
    void NoisyUpdate(const networkLayer::UpdatableArgs& args) override;

private:
    void applyUpdate(const networkLayer::UpdatableArgs& args);
    void showLook(bool status);
    void playVideo(bool status);
    bool bound { false };
};
