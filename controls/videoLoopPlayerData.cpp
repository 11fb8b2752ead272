// Holders and viewers of a shared video loop player.
#include "controls/videoLoopPlayerData.h"

#include "controls/VideoLoopManager.h"
#include "engine/SceneObject.h"

#include <algorithm>

namespace {

// Two separate lists decide the fate of one player: holders its existence, viewers its playback.
// Playback may have to wait for preparation; RegisterTexture then leaves requestPlayingLoop set,
// and PlayLoop, connected in start, consumes it. Both lists are changed through addOnce and
// removeFrom, so an object registered twice counts once and leaves with one call.
bool addOnce(std::vector<engine::Handle<engine::SceneObject>>& list, engine::SceneObject* object)
{
    engine::Handle<engine::SceneObject> h(object);
    if (std::find(list.begin(), list.end(), h) != list.end())
        return false;
    list.push_back(h);
    return true;
}

// Removes the object and any entry whose object is gone; true when the object was there.
bool removeFrom(std::vector<engine::Handle<engine::SceneObject>>& list, engine::SceneObject* object)
{
    engine::Handle<engine::SceneObject> h(object);
    auto it = std::find(list.begin(), list.end(), h);
    // A null object makes an empty handle, which could match an entry whose object is gone; that
    // must not count as found.
    const bool found = it != list.end() && object;
    if (found)
        list.erase(it);
    // Dead entries are dropped so that the callers' empty checks count living objects only.
    std::erase_if(list, [](const auto& g) { return !g; });
    return found;
}

} // namespace

void videoLoopPlayerData::awake()
{
    if (!videoLoopPlayer)
        videoLoopPlayer = getComponent<engine::VideoPlayer>();
}

void videoLoopPlayerData::start()
{
    videoLoopManager = VideoLoopManager::VideoLoopManagerStatic;
    if (auto* player = videoLoopPlayer.get())
        prepared = player->prepareCompleted.connect(this, [this](engine::VideoPlayer& vp) { PlayLoop(vp); });
}

void videoLoopPlayerData::onDestroy()
{
    prepared.disconnect();
}

void videoLoopPlayerData::RegisterGamObject(engine::SceneObject* GOID)
{
    addOnce(registeredGOList, GOID);
}

void videoLoopPlayerData::UnRegisterGamObject(engine::SceneObject* GOID)
{
    // An object that was never registered cannot end the player, even if the clean-up empties the
    // list.
    if (!removeFrom(registeredGOList, GOID) || !registeredGOList.empty())
        return;
    if (VideoLoopManager* manager = VideoLoopManager::VideoLoopManagerStatic.get()) {
        std::lock_guard lock(manager->synchRessourcesLoopKPLock);
        if (auto* player = videoLoopPlayer.get()) {
            auto found = manager->synchRessourcesLoopKP.find(player->clip());
            // The clip's entry may belong to another player by now, and that one stays.
            if (found != manager->synchRessourcesLoopKP.end() && found->second.get() == this)
                manager->synchRessourcesLoopKP.erase(found);
        }
    }
    // Comes after the removal, so the manager no longer lists this player for its clip when it
    // goes.
    object()->destroy();
}

void videoLoopPlayerData::RegisterTexture(engine::SceneObject* GOID)
{
    addOnce(registeredTextureList, GOID);
    auto* player = videoLoopPlayer.get();
    if (!player || player->isPlaying())
        return;
    if (player->isPrepared())
        player->play();
    else
        requestPlayingLoop = true;
}

void videoLoopPlayerData::UnRegisterTexture(engine::SceneObject* GOID)
{
    removeFrom(registeredTextureList, GOID);
    if (!registeredTextureList.empty())
        return;
    // Otherwise a preparation that completes later would start the loop with no viewers.
    requestPlayingLoop = false;
    if (auto* player = videoLoopPlayer.get()) {
        player->pause();
        player->setTime(0.0);
    }
}

void videoLoopPlayerData::PlayLoop(engine::VideoPlayer& vp)
{
    if (requestPlayingLoop) {
        requestPlayingLoop = false;
        vp.play();
    }
}
