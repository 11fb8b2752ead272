// The app's seams in call order: what the components install themselves, then what the wiring installs.
//
// As buildAppScene runs, the seams are set in this order:
//   scene build, the managers' awake, in creation order:
//     SeamWiring                 itself, first, so that its quit runs before the others'
//     multiThreadManager         MTMStatic
//     networkLayer::Component    NLStatic; at start, IResourceProgressBar (ResourceProgressBar)
//     controlManager             controlManagerStatic, ISetterQueue
//     PrefabManager              PMStatic
//     passwordManager, PcSelectManager (found by name on their objects)
//     templateGlobalManager      TGMStatic, ILoadedProject, actionServices controls,
//                                ISetterTargets, IActionBlockHolder, IResourceRegistry,
//                                IJoystickAllocator, IControlPalette, and the plain statics
//                                ProjectScreens, LiveControlProject, MultiSwitchProject,
//                                IAssignmentPanel, ProjectAssets
//     ResourcesManager           RMStatic
//     ScreenManager              SCMStatic, IScreens; the project manager's SM
//   wireServices:                the work queues' warning box, IEditFlags, IServerCommands,
//                                ISelectorDialog
//   GameSelectionManager         GSMStatic, IGameWindow
//   templateSelectManager        templateSelectManagerStatic, IProjectWindow
//   wireProjectManager:          the manager's clip library and inventory sprites,
//                                IProjectManager, IImagePicker, ServerWarnings
//   HardwareManager              hMStatic
//   edit menu: menuButtonScript  menuButtonScriptPointer, IEditModeSwitch
//   DragManager                  staticDragManager, IDragState, PanelExtendedFunc::topBar
//   property window              at its first frame: EditTextPanel::staticEditTextPanel
//   wireSettings:                IHardwareManager, the manager's MBS, grid, hardware and
//                                templateSelect, shell::IScreenManager, the screens'
//                                resetFPS, the top bar's buttons and progress bar,
//                                IEditModeWindows, IPropertyWindow, IControlResize,
//                                IScreenButtonEditor, the manager's editWindows
//   buildColorPicker:            the manager's presetColors and presetColorPanel
//
// A component takes its own seams out in its onDestroy; the scene destroys its roots in
// reverse order of creation. The wiring's own go at quit, in reverse order, first of all.
#include "app/SeamWiring.h"

#include "actions/ISelectorDialog.h"
#include "app/ResourceWiring.h"
#include "app/TopBarWiring.h"
#include "connection/networkLayer.h"
#include "connection/shellServerCommands.h"
#include "controls/Edit.h"
#include "controls/LiveControlProject.h"
#include "controls/LiveEditFlags.h"
#include "controls/ScreenManager.h"
#include "controls/ServerWarnings.h"
#include "editmode/ControlResizeRules.h"
#include "editmode/EditWindows.h"
#include "editmode/IPropertySections.h"
#include "editmode/ScreenButtonEditParam.h"
#include "engine/Canvas.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "project/ProjectSeams.h"
#include "project/ResourceSeams.h"
#include "project/ResourcesManager.h"
#include "project/templateGlobalManager.h"
#include "shell/HardwareManager.h"
#include "shell/IEditModeServices.h"
#include "shell/IHardwareManager.h"
#include "shell/IScreenManager.h"
#include "shell/IServerCommands.h"
#include "shell/PrefabManager.h"
#include "shell/SelectorScript.h"
#include "shell/ShellSetup.h"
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

// A skin's default background and particles, asked for from the device settings, on the
// live controls' six screens.
// The top bar's look editor as the property window and the edit-mode switch close it.
class screenButtonEditorCloser : public editmode::IScreenButtonEditor {
public:
    void ForceClose() override { ScreenButtonEditParam::forceCloseIfAny(); }
};

class sceneScreenDefaults : public shell::IScreenManager {
public:
    void loadDefaults(const std::string& backgroundSpriteName, bool enableParticles) override
    {
        if (ScreenManager* screens = ScreenManager::SCMStatic.get())
            screens->loadDefaults(backgroundSpriteName, enableParticles);
    }
};

// The screens window's Background button on the resource pickers' image window.
class sceneImagePicker : public IImagePicker {
public:
    void activateWindow(std::shared_ptr<networkLayer::screenData> record,
        engine::Handle<engine::ui::Image> preview, int sortingOrder, bool screenButton) override
    {
        if (ResourcesManager* pickers = ResourcesManager::RMStatic.load())
            pickers->activateWindow(std::move(record), preview.get(), sortingOrder, screenButton);
        else
            engine::logWarning("No resource picker: the image window cannot open.");
    }
};

// The live controls' warnings to other devices, sent by the connection component.
class connectionWarnings : public ServerWarnings {
public:
    void sendWarning(const std::string& message,
        const std::vector<networkLayer::TCPLayer::deviceType>& destination,
        networkLayer::commands::warningType type) override
    {
        if (networkLayer::Component* nl = networkLayer::NLStatic.load())
            nl->sendWarning(message, destination, type);
        else
            engine::logWarning(message);
    }
};

// The action editors' and new controls' questions on the shell's picker window, each in a
// window of its own in front of the edit menu.
class scenePicker : public networkLayer::ISelectorDialog {
public:
    explicit scenePicker(engine::Scene& scene)
        : scene_(scene)
    { }

    void loadSelector(const std::string& title, const std::vector<std::string>& entries,
        std::function<void(const std::vector<std::string>&)> callback, selectionMode mode) override
    {
        shell::PrefabManager* prefabs = shell::PrefabManager::PMStatic.get();
        engine::SceneObject* root = prefabs ? prefabs->SelectorShadingPanel.instantiate(scene_) : nullptr;
        auto* picker = root ? root->getComponent<shell::SelectorScript>() : nullptr;
        if (!picker) {
            engine::logError("No picker template: the question \"" + title + "\" cannot be asked.");
            if (root)
                root->destroy();
            return;
        }
        if (auto* canvas = root->getComponent<engine::Canvas>())
            canvas->setSortingOrder(30);
        // Only one mode exists on this side, and it maps onto the window's own.
        (void)mode;
        picker->loadSelector(
            title, entries,
            [callback = std::move(callback)](std::vector<std::string> chosen) {
                if (callback)
                    callback(chosen);
            },
            nullptr, shell::SelectorScript::selectionMode::SINGLE);
    }

private:
    engine::Scene& scene_;
};

} // namespace

SeamWiring* SeamWiring::create(engine::Scene& scene)
{
    return scene.createObject("SeamWiringGO")->addComponent<SeamWiring>();
}

void SeamWiring::wireServices(engine::Scene& scene)
{
    shell::connectWarningBox(scene);
    install(shell::IEditFlags::instance, std::make_shared<LiveEditFlags>());
    install(shell::IServerCommands::instance, std::make_shared<networkLayer::shellServerCommands>());
    install(networkLayer::ISelectorDialog::instance, std::make_shared<scenePicker>(scene));
}

void SeamWiring::wireProjectManager(engine::Scene& scene)
{
    wireResourceRegistry(scene, *this);
    assign(IImagePicker::instance, std::make_shared<sceneImagePicker>());
    assign(ServerWarnings::instance, std::make_shared<connectionWarnings>());
}

void SeamWiring::wireSettings(engine::Scene& scene)
{
    install(shell::IHardwareManager::instance, std::make_shared<sceneHardwareManager>());
    if (templateGlobalManager* manager = templateGlobalManager::TGMStatic.load()) {
        auto adapter = std::make_shared<shellForProjects>();
        assign(*manager, manager->MBS, adapter);
        assign(*manager, manager->grid, adapter);
        assign(*manager, manager->hardware, adapter);
        assign(*manager, manager->templateSelect, adapter);
    }
    auto editWindows = std::make_shared<editmode::EditWindows>();
    install(shell::IEditModeWindows::instance, editWindows);
    install(editmode::IPropertyWindow::instance, editWindows);
    install(editmode::IControlResize::instance, std::make_shared<editmode::ControlResizeRules>());
    install(editmode::IScreenButtonEditor::instance, std::make_shared<screenButtonEditorCloser>());
    if (templateGlobalManager* manager = templateGlobalManager::TGMStatic.load())
        assign(*manager, manager->editWindows, editWindows);
    install(shell::IScreenManager::instance, std::make_shared<sceneScreenDefaults>());
    // Every screen change restarts the averaged frame counter.
    if (engine::SceneObject* holder = scene.find("ScreenManagerGO"))
        if (auto* screens = holder->getComponent<ScreenManager>()) {
            screens->resetFPS = [] {
                if (HardwareManager* hm = settings())
                    hm->ResetFPS();
            };
            atQuit([alive = engine::Handle<ScreenManager>(screens)] {
                if (ScreenManager* s = alive.get())
                    s->resetFPS = nullptr;
            });
        }
    wireTopBar(scene);
}

void SeamWiring::onApplicationQuit()
{
    uninstallAll();
}

void SeamWiring::onDestroy()
{
    uninstallAll();
}

void SeamWiring::uninstallAll()
{
    while (!undo.empty()) {
        auto step = std::move(undo.back());
        undo.pop_back();
        step();
    }
    owned.clear();
}

} // namespace app
