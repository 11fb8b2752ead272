// Reading a clip's figures from its container.
#include "engine/video/VideoClip.h"

#include "engine/video/VideoDecoder.h"

namespace engine {

VideoClip::VideoClip(std::string name, Bytes bytes, int width, int height, double duration)
    : name_(std::move(name))
    , bytes_(std::move(bytes))
    , width_(width)
    , height_(height)
    , duration_(duration)
{ }

// Opens a decoder just to read the figures; it is destroyed on return, and the clip keeps the
// bytes for later decoders.
std::shared_ptr<VideoClip> VideoClip::fromBytes(std::string name, Bytes bytes, std::string* error)
{
    std::string why;
    // Passes a copy of the shared pointer, so `bytes` is still there to move into the clip.
    auto decoder = VideoDecoder::open(bytes, why);
    if (!decoder) {
        if (error)
            *error = why;
        return nullptr;
    }
    return std::make_shared<VideoClip>(
        std::move(name), std::move(bytes), decoder->width(), decoder->height(), decoder->duration());
}

} // namespace engine
