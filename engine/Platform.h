// The services the engine and the panel need from the device, behind one interface.
#pragma once

#include "engine/Log.h"

#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <string_view>

namespace engine {

enum class PlatformKind { Desktop, Android, IOS };

enum class ScreenOrientation {
    Unknown,
    Portrait,
    PortraitUpsideDown,
    LandscapeLeft,
    LandscapeRight,
    AutoRotation
};

// Which orientations AutoRotation may turn to.
struct AutoRotation {
    bool portrait { true };
    bool portraitUpsideDown { true };
    bool landscapeLeft { true };
    bool landscapeRight { true };
    friend bool operator==(const AutoRotation&, const AutoRotation&) = default;
};

struct Resolution {
    int width { 0 };
    int height { 0 };
    int refreshRate { 60 };
    bool fullScreen { false };
    friend bool operator==(const Resolution&, const Resolution&) = default;
};

// Implemented by the desktop (SDL) backend, by the headless platform of the bare run,
// and by FakePlatform for tests. Everything here is called on the main thread unless it
// says otherwise.
class Platform {
public:
    virtual ~Platform() = default;

    virtual PlatformKind kind() const = 0;
    // True on phones and tablets; enables the tilt control.
    virtual bool isHandheld() const = 0;

    // Backbuffer size in pixels.
    virtual glm::ivec2 screenSize() const = 0;
    // Dots per inch of the screen, 0 when unknown.
    virtual float screenDpi() const = 0;
    virtual Resolution resolution() const = 0;
    virtual void setResolution(const Resolution& resolution) = 0;
    virtual int targetFrameRate() const = 0;
    // 0 or less: no limit beyond the display's.
    virtual void setTargetFrameRate(int framesPerSecond) = 0;
    // Keeps the screen from dimming while the panel is in use.
    virtual void setScreenSleep(bool allowed) = 0;

    virtual ScreenOrientation orientation() const = 0;
    virtual void setOrientation(ScreenOrientation orientation) = 0;
    virtual AutoRotation autoRotation() const = 0;
    virtual void setAutoRotation(const AutoRotation& allowed) = 0;

    // The app's persistent folder for files; it exists once this returns.
    virtual std::filesystem::path dataFolder() const = 0;
    virtual void setDataFolder(const std::filesystem::path& folder) = 0;

    virtual std::string deviceName() const = 0;
    // Stable across runs on this device.
    virtual std::string deviceUniqueId() const = 0;
    // Megabytes, 0 when unknown.
    virtual int graphicsMemorySize() const = 0;

    // Acceleration in g along the device's axes (x right, y up, z out of the screen).
    virtual glm::vec3 acceleration() const = 0;

    // Opens a web page in the system browser.
    virtual void openUrl(std::string_view url) = 0;

    // Asks the app to end; the run loop leaves after the current frame. Any thread, and
    // from a signal handler.
    virtual void requestQuit() = 0;
    virtual bool quitRequested() const = 0;

    // Runs work on a pool thread, some time later. Any thread.
    virtual void queueWorkItem(std::function<void()> work) = 0;

    // Where log lines end up (the console, the system log). Any thread.
    virtual void writeLog(LogLevel level, std::string_view line) = 0;
};

} // namespace engine
