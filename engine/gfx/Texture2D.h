// CPU-side RGBA8 texture: the pixels the renderer uploads and the UI samples.
#pragma once

#include "engine/gfx/InstanceId.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct Color32 {
    std::uint8_t r { 0 };
    std::uint8_t g { 0 };
    std::uint8_t b { 0 };
    std::uint8_t a { 0 };
    friend bool operator==(const Color32&, const Color32&) = default;
};

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

// A texture of width x height RGBA8 pixels, kept on the CPU. Rows are stored bottom row
// first, so pixel (0, 0) is the lower-left corner, as texture coordinates expect.
// The texture never talks to the GPU: every change that the renderer must see bumps
// revision(), and the renderer re-uploads when the revision differs from the one it
// uploaded last. Main thread only.
class Texture2D {
public:
    // Larger sides are refused by every sizing call; decoders check against it before
    // they allocate.
    static constexpr int maxDimension = 16384;

    Texture2D() = default;
    // A texture of the given size, every pixel transparent black. Sizes outside
    // [0, maxDimension] give an empty texture.
    Texture2D(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // Bottom row first, 4 bytes per pixel in R, G, B, A order, width * height * 4 bytes.
    std::span<const std::uint8_t> pixels() const { return pixels_; }
    // Direct write access; call apply() afterwards so the renderer uploads the change.
    std::span<std::uint8_t> mutablePixels() { return pixels_; }

    // Out-of-range coordinates read transparent black and write nothing.
    Color32 getPixel(int x, int y) const;
    void setPixel(int x, int y, Color32 colour);

    // Changes the size; the contents become transparent black. False (and no change) for
    // sizes outside [0, maxDimension].
    bool resize(int width, int height);

    // Replaces size and contents. rgba holds width * height * 4 bytes; topRowFirst says
    // the rows arrive top row first, as image files store them, and flips them into
    // place. False (and no change) when the size or the byte count is wrong.
    bool setPixels(int width, int height, std::span<const std::uint8_t> rgba, bool topRowFirst);
    // As above, taking over a buffer that is already bottom row first without copying.
    bool setPixels(int width, int height, std::vector<std::uint8_t>&& rgbaBottomRowFirst);
    // Exchanges the contents with a bottom-row-first buffer of exactly byteSize() bytes
    // and applies; the buffer comes back holding the old pixels, for reuse by players
    // that decode into a few buffers in turn. False (and no change) for another size.
    bool swapPixels(std::vector<std::uint8_t>& rgbaBottomRowFirst);

    // Marks the contents as changed for the renderer.
    void apply()
    {
        ++revision_;
        changes_.fetch_add(1, std::memory_order_relaxed);
    }
    // Counts the revision changes of every texture in the process: the UI compares it
    // between frames and redraws when any texture changed.
    static std::uint64_t changeCount() { return changes_.load(std::memory_order_relaxed); }
    // Counts content and setting changes; starts at 1 so 0 can mean "never uploaded".
    std::uint64_t revision() const { return revision_; }

    // Asks the renderer to keep the texture compressed on the GPU. The CPU copy stays
    // RGBA8, so reading pixels back is unaffected.
    void compress(bool highQuality);
    bool compressed() const { return compressed_; }
    bool highQualityCompression() const { return highQuality_; }

    FilterMode filterMode() const { return filter_; }
    void setFilterMode(FilterMode mode);
    WrapMode wrapMode() const { return wrap_; }
    void setWrapMode(WrapMode mode);

    // Bytes held by the CPU copy.
    std::size_t byteSize() const { return pixels_.size(); }

    // Names the texture for the renderer's GPU cache: never 0, unique among every texture
    // made in the process, fixed for the texture's life. A copy (or the target of an
    // assignment) gets an id of its own, so two textures never share a cache entry.
    std::uint64_t id() const { return id_.value(); }

private:
    InstanceId id_;
    std::string name_;
    int width_ { 0 };
    int height_ { 0 };
    std::vector<std::uint8_t> pixels_;
    std::uint64_t revision_ { 1 };
    static inline std::atomic<std::uint64_t> changes_ { 0 };
    bool compressed_ { false };
    bool highQuality_ { false };
    FilterMode filter_ { FilterMode::Bilinear };
    WrapMode wrap_ { WrapMode::Clamp };
};

} // namespace engine
