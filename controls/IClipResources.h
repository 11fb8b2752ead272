// The clip lookups the media widgets need; the project manager's resource registry implements it.
#pragma once

#include "documents/resources/WebPClip.h"
#include "engine/video/VideoClip.h"

#include <memory>
#include <string_view>

// Clips by resource name: the built-in video clips filed as VIDEO_CLIP resources and the
// received WEBP resources. Null when no registered resource of that name holds such a clip.
class IClipResources {
public:
    virtual ~IClipResources() = default;
    virtual std::shared_ptr<engine::VideoClip> videoClipNamed(std::string_view name) const = 0;
    virtual std::shared_ptr<WebPClip> webPClipNamed(std::string_view name) const = 0;
};
