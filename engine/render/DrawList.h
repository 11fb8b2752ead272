// The renderer's input: one frame's draw commands in backbuffer pixels, origin bottom-left.
#pragma once

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace engine::render {

class RenderTexture;

// Straight (not premultiplied) RGBA, each 0..1. Values outside are clamped when drawn.
using Color = glm::vec4;

// An axis-aligned rectangle in backbuffer pixels; `min` is the lower-left corner.
struct Rect {
    glm::vec2 min { 0.0f };
    glm::vec2 max { 0.0f };

    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    bool empty() const { return !(max.x > min.x && max.y > min.y); }
};

// The pixels the renderer uploads for one texture. The resource layer's textures hand out one
// of these per draw. The renderer keeps one GPU copy per `id` and uploads again only when
// `revision` changes; a copy not drawn for a while is freed. `rgba` holds width*height*4 bytes,
// row 0 at the bottom, and must stay valid until the frame has been drawn.
struct TextureRef {
    std::uint64_t id = 0; // unique for the life of the process; 0 with no render texture: plain white
    std::uint64_t revision = 0;
    int width = 0;
    int height = 0;
    const std::uint8_t* rgba = nullptr;
    const RenderTexture* renderTexture = nullptr; // a GPU-drawn texture instead of CPU pixels
    // Bilinear filtering, else nearest. Small smooth textures share one GPU page with the
    // text and batch with it; nearest-filtered ones and large ones each cost a draw call.
    bool smooth = true;

    bool isWhite() const { return id == 0 && renderTexture == nullptr; }
};

// Texture coordinates: u to the right, v upwards, (0,0) the lower-left texel corner.
struct UvRect {
    glm::vec2 min { 0.0f };
    glm::vec2 max { 1.0f };
};

// A textured, tinted quad. The corners are free, so rotated and scaled rects are drawn as they
// stand; in order lower-left, lower-right, upper-right, upper-left of the unrotated rect.
struct Quad {
    std::array<glm::vec2, 4> corners {};
    TextureRef texture;
    UvRect uv;
    Color color { 1.0f };
};

// Four edges in the order left, bottom, right, top.
struct Edges {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
};

// A 9-sliced quad. `borderUv` cuts the sprite's uv rect (in uv units), `borderPx` gives the
// drawn size of each edge in backbuffer pixels. When the quad is smaller than its borders the
// borders shrink in proportion so that they never overlap.
struct SlicedQuad {
    std::array<glm::vec2, 4> corners {};
    TextureRef texture;
    UvRect uv;
    Edges borderUv;
    Edges borderPx;
    bool fillCenter = true;
    Color color { 1.0f };
};

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

// One laid-out line of a text run: its UTF-8 characters and the left end of its baseline.
struct TextLine {
    std::string text;
    glm::vec2 baseline { 0.0f };
};

// Text already measured and wrapped by the caller. The renderer draws each line's glyphs from
// its atlas, advancing by the font's own metrics and kerning, so a caller that measures with
// the same font at the same size gets the same widths. `rotation` (radians, counter-clockwise)
// turns the whole run about `pivot`.
struct TextRun {
    std::string font = "Arial";
    int pixelSize = 14;
    FontStyle style = FontStyle::Normal;
    Color color { 0.0f, 0.0f, 0.0f, 1.0f };
    std::vector<TextLine> lines;
    float rotation = 0.0f;
    glm::vec2 pivot { 0.0f };
};

// The frame's commands. A caller opens a canvas with its sorting order, emits its widgets in
// hierarchy order and closes it; the renderer draws canvases by ascending sorting order, and
// within one order in the order they were emitted. Clip rects nest: each push intersects
// with the clip already in force and applies to everything emitted until its pop.
class DrawList {
public:
    enum class Kind : std::uint8_t { Quad, Sliced, Text };

    struct Command {
        Kind kind;
        std::uint32_t index; // into quads(), slicedQuads() or texts()
        std::int32_t clip; // index into clips(), -1: none
        int sortingOrder;
        std::uint32_t sequence; // emission order
    };

    void clear();

    void beginCanvas(int sortingOrder);
    void endCanvas();

    void pushClip(const Rect& rect);
    void popClip();

    void add(const Quad& quad);
    void add(const SlicedQuad& quad);
    void add(TextRun run);

    // An axis-aligned, untextured rectangle: a convenience for fills and tests.
    void fillRect(const Rect& rect, const Color& color);

    const std::vector<Command>& commands() const { return commands_; }
    const std::vector<Quad>& quads() const { return quads_; }
    const std::vector<SlicedQuad>& slicedQuads() const { return sliced_; }
    const std::vector<TextRun>& texts() const { return texts_; }
    const std::vector<Rect>& clips() const { return clips_; }

    // The commands in drawing order: by sorting order, then emission order.
    std::vector<Command> sortedCommands() const;

private:
    void push(Kind kind, std::uint32_t index);

    std::vector<Command> commands_;
    std::vector<Quad> quads_;
    std::vector<SlicedQuad> sliced_;
    std::vector<TextRun> texts_;
    std::vector<Rect> clips_;
    std::vector<std::int32_t> clipStack_;
    std::vector<int> canvasStack_;
};

// The four corners of an unrotated rect, in the order Quad expects.
std::array<glm::vec2, 4> cornersOf(const Rect& rect);

} // namespace engine::render
