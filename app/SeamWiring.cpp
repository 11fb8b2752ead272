// The adapters from the lower libraries' seams to the shell's components.
#include "app/SeamWiring.h"

#include "app/TopBarWiring.h"
#include "controls/ScreenManager.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "project/ProjectSeams.h"
#include "project/ResourceSeams.h"
#include "project/templateGlobalManager.h"
#include "shell/HardwareManager.h"
#include "shell/IHardwareManager.h"
#include "shell/menuButtonScript.h"
#include "shell/templateSelectManager.h"

#include <memory>

namespace app {

namespace {

using shell::HardwareManager;
using Level = networkLayer::resolutionSetting;

HardwareManager* settings()
{
    return HardwareManager::hMStatic.get();
}

// The project manager's calls into the shell. Each finds its component through the
// component's own static and skips the step once that component is gone.
class shellForProjects : public project::IEditModeApply,
                         public project::IGridSettings,
                         public project::IHardwareSettings,
                         public project::IProjectWindowLoadButton {
public:
    void postProcessEditMode() override
    {
        if (auto* button = shell::menuButtonScript::menuButtonScriptPointer.get())
            button->postProcessEditMode();
    }

    void setGrid(bool on, float step) override
    {
        HardwareManager::gridOn = on;
        // The snapping divides by the step: a project's 0 or non-finite step means the default.
        if (!HardwareManager::acceptGridStep(step)) {
            engine::logWarning("The project's grid step is not usable; the grid step is 20.");
            HardwareManager::gridStep = 20;
        }
    }

    Level resSetting() override
    {
        HardwareManager* hm = settings();
        return hm ? static_cast<Level>(hm->resSetting) : Level::HIGH;
    }
    bool gridOn() override { return HardwareManager::gridOn; }
    float gridStep() override { return HardwareManager::gridStep; }

    void InteractableDuringDownLoadindAndPostProcess(bool interactable) override
    {
        if (auto* window = shell::templateSelectManager::templateSelectManagerStatic.get())
            window->InteractableDuringDownLoadindAndPostProcess(interactable);
    }
};

// The connection's start-up and settings file on the scene's device settings; without
// them, what the settings do off Android.
class sceneHardwareManager : public shell::IHardwareManager {
public:
    resolutionSetting resSetting() override
    {
        HardwareManager* hm = settings();
        return hm ? static_cast<resolutionSetting>(hm->resSetting) : resolutionSetting::HIGH;
    }
    void setProjectResolution(resolutionSetting level) override
    {
        if (HardwareManager* hm = settings())
            hm->setProjectResolution(static_cast<HardwareManager::resolutionSetting>(level));
    }
    void RunBenchmark(std::function<void(resolutionSetting)> done) override
    {
        HardwareManager* hm = settings();
        if (!hm) {
            if (done)
                done(resolutionSetting::HIGH);
            return;
        }
        hm->RunBenchmark([done = std::move(done)](HardwareManager::resolutionSetting level) {
            if (done)
                done(static_cast<resolutionSetting>(level));
        });
    }
    void SetFreeOrientation(bool on) override
    {
        if (HardwareManager* hm = settings())
            hm->SetFreeOrientation(on);
    }
    void SetPortraitOrientation(bool on) override
    {
        if (HardwareManager* hm = settings())
            hm->SetPortraitOrientation(on);
    }
    void SetLandscapeOrientation(bool on) override
    {
        if (HardwareManager* hm = settings())
            hm->SetLandscapeOrientation(on);
    }
    bool GetFreeOrientation() override { return settings() && settings()->GetFreeOrientation(); }
    bool GetPortraitOrientation() override { return settings() && settings()->GetPortraitOrientation(); }
    bool GetLandscapeOrientation() override { return settings() && settings()->GetLandscapeOrientation(); }
};

} // namespace

void wireShellSeams(engine::Scene& scene)
{
    shell::IHardwareManager::instance.install(std::make_shared<sceneHardwareManager>());
    if (templateGlobalManager* manager = templateGlobalManager::TGMStatic.load()) {
        // The manager keeps plain pointers, so the adapter is never freed.
        static auto* adapter = new shellForProjects();
        manager->MBS = adapter;
        manager->grid = adapter;
        manager->hardware = adapter;
        manager->templateSelect = adapter;
    }
    // Every screen change restarts the averaged frame counter.
    if (engine::SceneObject* holder = scene.find("ScreenManagerGO"))
        if (auto* screens = holder->getComponent<ScreenManager>())
            screens->resetFPS = [] {
                if (HardwareManager* hm = settings())
                    hm->ResetFPS();
            };
    wireTopBar(scene);
}

} // namespace app
