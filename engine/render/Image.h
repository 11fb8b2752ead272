// A CPU RGBA8 image, row 0 at the bottom as GL reads it back, and its PNG form.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::render {

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba8&) const = default;
};

class Image {
public:
    Image() = default;
    Image(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    // (x, y) from the lower-left pixel; must lie inside.
    Rgba8 at(int x, int y) const;
    void set(int x, int y, Rgba8 value);

    std::uint8_t* data() { return pixels_.data(); }
    const std::uint8_t* data() const { return pixels_.data(); }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

// PNG files are stored top row first; these flip on the way in and out. Both log and fail
// rather than throw on an unwritable path or a damaged file.
bool writePng(const Image& image, const std::string& path);
std::optional<Image> readPng(const std::string& path);

// The same in memory, for callers that send or store the bytes themselves.
std::optional<std::vector<std::uint8_t>> encodePng(const Image& image);

} // namespace engine::render
