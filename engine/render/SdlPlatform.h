// The desktop platform services on an SDL window: screen, render scale, sensors, folders, URLs.
#pragma once

#include "engine/HeadlessPlatform.h"
#include "engine/Platform.h"

#include <atomic>
#include <mutex>
#include <optional>

struct _SDL_Sensor;

namespace engine::render {

class GlWindow;

// The window stands for the screen. On the desktop a resolution smaller than the window's
// backbuffer becomes a render scale: the scene is drawn at that size and stretched to the
// window, so lower resolution levels cost fewer pixels as they do on a phone. Services
// that need no window (device name and id, pool, log) come from the headless platform.
// The data folder is SDL's preference path, or $TARVIC_DATA_DIR when set (tests).
class SdlPlatform final : public Platform {
public:
    explicit SdlPlatform(GlWindow& window);
    ~SdlPlatform() override;

    PlatformKind kind() const override { return PlatformKind::Desktop; }
    bool isHandheld() const override { return false; }

    // The size the scene is drawn at: the backbuffer times the render scale.
    glm::ivec2 screenSize() const override;
    float screenDpi() const override;
    Resolution resolution() const override;
    void setResolution(const Resolution& resolution) override;
    int targetFrameRate() const override { return frameRate_; }
    void setTargetFrameRate(int framesPerSecond) override { frameRate_ = framesPerSecond; }
    void setScreenSleep(bool allowed) override;

    ScreenOrientation orientation() const override;
    void setOrientation(ScreenOrientation orientation) override { requestedOrientation_ = orientation; }
    AutoRotation autoRotation() const override { return rotation_; }
    void setAutoRotation(const AutoRotation& allowed) override { rotation_ = allowed; }

    std::filesystem::path dataFolder() const override { return base_.dataFolder(); }
    void setDataFolder(const std::filesystem::path& folder) override { base_.setDataFolder(folder); }
    std::string deviceName() const override { return base_.deviceName(); }
    std::string deviceUniqueId() const override { return base_.deviceUniqueId(); }
    int graphicsMemorySize() const override { return 0; }

    // From the accelerometer when the device has one, else the injected value.
    glm::vec3 acceleration() const override;
    void setInjectedAcceleration(glm::vec3 value);
    bool hasAccelerometer() const { return sensor_ != nullptr; }

    // Only http and https addresses open; anything else is logged and refused.
    void openUrl(std::string_view url) override;

    void requestQuit() override { quit_.store(true, std::memory_order_relaxed); }
    bool quitRequested() const override { return quit_.load(std::memory_order_relaxed); }
    void queueWorkItem(std::function<void()> work) override { base_.queueWorkItem(std::move(work)); }
    void writeLog(LogLevel level, std::string_view line) override { base_.writeLog(level, line); }

    // The render scale, 0 < scale <= 1, and the backbuffer it applies to.
    float renderScale() const { return renderScale_; }
    glm::ivec2 backbufferSize() const;

private:
    GlWindow& window_;
    HeadlessPlatform base_;
    int frameRate_ = 60;
    float renderScale_ = 1.0f;
    ScreenOrientation requestedOrientation_ = ScreenOrientation::AutoRotation;
    AutoRotation rotation_;
    std::atomic<bool> quit_ { false };
    _SDL_Sensor* sensor_ = nullptr;
    mutable std::mutex accelerationMutex_;
    glm::vec3 injected_ { 0.0f, 0.0f, -1.0f };
};

} // namespace engine::render
