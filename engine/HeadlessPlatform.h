// The desktop platform without a window: for the bare engine run and for tools.
#pragma once

#include "engine/Platform.h"
#include "engine/ThreadPool.h"

#include <atomic>
#include <mutex>

namespace engine {

// Reports a fixed screen, keeps the data folder under $XDG_DATA_HOME (or
// ~/.local/share)/tarvic-panel, and writes the log to standard error.
class HeadlessPlatform : public Platform {
public:
    // Answers platform queries with constants where a windowless run has nothing to measure, and
    // from stored fields where callers may change the value. The screen size and the resolution
    // come from the same field, so setResolution() changes both. Queued work is handed to a pool
    // owned by the platform.
    explicit HeadlessPlatform(glm::ivec2 screenSize = { 1920, 1080 });
    ~HeadlessPlatform() override;

    PlatformKind kind() const override { return PlatformKind::Desktop; }
    bool isHandheld() const override { return false; }
    glm::ivec2 screenSize() const override;
    float screenDpi() const override { return 96.0f; }
    Resolution resolution() const override;
    void setResolution(const Resolution& resolution) override;
    int targetFrameRate() const override { return frameRate; }
    void setTargetFrameRate(int framesPerSecond) override { frameRate = framesPerSecond; }
    // Accepted and dropped, as there is no window whose screen could be kept awake.
    void setScreenSleep(bool) override { }
    ScreenOrientation orientation() const override { return orientation_; }
    void setOrientation(ScreenOrientation orientation) override { orientation_ = orientation; }
    AutoRotation autoRotation() const override { return rotation; }
    void setAutoRotation(const AutoRotation& allowed) override { rotation = allowed; }
    std::filesystem::path dataFolder() const override;
    void setDataFolder(const std::filesystem::path& folder) override;
    std::string deviceName() const override;
    std::string deviceUniqueId() const override;
    int graphicsMemorySize() const override { return 0; }
    glm::vec3 acceleration() const override { return { 0.0f, 0.0f, -1.0f }; }
    void openUrl(std::string_view url) override;
    // Relaxed order is enough because the flag publishes no other data to the thread that reads
    // it.
    void requestQuit() override { quit.store(true, std::memory_order_relaxed); }
    bool quitRequested() const override { return quit.load(std::memory_order_relaxed); }
    void queueWorkItem(std::function<void()> work) override { pool.queue(std::move(work)); }
    void writeLog(LogLevel level, std::string_view line) override;

private:
    // Guards resolution_ and dataFolder_, and is mutable so that const getters can lock it. The
    // frame rate, orientation and rotation are read and written without it.
    mutable std::mutex mutex;
    Resolution resolution_;
    int frameRate { 60 };
    ScreenOrientation orientation_ { ScreenOrientation::LandscapeLeft };
    AutoRotation rotation;
    std::filesystem::path dataFolder_;
    std::atomic<bool> quit { false };
    // Declared last and therefore destroyed first, so the other members still exist while the pool
    // is torn down.
    ThreadPool pool;
};

} // namespace engine
