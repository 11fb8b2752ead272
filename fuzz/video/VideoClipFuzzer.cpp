// Fuzzes opening bytes as a video clip and decoding its first frames, seeks included.
#include "engine/video/VideoClip.h"
#include "engine/video/VideoDecoder.h"

#include <cstdint>
#include <string>
#include <vector>

// The bytes are opened both as a clip and by a decoder, and up to 24 frames are decoded into one
// reused buffer. Each frame must fill exactly four bytes per pixel, so 16 by 16 needs 1024.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(data, data + size);
    std::string error;
    auto clip = engine::VideoClip::fromBytes("fuzz", bytes, &error);
    auto decoder = engine::VideoDecoder::open(bytes, error);
    if (!decoder)
        return 0;
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 24; ++i) {
        double pts = 0.0;
        const auto step = decoder->next(rgba, pts, error);
        if (step != engine::VideoDecoder::Step::Frame)
            break;
        if (rgba.size() != static_cast<std::size_t>(decoder->width()) * decoder->height() * 4)
            __builtin_trap();
        // Rewinds after the ninth frame, leaving up to 15 more decodes to run after a seek.
        if (i == 8)
            decoder->seek(0.0);
    }
    return 0;
}
