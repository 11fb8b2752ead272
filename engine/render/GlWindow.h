// One SDL window with its OpenGL (3.3 core or ES 3.0) context.
#pragma once

#include "engine/render/GlApi.h"

#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>

struct SDL_Window;

namespace engine::render {

struct WindowOptions {
    std::string title = "Tarvic panel";
    // The size asked for; the window opens inside the display's usable area (see placeWindow).
    int width = 1280;
    int height = 800;
    // Below this a window that does not fit gives up its shape for the display's.
    int minimumWidth = 600;
    int minimumHeight = 400;
    bool resizable = true;
    bool fullscreen = false;
    bool highDpi = true;
    bool vsync = true;
    bool hidden = false;
    // Unset: the environment variable TARVIC_GL ("core" or "es") decides, and with neither a
    // 3.3 core context is tried first, then ES 3.0.
    std::optional<GlFlavor> flavor;
};

class GlWindow {
public:
    // Initialises SDL's video subsystem (the offscreen driver included) for as long as the
    // window lives. Returns null and logs why when no window or context can be made.
    static std::unique_ptr<GlWindow> create(const WindowOptions& options);
    ~GlWindow();

    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    SDL_Window* sdlWindow() const { return window_; }
    const GlApi& gl() const { return gl_; }
    GlFlavor flavor() const { return gl_.flavor; }
    // Whether the swap waits for the display; when not, the loop paces itself.
    bool hasVsync() const { return vsync_; }

    // Sizes in window coordinates and in backbuffer pixels; they differ on high-DPI screens.
    glm::ivec2 windowSize() const;
    glm::ivec2 drawableSize() const;

    void makeCurrent();
    void swap();

    // The GL_VERSION and GL_RENDERER strings, for the log.
    std::string describe() const;

private:
    GlWindow() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    GlApi gl_;
    bool vsync_ = false;
};

} // namespace engine::render
