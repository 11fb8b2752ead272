// An F12 picture drawn offscreen by the real renderer: the file decodes at the size in its name.
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/FakePlatform.h"
#include "engine/InputInjector.h"
#include "engine/ui/CanvasSet.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiPasses.h"
#include "shell/HardwareManager.h"
#include "shell/WidgetBuilders.h"
#include "tests/engine/render/GlTestSupport.h"

#include <filesystem>
#include <regex>

using engine::render::testing::GlTest;
using engine::render::testing::near;

// Presses F12 on a scene with a red panel and checks the PNG that lands in the screenshots folder.
// The fixture joins a fake platform and an engine to the renderer of the GL test window; the test
// hooks the hardware manager's capture callback so that the picture is drawn offscreen at the size
// the manager asks for. The order matters: build the scene, set the hook, run a frame, press the
// key, run another frame, finish the pending pictures and then read the folder.
class ScreenshotCaptureTest : public GlTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first because the renderer below takes its GL context from the
        // window.
        GlTest::SetUp();
        // The renderer and the UI each have a FontStyle enum. The cast goes through int, so both
        // must number their styles alike or text is drawn in the wrong style.
        renderer = std::make_unique<engine::render::GlRenderer>(
            window->gl(), [](std::string_view name, engine::render::FontStyle style, int size) {
                return engine::ui::FontLibrary::instance().font(
                    name, static_cast<engine::ui::FontStyle>(static_cast<int>(style)), size);
            });
        platform.setScreenSize({ 320, 200 });
        platform.setOrientation(engine::ScreenOrientation::LandscapeLeft);
        engine::ui::installUiPasses(engine);
    }
    // Declared before the engine, which is built on it and is destroyed before it.
    engine::FakePlatform platform;
    engine::Engine engine { platform };
};

TEST_P(ScreenshotCaptureTest, F12WritesWhatTheRendererDrawsAtItsNamedSize)
{
    auto& scene = engine.scene();
    scene.build([&] {
        engine::SceneObject* canvas = scene.createUiObject("Canvas");
        canvas->addComponent<engine::Canvas>();
        shell::widgets::shading(scene, "Red", canvas, { 1, 0, 0, 1 });
        return 0;
    });
    shell::HardwareManager* hm = shell::HardwareManager::create(scene);
    // The lambda captures the scene and the fixture, and collects the draw commands at the moment
    // of the call, so the picture shows the scene as it is then.
    hm->captureScreen = [&](glm::ivec2 size) {
        engine::render::DrawList list;
        engine::ui::collectDrawCommands(scene, list);
        return std::optional<engine::render::Image>(capture(list, size.x, size.y));
    };
    // One frame runs before the key press so that the new components are set up when F12 arrives;
    // the next frame handles the key.
    engine.step(1.0 / 60);
    engine::InputInjector input(engine);
    input.keyPress(engine::KeyCode::F12);
    engine.step(1.0 / 60);
    // Must come before the folder is listed, so that a picture still being written is not missed.
    hm->finishScreenshots();

    std::vector<std::filesystem::path> files;
    for (auto& e : std::filesystem::directory_iterator(platform.dataFolder() / "screenshots"))
        files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u);
    std::smatch m;
    const std::string name = files[0].filename().string();
    // Groups 1 and 2 capture the width and height from the name. The date and time are checked for
    // their shape alone, since they change from run to run.
    ASSERT_TRUE(
        std::regex_match(name, m, std::regex(R"(screen_(\d+)x(\d+)_\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d\.png)")))
        << name;
    auto picture = engine::render::readPng(files[0].string());
    ASSERT_TRUE(picture);
    EXPECT_EQ(std::to_string(picture->width()), m[1].str());
    EXPECT_EQ(std::to_string(picture->height()), m[2].str());
    EXPECT_EQ(picture->width(), 320);
    // The centre of a 320 by 200 picture; the red panel has to cover it.
    EXPECT_TRUE(near(picture->at(160, 100), { 255, 0, 0, 255 }));
}

TARVIC_GL_FLAVORS(ScreenshotCaptureTest);
