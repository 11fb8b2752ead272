// What the frame loop draws through: the GL backend, or the null backend of logic tests.
#pragma once

#include "engine/render/DrawList.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>

namespace engine::render {

struct FrameStats {
    int drawCalls = 0;
    int quads = 0;
    int textureUploads = 0;
    int glyphsRasterised = 0; // new glyphs this frame; zero once every text has been seen
};

class Renderer {
public:
    virtual ~Renderer() = default;
    // Draws the list onto the backbuffer of `viewport` pixels, cleared first when asked.
    virtual void render(const DrawList& list, glm::ivec2 viewport, std::optional<Color> clear) = 0;
    virtual const FrameStats& lastFrame() const = 0;
};

// Draws nothing; counts frames and commands, for tests that need a renderer but no GPU.
class NullRenderer final : public Renderer {
public:
    void render(const DrawList& list, glm::ivec2, std::optional<Color>) override
    {
        ++frames;
        stats_.quads = static_cast<int>(list.commands().size());
    }
    const FrameStats& lastFrame() const override { return stats_; }

    std::uint64_t frames = 0;

private:
    FrameStats stats_;
};

} // namespace engine::render
