// Window and context creation: the flavour is chosen once, before the first context exists.
#include "engine/render/GlWindow.h"

#include "engine/Log.h"
#include "engine/render/WindowPlacement.h"

#include <SDL.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace engine::render {

namespace {

// Opens an SDL window with a GL context and keeps both until destruction. GlWindow::create takes
// the candidate flavours in order and, for each, sets attributes, makes a window and a context and
// loads the GL functions; a failed step frees that attempt and moves on to the next flavour. An
// explicit option or a recognised environment value leaves a single candidate, so there is then no
// fallback. The remaining methods work on the pair that succeeded.
std::vector<GlFlavor> flavorsToTry(const WindowOptions& options)
{
    if (options.flavor)
        return { *options.flavor };
    if (const char* env = std::getenv("TARVIC_GL")) {
        if (std::strcmp(env, "es") == 0)
            return { GlFlavor::Es30 };
        if (std::strcmp(env, "core") == 0)
            return { GlFlavor::Core33 };
        logWarning(std::string("TARVIC_GL=") + env + " is neither \"core\" nor \"es\"; trying both");
    }
    return { GlFlavor::Core33, GlFlavor::Es30 };
}

// Must run before SDL_CreateWindow, since SDL reads these attributes when it makes the window and
// context. The reset removes what an earlier failed flavour set.
void setAttributes(GlFlavor flavor)
{
    SDL_GL_ResetAttributes();
    if (flavor == GlFlavor::Es30) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    // The sizes are minimums, so a platform may still give depth or stencil bits.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

const char* flavorName(GlFlavor flavor)
{
    return flavor == GlFlavor::Es30 ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
}

} // namespace

std::unique_ptr<GlWindow> GlWindow::create(const WindowOptions& options)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logError(std::string("SDL video could not start: ") + SDL_GetError());
        return nullptr;
    }
    // Made only after the video subsystem has started, because its destructor always quits that
    // subsystem. From here on an early return keeps the two calls balanced.
    std::unique_ptr<GlWindow> result(new GlWindow);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (options.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (options.highDpi)
        flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

    // Centred on the first display would put a window larger than it at a negative
    // position, cut off on both sides; it opens inside the usable area instead.
    WindowRect place { static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED),
        options.width, options.height };
    SDL_Rect usable {};
    // Falls back to the full display bounds when the usable area is unknown. If both queries fail,
    // the window keeps its requested size and centred position.
    if (!options.fullscreen
        && (SDL_GetDisplayUsableBounds(0, &usable) == 0 || SDL_GetDisplayBounds(0, &usable) == 0)) {
        place = placeWindow({ options.width, options.height }, { usable.x, usable.y, usable.w, usable.h },
            { options.minimumWidth, options.minimumHeight });
        if (place.width != options.width || place.height != options.height)
            logInfo("the display's usable area is " + std::to_string(usable.w) + "x"
                + std::to_string(usable.h) + "; the window opens at " + std::to_string(place.width) + "x"
                + std::to_string(place.height));
    }

    for (GlFlavor flavor : flavorsToTry(options)) {
        setAttributes(flavor);
        // Each flavour gets a new window, because the pixel format is fixed at creation from the
        // attributes.
        SDL_Window* window
            = SDL_CreateWindow(options.title.c_str(), place.x, place.y, place.width, place.height, flags);
        if (!window) {
            logWarning(std::string("no window for ") + flavorName(flavor) + ": " + SDL_GetError());
            continue;
        }
        SDL_GLContext context = SDL_GL_CreateContext(window);
        if (!context) {
            logWarning(std::string("no ") + flavorName(flavor) + " context: " + SDL_GetError());
            SDL_DestroyWindow(window);
            continue;
        }
        std::string error;
        // Loading needs a current context, which SDL_GL_CreateContext has just provided. On
        // failure the context is deleted before its window.
        if (!result->gl_.load(flavor, &error)) {
            logWarning(std::string(flavorName(flavor)) + ": " + error);
            SDL_GL_DeleteContext(context);
            SDL_DestroyWindow(window);
            continue;
        }
        // Ownership moves to the result only once each step has worked, so the destructor does not
        // see handles from a failed attempt.
        result->window_ = window;
        result->context_ = context;
        // Adaptive vsync first; plain vsync where tearing control is missing.
        result->vsync_ = options.vsync && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
        // Covers both vsync not wanted and neither mode accepted. The interval is set outright
        // rather than left to the driver's default.
        if (!result->vsync_)
            SDL_GL_SetSwapInterval(0);
        logInfo("window: " + result->describe());
        return result;
    }
    logError("no OpenGL context could be made; the window stays closed");
    return nullptr; // the destructor quits the subsystem again
}

// Releases in reverse order of creation. Both handles are tested because create also destroys an
// object that never got a window.
GlWindow::~GlWindow()
{
    if (context_)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_)
        SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// In SDL's window coordinates, which can differ from pixels on a high-DPI display.
glm::ivec2 GlWindow::windowSize() const
{
    glm::ivec2 size { 0 };
    SDL_GetWindowSize(window_, &size.x, &size.y);
    return size;
}

// In real pixels, the unit glViewport takes: an 800x600 window at scale 2 reports 1600x1200.
glm::ivec2 GlWindow::drawableSize() const
{
    glm::ivec2 size { 0 };
    SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
    return size;
}

// GL calls go to the context current on the calling thread, so this is needed after another
// context was used there.
void GlWindow::makeCurrent()
{
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

// May wait for the display when vsync is on. The back buffer's contents are undefined afterwards,
// so reading it back has to come first.
void GlWindow::swap()
{
    SDL_GL_SwapWindow(window_);
}

std::string GlWindow::describe() const
{
    auto text = [this](GLenum name) {
        // GetString returns null on an error, and building a std::string from null is undefined,
        // so "?" stands in.
        const GLubyte* value = gl_.GetString(name);
        return value ? std::string(reinterpret_cast<const char*>(value)) : std::string("?");
    };
    return std::string(flavorName(gl_.flavor)) + " requested; " + text(GL_VERSION) + " on "
        + text(GL_RENDERER);
}

} // namespace engine::render
