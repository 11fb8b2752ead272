// Pumping SDL's events into the engine and drawing each frame, at the render scale when below 1.
#include "engine/render/SdlFrontEnd.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>

namespace engine::render {

std::unique_ptr<SdlFrontEnd> SdlFrontEnd::create(const WindowOptions& options, FontProvider fonts)
{
    // The app's own SIGINT/SIGTERM handlers end the loop, running the quit callbacks once.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    SdlInput::configureHints();
    std::unique_ptr<SdlFrontEnd> front(new SdlFrontEnd);
    front->window_ = GlWindow::create(options);
    if (!front->window_)
        return nullptr;
    front->renderer_ = fonts ? std::make_unique<GlRenderer>(front->window_->gl(), std::move(fonts))
                             : std::make_unique<GlRenderer>(front->window_->gl());
    if (!front->renderer_->ok())
        return nullptr;
    front->platform_ = std::make_unique<SdlPlatform>(*front->window_);
    front->wakeEventType_ = SDL_RegisterEvents(1);
    front->platform_->setScreenSleep(false); // a control panel in use never dims
    SDL_StartTextInput();
    return front;
}

SdlFrontEnd::~SdlFrontEnd()
{
    // GL objects go while the context still exists.
    scaled_.reset();
    renderer_.reset();
    platform_.reset();
    window_.reset();
}

void SdlFrontEnd::attach(Engine& engine)
{
    engine.setEventPump([this](Engine& e) { pump(e); });
    engine.setRenderPass([this](Engine&) { draw(); });
    Engine::EventWait hooks;
    hooks.wait = [](double seconds) {
        // Rounded up: waking a little early would start a frame before it is due.
        const double ms = std::ceil(seconds * 1000.0);
        SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min(ms, 60000.0)));
    };
    if (wakeEventType_ != static_cast<std::uint32_t>(-1))
        hooks.wake = [this] {
            if (wakePending_.exchange(true))
                return;
            SDL_Event event {};
            event.type = wakeEventType_;
            if (SDL_PushEvent(&event) != 1)
                wakePending_.store(false);
        };
    engine.setEventWait(std::move(hooks));
}

void SdlFrontEnd::pump(Engine& engine)
{
    input_.setSizes(window_->windowSize(), platform_->screenSize());
    // Not SDL_PollEvent: the wait between frames leaves SDL's end-of-poll marker at the head
    // of the queue, and SDL_PollEvent would stop at it with the touch that woke us behind
    // it, a whole frame late. Taking what the queue holds now also bounds the loop when
    // another thread keeps posting.
    SDL_PumpEvents();
    int queued = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event event;
    while (queued-- > 0 && SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        if (event.type == wakeEventType_) {
            wakePending_.store(false);
            continue;
        }
        // Exposed, resized, moved to another screen, minimised, restored or refocused: the
        // window system may have lost the image, or it must show at a new size.
        if (event.type == SDL_WINDOWEVENT || event.type == SDL_DISPLAYEVENT
            || event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET)
            engine.markForRedraw();
        if (event.type == SDL_QUIT
            || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
            platform_->requestQuit();
            continue;
        }
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            input_.setSizes(window_->windowSize(), platform_->screenSize());
            continue;
        }
        input_.translate(event, [&](InputEvent e) { engine.pushInput(std::move(e)); });
    }
}

void SdlFrontEnd::draw()
{
    const glm::ivec2 size = platform_->screenSize();
    const glm::ivec2 backbuffer = window_->drawableSize();
    list_.clear();
    if (painter_)
        painter_(list_, size);
    if (size == backbuffer) {
        scaled_.reset();
        renderer_->render(list_, backbuffer, canvasColor);
    } else {
        // Lower resolution levels draw fewer pixels and stretch them over the window.
        if (!scaled_ || scaled_->width() != size.x || scaled_->height() != size.y)
            scaled_ = renderer_->createRenderTexture({ size.x, size.y, false, 1 });
        if (scaled_) {
            renderer_->renderTo(*scaled_, list_, canvasColor);
            DrawList stretch;
            Quad quad;
            quad.corners = cornersOf({ { 0, 0 }, glm::vec2(backbuffer) });
            quad.texture.renderTexture = scaled_.get();
            stretch.add(quad);
            renderer_->render(stretch, backbuffer, canvasColor);
        }
    }
    window_->swap();
}

Image SdlFrontEnd::captureScreen()
{
    // Painted afresh: last frame's list may point at textures destroyed since.
    const glm::ivec2 size = platform_->screenSize();
    list_.clear();
    if (painter_)
        painter_(list_, size);
    auto target = renderer_->createRenderTexture({ size.x, size.y, false, 1 });
    if (!target)
        return {};
    renderer_->renderTo(*target, list_, canvasColor);
    return target->readPixels();
}

} // namespace engine::render
