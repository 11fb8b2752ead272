// The six screens of a project, the background behind them and the top bar above them.
#pragma once

#include "connection/IScreens.h"
#include "documents/screenData.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// One instance, published in SCMStatic while it lives. Screens are numbered 1 to 6; screen
// n is screen[n - 1] ("Screen<n>Panel"). Main thread only. The top-bar timers run from
// update() every frame while the current screen's bar is switched off.
class ScreenManager : public engine::Component {
public:
    struct screenBasicData {
        std::int32_t screenID { 0 };
        engine::Handle<engine::SceneObject> screen;
        std::string screenTitle;
    };

    static inline engine::Handle<ScreenManager> SCMStatic;
    static inline std::int32_t loadOnScreenDefault { 1 };
    static inline std::int32_t loadOnScreenNextLoad { 1 };
    // The built-in background every screen starts on.
    static constexpr const char* defaultBackgroundName = "SF Background";
    // The smallest size a fitted navigation label shrinks to.
    static constexpr std::int32_t legibleLabelSize = 10;

    // Scene parts, set when the main view is built.
    engine::Handle<engine::SceneObject> allView;
    std::array<engine::Handle<engine::SceneObject>, 6> screen;
    engine::Handle<engine::SceneObject> background;
    engine::Handle<engine::SceneObject> screenParticleSystem;
    std::array<engine::Handle<engine::ui::Text>, 6> screenButtonText;
    std::array<engine::Handle<engine::ui::Image>, 6> screenButtonImage;
    engine::Handle<engine::SceneObject> topbarRT;
    engine::Handle<engine::SceneObject> showTopBarButton;

    engine::Handle<engine::ui::Image> backgroundSpriteRenderer;
    engine::Handle<engine::ui::AspectRatioFitter> backgroundRatio;
    std::array<std::shared_ptr<engine::Sprite>, 6> backgroundScreen;
    std::shared_ptr<engine::Sprite> defaultSprite;
    std::array<bool, 6> enableParticuleSystemOnScreen { true, true, true, true, true, true };
    std::array<bool, 6> enableTopBarOnScreen { true, true, true, true, true, true };
    bool topBarHidden { false };
    double topBarTimeStamp { 0 };
    bool deselectHideTopBarReq { false };
    bool TimerHideTopBarReq { true };
    double hideTopBarReqTimeStamp { 0 };
    // Called with the screen object whenever a screen is shown (the frame-rate measurement
    // restarts there); none: nothing.
    std::function<void()> resetFPS;
    // The first frame applies six default screen records (the main view asks for it).
    bool loadDefaultRecordsOnStart { false };

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void loadScreenData(const std::vector<std::shared_ptr<networkLayer::screenData>>& list);
    std::shared_ptr<engine::Sprite> SetScreenData(
        const std::shared_ptr<networkLayer::screenData>& record, std::int32_t n);
    void EnableTopBar(bool show);
    void ChangeActiveScreen(engine::SceneObject* screenObject);
    void ChangeActiveScreenIndex(std::int32_t n);
    // Shows every screen; two frames later anchors the controls, shows loadOnScreenNextLoad
    // (screen 1 when that is not 1 to 6) and runs `then`. A second call before the first's
    // step ran replaces it: only the newest step runs.
    void activateAllControls(std::function<void()> then);
    bool isScreenActive(std::int32_t n) const;
    engine::SceneObject* getActiveScreen() const;
    std::int32_t getActiveScreenIndex() const;
    std::vector<screenBasicData> getScreenBasicData() const;
    bool isParentIsScreen(const engine::SceneObject* GO) const;
    void ShowTopBar();
    void HiddeTopBarre();
    void loadDefaults(const std::string& backgroundSpriteName, bool enableParticles);

    // The sprite a background name stands for: "default", a project resource with an image,
    // a built-in sprite of that name, else the default.
    std::shared_ptr<engine::Sprite> backgroundSprite(const std::string& name) const;
    // The built-in background, made once per catalogue.
    static std::shared_ptr<engine::Sprite> builtInBackground(engine::Scene& scene);

private:
    void showBackground(const std::shared_ptr<engine::Sprite>& sprite);
    void setParticles(bool on);
    void setTopBarShown(bool shown);
    double frameClock() const;
    double fixedClock() const;
    std::uint64_t activationGeneration { 0 };
    std::shared_ptr<networkLayer::IScreens> serverSeam;
};
