// The panel's executable: builds the scene and runs the engine loop until asked to quit.
#include "engine/Engine.h"
#include "engine/HeadlessPlatform.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/render/SdlFrontEnd.h"
#include "engine/ui/CanvasSet.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/UiPasses.h"
#include "actions/controlManager.h"
#include "connection/networkLayer.h"
#include "connection/shellServerCommands.h"
#include "link/multiThreadManager.h"
#include "controls/Edit.h"
#include "shell/GameSelectionManager.h"
#include "shell/HardwareManager.h"
#include "shell/IEditModeServices.h"
#include "shell/ShellSetup.h"
#include "shell/templateSelectManager.h"

#include <csignal>
#include <cstring>
#include <memory>

namespace {

engine::Engine* runningEngine = nullptr;

extern "C" void onQuitSignal(int)
{
    // Only an atomic store: nothing else is safe in a signal handler.
    if (runningEngine)
        runningEngine->requestQuit();
}

// The edit-mode switch writes the control bridge's flags through this.
class liveEditFlags : public shell::IEditFlags {
public:
    void setEditMode(bool on) override { Edit::editMode = on; }
    void clearPickRequest() override
    {
        Edit::pickMode = false;
        Edit::setPickCallback(nullptr);
    }
};

// The scene-wide managers live on root objects, made in one build so that their awake
// runs once the whole scene stands.
void buildScene(engine::Scene& scene)
{
    scene.build([&] {
        scene.createObject("MultiThreadManagerGO")->addComponent<multiThreadManager>();
        scene.createObject("netWorkLayerGO")->addComponent<networkLayer::Component>();
        scene.createObject("controlManagerGO")->addComponent<controlManager>();
        shell::buildShellObjects(scene);
    });
    shell::connectWarningBox(scene);
    shell::IEditFlags::instance.install(std::make_shared<liveEditFlags>());
    shell::IServerCommands::instance.install(std::make_shared<networkLayer::shellServerCommands>());
    shell::GameSelectionManager::create(scene);
    shell::templateSelectManager::create(scene);
}

} // namespace

int main(int argc, char** argv)
{
    // The window (--fullscreen: over the whole screen), unless --headless is given or no
    // display can be opened.
    bool headless = false;
    engine::render::WindowOptions windowOptions;
    for (int i = 1; i < argc; ++i) {
        headless = headless || std::strcmp(argv[i], "--headless") == 0;
        windowOptions.fullscreen = windowOptions.fullscreen || std::strcmp(argv[i], "--fullscreen") == 0;
    }
    std::unique_ptr<engine::render::SdlFrontEnd> window;
    if (!headless) {
        window = engine::render::SdlFrontEnd::create(windowOptions, [](std::string_view name, engine::render::FontStyle style, int size) {
            return engine::ui::FontLibrary::instance().font(name, static_cast<engine::ui::FontStyle>(static_cast<int>(style)), size);
        });
        if (!window)
            engine::logWarning("no window could be opened; running headless");
    }
    engine::HeadlessPlatform headlessPlatform;
    engine::Platform& platform = window ? static_cast<engine::Platform&>(window->platform()) : headlessPlatform;
    engine::setLogSink([&](engine::LogLevel level, std::string_view line) { platform.writeLog(level, line); });
    engine::Engine engine(platform);
    runningEngine = &engine;
    engine::ui::installUiPasses(engine);
    if (window) {
        window->attach(engine);
        window->setPainter([&engine](engine::render::DrawList& list, glm::ivec2) {
            engine::ui::collectDrawCommands(engine.scene(), list);
        });
    }

    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    engine::logInfo("tarvic-panel started");
    buildScene(engine.scene());
    if (auto* settings = shell::HardwareManager::create(engine.scene()); settings && window) {
        // F12 pictures come from the window's own offscreen capture, at the screen's size.
        settings->captureScreen = [&window](glm::ivec2) {
            return std::optional<engine::render::Image>(window->captureScreen());
        };
    }
    int code = engine.run();
    runningEngine = nullptr;
    engine::logInfo("tarvic-panel quit");
    engine::setLogSink({});
    return code;
}
