// The scene's shared video loop players: one per clip, shown by every widget that loops it.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"
#include "shell/PrefabManager.h"

#include <map>
#include <memory>
#include <mutex>

class videoLoopPlayerData;

// The pixel layout of the textures players draw into.
enum class RenderTextureFormat { ARGB32 = 0 };

// A shared loop player is made when the first widget sets its clip as a loop and destroyed
// when the last one gives it up; it plays while at least one widget shows it and is
// paused and rewound when none does. Every operation ignores a null clip. Main thread only.
class VideoLoopManager : public engine::Component {
public:
    static inline engine::Handle<VideoLoopManager> VideoLoopManagerStatic;

    // Starts as a looping player object carrying a videoLoopPlayerData; the scene may set another.
    VideoLoopManager();

    shell::ObjectTemplate VideoPlayerPrefab;
    RenderTextureFormat renderTextureFormat { RenderTextureFormat::ARGB32 };
    std::mutex synchRessourcesLoopKPLock;
    std::map<std::shared_ptr<engine::VideoClip>, engine::Handle<videoLoopPlayerData>> synchRessourcesLoopKP;

    // The clip's shared player, made, given a texture of the clip's size and asked to
    // prepare on first use; GOID joins its holders.
    engine::VideoPlayer* RegisterGameObject(
        const std::shared_ptr<engine::VideoClip>& videoClip, engine::SceneObject* GOID);
    // GOID starts showing the clip's player; null for a clip without one.
    engine::VideoPlayer* RegisterTextureToVideoPlayer(
        const std::shared_ptr<engine::VideoClip>& videoClip, engine::SceneObject* GOID);
    bool UnRegisterTexture(const std::shared_ptr<engine::VideoClip>& videoClip, engine::SceneObject* GOID);
    bool UnRegisterGameObject(const std::shared_ptr<engine::VideoClip>& videoClip, engine::SceneObject* GOID);

    videoLoopPlayerData* find(const std::shared_ptr<engine::VideoClip>& videoClip);

    void awake() override;
    void onDestroy() override;
};
