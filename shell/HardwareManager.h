// The device settings behind the Param dialog: resolution levels, orientation, ports, grid, skins, frame
// counters, screenshots, the display benchmark.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Platform.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/render/Image.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace engine::ui {
class InputField;
class Text;
class Toggle;
} // namespace engine::ui

namespace shell {

// The scene's one instance publishes itself in hMStatic. Everything runs on the main thread
// except the benchmark's measuring steps, which run as platform work items, read
// currentFPS and restart the averaged counter (those fields are atomic) and queue all
// scene work to the main thread. Settings changes the user makes save the settings file
// through IServerCommands::saveConfig(false).
class HardwareManager : public engine::Component {
public:
    enum class resolutionSetting : int32_t { HIGH = 0, MEDIUM = 1, LOW = 2, VERY_LOW = 3 };

    // The state of one benchmark run, shared by its measuring steps; every caller that
    // asked during the run is answered with its result.
    struct benchmarkBlock {
        std::atomic<resolutionSetting> res { resolutionSetting::HIGH };
        std::vector<std::function<void(resolutionSetting)>> callbacks;
        std::vector<engine::Handle<engine::SceneObject>> GOListToRemove;
    };

    static inline engine::Handle<HardwareManager> hMStatic;
    static inline bool gridOn { true };
    // In thousandths of the view size; always finite and not 0 (see acceptGridStep).
    static inline float gridStep { 20 };
    static inline int32_t clientPortNum { 45613 };
    static inline int32_t serverPortNum { 45612 };
    static inline int32_t screenHeight { 0 };
    static inline int32_t screenWidth { 0 };
    static inline float ratio { 0 };

    // Stores a grid step when it is finite and not 0 (a negative step snaps like its
    // magnitude); false, changing nothing, otherwise. The snapping divides by the step.
    static bool acceptGridStep(float value);
    // "High", "Medium", "Low", "Very low"; none for a level outside 0..3.
    static std::optional<std::string> captionOf(resolutionSetting level);

    glm::vec3 acceleration { 0 };
    int32_t preferredRefreshRate { 60 };
    engine::Handle<engine::ui::Text> resolutionButton;
    engine::Handle<engine::ui::Toggle> gridOnToggle;
    engine::Handle<engine::ui::InputField> gridStepInputField;
    engine::Handle<engine::ui::InputField> clientPortInputfield;
    engine::Handle<engine::ui::InputField> serverPortInputfield;
    engine::Handle<engine::SceneObject> ParamShadingPanel;
    engine::Handle<engine::SceneObject> ResoHiddenPanel;
    engine::Handle<engine::SceneObject> SkinHiddenPanel;
    engine::Handle<engine::ui::Text> currentSkinText;
    engine::Handle<engine::SceneObject> baseCanvas;
    float updateInterval { 0.5f };
    std::atomic<float> accum { 0 };
    std::atomic<int32_t> frames { 0 };
    std::atomic<float> timeleft { 0 };
    bool preventScreenShot { false };
    const float currentFPSTime { 1 };
    float currentFPSTimeLeft { 1 };
    std::atomic<float> currentFPS { 0 };
    int32_t frameNumber { 0 };
    engine::ScreenOrientation oldOrientation { engine::ScreenOrientation::Unknown };
    engine::Handle<engine::RectTransform> editMenu;
    engine::Handle<engine::RectTransform> paramMenu;
    engine::Handle<engine::ui::Toggle> freeOrientationToggle;
    engine::Handle<engine::ui::Toggle> portraitOrientationToggle;
    engine::Handle<engine::ui::Toggle> landscapeOrientationToggle;
    bool freeOrientation { false };
    bool loadingOrientation { false };
    bool forceOrientationChange { false };
    engine::Handle<engine::RectTransform> allviewRT;
    resolutionSetting resSetting { resolutionSetting::HIGH };
    int32_t activeAcceleroCTRlTemplate { 0 };

    // Paints the UI offscreen at the given size and reads it back; the app installs the
    // window's capture, tests a fake. None: no picture.
    std::function<std::optional<engine::render::Image>(glm::ivec2 size)> captureScreen;
    // The wall clock that names screenshots.
    std::function<std::chrono::system_clock::time_point()> wallClock { [] {
        return std::chrono::system_clock::now();
    } };
    // The benchmark's waits; false when the wait was cut short because the scene is going.
    // The default sleeps on the run's own condition, which quitting wakes.
    std::function<bool(std::chrono::milliseconds)> benchmarkSleep;

    // Makes "HardwareManagerGO" with this component and the Param dialog under "Canvas"
    // (hidden), every field set and every widget bound. Inside or outside a scene build.
    static HardwareManager* create(engine::Scene& scene);

    void Init();
    void SetOnTop();
    void RevertToNormalOrder();
    void setProjectResolution(resolutionSetting resSettingArg);
    void SetResolutionHigh();
    void SetResolutionMedium();
    void SetResolutionLow();
    void SetResolutionVeryLow();
    resolutionSetting getCurrentResolutionSetting() const { return resSetting; }
    void SetGridOn();
    void SetGridStep();
    void SetClientPort();
    void SetServerPort();
    void SetDefaultClientPort();
    void SetDefaultServerPort();
    void SetFreeOrientation();
    void SetPortraitOrientation();
    void SetLandscapeOrientation();
    void SetFreeOrientation(bool setFreeOrientation);
    void SetPortraitOrientation(bool setPortraitOrientation);
    void SetLandscapeOrientation(bool setLandscapeOrientation);
    bool GetFreeOrientation() const;
    bool GetPortraitOrientation() const;
    bool GetLandscapeOrientation() const;
    void LockScreenOrientationLandscapeLeft();
    void LockScreenOrientationLandscapeRight();
    void ScreenOrientationAuto();
    void SetMenuSize(engine::ScreenOrientation AO);
    void ResetFPS();
    void GetAllviewSeize(float& width, float& height) const;
    void Close();
    void skinClick(const std::string& assetName);

    void RunBenchmark(std::function<void(resolutionSetting)> callback);
    void FPSActionCheck(std::shared_ptr<benchmarkBlock> resObj);
    void generateGOBench(benchmarkBlock& BB);
    bool benchmarkRunning() const { return static_cast<bool>(run_); }

    // What an F12 press does: captures the screen on this thread and hands the picture to
    // a writer thread. Logs and leaves preventScreenShot false when it cannot.
    void takeScreenshot();
    // Waits for the screenshots being written; quitting does it too.
    void finishScreenshots();

    void awake() override;
    void start() override;
    void update() override;
    void lateUpdate() override;
    void onDestroy() override;
    void onApplicationQuit() override;

private:
    void applyLevel(resolutionSetting level);
    // Sets the screen resolution and the share of the full size the UI is drawn at.
    void setScreenResolution(int32_t width, int32_t height);
    void applyPort(bool client);
    void rebuildSkinList();
    void addSkinButton(const std::string& displayName, const std::string& assetName);
    void finishBenchmark(std::shared_ptr<benchmarkBlock> block);
    void stopBenchmark();
    engine::Platform* platform() const;

    // The work items of a run hold this; quitting sets `stopping` and waits for `inFlight`.
    struct BenchmarkLife {
        std::mutex lock;
        std::condition_variable wake;
        bool stopping { false };
        int inFlight { 0 };
    };
    std::shared_ptr<BenchmarkLife> life_ { std::make_shared<BenchmarkLife>() };
    std::shared_ptr<benchmarkBlock> run_;
    bool benchmarkNoticeOpen_ { false };
    std::vector<std::function<void(resolutionSetting)>> waitingForNotice_;

    std::mutex shotLock_;
    std::vector<std::thread> shotWriters_;
    std::set<std::string> reservedShotNames_;
};

// The rerun of the benchmark bound to a widget: five frames later, with a callback that
// does nothing (each measured level is applied and saved anyway).
class forceBenchmark : public engine::Component {
public:
    void RunBenchmark();
};

} // namespace shell
