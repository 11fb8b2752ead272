// The curve plot drawn on screen by the GL renderer, on the offscreen driver.
#include "editors/AxisPlot.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/FakePlatform.h"
#include "engine/RectTransform.h"
#include "engine/ui/CanvasSet.h"
#include "engine/ui/Image.h"
#include "tests/engine/render/GlTestSupport.h"

using engine::render::Rgba8;
using engine::render::testing::GlTest;
using engine::render::testing::near;

// Takes the curve plot's sprite through the whole path from canvas to captured GL frame and checks
// single pixels of the result. The test builds the sprite on the CPU, shows it in an Image, steps
// the engine, collects the draw commands and captures them. The engine is constructed on the
// platform, so the platform is declared first and destroyed last.
class AxisPlotGlTest : public GlTest {
protected:
    engine::FakePlatform platform;
    engine::Engine engine { platform };
};

TEST_P(AxisPlotGlTest, TheIdentityPlotShowsItsFrameAndDiagonal)
{
    platform.setScreenSize({ 320, 240 });
    editors::AxisPlot::Chain identity;
    auto sprite = editors::AxisPlot::makePlotSprite(102, 52, &identity);
    engine::Scene& scene = engine.scene();
    scene.build([&] {
        engine::SceneObject* root = scene.createObject("Canvas");
        root->addComponent<engine::Canvas>();
        engine::SceneObject* plot = scene.createUiObject("ImageAxisPlot", root);
        auto* rect = plot->rectTransform();
        // Zero anchors and pivot, with a size equal to the sprite's 102 by 52, give one texel per
        // screen pixel, which the exact coordinates below depend on.
        rect->setAnchors({ 0, 0 }, { 0, 0 });
        rect->setPivot({ 0, 0 });
        rect->setAnchoredPosition({ 10, 10 });
        rect->setSizeDelta({ 102, 52 });
        plot->addComponent<engine::ui::Image>()->setSprite(sprite);
        return 0;
    });
    engine.step(0.016);
    engine::render::DrawList list;
    engine::ui::collectDrawCommands(scene, list);
    const engine::render::Image image = capture(list, 320, 240, engine::render::Color(0.5f, 0.5f, 0.5f, 1));

    const Rgba8 black { 0, 0, 0, 255 }, white { 255, 255, 255, 255 };
    // Plot pixel (x, y) lies at screen pixel (10 + x, 10 + y).
    EXPECT_TRUE(near(image.at(10, 30), black, 40)) << "left frame line";
    EXPECT_TRUE(near(image.at(110, 20), black, 40)) << "right frame line";
    EXPECT_TRUE(near(image.at(30, 60), black, 40)) << "top frame line";
    EXPECT_TRUE(near(image.at(80, 20), white, 40)) << "below the diagonal";
    EXPECT_TRUE(near(image.at(30, 50), white, 40)) << "above the diagonal";
    // The curve rises half a row per column, so plot column 20 is read at row 10, screen pixel
    // (30, 20). The bounds leave room around the half-intensity blue of about 128.
    for (int x : { 20, 40, 80 }) {
        const Rgba8 p = image.at(10 + x, 10 + x / 2);
        EXPECT_TRUE(p.b > 90 && p.r < 60 && p.g < 60)
            << "diagonal at " << x << ": " << int(p.r) << "," << int(p.g) << "," << int(p.b);
    }
}

TARVIC_GL_FLAVORS(AxisPlotGlTest);
