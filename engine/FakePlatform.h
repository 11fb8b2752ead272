// A platform for tests: every value settable, every request recorded.
#pragma once

#include "engine/Platform.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

// Work items wait in a queue until the test runs them with runQueuedWork() (on the
// test's thread), unless setRunWorkInline(true) makes queueWorkItem run them at once.
// Log lines given to writeLog are recorded. The data folder is a fresh temporary folder
// of this fake (tests run in parallel must not share one), made on first use and removed
// with the fake; one set with setDataFolder is the test's own and is left alone.
class FakePlatform : public Platform {
public:
    FakePlatform();
    ~FakePlatform() override;

    PlatformKind kind() const override { return kind_; }
    void setKind(PlatformKind kind) { kind_ = kind; }
    bool isHandheld() const override { return handheld; }
    void setHandheld(bool value) { handheld = value; }

    glm::ivec2 screenSize() const override { return screen; }
    void setScreenSize(glm::ivec2 size) { screen = size; }
    float screenDpi() const override { return dpi; }
    void setScreenDpi(float value) { dpi = value; }
    Resolution resolution() const override { return resolution_; }
    void setResolution(const Resolution& r) override;
    int targetFrameRate() const override { return frameRate; }
    void setTargetFrameRate(int fps) override { frameRate = fps; }
    void setScreenSleep(bool allowed) override { screenSleep = allowed; }
    bool screenSleepAllowed() const { return screenSleep; }

    ScreenOrientation orientation() const override { return orientation_; }
    void setOrientation(ScreenOrientation o) override { orientation_ = o; }
    AutoRotation autoRotation() const override { return rotation; }
    void setAutoRotation(const AutoRotation& allowed) override { rotation = allowed; }

    std::filesystem::path dataFolder() const override;
    void setDataFolder(const std::filesystem::path& folder) override;

    std::string deviceName() const override { return name; }
    void setDeviceName(std::string value) { name = std::move(value); }
    std::string deviceUniqueId() const override { return uniqueId; }
    void setDeviceUniqueId(std::string value) { uniqueId = std::move(value); }
    int graphicsMemorySize() const override { return graphicsMemory; }
    void setGraphicsMemorySize(int mb) { graphicsMemory = mb; }

    glm::vec3 acceleration() const override;
    void setAcceleration(glm::vec3 value);

    void openUrl(std::string_view url) override;
    std::vector<std::string> openedUrls() const;

    void requestQuit() override { quit = true; }
    bool quitRequested() const override { return quit; }
    void clearQuitRequest() { quit = false; }

    void queueWorkItem(std::function<void()> work) override;
    void setRunWorkInline(bool value) { runInline = value; }
    // Runs the queued items, and any they queue, on this thread; returns how many ran.
    int runQueuedWork();
    std::size_t queuedWorkCount() const;

    void writeLog(LogLevel level, std::string_view line) override;
    std::vector<std::pair<LogLevel, std::string>> logLines() const;

private:
    PlatformKind kind_ { PlatformKind::Desktop };
    bool handheld { false };
    glm::ivec2 screen { 1920, 1080 };
    float dpi { 96.0f };
    Resolution resolution_ { 1920, 1080, 60, false };
    int frameRate { 60 };
    bool screenSleep { true };
    ScreenOrientation orientation_ { ScreenOrientation::LandscapeLeft };
    AutoRotation rotation;
    std::filesystem::path dataFolder_;
    std::filesystem::path ownFolder;
    mutable bool ownFolderMade { false };
    std::string name { "test-device" };
    std::string uniqueId { "test-device-id" };
    int graphicsMemory { 1024 };
    std::atomic<bool> quit { false };
    bool runInline { false };

    mutable std::mutex mutex;
    glm::vec3 accel { 0.0f, 0.0f, -1.0f };
    std::vector<std::string> urls;
    std::deque<std::function<void()>> work;
    std::vector<std::pair<LogLevel, std::string>> lines;
};

} // namespace engine
