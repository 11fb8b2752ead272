// SDL calls behind the platform services; the window's size is read fresh on every call.
#include "engine/render/SdlPlatform.h"

#include "engine/render/AppDataFolder.h"
#include "engine/render/GlWindow.h"
#include "engine/render/SdlInput.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine::render {

// Answers questions about the screen, sensors and browser by calling SDL on a borrowed window,
// which must outlive this object. The constructor sets the data folder and looks for an
// accelerometer; the destructor closes it. renderScale_ links the size calls: setResolution
// derives it from the asked size, and screenSize and resolution apply it to the current
// backbuffer, so resizing the window changes what they report without a new setResolution.
SdlPlatform::SdlPlatform(GlWindow& window)
    : window_(window)
{
    if (auto folder = appDataFolder(); !folder.empty())
        base_.setDataFolder(folder);
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
        // Stops at the first accelerometer that opens; one that fails to open leaves sensor_ null
        // and the search goes on.
        for (int i = 0; i < SDL_NumSensors() && !sensor_; ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL)
                sensor_ = SDL_SensorOpen(i);
    }
    if (sensor_)
        logInfo(std::string("accelerometer: ") + SDL_SensorGetName(sensor_));
}

SdlPlatform::~SdlPlatform()
{
    if (sensor_)
        SDL_SensorClose(sensor_);
    SDL_QuitSubSystem(SDL_INIT_SENSOR);
}

glm::ivec2 SdlPlatform::backbufferSize() const
{
    return window_.drawableSize();
}

glm::ivec2 SdlPlatform::screenSize() const
{
    const glm::ivec2 full = backbufferSize();
    return glm::max(glm::ivec2(1), glm::ivec2(glm::round(glm::vec2(full) * renderScale_)));
}

// A result of 0 means the density is unknown: SDL named no display for the window or has no DPI
// for it.
float SdlPlatform::screenDpi() const
{
    const int display = SDL_GetWindowDisplayIndex(window_.sdlWindow());
    float dpi = 0.0f;
    if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0)
        return 0.0f;
    return dpi;
}

Resolution SdlPlatform::resolution() const
{
    Resolution r;
    const glm::ivec2 size = screenSize();
    r.width = size.x;
    r.height = size.y;
    SDL_DisplayMode mode {};
    // SDL reports a refresh rate of 0 when it does not know it; 60 stands in then and when the
    // query fails.
    r.refreshRate = SDL_GetWindowDisplayMode(window_.sdlWindow(), &mode) == 0 && mode.refresh_rate > 0
        ? mode.refresh_rate
        : 60;
    r.fullScreen = (SDL_GetWindowFlags(window_.sdlWindow()) & SDL_WINDOW_FULLSCREEN) != 0;
    return r;
}

void SdlPlatform::setResolution(const Resolution& resolution)
{
    if (resolution.width <= 0 || resolution.height <= 0)
        return;
    if (resolution.fullScreen != this->resolution().fullScreen)
        SDL_SetWindowFullscreen(
            window_.sdlWindow(), resolution.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // The window keeps its size; the asked size becomes the share of it the scene is drawn at.
    const glm::ivec2 full = glm::max(glm::ivec2(1), backbufferSize());
    // The larger share wins, to cover the asked size in both directions: 1280x540 on a 1920x1080
    // backbuffer gives 0.667 and 0.5, so the scene is drawn at 1280x720.
    const float scale = std::max(static_cast<float>(resolution.width) / static_cast<float>(full.x),
        static_cast<float>(resolution.height) / static_cast<float>(full.y));
    renderScale_ = std::isfinite(scale) ? std::clamp(scale, 0.1f, 1.0f) : 1.0f;
}

void SdlPlatform::setScreenSleep(bool allowed)
{
    if (allowed)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

ScreenOrientation SdlPlatform::orientation() const
{
    // A desktop window cannot turn; its shape says which way the panel is laid out.
    const glm::ivec2 size = backbufferSize();
    return size.x >= size.y ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}

glm::vec3 SdlPlatform::acceleration() const
{
    // Without a sensor, or when a read fails, the injected value answers; the lock keeps its three
    // floats from being read half written.
    if (sensor_) {
        float values[3] = { 0, 0, 0 };
        if (SDL_SensorGetData(sensor_, values, 3) == 0)
            return accelerationFromSensor(values);
    }
    std::lock_guard lock(accelerationMutex_);
    return injected_;
}

void SdlPlatform::setInjectedAcceleration(glm::vec3 value)
{
    std::lock_guard lock(accelerationMutex_);
    injected_ = value;
}

void SdlPlatform::openUrl(std::string_view url)
{
    const std::string address(url);
    if (address.rfind("https://", 0) != 0 && address.rfind("http://", 0) != 0) {
        logWarning("not opening \"" + address + "\": only http and https addresses open in the browser");
        return;
    }
    if (SDL_OpenURL(address.c_str()) != 0)
        logWarning("could not open " + address + ": " + SDL_GetError());
}

} // namespace engine::render
