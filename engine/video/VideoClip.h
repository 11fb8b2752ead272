// A built-in video clip: its name, its container bytes and what the container says of it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Immutable once made, so players on any thread may read it; shared by the clip library,
// the resources that name it and the players showing it.
class VideoClip {
public:
    using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

    // Opens the container to read the size and duration; null (error set) for bytes that
    // do not open, have no video stream or are beyond the decoder's size caps.
    static std::shared_ptr<VideoClip> fromBytes(std::string name, Bytes bytes, std::string* error = nullptr);

    // Trusts the figures as given (players still check the bytes when they prepare).
    VideoClip(std::string name, Bytes bytes, int width, int height, double duration);

    const std::string& name() const { return name_; }
    const Bytes& bytes() const { return bytes_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Seconds.
    double duration() const { return duration_; }

private:
    std::string name_;
    Bytes bytes_;
    int width_ { 0 };
    int height_ { 0 };
    double duration_ { 0.0 };
};

} // namespace engine
