// Shared loop players of animated WebP clips and the player template.
#include "controls/WebpManager.h"

#include "controls/WepPlayer.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"

// Hands out looping WebP players that several objects share, made from a template on first
// request. Inactive loops are filed by clip name and active loops by clip pointer, so one clip can
// have a player in each registry. Getting a player also registers the caller as a holder; showing
// it is a separate step through SuscribeTexture. UnsuscribeGameObject works out from the clip
// which registry the player belongs to.
WebpManager::WebpManager()
{
    webpPlayerPrefab.name = "WebpPlayer";
    webpPlayerPrefab.build = [](engine::Scene& scene) {
        engine::SceneObject* object = scene.createObject("WebpPlayer");
        auto* player = object->addComponent<WepPlayer>();
        player->autoStartOnenable = false;
        player->isLooping = true;
        return object;
    };
}

void WebpManager::awake()
{
    WebpManagerScript = engine::Handle<WebpManager>(this);
}

void WebpManager::onDestroy()
{
    if (WebpManagerScript.get() == this)
        WebpManagerScript.reset();
}

// Null when there is no template, when it builds nothing, or when its object has no WepPlayer; in
// the last case the object is removed again. Without a parent the object stays where the template
// put it.
WepPlayer* WebpManager::makePlayer(engine::SceneObject* parent)
{
    if (!webpPlayerPrefab)
        return nullptr;
    engine::SceneObject* object = webpPlayerPrefab.instantiate(scene());
    if (!object)
        return nullptr;
    if (parent)
        object->setParent(parent, false);
    auto* player = object->getComponent<WepPlayer>();
    if (!player)
        object->destroyImmediate();
    return player;
}

WepPlayer* WebpManager::makeLoopPlayer(const std::shared_ptr<WebPClip>& res)
{
    WepPlayer* player = makePlayer(nullptr);
    if (player)
        player->ChangeWebpAnim(res);
    return player;
}

WepPlayer* WebpManager::GetWebPlayerInactiveLoopKP(
    const std::shared_ptr<WebPClip>& res, engine::SceneObject* GOID)
{
    if (!res)
        return nullptr;
    WepPlayer* player = nullptr;
    {
        std::lock_guard lock(synchRessourcesInactiveLoopKPLock);
        // Two different clip objects with the same name get the same player here, and it keeps the
        // clip it was first made with. An entry whose handle is empty is replaced.
        auto found = synchRessourcesInactiveLoopKP.find(res->name);
        if (found != synchRessourcesInactiveLoopKP.end())
            player = found->second.get();
        if (!player) {
            player = makeLoopPlayer(res);
            if (!player)
                return nullptr;
            synchRessourcesInactiveLoopKP[res->name] = engine::Handle<WepPlayer>(player);
            player->synchronePlayer = true;
        }
    }
    player->RegisterGamObject(GOID);
    return player;
}

WepPlayer* WebpManager::GetWebPlayerActiveLoopKP(
    const std::shared_ptr<WebPClip>& res, engine::SceneObject* GOID)
{
    if (!res)
        return nullptr;
    WepPlayer* player = nullptr;
    // Keyed by address, so clips that merely share a name get separate players, unlike in the
    // inactive registry.
    auto found = synchRessourcesActiveLoopKP.find(res.get());
    if (found != synchRessourcesActiveLoopKP.end())
        player = found->second.get();
    if (!player) {
        player = makeLoopPlayer(res);
        if (!player)
            return nullptr;
        synchRessourcesActiveLoopKP[res.get()] = engine::Handle<WepPlayer>(player);
    }
    player->RegisterGamObject(GOID);
    return player;
}

void WebpManager::UnsuscribeGameObject(WepPlayer* webpP, engine::SceneObject* GOID)
{
    if (!webpP || !webpP->webPClip)
        return;
    // Both lookups first: leaving the first registry may destroy the player.
    auto clip = webpP->webPClip;
    auto active = synchRessourcesActiveLoopKP.find(clip.get());
    // Finding the clip is not enough: the entry must hold this very player, or a player from the
    // other registry would be taken for it.
    const bool inActive = active != synchRessourcesActiveLoopKP.end() && active->second.get() == webpP;
    bool inNamed = false;
    {
        std::lock_guard lock(synchRessourcesInactiveLoopKPLock);
        auto named = synchRessourcesInactiveLoopKP.find(clip->name);
        inNamed = named != synchRessourcesInactiveLoopKP.end() && named->second.get() == webpP;
    }
    // The handle shows whether the player survived the first call. A destroy that is only pending
    // must be checked as well, because the handle can still be set then.
    engine::Handle<WepPlayer> handle(webpP);
    if (inActive)
        webpP->UnRegisterGamObject(GOID, true);
    if (inNamed && handle && !handle->object()->isDestroyPending())
        webpP->UnRegisterGamObject(GOID, false);
}

void WebpManager::SuscribeTexture(WepPlayer* webpP, engine::SceneObject* GOID)
{
    if (webpP)
        webpP->RegisterTexture(GOID);
}

void WebpManager::UnsuscribeTexture(WepPlayer* webpP, engine::SceneObject* GOID)
{
    if (webpP)
        webpP->UnRegisterTexture(GOID);
}
