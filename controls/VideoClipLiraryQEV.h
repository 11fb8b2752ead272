// The app's built-in video clips, as the scene holds them for the clip pickers and widgets.
#pragma once

#include "engine/AssetCatalogue.h"
#include "engine/Component.h"
#include "engine/video/VideoClip.h"

#include <memory>
#include <vector>

// Filled on awake, unless the scene set it already, from the built-in WebM assets in
// name order; an asset that does not open as a video is left out with a log line. The
// project manager files each clip as a VIDEO_CLIP resource named after it.
class VideoClipLiraryQEV : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::VideoClip>> videoClipLibrary;

    static std::vector<std::shared_ptr<engine::VideoClip>> builtInClips(const engine::AssetCatalogue& assets);

    void awake() override;
};
