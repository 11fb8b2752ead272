// The Edit button of the top bar: the one place where play mode and edit mode switch.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PointerEvent.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiEvent.h"
#include "shell/IEditModeSwitch.h"

#include <memory>

namespace shell {

// Edit mode is on exactly while `templatePanel` (the control palette) is active. Every
// switch shows or hides the objects tagged "EditMode" under `allView` (inactive ones
// included), mirrors the state into the edit flags, tells the server only when the user
// made the switch, and raises EditModeSwitched one frame later with the palette's state
// then. menuClick and postProcessEditMode run on the main thread; the forced switches may
// be called from any thread and only queue their steps.
class menuButtonScript : public engine::Component,
                         public engine::PointerDownHandler,
                         public engine::PointerUpHandler {
public:
    using switched = engine::ui::UiEvent<bool>;

    static inline engine::Handle<menuButtonScript> menuButtonScriptPointer;

    engine::Handle<engine::SceneObject> templatePanel;
    engine::Handle<engine::SceneObject> allView;
    switched EditModeSwitched;
    bool sendEditStatus { false };

    // Takes the press so that the release comes back here.
    void onPointerDown(engine::PointerEvent&) override { }
    void onPointerUp(engine::PointerEvent& event) override;
    void menuClick();
    void forceEditModeOn();
    void forceEditModeOff();
    void postProcessEditMode();

    void awake() override;
    void onDestroy() override;

private:
    void raiseSwitchedNextFrame();
    std::shared_ptr<IEditModeSwitch> seam;
};

} // namespace shell
