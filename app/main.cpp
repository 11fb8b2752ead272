// The panel's executable: builds the scene and runs the engine loop until asked to quit.
#include "app/AppScene.h"
#include "app/SceneDump.h"
#include "documents/resources/resource.h"
#include "engine/Engine.h"
#include "engine/HeadlessPlatform.h"
#include "engine/Log.h"
#include "engine/MemoryReturn.h"
#include "engine/Scene.h"
#include "engine/render/AppDataFolder.h"
#include "engine/render/SdlFrontEnd.h"
#include "engine/scene3d/CameraPass.h"
#include "engine/ui/CanvasSet.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/UiPasses.h"
#include "shell/HardwareManager.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <thread>
#include <unistd.h>

namespace {

engine::Engine* runningEngine = nullptr;
// The handler's way to the signal watcher: "q" for a quit signal, "x" when main leaves.
int signalPipe[2] = { -1, -1 };

extern "C" void onQuitSignal(int)
{
    // Only an atomic store and a write: nothing else is safe in a signal handler. The
    // watcher thread wakes the loop, which may be asleep between frames.
    const int saved = errno;
    if (runningEngine)
        runningEngine->requestQuit();
    if (signalPipe[1] >= 0) {
        [[maybe_unused]] ssize_t ignored = write(signalPipe[1], "q", 1);
    }
    errno = saved;
}

// Wakes the engine for each quit signal until main writes "x".
std::thread startSignalWatcher(engine::Engine& engine)
{
    if (pipe2(signalPipe, O_CLOEXEC) != 0) {
        engine::logWarning("no signal pipe; a quit signal ends the loop at its next wake-up");
        return {};
    }
    fcntl(signalPipe[1], F_SETFL, O_NONBLOCK);
    return std::thread([&engine] {
        char byte = 0;
        for (;;) {
            ssize_t got = read(signalPipe[0], &byte, 1);
            if (got < 0 && errno == EINTR)
                continue;
            if (got != 1 || byte == 'x')
                return;
            engine.wake();
        }
    });
}

void stopSignalWatcher(std::thread& watcher)
{
    if (!watcher.joinable())
        return;
    // Blocking write of the one byte; the pipe cannot be full of more than quit bytes.
    int flags = fcntl(signalPipe[1], F_GETFL);
    fcntl(signalPipe[1], F_SETFL, flags & ~O_NONBLOCK);
    [[maybe_unused]] ssize_t ignored = write(signalPipe[1], "x", 1);
    watcher.join();
}

} // namespace

int main(int argc, char** argv)
{
    // Before any thread starts: buffers that every project load frees and makes again
    // must not stay resident.
    engine::returnLargeFreedBlocksToSystem();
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
        window = engine::render::SdlFrontEnd::create(
            windowOptions, [](std::string_view name, engine::render::FontStyle style, int size) {
                return engine::ui::FontLibrary::instance().font(
                    name, static_cast<engine::ui::FontStyle>(static_cast<int>(style)), size);
            });
        if (!window)
            engine::logWarning("no window could be opened; running headless");
    }
    engine::HeadlessPlatform headlessPlatform;
    // The window's platform finds its folder the same way.
    if (auto folder = engine::render::appDataFolder(); !folder.empty())
        headlessPlatform.setDataFolder(folder);
    engine::Platform& platform
        = window ? static_cast<engine::Platform&>(window->platform()) : headlessPlatform;
    // Received videos are written into the data folder.
    networkLayer::resource::setDataFolderProvider([&platform] { return platform.dataFolder(); });
    engine::setLogSink(
        [&](engine::LogLevel level, std::string_view line) { platform.writeLog(level, line); });
    engine::Engine engine(platform);
    runningEngine = &engine;
    engine::ui::installUiPasses(engine);
    std::unique_ptr<engine::CameraPass> cameras;
    if (window) {
        window->attach(engine);
        cameras = std::make_unique<engine::CameraPass>(window->renderer(), window->window().gl());
        // The model widgets' textures are drawn first, so the canvases show this frame's.
        // TARVIC_SCENE_DUMP=file: where the widgets are, after each drawn frame (app/SceneDump.h).
        const char* dumpSetting = std::getenv("TARVIC_SCENE_DUMP");
        std::filesystem::path dump = dumpSetting && *dumpSetting ? dumpSetting : "";
        window->setPainter([&engine, &cameras, dump](engine::render::DrawList& list, glm::ivec2 size) {
            cameras->render(engine.scene());
            engine::ui::collectDrawCommands(engine.scene(), list);
            if (!dump.empty())
                app::writeSceneDump(engine.scene(), size, engine.renderedFrames() + 1, dump);
        });
    }

    std::thread signalWatcher = startSignalWatcher(engine);
    struct sigaction action { };
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    engine::logInfo("tarvic-panel started");
    if (auto* settings = app::buildAppScene(engine.scene()); settings && window) {
        // F12 pictures come from the window's own offscreen capture, at the screen's size.
        settings->captureScreen
            = [&window](glm::ivec2) { return std::optional<engine::render::Image>(window->captureScreen()); };
    }
    int code = engine.run();
    runningEngine = nullptr;
    networkLayer::resource::setDataFolderProvider({});
    stopSignalWatcher(signalWatcher);
    engine::logInfo("tarvic-panel quit");
    engine::setLogSink({});
    return code;
}
