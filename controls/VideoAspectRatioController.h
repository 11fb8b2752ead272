// The video widget of push and toggle buttons: pressed and released clips, active and inactive loops.
#pragma once

#include "controls/ClipAnchoring.h"
#include "controls/PickerSeams.h"
#include "controls/VideoLoopManager.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/RectTransform.h"
#include "engine/Signal.h"
#include "engine/gfx/Texture2D.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/RawImage.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"

#include <glm/glm.hpp>
#include <memory>

// A held button plays pressed clip -> active loop; a release plays released clip ->
// inactive loop; a release during the pressed clip lets it finish first. The pressed and
// released clips play on the widget's own players (children of its object, each drawing
// into a texture of the clip's size, made with the slot's first clip); the loops on VideoLoopManager's shared
// players.
//
// The latest of press and release decides where the widget ends: a press drops the
// release's pending requests (released clip, inactive loop) and a release drops the
// press's (active loop, also the one a pressed clip still preparing would ask for).
// A clip that fails to prepare is tried once; its slot then acts as empty, and a play
// waiting for it goes on as at that clip's end. Main thread only.
//
// Buttons call playActivatedVideo on press (toggle: on) and playDeactivatedVideo on
// release (toggle: off; push button: two frames after it is shown). The clip picker sets the
// four clips through IVideoClipWidget.
class VideoAspectRatioController : public engine::Component, public IVideoClipWidget {
public:
    engine::Handle<engine::ui::AspectRatioFitter> aspectRatioFitter;
    engine::Handle<engine::ui::RawImage> rawImage;
    engine::Handle<engine::RectTransform> rectTransform;
    engine::Handle<VideoLoopManager> videoLoopManagerScript;
    glm::vec4 pressedVideoClipColor { 1.0f };
    glm::vec4 releasedVideoClipColor { 1.0f };
    glm::vec4 activatedLoopVideoClipColor { 1.0f };
    glm::vec4 deactivatedLoopVideoClipColor { 1.0f };
    bool registerActivatedLoop { false };
    bool registerDeactivatedLoop { false };
    bool registerReleased { false };
    bool registerStopActiveLoop { false };
    bool startingPressedVideo { false };
    engine::Handle<engine::VideoPlayer> videoPlayerPressed;
    engine::Handle<engine::VideoPlayer> videoPlayerResleased;
    RenderTextureFormat renderTextureFormat { RenderTextureFormat::ARGB32 };
    std::shared_ptr<engine::Texture2D> renderTexturePressed;
    std::shared_ptr<engine::Texture2D> renderTextureReleased;
    bool videoPlayerPressedPrepareFlag { false };
    bool videoPlayerResleasedPrepareFlag { false };
    bool videoPlayerPressedPrepareREQ { false };
    bool videoPlayerResleasedPrepareREQ { false };

    const std::shared_ptr<engine::VideoClip>& pressedVideoClip() const { return pressedClip; }
    void setPressedVideoClip(std::shared_ptr<engine::VideoClip> clip) override;
    const std::shared_ptr<engine::VideoClip>& releasedVideoClip() const { return releasedClip; }
    void setReleasedVideoClip(std::shared_ptr<engine::VideoClip> clip) override;
    const std::shared_ptr<engine::VideoClip>& activatedLoopVideoClip() const { return activatedLoopClip; }
    void setActivatedLoopVideoClip(std::shared_ptr<engine::VideoClip> clip) override;
    const std::shared_ptr<engine::VideoClip>& deactivatedLoopVideoClip() const { return deactivatedLoopClip; }
    void setDeactivatedLoopVideoClip(std::shared_ptr<engine::VideoClip> clip) override;

    bool leftVideoPos() const { return anchors.left; }
    void setLeftVideoPos(bool value);
    bool centreVideoPos() const { return anchors.centre; }
    void setCentreVideoPos(bool value);
    bool rightVideoPos() const { return anchors.right; }
    void setRightVideoPos(bool value);
    bool strechVideoPos() const { return anchors.strech; }
    void setStrechVideoPos(bool value);
    void SetVideoAnchor(glm::vec2 max, glm::vec2 min, bool enableAspectRatioFiter);
    void ResetAllVideoPosBool() { anchors = ClipAnchorFlags {}; }

    // Store the colour only; it tints the picture the next time that slot starts.
    void SetColorPressed(glm::vec4 color) { pressedVideoClipColor = color; }
    void SetColorReleased(glm::vec4 color) { releasedVideoClipColor = color; }
    void SetColorActiveLoop(glm::vec4 color) { activatedLoopVideoClipColor = color; }
    void SetColorInactiveLoop(glm::vec4 color) { deactivatedLoopVideoClipColor = color; }

    void playActivatedVideo();
    void playDeactivatedVideo();

    void CreatNewRendererTexture();
    void StopAllVideplayer();
    void PlayPressedVideo();
    void PlayReleasedVideo();
    void PlayActivatedLoopVideo();
    void PlayDeactivatedLoopVideo();
    void OnloopPointReached(engine::VideoPlayer& vp);
    void videoPlayerPressedPrepareCompleted(engine::VideoPlayer& vp);
    void videoPlayerResleasedPrepareCompleted(engine::VideoPlayer& vp);
    void UpdateAspectRatio(engine::VideoPlayer&) { }

    void awake() override;
    void start() override;
    void update() override;
    void onRectTransformDimensionsChange() override { CreatNewRendererTexture(); }
    void onDisable() override;
    void onDestroy() override;

private:
    // A clip that is set and has not failed to prepare.
    bool playable(
        const std::shared_ptr<engine::VideoClip>& clip, const engine::Handle<engine::VideoPlayer>& own) const;
    bool loopPlayable(const std::shared_ptr<engine::VideoClip>& clip) const;
    void setOwnClip(engine::Handle<engine::VideoPlayer>& player, std::shared_ptr<engine::VideoClip>& slot,
        std::shared_ptr<engine::VideoClip> clip);
    void setLoopClip(std::shared_ptr<engine::VideoClip>& slot, std::shared_ptr<engine::VideoClip> clip);
    void leaveLoop(const std::shared_ptr<engine::VideoClip>& clip);
    void setShown(bool shown);
    void showPlayer(
        engine::VideoPlayer* player, const std::shared_ptr<engine::Texture2D>& texture, glm::vec4 tint);
    void ownPlayerFailed(engine::VideoPlayer& vp);
    void loopPlayerFailed(engine::VideoPlayer& vp);
    void prepareWhileNeeded(
        engine::VideoPlayer* player, bool& flag, const std::shared_ptr<engine::VideoClip>& clip);
    engine::VideoPlayer* makeOwnPlayer(const char* name);
    // Makes the missing own player of that slot when its first clip comes.
    void makeOwnPlayerFor(engine::Handle<engine::VideoPlayer>& player);
    void listenTo(engine::VideoPlayer& player, bool pressed);

    std::shared_ptr<engine::VideoClip> pressedClip;
    std::shared_ptr<engine::VideoClip> releasedClip;
    std::shared_ptr<engine::VideoClip> activatedLoopClip;
    std::shared_ptr<engine::VideoClip> deactivatedLoopClip;
    ClipAnchorFlags anchors;
    // Pressed and not released since: only then may the pressed clip lead to the active loop.
    bool pressHeld { false };
    // The player whose picture is on screen.
    engine::Handle<engine::VideoPlayer> onScreen;
    std::vector<engine::ScopedConnection> connections;
};
