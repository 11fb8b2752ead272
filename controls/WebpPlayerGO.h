// The animated-WebP widget of push and toggle buttons: an intro and a loop per state.
#pragma once

#include "controls/ClipAnchoring.h"
#include "controls/PickerSeams.h"
#include "controls/WebpManager.h"
#include "controls/WepPlayer.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/RectTransform.h"
#include "engine/Signal.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/RawImage.h"
#include "shell/PrefabManager.h"

#include <glm/glm.hpp>
#include <memory>

// A state change plays that state's intro once, then its loop while the state lasts; a
// state without an intro goes straight to its loop, one without clips hides the widget.
// Intros play on players of the widget's own (children of its object); loops use the
// clip's shared loop player from WebpManager unless sharing is off. Requests that come
// while an intro plays only record the state asked for; the intro finishes first. Main
// thread only.
//
// The position flags place the picture whenever they are set, active or not.
// Buttons call: InitWebp after filling the slots, StartActiveWebpSequence on press and
// StartInactiveWebpSequence on release and whenever the button is shown. The four clip
// slots (activeIntroWebpClip, inactiveIntroWebpClip, activeLoopWebpClip,
// inactiveLoopWebpClip) are IWebpClipWidget's, which the clip picker fills.
class WebpPlayerGO : public engine::Component, public IWebpClipWidget {
public:
    enum class AnimationCurrentlyPlaying {
        NONE = 0,
        ACTIVE_INTRO = 1,
        ACTIVE_LOOP = 2,
        INACTIVE_INTRO = 3,
        INACTIVE_LOOP = 4
    };
    enum class RequestWebpSequence { ACTIVE = 0, INACTIVE = 1, STOP = 2 };

    engine::Handle<engine::ui::AspectRatioFitter> aspectRatioFitter;
    engine::Handle<engine::ui::RawImage> rawImage;
    engine::Handle<engine::RectTransform> rectTransform;
    AnimationCurrentlyPlaying animationCurrentlyPlayingLoop { AnimationCurrentlyPlaying::NONE };
    bool SynchActiveLoopClip { true };
    bool SynchInactiveLoopClip { true };
    bool normallyOff { true };
    glm::vec4 activeIntroColor { 1.0f };
    glm::vec4 activeLoopColor { 1.0f };
    glm::vec4 inactiveIntroColor { 1.0f };
    glm::vec4 inactiveLoopColor { 1.0f };
    bool initialised { false };
    engine::Handle<WebpManager> webpManager;
    RequestWebpSequence webpSequence { RequestWebpSequence::ACTIVE };
    engine::Handle<WepPlayer> ActiveIntroWepPlayer;
    engine::Handle<WepPlayer> ActiveLoopWepPlayer;
    engine::Handle<WepPlayer> InactiveIntroWepPlayer;
    engine::Handle<WepPlayer> InactiveLoopWepPlayer;
    AnimationCurrentlyPlaying oldAnimationCurrentlyPlayingLoop { AnimationCurrentlyPlaying::NONE };
    shell::ObjectTemplate webPDecoderPrefab;

    WebpPlayerGO();

    bool leftWebpPos() const { return anchors.left; }
    void setLeftWebpPos(bool value);
    bool centreWebpPos() const { return anchors.centre; }
    void setCentreWebpPos(bool value);
    bool rightWebpPos() const { return anchors.right; }
    void setRightWebpPos(bool value);
    bool strechWebpPos() const { return anchors.strech; }
    void setStrechWebpPos(bool value);
    void SetVideoAnchor(glm::vec2 max, glm::vec2 min, bool enableAspectRatioFiter);
    void ResetAllVideoPosBool() { anchors = ClipAnchorFlags {}; }

    // Store the colour only; it tints the picture the next time that slot starts.
    void SetColorActiveIntro(glm::vec4 color) { activeIntroColor = color; }
    void SetColorInactiveIntro(glm::vec4 color) { inactiveIntroColor = color; }
    void SetColorActiveLoop(glm::vec4 color) { activeLoopColor = color; }
    void SetColorInactiveLoop(glm::vec4 color) { inactiveLoopColor = color; }

    void InitWebp() override;
    void InitPlayers(const std::shared_ptr<WebpManager::WebPClip>& webpClip,
        engine::Handle<WepPlayer>& player, bool isLooping);
    void InitLoopPlayers(bool SynchLoop, const std::shared_ptr<WebpManager::WebPClip>& webPClip,
        engine::Handle<WepPlayer>& wepPlayer);
    void UnsubscribeAll();
    void StartNextWebpAnim(WepPlayer* wepPlayer, AnimationCurrentlyPlaying currentlyPlaying);
    void StopWebpSequence();
    void StartActiveWebpSequence();
    void StartInactiveWebpSequence();

    void ActiveIntroWepPlayerStopped();
    void InactiveIntroWepPlayerStopped();
    void ActiveLoopWepPlayerStopped() { }
    void InactiveLoopWepPlayerStopped() { }

    void awake() override;
    void start() override;
    void onDisable() override;
    void onDestroy() override;

private:
    // Fills the part handles the template left empty. The position setters call it too: a
    // load fills the widget while its object is still inactive, before awake() has run.
    void findParts();
    void findManager();
    void setShown(bool shown);
    bool isShared(const engine::Handle<WepPlayer>& player) const;

    ClipAnchorFlags anchors { false, false, false, true };
    engine::ScopedConnection activeIntroSubscription;
    engine::ScopedConnection inactiveIntroSubscription;
    engine::ScopedConnection activeLoopSubscription;
    engine::ScopedConnection inactiveLoopSubscription;
};
