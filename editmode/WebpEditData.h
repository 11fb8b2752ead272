// The property window's animated-image section: the four clips, slot tints and anchoring of a button's WebP.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

#include <glm/vec4.hpp>

class ResourcesManager;
class WebpPlayerGO;
namespace engine::ui {
class Image;
class Toggle;
} // namespace engine::ui

// On the window's "webpClipParam" section. Shown, it takes the first animated-image widget of
// the selected control (inactive ones included), shows its tints and anchoring and only then
// becomes `initilised`, so that only the user's changes after that reach the widget; hidden,
// it stops the window's colour callback and lets go of the widget. Main thread.
class WebpEditData : public engine::Component {
public:
    engine::Handle<engine::ui::Image> ColorButtonPressed, ColorButtonReleased, ColorButtonActiveLoop,
        ColorButtonInactiveLoop, videoClipColorButton;
    engine::Handle<engine::ui::Toggle> leftVideoPosToggle, centerVideoPosToggle, rightVideoPosToggle,
        strechVideoPosToggle;
    bool initilised { false };

    static inline engine::Handle<WebpPlayerGO> editedWebpPlayer;
    static inline engine::Handle<ResourcesManager> RM;

    void start() override;
    void onEnable() override;
    void onDisable() override;

    void WebpClipSwapActiveIntro();
    void WebpClipSwapInactiveIntro();
    void WebpClipSwapActivatedLoop();
    void WebpClipSwapInactiveLoop();
    void WebpClipSetColorPressed();
    void WebpClipSetColorReleased();
    void WebpClipSetColorActiveLoop();
    void WebpClipSetColorInactiveLoop();
    void SetColorVideoClip();
    // Only a toggle switched on by the user applies its anchoring.
    void WebpPositionLeftToggle();
    void WebpPositionCenterToggle();
    void WebpPositionRightToggle();
    void WebpPositionStrechToggle();

private:
    void swap(int slot);
    void setColor(engine::ui::Image* button, void (WebpPlayerGO::*setter)(glm::vec4));
    void position(const engine::Handle<engine::ui::Toggle>& toggle, void (WebpPlayerGO::*setter)(bool));
    ResourcesManager* resources();
};
