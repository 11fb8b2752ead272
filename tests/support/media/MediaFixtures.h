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
struct Size {
    int width { 0 };
    int height { 0 };
};
// Sizes a forged clip claims besides the ones it is encoded at: the container's, and for
// each frame n (counted from 0) the one its header gives, where frame(n) is not empty.
struct SizeClaims {
    Size container;
    std::function<Size(int frame)> frame;
    // VP9 (profile 0) rather than VP8.
    bool vp9 { false };
};
// encodeWebm (VP8 or VP9) with every frame a key frame and the claims written over the encoded sizes; a
// decoder that believes them sets up frames of the claimed size for data of the real one.
std::vector<std::uint8_t> encodeWebmClaimingSizes(
    int width, int height, int frames, int fps, const PixelSource& pixel, const SizeClaims& claims);
// One VP9 key frame claiming 8192 x 8192, in a container claiming the same (a few KB).
std::vector<std::uint8_t> oversizedKeyFrameWebm();
// A 320 x 240 clip whose second key frame claims 8192 x 8192.
std::vector<std::uint8_t> oversizedSecondFrameWebm();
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
