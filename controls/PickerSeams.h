// What the resource pickers change on the media and model widgets, and their preview players; the widgets
// implement these.
#pragma once

#include <memory>

class WebPClip;

namespace engine {
class Mesh;
class Texture2D;
class VideoClip;
} // namespace engine

// The video widget (VideoAspectRatioController): its four clip properties. None switches
// that player off.
class IVideoClipWidget {
public:
    virtual ~IVideoClipWidget() = default;
    virtual void setPressedVideoClip(std::shared_ptr<engine::VideoClip> clip) = 0;
    virtual void setReleasedVideoClip(std::shared_ptr<engine::VideoClip> clip) = 0;
    virtual void setActivatedLoopVideoClip(std::shared_ptr<engine::VideoClip> clip) = 0;
    virtual void setDeactivatedLoopVideoClip(std::shared_ptr<engine::VideoClip> clip) = 0;
};

// The animated-image widget (WebpPlayerGO): its four clip fields and its rebuild.
class IWebpClipWidget {
public:
    virtual ~IWebpClipWidget() = default;
    std::shared_ptr<WebPClip> activeIntroWebpClip, inactiveIntroWebpClip, activeLoopWebpClip,
        inactiveLoopWebpClip;
    // Stops the players and builds them again from the four clips.
    virtual void InitWebp() = 0;
};

// A model holder's mesh filter and mesh collider (MeshHolderScript).
class IMeshHolderTarget {
public:
    virtual ~IMeshHolderTarget() = default;
    virtual std::shared_ptr<engine::Mesh> mesh() = 0;
    virtual void setMesh(std::shared_ptr<engine::Mesh> mesh) = 0;
    // The collider's mesh: cleared first, then set, so it is rebuilt from the new mesh.
    virtual void setColliderMesh(std::shared_ptr<engine::Mesh> mesh) = 0;
};

// A model holder's renderer with its one material.
class IMeshTextureTarget {
public:
    virtual ~IMeshTextureTarget() = default;
    // The main texture of the current material, or none.
    virtual std::shared_ptr<engine::Texture2D> mainTexture() = 0;
    // Gives the renderer a new copy of its current material, with that main texture (none
    // clears it).
    virtual void useMaterialCopy(std::shared_ptr<engine::Texture2D> mainTexture) = 0;
};

// The pickers' preview players.
class IPreviewVideoPlayer {
public:
    virtual ~IPreviewVideoPlayer() = default;
    virtual void play(std::shared_ptr<engine::VideoClip> clip) = 0;
    virtual void stop() = 0;
};

class IPreviewWebpPlayer {
public:
    virtual ~IPreviewWebpPlayer() = default;
    // With a clip that has data, restarts decoding on it and answers true; otherwise stops
    // and answers false.
    virtual bool ChangeWebpAnim(std::shared_ptr<WebPClip> clip) = 0;
};
