// The desktop front end: the SDL window, its event pump and the frame's drawing for the engine loop.
#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/GlWindow.h"
#include "engine/render/SdlInput.h"
#include "engine/render/SdlPlatform.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {
class Engine;
}

namespace engine::render {

// Made before the engine, since the engine takes the platform at construction:
//   auto front = SdlFrontEnd::create(options);   // null: no window here, run headless
//   Engine engine(front->platform());
//   front->attach(engine);
//   engine.run();
// The front end must outlive the engine: the hooks it installs point at it.
// attach() installs the event pump (SDL events to engine input; window close quits), the
// render pass (the painter fills a draw list, the renderer draws it, the window swaps) and
// the loop's sleep between frames: it waits in SDL's event queue, so a touch ends it at
// once, and a wake from another thread posts an event there. Window events (expose,
// resize, DPI, minimise and restore, focus) mark the frame for redraw.
class SdlFrontEnd {
public:
    // Fills one frame's draw list at the given size in backbuffer pixels. The scene's UI
    // installs its painter here; until then the empty canvas is drawn.
    using Painter = std::function<void(DrawList& list, glm::ivec2 size)>;

    // `fonts` hands the renderer the faces texts were measured with; without it the
    // renderer opens its own by name.
    static std::unique_ptr<SdlFrontEnd> create(const WindowOptions& options, FontProvider fonts = {});
    ~SdlFrontEnd();

    SdlPlatform& platform() { return *platform_; }
    GlRenderer& renderer() { return *renderer_; }
    GlWindow& window() { return *window_; }

    void attach(Engine& engine);
    void setPainter(Painter painter) { painter_ = std::move(painter); }

    // What every frame clears to before the painter draws: the app's empty canvas.
    static constexpr Color canvasColor { 0.12f, 0.13f, 0.15f, 1.0f };

    // Paints the scene once more into an offscreen target at the screen size and reads it
    // back; for screenshots and tests. Main thread, outside the render pass or in it.
    Image captureScreen();

private:
    SdlFrontEnd() = default;
    void pump(Engine& engine);
    void draw();

    std::unique_ptr<GlWindow> window_;
    std::uint32_t wakeEventType_ = 0;
    // One wake event in SDL's queue is enough; later wakes wait for it to be pumped.
    std::atomic<bool> wakePending_ { false };
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<SdlPlatform> platform_;
    std::unique_ptr<RenderTexture> scaled_; // the reduced-size target while the render scale is below 1
    SdlInput input_;
    Painter painter_;
    DrawList list_;
};

} // namespace engine::render
