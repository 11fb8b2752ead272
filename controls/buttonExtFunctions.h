// The push button: pressed look, repeat while held, go to another screen, server text.
#pragma once

#include "actions/IUpdatable.h"
#include "controls/VideoAspectRatioController.h"
#include "controls/WebpPlayerGO.h"
#include "documents/templateCtrl.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PointerEvent.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <memory>

// The parts are set in the object template: normalText is its "Label" text and
// buttonPressedText its "LabelActive" text; txt is the label server updates write. The
// bridge (Edit) sends the press and the release; this component adds the rest, in play and
// edit mode alike, except repeats and screen switches, which play mode alone makes. Held
// repeats run from update() every frame while the button is held.
//
// The video and animated-image widgets follow the button: a press starts their pressed
// state, a release their released state; when the button is shown the animated image starts
// its released state at once and the video two frames later. A widget that is not set is
// skipped.
class buttonExtFunctions : public engine::Component,
                           public engine::PointerDownHandler,
                           public engine::PointerUpHandler,
                           public networkLayer::IUpdatable {
public:
    engine::Handle<engine::ui::Image> normalImage;
    engine::Handle<engine::ui::Image> pressedImage;
    engine::Handle<engine::ui::Text> normalText;
    engine::Handle<engine::ui::Text> buttonPressedText;
    engine::Handle<engine::ui::Text> txt;
    engine::Handle<VideoAspectRatioController> VARC;
    engine::Handle<WebpPlayerGO> webpPlayerControllerGO;
    // Show the "LabelActive" text, and the active colour, while pressed.
    bool activeText { false };
    bool activeColor { false };
    // A release switches to screen ToScreen (1 to 6; -1 none).
    bool ScreenNavToggle { false };
    std::int32_t ToScreen { -1 };
    bool buttonPressed { false };
    bool repeatPressedTrigger { false };
    // Seconds between repeated presses while held.
    float repeatPressedTriggerDelay { 0.04f };
    float rPTDRemainigTime { 0 };
    std::shared_ptr<networkLayer::templateCtrl> ctrlData;

    void onPointerDown(engine::PointerEvent& event) override;
    void onPointerUp(engine::PointerEvent& event) override;
    void update() override;
    void onEnable() override;
    void onDisable() override;

    void SwitchScreen();
    // Both set the label; a null text empties it.
    void SilentUpdate(const networkLayer::UpdatableArgs& args) override;
    void NoisyUpdate(const networkLayer::UpdatableArgs& args) override { SilentUpdate(args); }

private:
    void showReleasedLook();
    engine::RoutineId shownVideo { 0 };
    engine::Routine playReleasedVideoLater();
};
