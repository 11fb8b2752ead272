// The property window's video section: the four clips, slot tints and anchoring of a button's video.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

#include <glm/vec4.hpp>

class ResourcesManager;
class VideoAspectRatioController;
namespace engine::ui {
class Image;
class Toggle;
} // namespace engine::ui

// On the window's "videoClipParam" section. Shown, it takes the first video widget of the
// selected control (Edit::contextualMenuParent, inactive ones included) and shows its slot
// tints and anchoring; hidden, it stops the window's colour callback, so picks made after
// the window closed reach no widget. Every change applies to the live widget at once.
// Main thread.
class VideoClipEditData : public engine::Component {
public:
    // Colour buttons, in slot order, and the picture's own tint.
    engine::Handle<engine::ui::Image> ColorButtonPressed, ColorButtonReleased, ColorButtonActiveLoop,
        ColorButtonInactiveLoop, videoClipColorButton;
    // One exclusive group: the toggle switched on reports after the others went off.
    engine::Handle<engine::ui::Toggle> leftVideoPosToggle, centerVideoPosToggle, rightVideoPosToggle,
        strechVideoPosToggle;

    static inline engine::Handle<VideoAspectRatioController> editedVideo;
    static inline engine::Handle<ResourcesManager> RM;

    void start() override;
    void onEnable() override;
    void onDisable() override;

    // The clip picker for one slot of the edited widget.
    void VideoClipSwapPressed();
    void VideoClipSwapReleased();
    void VideoClipSwapActivatedLoop();
    void VideoClipSwapDeactivatedLoop();
    // The colour picker for one slot's tint; it shows the next time that slot starts.
    void VideoClipSetColorPressed();
    void VideoClipSetColorReleased();
    void VideoClipSetColorActiveLoop();
    void VideoClipSetColorInactiveLoop();
    // The colour picker on the picture itself, until the next slot starts.
    void SetColorVideoClip();
    // Any change of a toggle applies its anchoring, whatever its new state.
    void VideoPositionLeftToggle();
    void VideoPositionCenterToggle();
    void VideoPositionRightToggle();
    void VideoPositionStrechToggle();

private:
    void swap(int slot);
    void setColor(engine::ui::Image* button, void (VideoAspectRatioController::*setter)(glm::vec4));
    ResourcesManager* resources();
};
