// Demuxes and decodes a video held in memory into RGBA frames, one at a time.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Reads the container through a custom I/O context over the bytes (never a file), decodes
// its best video stream on the calling thread and converts each frame to RGBA8, rows
// bottom first, at the stream's size. One thread at a time; the bytes must stay alive
// and unchanged while the decoder exists (it holds them).
class VideoDecoder {
public:
    using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

    // Frames larger than this are refused before anything is allocated for them.
    static constexpr int maxSide = 4096;
    static constexpr std::int64_t maxPixels = 8'300'000;
    // A frame size within both caps (and not empty).
    static constexpr bool withinCaps(int width, int height)
    {
        return width > 0 && height > 0 && width <= maxSide && height <= maxSide
            && static_cast<std::int64_t>(width) * height <= maxPixels;
    }

    // Null, with error set, for bytes that do not open as a container, that lack a
    // decodable video stream or whose frames are beyond the caps. A size the container
    // declares beyond them is refused before any frame is decoded.
    static std::unique_ptr<VideoDecoder> open(Bytes bytes, std::string& error);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    int width() const;
    int height() const;
    // Seconds, from the container (0 when it gives none).
    double duration() const;
    // Seconds one frame is meant to stay, from the stream's frame rate (1/30 when unknown).
    double frameDuration() const;

    enum class Step { Frame, End, Error };
    // The next frame: rgba is resized to width * height * 4 and filled, pts is its start
    // in seconds from the start of the clip. End after the last frame; Error (with error
    // set) for a stream that stops decoding, a frame whose header claims a size beyond the
    // caps among them (refused inside the decoder, before its buffers are allocated).
    Step next(std::vector<std::uint8_t>& rgba, double& pts, std::string& error);
    // Goes back to the key frame at or before the time; next() then skips frames that
    // start before it. False when the container cannot seek.
    bool seek(double seconds);

    // Test seam: when set, runs on the decoding thread at the start of every next(), and
    // what it throws leaves next() as anything thrown inside the decoder would.
    static inline std::atomic<void (*)()> beforeNextFrame { nullptr };

    struct Impl;

private:
    explicit VideoDecoder(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};

} // namespace engine
