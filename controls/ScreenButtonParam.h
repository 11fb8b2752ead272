// On the top bar's buttons: whether the project gives the button its own look, a navigation
// button's record, the opening of the look editor and the bar's hide timing while held.
#pragma once

#include "documents/screenData.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PointerEvent.h"
#include "engine/SceneObject.h"

#include <glm/vec2.hpp>
#include <memory>

class IScreenButtonLookEditor;
class ScreenManager;

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

// On each of the six navigation buttons, the edit button and the show-top-bar button.
//
// In edit mode a secondary-button press opens the look editor on this button; so does a press
// held for holdSeconds that moves less than the router's drag threshold, since a touch screen
// has no secondary button. Such a held press is taken away from the button when it opens the
// editor, so its release is no click (no screen switch, no edit-mode switch). In every mode a
// press cancels a pending hide of the top bar and stops its timer until the release.
class ScreenButtonParam : public engine::Component,
                          public engine::PointerDownHandler,
                          public engine::PointerUpHandler {
public:
    static constexpr double holdSeconds = 0.6;

    // The window of the look editor; its editor is published at this button's first frame.
    engine::Handle<engine::SceneObject> editParamWindow;
    // On a navigation button: the screen record its editor edits (set by the screens).
    std::shared_ptr<networkLayer::screenData> screenDataCurent;
    // The first image and text of the button's tree, taken on the first frame.
    engine::Handle<engine::ui::Image> imageScreenButton;
    engine::Handle<engine::ui::Text> textScreenButton;
    bool isEditbutton { false };
    bool isShowTopBarButton { false };
    bool customButton { false };
    engine::Handle<ScreenManager> SM;

    // The editor every top-bar button opens; null (or gone) when there is none.
    static IScreenButtonLookEditor* screenButtonEditParamScript();
    // `owner` is the component that implements `editor`; the publication ends with it.
    static void publishEditor(engine::Component* owner, IScreenButtonLookEditor* editor);

    void start() override;
    void update() override;
    void onDisable() override;
    void onPointerDown(engine::PointerEvent& event) override;
    void onPointerUp(engine::PointerEvent& event) override;

    // Whether a held press is being timed for opening the editor.
    bool holdPending() const { return holding; }

private:
    void openEditor();

    bool holding { false };
    // The press was taken to open the editor: the hide timer waits for the finger to lift.
    bool awaitingLift { false };
    int holdPointer { 0 };
    double holdStart { 0 };
    glm::vec2 holdFrom { 0.0f };
};
