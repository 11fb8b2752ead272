// The password window drawn offscreen and read back: shading round it, the window, a masked password.
#include "connection/networkLayer.h"
#include "connection/windows/ConnectionSetup.h"
#include "connection/windows/passwordManager.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/FakePlatform.h"
#include "engine/RectTransform.h"
#include "engine/ui/CanvasSet.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiPasses.h"
#include "link/multiThreadManager.h"
#include "shell/PrefabManager.h"
#include "shell/UISkin.h"
#include "shell/WindowOrder.h"
#include "tests/engine/render/GlTestSupport.h"
#include "tests/support/FakeConnectionStarter.h"

using engine::render::Rgba8;
using engine::render::testing::GlTest;
using engine::render::testing::near;

namespace {

constexpr int width = 640;
constexpr int height = 400;

// Pixels darker than mid-grey inside [x0,x1) x [y0,y1), origin at the bottom left.
int dark(const engine::render::Image& image, int x0, int y0, int x1, int y1)
{
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (image.at(x, y).r < 128)
                ++count;
    return count;
}

class PasswordWindowDrawTest : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        renderer = std::make_unique<engine::render::GlRenderer>(
            window->gl(), [](std::string_view name, engine::render::FontStyle style, int size) {
                return engine::ui::FontLibrary::instance().font(
                    name, static_cast<engine::ui::FontStyle>(static_cast<int>(style)), size);
            });
        platform.setScreenSize({ width, height });
        engine::ui::installUiPasses(engine);
    }

    engine::render::Image draw()
    {
        engine.step(0.016);
        engine::render::DrawList list;
        engine::ui::collectDrawCommands(engine.scene(), list);
        return capture(list, width, height, engine::render::Color(1));
    }

    engine::FakePlatform platform;
    engine::Engine engine { platform };
};

TEST_P(PasswordWindowDrawTest, OpenWindowShadesTheScreenAndMasksThePassword)
{
    engine::Scene& scene = engine.scene();
    networkLayer::passwordManager* manager = nullptr;
    scene.build([&] {
        scene.createUiObject("Canvas")->addComponent<engine::Canvas>();
        scene.createObject("PrefabManagerGO")->addComponent<shell::PrefabManager>();
        scene.createObject("netWorkLayerGO")->addComponent<testsupport::FakeConnectionStarter>()->password
            = "WWWWWW";
        manager = scene.createObject("passwordManagerGO")->addComponent<networkLayer::passwordManager>();
    });
    engine.step(0.016);
    manager->activateWindow();
    const engine::render::Image image = draw();

    // The shading: 60 % black over the white clear colour, outside the window.
    EXPECT_TRUE(near(image.at(10, 10), Rgba8 { 102, 102, 102, 255 }, 4));
    EXPECT_TRUE(near(image.at(width - 10, height - 10), Rgba8 { 102, 102, 102, 255 }, 4));
    // The window's own face, in its left margin, in the skin's window colour.
    const auto face = static_cast<std::uint8_t>(shell::UISkin::windowBackColor.r * 255.0f + 0.5f);
    EXPECT_TRUE(near(image.at(width * 15 / 100 + 8, height / 2), Rgba8 { face, face, face, 255 }, 4));

    // The password field's text shows one mask glyph per character, never the characters:
    // six "W"s would cover far more ink than six small masks.
    engine::SceneObject* field = manager->passwordField->object();
    const auto corners = field->rectTransform()->worldCorners();
    const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    const int inkMasked = dark(image, static_cast<int>(centre.x) - 180, static_cast<int>(centre.y) - 20,
        static_cast<int>(centre.x) + 180, static_cast<int>(centre.y) + 20);
    EXPECT_GT(inkMasked, 0);
    manager->passwordField->setContentType(engine::ui::ContentType::Standard);
    const engine::render::Image plain = draw();
    const int inkPlain = dark(plain, static_cast<int>(centre.x) - 180, static_cast<int>(centre.y) - 20,
        static_cast<int>(centre.x) + 180, static_cast<int>(centre.y) + 20);
    EXPECT_GT(inkPlain, inkMasked);
}

TEST_P(PasswordWindowDrawTest, CancelShowsTheDemoBoxAboveTheShadedScreen)
{
    engine::Scene& scene = engine.scene();
    networkLayer::Component* nl = nullptr;
    scene.build([&] {
        scene.createUiObject("Canvas")->addComponent<engine::Canvas>();
        scene.createObject("PrefabManagerGO")->addComponent<shell::PrefabManager>();
        scene.createObject("MultiThreadManagerGO")->addComponent<multiThreadManager>();
        nl = scene.createObject("netWorkLayerGO")->addComponent<networkLayer::Component>();
        nl->startsConnection = true;
        networkLayer::buildConnectionWindows(scene);
    });
    draw();
    const engine::render::Image window = draw();
    EXPECT_TRUE(near(window.at(10, 10), Rgba8 { 102, 102, 102, 255 }, 4)) << "the password window is up";

    nl->passwordCancel();
    const engine::render::Image box = draw();
    // The password window is gone; the box's own shading is all round it.
    EXPECT_TRUE(near(box.at(10, 10), Rgba8 { 102, 102, 102, 255 }, 4));
    EXPECT_TRUE(near(box.at(width - 10, height - 10), Rgba8 { 102, 102, 102, 255 }, 4));
    // The box's face at its centre, lighter than the shading, with its text's ink.
    EXPECT_GT(box.at(width / 2, height / 2 - 40).r, 150);
    EXPECT_GT(dark(box, width / 4, height / 3, width * 3 / 4, height * 2 / 3), 0);
}

TEST_P(PasswordWindowDrawTest, TheWindowDrawsOverALiveControlUnderIt)
{
    engine::Scene& scene = engine.scene();
    networkLayer::passwordManager* manager = nullptr;
    scene.build([&] {
        engine::SceneObject* canvas = scene.createUiObject("Canvas");
        canvas->addComponent<engine::Canvas>();
        scene.createObject("PrefabManagerGO")->addComponent<shell::PrefabManager>();
        scene.createObject("netWorkLayerGO")->addComponent<testsupport::FakeConnectionStarter>();
        manager = scene.createObject("passwordManagerGO")->addComponent<networkLayer::passwordManager>();
        // A live control over the whole screen: red, on a canvas of its own as every live
        // control's handle has.
        engine::SceneObject* control = scene.createUiObject("control", canvas);
        control->rectTransform()->setAnchors(glm::vec2(0), glm::vec2(1));
        control->rectTransform()->setSizeDelta(glm::vec2(0));
        auto* own = control->addComponent<engine::Canvas>();
        own->setSortingOrder(shell::windowOrder::liveControls);
        own->setOverrideSorting(true);
        control->addComponent<engine::ui::Image>()->setColor({ 1, 0, 0, 1 });
    });
    engine.step(0.016);
    manager->activateWindow();
    // The window's first frame already: a window must not flash under the controls.
    const engine::render::Image image = draw();
    const auto face = static_cast<std::uint8_t>(shell::UISkin::windowBackColor.r * 255.0f + 0.5f);
    EXPECT_TRUE(near(image.at(width * 15 / 100 + 8, height / 2), Rgba8 { face, face, face, 255 }, 4))
        << "the window's face, not the control";
    // Outside the window its shading darkens the control.
    EXPECT_TRUE(near(image.at(10, 10), Rgba8 { 102, 0, 0, 255 }, 4));
}

TARVIC_GL_FLAVORS(PasswordWindowDrawTest);

} // namespace
