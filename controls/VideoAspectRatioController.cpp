// The video widget's slots, requests and hand-overs between its own and the shared players.
#include "controls/VideoAspectRatioController.h"

#include "controls/videoLoopPlayerData.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/video/VideoDecoder.h"

namespace {

// A player rewound when interrupted this far into its clip; earlier it resumes.
constexpr double rewindAfter = 0.5;

} // namespace

// Each own player gets a child object of its own under the widget, so the two players can be
// enabled, disabled and rewound without touching each other or the picture.
engine::VideoPlayer* VideoAspectRatioController::makeOwnPlayer(const char* name)
{
    engine::SceneObject* child = scene().createObject(name, object());
    return child->addComponent<engine::VideoPlayer>();
}

// Ties one player's signals to this widget. The slot is fixed by `pressed` at this moment, so the
// caller must know which one it is. Call it once per player: the connections stay until onDestroy,
// and a second set would run each handler twice.
void VideoAspectRatioController::listenTo(engine::VideoPlayer& player, bool pressed)
{
    connections.emplace_back(
        player.started.connect(this, [this](engine::VideoPlayer& vp) { UpdateAspectRatio(vp); }));
    connections.emplace_back(player.prepareCompleted.connect(this, [this, pressed](engine::VideoPlayer& vp) {
        pressed ? videoPlayerPressedPrepareCompleted(vp) : videoPlayerResleasedPrepareCompleted(vp);
    }));
    // The end of a clip is what moves the widget on: OnloopPointReached then plays whichever
    // request is still registered.
    connections.emplace_back(
        player.loopPointReached.connect(this, [this](engine::VideoPlayer& vp) { OnloopPointReached(vp); }));
    connections.emplace_back(player.errorReceived.connect(
        this, [this](engine::VideoPlayer& vp, const std::string&) { ownPlayerFailed(vp); }));
}

void VideoAspectRatioController::makeOwnPlayerFor(engine::Handle<engine::VideoPlayer>& player)
{
    // The slot is recognised by the address of the handle, so callers must pass the member itself.
    // A copy of videoPlayerPressed would count as the released slot.
    const bool pressed = &player == &videoPlayerPressed;
    player = makeOwnPlayer(pressed ? "videoPlayerPressed" : "videoPlayerResleased");
    // Made before start, start listens to it; made after, it is listened to here.
    if (hasStarted())
        listenTo(*player, pressed);
}

void VideoAspectRatioController::awake()
{
    // The template may name its parts; missing ones are made here. The picture sits on a
    // child of its own, so hiding it leaves the players (and their positions) alone. The own
    // players wait for their first clip: most buttons never get one, and a player with no
    // clip shows nothing.
    if (!rawImage)
        rawImage = getComponentInChildren<engine::ui::RawImage>(true);
    // Anchors from 0,0 to 1,1 with a zero size delta make the new picture fill its parent. It
    // takes no raycasts, so it does not catch pointer hits meant for the button.
    if (!rawImage) {
        engine::SceneObject* picture = scene().createUiObject("RawImage", object());
        picture->rectTransform()->setAnchors({ 0.0f, 0.0f }, { 1.0f, 1.0f });
        picture->rectTransform()->setSizeDelta({ 0.0f, 0.0f });
        rawImage = picture->addComponent<engine::ui::RawImage>();
        rawImage->setRaycastTarget(false);
    }
    // The fitter and the rect are taken from the picture's object, so the picture has to be
    // settled before these steps. The anchor setters pass both on.
    if (!aspectRatioFitter)
        aspectRatioFitter = rawImage->object()->getComponent<engine::ui::AspectRatioFitter>();
    if (!aspectRatioFitter)
        aspectRatioFitter = rawImage->object()->addComponent<engine::ui::AspectRatioFitter>();
    if (!rectTransform)
        rectTransform = engine::Handle<engine::RectTransform>(rawImage->object()->rectTransform());
}

void VideoAspectRatioController::start()
{
    // The methods here read the static handle afresh at each use and not this copy, so they follow
    // a manager that comes or goes after start.
    videoLoopManagerScript = VideoLoopManager::VideoLoopManagerStatic;
    for (engine::VideoPlayer* player : { videoPlayerPressed.get(), videoPlayerResleased.get() })
        if (player)
            listenTo(*player, player == videoPlayerPressed.get());
    renderTextureFormat = RenderTextureFormat::ARGB32;
    CreatNewRendererTexture();
}

// Shared by the pressed and released setters. The slot is written first, because update and
// playable read the clip from there even while no player exists. A null clip never makes a player;
// it only empties and disables one that is already there.
void VideoAspectRatioController::setOwnClip(engine::Handle<engine::VideoPlayer>& player,
    std::shared_ptr<engine::VideoClip>& slot, std::shared_ptr<engine::VideoClip> clip)
{
    slot = clip;
    if (!player && clip)
        makeOwnPlayerFor(player);
    engine::VideoPlayer* p = player.get();
    if (!p)
        return;
    if (!clip) {
        p->setClip(nullptr);
        p->setEnabled(false);
        return;
    }
    p->setEnabled(true);
    // The order matters: CreatNewRendererTexture reads the size from the player and skips a player
    // that still has a target. Going from a 640x360 clip to a 1280x720 one, the new clip must be
    // set and the old target cleared first, or the picture would keep the 640x360 texture.
    p->setClip(std::move(clip));
    p->setTargetTexture(nullptr);
    (p == videoPlayerPressed.get() ? renderTexturePressed : renderTextureReleased).reset();
    CreatNewRendererTexture();
}

void VideoAspectRatioController::setPressedVideoClip(std::shared_ptr<engine::VideoClip> clip)
{
    setOwnClip(videoPlayerPressed, pressedClip, std::move(clip));
}

void VideoAspectRatioController::setReleasedVideoClip(std::shared_ptr<engine::VideoClip> clip)
{
    setOwnClip(videoPlayerResleased, releasedClip, std::move(clip));
}

void VideoAspectRatioController::leaveLoop(const std::shared_ptr<engine::VideoClip>& clip)
{
    VideoLoopManager* manager = VideoLoopManager::VideoLoopManagerStatic.get();
    if (!manager || !clip)
        return;
    // Stops showing before it stops holding, since the shared player may go away with its last
    // holder.
    manager->UnRegisterTexture(clip, object());
    manager->UnRegisterGameObject(clip, object());
}

void VideoAspectRatioController::setLoopClip(
    std::shared_ptr<engine::VideoClip>& slot, std::shared_ptr<engine::VideoClip> clip)
{
    // Setting the same clip again must not leave the loop: a sole holder would lose the shared
    // player and have it made anew.
    if (slot && slot != clip)
        leaveLoop(slot);
    VideoLoopManager* manager = VideoLoopManager::VideoLoopManagerStatic.get();
    if (clip && manager) {
        // Compares with the old clip, so the slot may only be overwritten at the end. Registering
        // again with an unchanged clip is allowed, but the failure handler is connected only on
        // joining, which keeps repeated calls from piling up connections.
        const bool joining = slot != clip;
        engine::VideoPlayer* shared = manager->RegisterGameObject(clip, object());
        if (shared && joining)
            connections.emplace_back(shared->errorReceived.connect(
                this, [this](engine::VideoPlayer& vp, const std::string&) { loopPlayerFailed(vp); }));
    }
    slot = std::move(clip);
}

void VideoAspectRatioController::setActivatedLoopVideoClip(std::shared_ptr<engine::VideoClip> clip)
{
    setLoopClip(activatedLoopClip, std::move(clip));
}

void VideoAspectRatioController::setDeactivatedLoopVideoClip(std::shared_ptr<engine::VideoClip> clip)
{
    setLoopClip(deactivatedLoopClip, std::move(clip));
}

void VideoAspectRatioController::setLeftVideoPos(bool value)
{
    setClipAnchor(anchors, ClipAnchor::Left, value, aspectRatioFitter.get(), rectTransform.get());
}

void VideoAspectRatioController::setCentreVideoPos(bool value)
{
    setClipAnchor(anchors, ClipAnchor::Centre, value, aspectRatioFitter.get(), rectTransform.get());
}

void VideoAspectRatioController::setRightVideoPos(bool value)
{
    setClipAnchor(anchors, ClipAnchor::Right, value, aspectRatioFitter.get(), rectTransform.get());
}

void VideoAspectRatioController::setStrechVideoPos(bool value)
{
    setClipAnchor(anchors, ClipAnchor::Stretch, value, aspectRatioFitter.get(), rectTransform.get());
}

// The maximum comes before the minimum, here and in the call below. Both are vec2, so a swapped
// pair would still compile.
void VideoAspectRatioController::SetVideoAnchor(glm::vec2 max, glm::vec2 min, bool enableAspectRatioFiter)
{
    anchorClipRect(anchors, max, min, enableAspectRatioFiter, aspectRatioFitter.get(), rectTransform.get());
}

// Gives a texture to each own player that has a clip but no target. It also runs on every change
// of the widget's rectangle, where a player with a target is skipped: the texture follows the
// clip's size, not the widget's.
void VideoAspectRatioController::CreatNewRendererTexture()
{
    for (engine::VideoPlayer* player : { videoPlayerPressed.get(), videoPlayerResleased.get() }) {
        if (!player || !player->clip() || player->targetTexture())
            continue;
        const int w = player->width(), h = player->height();
        // Refused before allocating; such a clip fails its preparation anyway.
        if (!engine::VideoDecoder::withinCaps(w, h))
            continue;
        auto texture = std::make_shared<engine::Texture2D>(w, h);
        (player == videoPlayerPressed.get() ? renderTexturePressed : renderTextureReleased) = texture;
        player->setTargetTexture(std::move(texture));
    }
}

// Asks for preparation on every second update until the player is ready. With a clip set and the
// flag false, the first update sets the flag and calls prepare, the second only clears the flag,
// and the third asks again. Once prepared, the flag just stays false.
void VideoAspectRatioController::prepareWhileNeeded(
    engine::VideoPlayer* player, bool& flag, const std::shared_ptr<engine::VideoClip>& clip)
{
    if (!player)
        return;
    if (player->isPrepared() || flag) {
        flag = false;
    } else if (clip) {
        flag = true;
        player->prepare(); // does nothing while preparing or once the clip has failed
    }
}

void VideoAspectRatioController::update()
{
    prepareWhileNeeded(videoPlayerPressed.get(), videoPlayerPressedPrepareFlag, pressedClip);
    prepareWhileNeeded(videoPlayerResleased.get(), videoPlayerResleasedPrepareFlag, releasedClip);
    // The stop is carried out here and not where it was asked for. A press that comes before this
    // update clears the request, so a quick release and press does not blank the picture.
    if (registerStopActiveLoop) {
        registerStopActiveLoop = false;
        StopAllVideplayer();
        setShown(false);
    }
}

// Touches the object only when its state really changes. Hiding also forgets the player on screen,
// so a later failure of that player no longer asks for a stop.
void VideoAspectRatioController::setShown(bool shown)
{
    if (auto* image = rawImage.get(); image && image->object()->activeSelf() != shown)
        image->object()->setActive(shown);
    if (!shown)
        onScreen.reset();
}

// Only switches the picture over; starting the player is left to the caller. A null player with a
// null texture is allowed and leaves no player recorded as on screen.
void VideoAspectRatioController::showPlayer(
    engine::VideoPlayer* player, const std::shared_ptr<engine::Texture2D>& texture, glm::vec4 tint)
{
    onScreen = engine::Handle<engine::VideoPlayer>(player);
    if (auto* image = rawImage.get()) {
        image->setTexture(texture);
        image->setColor(tint);
    }
}

// Silences everything this widget shows. The shared loops are given up as shown but still held, so
// their players remain for the next time. Callers must run this before starting the next player,
// because it would pause or unregister that one too.
void VideoAspectRatioController::StopAllVideplayer()
{
    for (engine::VideoPlayer* player : { videoPlayerPressed.get(), videoPlayerResleased.get() })
        if (player)
            player->pause();
    if (VideoLoopManager* manager = VideoLoopManager::VideoLoopManagerStatic.get()) {
        if (activatedLoopClip)
            manager->UnRegisterTexture(activatedLoopClip, object());
        if (deactivatedLoopClip)
            manager->UnRegisterTexture(deactivatedLoopClip, object());
    }
    // A prepared player stopped at 0.7 seconds goes back to 0, while one stopped at 0.3 keeps its
    // position and goes on from there at the next play.
    for (engine::VideoPlayer* player : { videoPlayerPressed.get(), videoPlayerResleased.get() })
        if (player && player->isPrepared() && player->time() >= rewindAfter)
            player->setTime(0.0);
}

bool VideoAspectRatioController::playable(
    const std::shared_ptr<engine::VideoClip>& clip, const engine::Handle<engine::VideoPlayer>& own) const
{
    return clip && own && !own->hasFailed();
}

// Asks the manager's player and not the slot alone: without a manager, without a player for the
// clip, or after a failed preparation the loop counts as empty. A failure can come late, so
// OnloopPointReached asks again just before it hands over.
bool VideoAspectRatioController::loopPlayable(const std::shared_ptr<engine::VideoClip>& clip) const
{
    if (!clip)
        return false;
    VideoLoopManager* manager = VideoLoopManager::VideoLoopManagerStatic.get();
    videoLoopPlayerData* data = manager ? manager->find(clip) : nullptr;
    return data && data->videoLoopPlayer && !data->videoLoopPlayer->hasFailed();
}

void VideoAspectRatioController::PlayPressedVideo()
{
    setShown(true);
    engine::VideoPlayer* player = videoPlayerPressed.get();
    if (!player)
        return;
    // A player that is not ready only leaves a request behind, and the prepareCompleted handler
    // calls this method again. When it is ready, everything is stopped first; doing that after
    // play would pause the clip just started.
    if (player->isPrepared()) {
        StopAllVideplayer();
        showPlayer(player, player->targetTexture(), pressedVideoClipColor);
        player->play();
        // A release that came while the clip was still preparing already decided.
        registerActivatedLoop = pressHeld;
    } else {
        videoPlayerPressedPrepareREQ = true;
    }
}

void VideoAspectRatioController::PlayReleasedVideo()
{
    setShown(true);
    engine::VideoPlayer* player = videoPlayerResleased.get();
    if (!player)
        return;
    if (player->isPrepared()) {
        StopAllVideplayer();
        showPlayer(player, player->targetTexture(), releasedVideoClipColor);
        player->play();
        // Asked for without checking the loop, as OnloopPointReached does that when the released
        // clip ends. The released request is now met and must not start the clip a second time.
        registerDeactivatedLoop = true;
        registerReleased = false;
    } else {
        videoPlayerResleasedPrepareREQ = true;
    }
}

void VideoAspectRatioController::PlayActivatedLoopVideo()
{
    setShown(true);
    // Has to come before registering with the manager, since it would take back the registration
    // just made. Nothing calls play here: the shared player runs because a widget shows it.
    StopAllVideplayer();
    VideoLoopManager* manager = VideoLoopManager::VideoLoopManagerStatic.get();
    engine::VideoPlayer* shared
        = manager ? manager->RegisterTextureToVideoPlayer(activatedLoopClip, object()) : nullptr;
    showPlayer(shared, shared ? shared->targetTexture() : nullptr, activatedLoopVideoClipColor);
    registerActivatedLoop = false;
}

void VideoAspectRatioController::PlayDeactivatedLoopVideo()
{
    setShown(true);
    // Stopping first matters here as for the active loop: it unregisters both loop clips,
    // including the one about to be shown.
    StopAllVideplayer();
    VideoLoopManager* manager = VideoLoopManager::VideoLoopManagerStatic.get();
    engine::VideoPlayer* shared
        = manager ? manager->RegisterTextureToVideoPlayer(deactivatedLoopClip, object()) : nullptr;
    showPlayer(shared, shared ? shared->targetTexture() : nullptr, deactivatedLoopVideoClipColor);
    registerDeactivatedLoop = false;
}

void VideoAspectRatioController::videoPlayerPressedPrepareCompleted(engine::VideoPlayer&)
{
    // Update also prepares clips nobody has asked to play; without a request their completion
    // starts nothing.
    if (videoPlayerPressedPrepareREQ) {
        videoPlayerPressedPrepareREQ = false;
        PlayPressedVideo();
    }
}

void VideoAspectRatioController::videoPlayerResleasedPrepareCompleted(engine::VideoPlayer&)
{
    // A press clears this request, so a released clip that becomes ready after a new press stays
    // silent.
    if (videoPlayerResleasedPrepareREQ) {
        videoPlayerResleasedPrepareREQ = false;
        PlayReleasedVideo();
    }
}

void VideoAspectRatioController::ownPlayerFailed(engine::VideoPlayer& vp)
{
    // The slot now acts as empty; a play that waited for it goes on as at the clip's end.
    if (&vp == videoPlayerPressed.get() && videoPlayerPressedPrepareREQ) {
        videoPlayerPressedPrepareREQ = false;
        // Sets the same state a started clip would have left, then acts as if it had ended. With
        // the button still held this leads to the active loop; after a release, to whatever the
        // release registered.
        registerActivatedLoop = pressHeld;
        OnloopPointReached(vp);
    } else if (&vp == videoPlayerResleased.get() && videoPlayerResleasedPrepareREQ) {
        videoPlayerResleasedPrepareREQ = false;
        registerDeactivatedLoop = true;
        registerReleased = false;
        OnloopPointReached(vp);
    }
}

void VideoAspectRatioController::loopPlayerFailed(engine::VideoPlayer& vp)
{
    // Connections to earlier loop clips last until onDestroy, so a failure may come from a player
    // this widget no longer shows. Only the one on screen counts, and the stop waits for update
    // instead of running inside the player's own signal.
    if (onScreen.get() == &vp)
        registerStopActiveLoop = true;
}

void VideoAspectRatioController::playActivatedVideo()
{
    pressHeld = true;
    // The press decides now: what an earlier release asked for is dropped.
    registerReleased = false;
    registerDeactivatedLoop = false;
    registerStopActiveLoop = false;
    videoPlayerResleasedPrepareREQ = false;
    const bool pressed = playable(pressedClip, videoPlayerPressed);
    const bool loop = loopPlayable(activatedLoopClip);
    // With nothing to play, a press hides the picture at once, whereas a release in the same
    // position leaves that to the next update.
    if (!pressed && !loop) {
        StopAllVideplayer();
        setShown(false);
        return;
    }
    if (!pressed) {
        PlayActivatedLoopVideo();
        return;
    }
    // Covers the time while the pressed clip is still preparing and isPlaying is false. A release
    // in that gap then waits for the clip; OnloopPointReached clears the mark.
    startingPressedVideo = true;
    PlayPressedVideo();
}

void VideoAspectRatioController::playDeactivatedVideo()
{
    pressHeld = false;
    // The release decides now: the active loop a press asked for is dropped.
    registerActivatedLoop = false;
    const bool released = playable(releasedClip, videoPlayerResleased);
    const bool loop = loopPlayable(deactivatedLoopClip);
    if (!released && !loop) {
        registerStopActiveLoop = true;
        return;
    }
    engine::VideoPlayer* pressedPlayer = videoPlayerPressed.get();
    // The pressed clip is running or about to run, so the release only leaves a note. If it comes
    // 0.2 seconds into a one-second clip, registerReleased is set and PlayReleasedVideo runs when
    // the clip ends. One note is enough, since the released clip asks for the inactive loop itself
    // when it starts.
    if ((pressedPlayer && pressedPlayer->isPlaying()) || startingPressedVideo) {
        if (released)
            registerReleased = true;
        else
            registerDeactivatedLoop = true;
        return;
    }
    if (released)
        PlayReleasedVideo();
    else
        PlayDeactivatedLoopVideo();
}

// Plays at most one follow-up, trying the active loop, then the released clip, then the inactive
// loop. Each request is cleared before its slot is checked, so one that cannot be played does not
// linger until a later clip ends. After a released clip only the inactive loop is normally left.
void VideoAspectRatioController::OnloopPointReached(engine::VideoPlayer&)
{
    startingPressedVideo = false;
    if (registerActivatedLoop) {
        registerActivatedLoop = false;
        if (loopPlayable(activatedLoopClip)) {
            PlayActivatedLoopVideo();
            return;
        }
    }
    if (registerReleased) {
        registerReleased = false;
        if (playable(releasedClip, videoPlayerResleased)) {
            PlayReleasedVideo();
            return;
        }
    }
    if (registerDeactivatedLoop) {
        registerDeactivatedLoop = false;
        if (loopPlayable(deactivatedLoopClip))
            PlayDeactivatedLoopVideo();
    }
}

// Gives up showing the loops but stays among their holders, so the shared players are still there
// when the widget is enabled again.
void VideoAspectRatioController::onDisable()
{
    if (VideoLoopManager* manager = VideoLoopManager::VideoLoopManagerStatic.get()) {
        if (activatedLoopClip)
            manager->UnRegisterTexture(activatedLoopClip, object());
        if (deactivatedLoopClip)
            manager->UnRegisterTexture(deactivatedLoopClip, object());
    }
}

void VideoAspectRatioController::onDestroy()
{
    // Signals are cut first, so nothing reaches the widget while it leaves its loops. When both
    // slots hold the same clip, it is left only once.
    connections.clear();
    leaveLoop(activatedLoopClip);
    if (deactivatedLoopClip != activatedLoopClip)
        leaveLoop(deactivatedLoopClip);
}
