// A sample dialog drawn offscreen in each built-in skin: its background and a sliced button's centre.
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/FakePlatform.h"
#include "engine/RectTransform.h"
#include "engine/ui/CanvasSet.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiPasses.h"
#include "shell/ProjectAssets.h"
#include "shell/SkinSpriteHolder.h"
#include "shell/UISkin.h"
#include "shell/WidgetBuilders.h"
#include "tests/engine/render/GlTestSupport.h"

#include <filesystem>

using engine::render::Rgba8;
using engine::render::testing::GlTest;
using engine::render::testing::near;
using shell::UISkin;

namespace {

// Clamps each channel to 0..1 and rounds to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128, and
// 1.2 becomes 255. Alpha is fixed at 255 because the expected pixel belongs to an opaque frame.
Rgba8 toBytes(glm::vec4 c)
{
    auto b = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return { b(c.r), b(c.g), b(c.b), 255 };
}

// A colour drawn over opaque black.
glm::vec4 overBlack(glm::vec4 c)
{
    // With black behind, the backdrop's share c * (1 - a) is zero and just the source's share is
    // left: 0.8 at alpha 0.5 gives 0.4.
    return { c.r * c.a, c.g * c.a, c.b * c.a, 1 };
}

} // namespace

// Joins a GL renderer to an engine that runs on a fake platform. The engine is built from the
// platform, so platform must stay declared first; members are then destroyed in the reverse order.
class SkinDrawTest : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        // The base SetUp must have run by now, since window is used here. The font style is
        // converted through its number, so the renderer's and the UI's FontStyle enums must keep
        // equal values for equal styles.
        renderer = std::make_unique<engine::render::GlRenderer>(
            window->gl(), [](std::string_view name, engine::render::FontStyle style, int size) {
                return engine::ui::FontLibrary::instance().font(
                    name, static_cast<engine::ui::FontStyle>(static_cast<int>(style)), size);
            });
        // The same 400 by 240 as the capture below; the pixels sampled there depend on this size.
        platform.setScreenSize({ 400, 240 });
        engine::ui::installUiPasses(engine);
        // The sprites have to be in the catalogue before a skin is loaded, or the names in the
        // skin would find no built-in sprite.
        shell::loadBuiltInSprites(engine.assets());
    }

    engine::FakePlatform platform;
    engine::Engine engine { platform };
};

// Builds one dialog and repaints it with each skin in turn, so it also covers changing skins on
// live widgets.
TEST_P(SkinDrawTest, EachBuiltInSkinShowsItsWindowColourAndButtonFill)
{
    auto& scene = engine.scene();
    engine::ui::Image* button = nullptr;
    scene.build([&] {
        engine::SceneObject* canvas = scene.createUiObject("Canvas");
        canvas->addComponent<engine::Canvas>();
        // Anchors of 0.1 and 0.9 put the window at x 40 to 360 and y 24 to 216 of the 400 by 240
        // frame, so (60, 40) lies inside it, clear of the title and the button.
        engine::SceneObject* window
            = shell::widgets::panel(scene, "Window", canvas, { 0.1f, 0.1f }, { 0.9f, 0.9f });
        window->addComponent<engine::ui::Image>();
        window->addComponent<UISkin>()->type = UISkin::skinType::WINDOW_BACKGROUND;
        engine::SceneObject* title
            = shell::widgets::panel(scene, "Title", window, { 0, 1 }, { 1, 1 }, { 0, -40 });
        title->addComponent<engine::ui::Image>();
        title->addComponent<UISkin>()->type = UISkin::skinType::WINDOW_TITLE_BACKGROUND;
        auto* caption = shell::widgets::text(
            scene, "Caption", title, "Sample", 24, engine::ui::TextAnchor::MiddleCenter);
        caption->object()->addComponent<UISkin>()->type = UISkin::skinType::WINDOW_TITLE_TEXT;
        auto* ok = shell::widgets::button(scene, "OKButton", window, "OK");
        ok->object()->rectTransform()->setSizeDelta({ 160, 80 });
        // The frame's middle is y 120, so the button's centre is at 120 - 20 = 100, the height
        // sampled later.
        ok->object()->rectTransform()->setAnchoredPosition({ 0, -20 });
        button = ok->object()->getComponent<engine::ui::Image>();
        // The fill-centre flag matters for a sliced image, whose middle can be left out.
        button->setType(engine::ui::Image::Type::Sliced);
        ok->object()->addComponent<UISkin>()->type = UISkin::skinType::WINDOW_BUTTON_OK;
        return 0;
    });
    engine.step(0.016);

    const std::filesystem::path out = std::filesystem::path(TARVIC_TEST_OUTPUT_DIR) / "skin-dialogs";
    std::filesystem::create_directories(out);
    for (const std::string& name : shell::SkinSpriteHolder::skinNames()) {
        SCOPED_TRACE(name);
        UISkin::loadXml(shell::ProjectAssets::current().getResourceXml(name).get());
        // A frame passes after the repaint and before the draw commands are collected.
        engine.step(0.016);
        engine::render::DrawList list;
        engine::ui::collectDrawCommands(scene, list);
        // The clear colour must stay opaque black, because overBlack works out the expected colour
        // for that backdrop.
        const engine::render::Image image = capture(list, 400, 240, engine::render::Color(0, 0, 0, 1));
        // The file name holds both the skin and the GL flavour, so runs with different parameters
        // do not overwrite each other's pictures.
        EXPECT_TRUE(engine::render::writePng(image,
            (out / (name + "-" + engine::render::testing::flavorName({ GetParam(), 0 }) + ".png")).string()));

        const Rgba8 background = toBytes(overBlack(UISkin::windowBackColor));
        EXPECT_TRUE(near(image.at(60, 40), background)) << "window background";
        // The button's centre: its sprite's centre tinted by the button colour, or the window behind it.
        const Rgba8 centre = image.at(200, 100);
        ASSERT_NE(button->sprite(), nullptr);
        EXPECT_EQ(button->fillCenter(), UISkin::windowButtonOKFillCenter);
        // The flag picks the expectation. For a filled centre the explicit tolerance of 6 asks for
        // a clear difference, so a slight deviation from the window colour does not count as
        // filled.
        if (UISkin::windowButtonOKFillCenter)
            EXPECT_FALSE(near(centre, background, 6)) << "a filled centre covers the window";
        else
            EXPECT_TRUE(near(centre, background)) << "an open centre shows the window";
    }
}

// Supplies the GL flavours that GetParam returns; a TEST_P without an instantiation has no cases
// to run.
TARVIC_GL_FLAVORS(SkinDrawTest);
