// The connection life's start: the app's scene made and drawn up to the password window, and giving up to the
// demo.
#include "connection/IControlPalette.h"
#include "connection/networkLayer.h"
#include "connection/windows/ConnectionSetup.h"
#include "connection/windows/passwordManager.h"
#include "engine/Engine.h"
#include "engine/FakePlatform.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/GlWindow.h"
#include "engine/ui/CanvasSet.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/UiPasses.h"
#include "link/multiThreadManager.h"
#include "project/ProjectSetup.h"
#include "shell/ShellSetup.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

namespace {

using namespace engine;

constexpr glm::ivec2 screen { 1280, 800 };

// The palette as far as the demo fills it.
class countingPalette : public networkLayer::IControlPalette {
public:
    void addCtrlTemplate(
        std::shared_ptr<networkLayer::templateCtrl>, std::shared_ptr<networkLayer::actionBlock>) override
    {
        ++count;
    }
    void addComplexTemplate(std::shared_ptr<networkLayer::templateCtrl>,
        std::vector<std::shared_ptr<networkLayer::templateCtrl>>,
        std::vector<std::shared_ptr<networkLayer::actionBlock>>) override
    {
        ++count;
    }
    void clearControlTemplates() override { count = 0; }
    int count { 0 };
};

// A fresh engine on a screen-sized fake platform with the UI passes.
struct app {
    app()
    {
        platform.setScreenSize(screen);
        ui::installUiPasses(engine);
    }
    FakePlatform platform;
    Engine engine { platform };
};

// The app's scene as app/main.cpp makes it; returns the password window.
networkLayer::passwordManager* buildAppScene(Scene& scene)
{
    scene.build([&] {
        scene.createObject("MultiThreadManagerGO")->addComponent<multiThreadManager>();
        scene.createObject("netWorkLayerGO")->addComponent<networkLayer::Component>()->startsConnection
            = true;
        scene.createObject("controlManagerGO");
        shell::buildShellObjects(scene);
        networkLayer::buildConnectionWindows(scene);
        project::buildProjectObjects(scene);
    });
    shell::connectWarningBox(scene);
    return scene.find("passwordManagerGO")->getComponent<networkLayer::passwordManager>();
}

// From an empty engine to the first frame that shows the password window, drawn and finished
// by the GL driver (the window and context exist before, as they do when the scene is made).
void BM_SceneToPasswordWindowDrawn(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    render::WindowOptions options;
    options.width = screen.x;
    options.height = screen.y;
    options.hidden = true;
    options.vsync = false;
    auto window = render::GlWindow::create(options);
    if (!window) {
        state.SkipWithError("no GL context");
        return;
    }
    std::unique_ptr<app> previous;
    for (auto _ : state) {
        state.PauseTiming();
        previous.reset();
        state.ResumeTiming();
        previous = std::make_unique<app>();
        Engine& engine = previous->engine;
        render::GlRenderer renderer(
            window->gl(), [](std::string_view name, render::FontStyle style, int size) {
                return ui::FontLibrary::instance().font(
                    name, static_cast<ui::FontStyle>(static_cast<int>(style)), size);
            });
        networkLayer::passwordManager* password = buildAppScene(engine.scene());
        int frames = 0;
        while (!password->isOpen() && frames < 10) {
            engine.step(1.0 / 60);
            ++frames;
        }
        render::DrawList list;
        ui::collectDrawCommands(engine.scene(), list);
        renderer.render(list, screen, render::Color(1));
        window->gl().Finish();
        if (!password->isOpen())
            state.SkipWithError("the password window did not open");
    }
}
BENCHMARK(BM_SceneToPasswordWindowDrawn)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

// Cancel on the password window with nothing loaded: the demo project with its palette.
void BM_PasswordCancelToDemo(benchmark::State& state)
{
    auto palette = std::make_shared<countingPalette>();
    networkLayer::IControlPalette::instance.install(palette);
    std::unique_ptr<app> current;
    for (auto _ : state) {
        state.PauseTiming();
        current.reset();
        current = std::make_unique<app>();
        Engine& engine = current->engine;
        buildAppScene(engine.scene());
        engine.step(1.0 / 60);
        engine.step(1.0 / 60);
        networkLayer::Component* nl = networkLayer::NLStatic.load();
        state.ResumeTiming();
        nl->passwordCancel();
        engine.step(1.0 / 60);
        if (palette->count != 13)
            state.SkipWithError("the palette did not get the 13 base templates");
    }
    current.reset();
    networkLayer::IControlPalette::instance.install(nullptr);
}
BENCHMARK(BM_PasswordCancelToDemo)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

} // namespace
