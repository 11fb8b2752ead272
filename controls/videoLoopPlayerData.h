// The holders and viewers of one shared video loop player.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Signal.h"
#include "engine/video/VideoPlayer.h"

#include <vector>

class VideoLoopManager;

// Lives on the shared player's object. Holders keep the player in existence; viewers keep
// it playing. Main thread only.
class videoLoopPlayerData : public engine::Component {
public:
    engine::Handle<engine::VideoPlayer> videoLoopPlayer;
    engine::Handle<VideoLoopManager> videoLoopManager;
    bool requestPlayingLoop { false };
    std::vector<engine::Handle<engine::SceneObject>> registeredGOList;
    std::vector<engine::Handle<engine::SceneObject>> registeredTextureList;

    void RegisterGamObject(engine::SceneObject* GOID);
    // The last holder's leaving removes the player from the manager and destroys it.
    void UnRegisterGamObject(engine::SceneObject* GOID);
    // Plays at once when prepared, else as soon as the preparation completes.
    void RegisterTexture(engine::SceneObject* GOID);
    // The last viewer's leaving pauses and rewinds the player.
    void UnRegisterTexture(engine::SceneObject* GOID);
    void PlayLoop(engine::VideoPlayer& vp);

    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    engine::ScopedConnection prepared;
};
