// The panel's executable: builds the scene and runs the engine loop until asked to quit.
#include "engine/Engine.h"
#include "engine/HeadlessPlatform.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/render/AppDataFolder.h"
#include "engine/render/SdlFrontEnd.h"
#include "engine/scene3d/CameraPass.h"
#include "engine/ui/CanvasSet.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/UiPasses.h"
#include "actions/controlManager.h"
#include "connection/networkLayer.h"
#include "connection/windows/ConnectionSetup.h"
#include "documents/resources/resource.h"
#include "link/multiThreadManager.h"
#include "project/ProjectSetup.h"
#include "shell/PrefabManager.h"
#include "shell/ShellSetup.h"
// The media widgets' scene-wide pieces.
#include "controls/VideoClipLiraryQEV.h"
#include "controls/VideoLoopManager.h"
#include "controls/WebpManager.h"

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

// The scene-wide managers live on root objects, made in one build so that their awake
// runs once the whole scene stands.
void buildScene(engine::Scene& scene)
{
    scene.build([&] {
        scene.createObject("MultiThreadManagerGO")->addComponent<multiThreadManager>();
        scene.createObject("netWorkLayerGO")->addComponent<networkLayer::Component>();
        scene.createObject("controlManagerGO")->addComponent<controlManager>();
        scene.createObject("VideoClipLibraryGO")->addComponent<VideoClipLiraryQEV>();
        scene.createObject("VideoLoopManagerGO")->addComponent<VideoLoopManager>();
        scene.createObject("WebpManagerGO")->addComponent<WebpManager>();
        shell::buildShellObjects(scene);
        networkLayer::buildConnectionWindows(scene);
        project::buildProjectObjects(scene);
    });
    shell::connectWarningBox(scene);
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
    // The window's platform finds its folder the same way.
    if (auto folder = engine::render::appDataFolder(); !folder.empty())
        headlessPlatform.setDataFolder(folder);
    engine::Platform& platform = window ? static_cast<engine::Platform&>(window->platform()) : headlessPlatform;
    // Received videos are written into the data folder.
    networkLayer::resource::setDataFolderProvider([&platform] { return platform.dataFolder(); });
    engine::setLogSink([&](engine::LogLevel level, std::string_view line) { platform.writeLog(level, line); });
    engine::Engine engine(platform);
    runningEngine = &engine;
    engine::ui::installUiPasses(engine);
    std::unique_ptr<engine::CameraPass> cameras;
    if (window) {
        window->attach(engine);
        cameras = std::make_unique<engine::CameraPass>(window->renderer(), window->window().gl());
        // The model widgets' textures are drawn first, so the canvases show this frame's.
        window->setPainter([&engine, &cameras](engine::render::DrawList& list, glm::ivec2) {
            cameras->render(engine.scene());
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
    int code = engine.run();
    runningEngine = nullptr;
    networkLayer::resource::setDataFolderProvider({});
    engine::logInfo("tarvic-panel quit");
    engine::setLogSink({});
    return code;
}
