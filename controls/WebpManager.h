// The scene's animated-WebP manager: the player template and the shared loop players.
#pragma once

#include "documents/resources/WebPClip.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/gfx/Texture2D.h"
#include "shell/PrefabManager.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

class WepPlayer;

// One looping player per clip name is shared by every widget showing that clip as a loop,
// so the clip is decoded once and all of them show the same frames. A shared player lives
// at the root of the scene and goes when the last widget holding it leaves it.
class WebpManager : public engine::Component {
public:
    using WebPClip = ::WebPClip;

    // The size, texture and looping flag of the clip a player has loaded.
    struct FrameTextureTimeContiniousDecode {
        std::shared_ptr<engine::Texture2D> frameTexture;
        float timeDelta { 0.0f };
        int buffLenght { 0 };
        int frameHeight { 0 };
        int frameWidth { 0 };
        int framescount { 0 };
        int CurentframeNumber { 0 };
        bool loopPoint { false };
    };

    static inline engine::Handle<WebpManager> WebpManagerScript;

    // Starts as a plain player object (looping, not starting by itself), which is what
    // the widgets and the shared loops need; the scene may set another.
    WebpManager();

    shell::ObjectTemplate webpPlayerPrefab;
    // Locked while a shared player is looked up and filed.
    std::mutex synchRessourcesInactiveLoopKPLock;
    std::map<std::string, engine::Handle<WepPlayer>> synchRessourcesInactiveLoopKP;
    // Keyed by clip; nothing fills it, so lookups in it find nothing.
    std::map<const WebPClip*, engine::Handle<WepPlayer>> synchRessourcesActiveLoopKP;

    // Throws WebPClip::InvalidHeader ("Invalid WebP header detected").
    static void GetWebPDimensions(const std::vector<std::uint8_t>* lData, int& lWidth, int& lHeight)
    {
        WebPClip::GetWebPDimensions(lData, lWidth, lHeight);
    }

    // The shared loop player of the clip, made (and given the clip) on first use, with
    // GOID among its holders. Null for a null clip.
    WepPlayer* GetWebPlayerInactiveLoopKP(const std::shared_ptr<WebPClip>& res, engine::SceneObject* GOID);
    // The clip-keyed form: no lock, the player is not marked as shared; nothing calls it.
    WepPlayer* GetWebPlayerActiveLoopKP(const std::shared_ptr<WebPClip>& res, engine::SceneObject* GOID);
    // GOID gives up the shared player; the last holder's leaving destroys it.
    void UnsuscribeGameObject(WepPlayer* webpP, engine::SceneObject* GOID);
    void SuscribeTexture(WepPlayer* webpP, engine::SceneObject* GOID);
    void UnsuscribeTexture(WepPlayer* webpP, engine::SceneObject* GOID);

    // A fresh player object from the template: at the root, or under parent.
    WepPlayer* makePlayer(engine::SceneObject* parent);

    void awake() override;
    void onDestroy() override;

private:
    // A root player given the clip, not yet filed.
    WepPlayer* makeLoopPlayer(const std::shared_ptr<WebPClip>& res);
};
