// Encoders of small test clips: WebM video through libavcodec, animated WebP through libwebp.
#pragma once

#include "engine/gfx/Texture2D.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mediatest {

// The colour of pixel (x, y) of frame n, y counted from the top row.
using PixelSource = std::function<engine::Color32(int frame, int x, int y)>;

// A WebM file of `frames` frames at `fps`, VP8 through libvpx (key frame every 10 frames).
// Throws std::runtime_error when the encoder is missing or refuses.
std::vector<std::uint8_t> encodeWebm(int width, int height, int frames, int fps, const PixelSource& pixel);
// Frames of one solid colour each.
std::vector<std::uint8_t> encodeSolidWebm(
    int width, int height, const std::vector<engine::Color32>& colours, int fps);

struct WebPFrame {
    engine::Color32 top;
    engine::Color32 bottom;
    int durationMs { 100 };
};
// An animated WebP (lossless, so colours come back exact) whose frames are a top and a
// bottom half, with the given durations; loops forever.
std::vector<std::uint8_t> encodeAnimatedWebP(int width, int height, const std::vector<WebPFrame>& frames);
// Frames drawn by pixel (y from the top), each of durationMs, lossy unless asked.
std::vector<std::uint8_t> encodeAnimatedWebP(
    int width, int height, int frames, int durationMs, const PixelSource& pixel, bool lossless = false);
// The same with frames of one solid colour.
std::vector<std::uint8_t> encodeSolidWebP(
    int width, int height, const std::vector<std::pair<engine::Color32, int>>& frames);

// Colours within `tolerance` per channel (alpha ignored): lossy video moves them a little.
bool near(engine::Color32 a, engine::Color32 b, int tolerance);
std::string describe(engine::Color32 c);

} // namespace mediatest
