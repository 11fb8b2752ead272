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
    // Whether that name is registered though it gave no clip of the kind asked for (the
    // registry's "None" entries): a record naming it switches the slot's player off.
    virtual bool namesNoClip(std::string_view) const { return false; }
};
