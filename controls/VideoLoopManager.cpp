// Filing, making and giving up shared video loop players.
#include "controls/VideoLoopManager.h"

#include "controls/videoLoopPlayerData.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/video/VideoDecoder.h"

// Keeps one looping player per clip, built from a template and filed under the clip pointer.
// RegisterGameObject must come first: it makes the player and adds a holder, while the other calls
// only look the clip up and pass the object on to that player's videoLoopPlayerData, which tracks
// holders and showers. Widgets reach the manager through a static handle set on awake.
VideoLoopManager::VideoLoopManager()
{
    VideoPlayerPrefab.name = "VideoLoopPlayer";
    VideoPlayerPrefab.build = [](engine::Scene& scene) {
        engine::SceneObject* object = scene.createObject("VideoLoopPlayer");
        object->addComponent<engine::VideoPlayer>()->setLooping(true);
        object->addComponent<videoLoopPlayerData>();
        return object;
    };
}

void VideoLoopManager::awake()
{
    VideoLoopManagerStatic = engine::Handle<VideoLoopManager>(this);
}

void VideoLoopManager::onDestroy()
{
    // Clears the handle only if it still points here, so a manager that has since taken over stays
    // reachable.
    if (VideoLoopManagerStatic.get() == this)
        VideoLoopManagerStatic.reset();
}

// Takes no lock, because RegisterGameObject calls it with the mutex already held and a std::mutex
// cannot be locked twice by one thread. A filed clip whose handle is empty also gives null, which
// makes RegisterGameObject build a new player and overwrite the entry.
videoLoopPlayerData* VideoLoopManager::find(const std::shared_ptr<engine::VideoClip>& videoClip)
{
    if (!videoClip)
        return nullptr;
    auto found = synchRessourcesLoopKP.find(videoClip);
    return found == synchRessourcesLoopKP.end() ? nullptr : found->second.get();
}

engine::VideoPlayer* VideoLoopManager::RegisterGameObject(
    const std::shared_ptr<engine::VideoClip>& videoClip, engine::SceneObject* GOID)
{
    if (!videoClip)
        return nullptr;
    std::lock_guard lock(synchRessourcesLoopKPLock);
    videoLoopPlayerData* data = find(videoClip);
    if (!data) {
        engine::SceneObject* object = VideoPlayerPrefab ? VideoPlayerPrefab.instantiate(scene()) : nullptr;
        data = object ? object->getComponent<videoLoopPlayerData>() : nullptr;
        auto* player = object ? object->getComponent<engine::VideoPlayer>() : nullptr;
        // A template lacking either component is no use; its object is removed and nothing is
        // filed, so the next call tries again.
        if (!data || !player) {
            if (object)
                object->destroyImmediate();
            return nullptr;
        }
        data->videoLoopPlayer = engine::Handle<engine::VideoPlayer>(player);
        synchRessourcesLoopKP[videoClip] = engine::Handle<videoLoopPlayerData>(data);
        player->setClip(videoClip);
        // The texture takes the clip's size, known before preparing; an oversize clip
        // gets none here and fails its preparation.
        if (engine::VideoDecoder::withinCaps(videoClip->width(), videoClip->height()))
            player->setTargetTexture(
                std::make_shared<engine::Texture2D>(videoClip->width(), videoClip->height()));
        player->prepare();
    }
    // Runs for new and existing players alike, so the first caller is a holder too.
    data->RegisterGamObject(GOID);
    return data->videoLoopPlayer.get();
}

engine::VideoPlayer* VideoLoopManager::RegisterTextureToVideoPlayer(
    const std::shared_ptr<engine::VideoClip>& videoClip, engine::SceneObject* GOID)
{
    videoLoopPlayerData* data = find(videoClip);
    if (!data)
        return nullptr;
    data->RegisterTexture(GOID);
    return data->videoLoopPlayer.get();
}

bool VideoLoopManager::UnRegisterTexture(
    const std::shared_ptr<engine::VideoClip>& videoClip, engine::SceneObject* GOID)
{
    videoLoopPlayerData* data = find(videoClip);
    // False means only that the clip has no player; whether the object was registered is not
    // reported.
    if (!data)
        return false;
    data->UnRegisterTexture(GOID);
    return true;
}

bool VideoLoopManager::UnRegisterGameObject(
    const std::shared_ptr<engine::VideoClip>& videoClip, engine::SceneObject* GOID)
{
    videoLoopPlayerData* data = find(videoClip);
    if (!data)
        return false;
    data->UnRegisterGamObject(GOID);
    return true;
}
