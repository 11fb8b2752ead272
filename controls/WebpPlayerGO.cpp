// Sequencing of the animated-WebP widget's intros and loops.
#include "controls/WebpPlayerGO.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"

// Steps the widget's picture through an intro and then a loop for the state asked for. InitWebp
// fills the four player slots and connects to their signals; the two start-sequence methods then
// choose a slot and StartNextWebpAnim puts it on screen. animationCurrentlyPlayingLoop holds what
// is on screen and webpSequence what was last requested, which decides what follows when an intro
// ends. With a shared player the widget is a holder from InitLoopPlayers until UnsubscribeAll, and
// a viewer just while that loop is on screen. InitWebp has to run before a sequence is started,
// because empty slots make the widget hide.
WebpPlayerGO::WebpPlayerGO() = default;

void WebpPlayerGO::awake()
{
    findParts();
}

void WebpPlayerGO::findParts()
{
    // The template may name its parts; the widget's own object holds them otherwise.
    if (!rawImage)
        rawImage = getComponent<engine::ui::RawImage>();
    if (!aspectRatioFitter)
        aspectRatioFitter = getComponent<engine::ui::AspectRatioFitter>();
    if (!rectTransform)
        rectTransform = engine::Handle<engine::RectTransform>(object()->rectTransform());
}

void WebpPlayerGO::findManager()
{
    webpManager = WebpManager::WebpManagerScript;
    if (webpManager)
        webPDecoderPrefab = webpManager->webpPlayerPrefab;
}

void WebpPlayerGO::start()
{
    findManager();
}

void WebpPlayerGO::setShown(bool shown)
{
    if (object()->activeSelf() != shown)
        object()->setActive(shown);
}

// A null handle counts as not shared, so callers that mean "a player of our own" must test the
// handle as well.
bool WebpPlayerGO::isShared(const engine::Handle<WepPlayer>& player) const
{
    return player && player->synchronePlayer;
}

void WebpPlayerGO::setLeftWebpPos(bool value)
{
    findParts();
    setClipAnchor(anchors, ClipAnchor::Left, value, aspectRatioFitter.get(), rectTransform.get());
}

void WebpPlayerGO::setCentreWebpPos(bool value)
{
    findParts();
    setClipAnchor(anchors, ClipAnchor::Centre, value, aspectRatioFitter.get(), rectTransform.get());
}

void WebpPlayerGO::setRightWebpPos(bool value)
{
    findParts();
    setClipAnchor(anchors, ClipAnchor::Right, value, aspectRatioFitter.get(), rectTransform.get());
}

void WebpPlayerGO::setStrechWebpPos(bool value)
{
    findParts();
    setClipAnchor(anchors, ClipAnchor::Stretch, value, aspectRatioFitter.get(), rectTransform.get());
}

void WebpPlayerGO::SetVideoAnchor(glm::vec2 max, glm::vec2 min, bool enableAspectRatioFiter)
{
    findParts();
    anchorClipRect(anchors, max, min, enableAspectRatioFiter, aspectRatioFitter.get(), rectTransform.get());
}

void WebpPlayerGO::InitWebp()
{
    // Buttons may call this before start() has run, so the manager and the player template are
    // fetched here too.
    if (!initialised)
        findManager();
    // Stopping and leaving come first, while the slots still point at the old players; refilling
    // them earlier would lose the shared players this widget must leave.
    StopWebpSequence();
    UnsubscribeAll();

    InitPlayers(activeIntroWebpClip, ActiveIntroWepPlayer, false);
    InitPlayers(inactiveIntroWebpClip, InactiveIntroWepPlayer, false);
    InitLoopPlayers(SynchActiveLoopClip, activeLoopWebpClip, ActiveLoopWepPlayer);
    InitLoopPlayers(SynchInactiveLoopClip, inactiveLoopWebpClip, InactiveLoopWepPlayer);

    // Intros are followed through their looping point, which is reached when a pass is complete.
    // An immediate stop in the middle of a pass emits OnStopped instead, so cutting an intro short
    // does not set off its loop.
    if (ActiveIntroWepPlayer)
        activeIntroSubscription = ActiveIntroWepPlayer->OnLoopingPointReached.connect(
            this, [this] { ActiveIntroWepPlayerStopped(); });
    if (InactiveIntroWepPlayer)
        inactiveIntroSubscription = InactiveIntroWepPlayer->OnLoopingPointReached.connect(
            this, [this] { InactiveIntroWepPlayerStopped(); });
    if (ActiveLoopWepPlayer)
        activeLoopSubscription
            = ActiveLoopWepPlayer->OnStopped.connect(this, [this] { ActiveLoopWepPlayerStopped(); });
    if (InactiveLoopWepPlayer)
        inactiveLoopSubscription
            = InactiveLoopWepPlayer->OnStopped.connect(this, [this] { InactiveLoopWepPlayerStopped(); });

    initialised = true;
    // The resting state shows its loop straight away, without the intro. With normallyOff that is
    // the inactive loop, otherwise the active one; if that slot is empty the widget's visibility
    // is left as it was.
    if (normallyOff) {
        if (InactiveLoopWepPlayer)
            StartNextWebpAnim(InactiveLoopWepPlayer.get(), AnimationCurrentlyPlaying::INACTIVE_LOOP);
    } else if (ActiveLoopWepPlayer) {
        StartNextWebpAnim(ActiveLoopWepPlayer.get(), AnimationCurrentlyPlaying::ACTIVE_LOOP);
    }
}

void WebpPlayerGO::InitPlayers(
    const std::shared_ptr<WebpManager::WebPClip>& webpClip, engine::Handle<WepPlayer>& player, bool isLooping)
{
    // An emptied slot destroys a player of the widget's own, but just lets go of a shared one,
    // which other widgets may still be showing.
    if (!webpClip) {
        if (player && !isShared(player))
            player->object()->destroy();
        player.reset();
        return;
    }
    if (isShared(player))
        player.reset(); // sharing was turned off: this slot gets a player of its own
    // An own player from an earlier InitWebp is kept and given the new clip, so the template is
    // instantiated once per slot.
    if (!player) {
        if (!webPDecoderPrefab) {
            engine::logError(
                "WebpPlayerGO " + object()->name() + ": no player template, the clip cannot play");
            return;
        }
        engine::SceneObject* made = webPDecoderPrefab.instantiate(scene());
        WepPlayer* own = made ? made->getComponent<WepPlayer>() : nullptr;
        if (!own) {
            if (made)
                made->destroyImmediate();
            engine::logError("WebpPlayerGO " + object()->name() + ": the player template has no WepPlayer");
            return;
        }
        made->setParent(object(), false);
        player = engine::Handle<WepPlayer>(own);
    }
    // Set before the clip, because ChangeWebpAnim may start the player at once when
    // autoStartOnenable is on.
    player->isLooping = isLooping;
    player->ChangeWebpAnim(webpClip);
}

void WebpPlayerGO::InitLoopPlayers(bool SynchLoop, const std::shared_ptr<WebpManager::WebPClip>& webPClip,
    engine::Handle<WepPlayer>& wepPlayer)
{
    if (!SynchLoop) {
        InitPlayers(webPClip, wepPlayer, true);
        return;
    }
    if (wepPlayer && !isShared(wepPlayer))
        wepPlayer->object()->destroy(); // sharing was turned on: the own player goes
    wepPlayer.reset();
    // The widget's object is passed as the holder. If both loop slots use the same clip they get
    // the same player, and the object is listed there once.
    if (webPClip && webpManager)
        wepPlayer = engine::Handle<WepPlayer>(webpManager->GetWebPlayerInactiveLoopKP(webPClip, object()));
}

void WebpPlayerGO::UnsubscribeAll()
{
    // Disconnected before leaving the players, so nothing emitted while they stop calls back into
    // this widget.
    activeIntroSubscription.disconnect();
    inactiveIntroSubscription.disconnect();
    activeLoopSubscription.disconnect();
    inactiveLoopSubscription.disconnect();
    for (engine::Handle<WepPlayer>* slot : { &ActiveLoopWepPlayer, &InactiveLoopWepPlayer }) {
        if (!isShared(*slot))
            continue;
        // Both loops may share one player; the second slot finds it already left.
        WepPlayer* player = slot->get();
        // Leaves as viewer first and as holder second: the second step may destroy the player, so
        // it must not be used afterwards.
        player->UnRegisterTexture(object());
        if (WebpManager* manager = webpManager.get())
            manager->UnsuscribeGameObject(player, object());
    }
}

void WebpPlayerGO::StartNextWebpAnim(WepPlayer* wepPlayer, AnimationCurrentlyPlaying currentlyPlaying)
{
    if (!wepPlayer) {
        setShown(false);
        animationCurrentlyPlayingLoop = AnimationCurrentlyPlaying::NONE;
        return;
    }
    setShown(true);
    if (auto* image = rawImage.get()) {
        // Decoded frames are written into this same texture for as long as the clip stays loaded,
        // so the image is set once here and not once per frame.
        image->setTexture(wepPlayer->decodedTexture2D);
        switch (currentlyPlaying) {
        case AnimationCurrentlyPlaying::ACTIVE_INTRO:
            image->setColor(activeIntroColor);
            break;
        case AnimationCurrentlyPlaying::ACTIVE_LOOP:
            image->setColor(activeLoopColor);
            break;
        case AnimationCurrentlyPlaying::INACTIVE_INTRO:
            image->setColor(inactiveIntroColor);
            break;
        case AnimationCurrentlyPlaying::INACTIVE_LOOP:
            image->setColor(inactiveLoopColor);
            break;
        case AnimationCurrentlyPlaying::NONE:
            break;
        }
    }
    // With mode None the picture fills its anchors freely. Otherwise the ratio follows the clip:
    // 640 by 360 gives about 1.78. The size test also keeps a zero height out of the division.
    if (auto* fitter = aspectRatioFitter.get();
        fitter && fitter->aspectMode() != engine::ui::AspectMode::None) {
        const auto& clip = wepPlayer->webPClip;
        if (clip && clip->Width > 0 && clip->Height > 0)
            fitter->setAspectRatio(static_cast<float>(clip->Width) / static_cast<float>(clip->Height));
    }
    // A shared player starts for its first viewer and runs until the last one leaves, so the
    // widget signs in rather than commanding it. An own player is started directly.
    if (wepPlayer->synchronePlayer)
        wepPlayer->RegisterTexture(object());
    else
        wepPlayer->StartWebpAnim();
    animationCurrentlyPlayingLoop = currentlyPlaying;
}

void WebpPlayerGO::StopWebpSequence()
{
    // With STOP recorded, an intro that still reaches its looping point starts no loop.
    webpSequence = RequestWebpSequence::STOP;
    WepPlayer* onScreen = nullptr;
    switch (animationCurrentlyPlayingLoop) {
    case AnimationCurrentlyPlaying::ACTIVE_INTRO:
        onScreen = ActiveIntroWepPlayer.get();
        break;
    case AnimationCurrentlyPlaying::INACTIVE_INTRO:
        onScreen = InactiveIntroWepPlayer.get();
        break;
    case AnimationCurrentlyPlaying::ACTIVE_LOOP:
        onScreen = ActiveLoopWepPlayer.get();
        break;
    case AnimationCurrentlyPlaying::INACTIVE_LOOP:
        onScreen = InactiveLoopWepPlayer.get();
        break;
    case AnimationCurrentlyPlaying::NONE:
        break;
    }
    // Other widgets may be showing a shared player, so this one just signs out as viewer; an own
    // player is told to stop.
    if (onScreen) {
        if (onScreen->synchronePlayer)
            onScreen->UnRegisterTexture(object());
        else
            onScreen->StopwebpAnimation();
    }
    // Must be cleared, since the start methods merely record a request while an intro is noted as
    // playing.
    animationCurrentlyPlayingLoop = AnimationCurrentlyPlaying::NONE;
}

void WebpPlayerGO::StartActiveWebpSequence()
{
    // Either intro is allowed to finish. If release comes during the active intro, INACTIVE is
    // recorded here by the sister method, and the intro's end then starts the inactive sequence;
    // pressing again before that end puts ACTIVE back and leads to the active loop.
    if (animationCurrentlyPlayingLoop == AnimationCurrentlyPlaying::ACTIVE_INTRO
        || animationCurrentlyPlayingLoop == AnimationCurrentlyPlaying::INACTIVE_INTRO) {
        webpSequence = RequestWebpSequence::ACTIVE;
        return;
    }
    // If the same shared loop is already showing, signing out and in again does not interrupt it:
    // the stop requested by the last viewer's leaving is called off by the new start.
    StopWebpSequence();
    if (ActiveIntroWepPlayer) {
        StartNextWebpAnim(ActiveIntroWepPlayer.get(), AnimationCurrentlyPlaying::ACTIVE_INTRO);
        // StopWebpSequence has just set STOP, so the request is restored here; without it the
        // intro's end would hide the widget instead of going on to the loop.
        webpSequence = RequestWebpSequence::ACTIVE;
    } else if (ActiveLoopWepPlayer) {
        StartNextWebpAnim(ActiveLoopWepPlayer.get(), AnimationCurrentlyPlaying::ACTIVE_LOOP);
    } else {
        setShown(false);
    }
}

void WebpPlayerGO::StartInactiveWebpSequence()
{
    if (animationCurrentlyPlayingLoop == AnimationCurrentlyPlaying::ACTIVE_INTRO
        || animationCurrentlyPlayingLoop == AnimationCurrentlyPlaying::INACTIVE_INTRO) {
        webpSequence = RequestWebpSequence::INACTIVE;
        return;
    }
    StopWebpSequence();
    if (InactiveIntroWepPlayer) {
        StartNextWebpAnim(InactiveIntroWepPlayer.get(), AnimationCurrentlyPlaying::INACTIVE_INTRO);
        // Restored after the stop as in the active sequence, so that InactiveIntroWepPlayerStopped
        // finds INACTIVE and starts the loop.
        webpSequence = RequestWebpSequence::INACTIVE;
    } else if (InactiveLoopWepPlayer) {
        StartNextWebpAnim(InactiveLoopWepPlayer.get(), AnimationCurrentlyPlaying::INACTIVE_LOOP);
    } else {
        setShown(false);
    }
}

void WebpPlayerGO::ActiveIntroWepPlayerStopped()
{
    // Cleared before anything else, or StartInactiveWebpSequence would take the finished intro for
    // a running one and just record the request again.
    animationCurrentlyPlayingLoop = AnimationCurrentlyPlaying::NONE;
    if (webpSequence == RequestWebpSequence::INACTIVE)
        StartInactiveWebpSequence();
    else if (webpSequence == RequestWebpSequence::ACTIVE && ActiveLoopWepPlayer)
        StartNextWebpAnim(ActiveLoopWepPlayer.get(), AnimationCurrentlyPlaying::ACTIVE_LOOP);
    else
        setShown(false);
}

void WebpPlayerGO::InactiveIntroWepPlayerStopped()
{
    animationCurrentlyPlayingLoop = AnimationCurrentlyPlaying::NONE;
    // The state changed during the intro, so the whole active sequence runs, its own intro
    // included.
    if (webpSequence == RequestWebpSequence::ACTIVE)
        StartActiveWebpSequence();
    else if (webpSequence == RequestWebpSequence::INACTIVE && InactiveLoopWepPlayer)
        StartNextWebpAnim(InactiveLoopWepPlayer.get(), AnimationCurrentlyPlaying::INACTIVE_LOOP);
    else
        setShown(false);
}

void WebpPlayerGO::onDisable()
{
    // Noted before StopWebpSequence resets it to NONE. Disabling gives up viewing but not holding,
    // so a shared clip stays loaded for the next start.
    oldAnimationCurrentlyPlayingLoop = animationCurrentlyPlayingLoop;
    if (animationCurrentlyPlayingLoop != AnimationCurrentlyPlaying::NONE)
        StopWebpSequence();
}

void WebpPlayerGO::onDestroy()
{
    // Shared players live at the scene root and do not go with this object, so it has to leave
    // them here. A holder that vanishes without leaving is dropped from the list just when another
    // holder leaves.
    if (initialised) {
        StopWebpSequence();
        UnsubscribeAll();
    }
}
