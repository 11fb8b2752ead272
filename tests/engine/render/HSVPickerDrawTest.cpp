// The colour picker's square and hue strip, drawn and read back.
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/FakePlatform.h"
#include "engine/RectTransform.h"
#include "engine/ui/CanvasSet.h"
#include "engine/ui/HSVPicker.h"
#include "engine/ui/HSVPickerBuilder.h"
#include "tests/engine/render/GlTestSupport.h"

using namespace engine;
using engine::render::Rgba8;
using engine::render::testing::GlTest;
using engine::render::testing::near;

// Builds a colour picker in a real scene, steps the engine once, collects the UI's draw commands
// and renders them with the GL fixture, then compares pixels at fractions of each part's
// rectangle. The fake platform's screen and the captured image share one size, 460x420, so world
// corners can be used directly as pixel positions. The platform is declared before the engine,
// which is constructed from it.
class HSVPickerDrawTest : public GlTest {
protected:
    void SetUp() override
    {
        // The base set-up makes the window and renderer that capture needs.
        GlTest::SetUp();
        platform.setScreenSize({ 460, 420 });
    }

    // The screen pixel at (fx, fy) of a part's rect, from its lower left, kept a pixel
    // inside the edges.
    glm::ivec2 pixelIn(SceneObject& o, float fx, float fy)
    {
        const auto corners = o.rectTransform()->worldCorners();
        // Corner 0 is the lower left and corner 2 the upper right. For a part from 10 to 110, the
        // fractions 0 and 1 give 11.5 and 108.5, cut to pixels 11 and 108, clear of the blended
        // edge.
        const glm::vec2 lo = glm::vec2(corners[0]) + 1.5f, hi = glm::vec2(corners[2]) - 1.5f;
        return glm::ivec2(lo + (hi - lo) * glm::vec2(fx, fy));
    }

    FakePlatform platform;
    Engine engine { platform };
};

TEST_P(HSVPickerDrawTest, TheSquareRunsFromWhiteToThePureHueAndDownToBlackBesideTheHueStrip)
{
    Scene& scene = engine.scene();
    SceneObject* root = scene.build([&] {
        SceneObject* canvas = scene.createObject("Canvas");
        canvas->addComponent<Canvas>();
        return canvas;
    });
    ui::HSVPicker* picker = ui::buildHSVPicker(scene, root);
    // Hue 120 at half saturation and value: the cursor sits mid-square, the pointer a third up.
    picker->AssignColor({ 0.25f, 0.5f, 0.25f, 1 });
    engine.step(0.016);
    render::DrawList list;
    ui::collectDrawCommands(scene, list);
    const render::Image image = capture(list, 460, 420);

    SceneObject& square = *picker->object()->findPart("SVSquare");
    auto at = [&](SceneObject& o, float fx, float fy) {
        const glm::ivec2 p = pixelIn(o, fx, fy);
        return image.at(p.x, p.y);
    };
    const Rgba8 white { 255, 255, 255, 255 }, green { 0, 255, 0, 255 }, black { 0, 0, 0, 255 },
        red { 255, 0, 0, 255 }, yellow { 255, 255, 0, 255 }, blue { 0, 0, 255, 255 };
    EXPECT_TRUE(near(at(square, 0, 1), white, 6)) << "upper left: no saturation, full value";
    EXPECT_TRUE(near(at(square, 1, 1), green, 6)) << "upper right: the pure hue";
    EXPECT_TRUE(near(at(square, 0, 0), black, 6)) << "lower left";
    EXPECT_TRUE(near(at(square, 1, 0), black, 6)) << "lower right";
    EXPECT_TRUE(near(at(square, 0.5f, 0.5f), white, 6)) << "the cursor marks the colour's place";
    // Saturation 0.25 and value 0.75 give green 0.75 * 255 = 191, and red and blue 0.75 * (1 -
    // 0.25) * 255 = 143.
    EXPECT_TRUE(near(at(square, 0.25f, 0.75f), Rgba8 { 143, 191, 143, 255 }, 6))
        << "inside: value times the blend of white and the hue";

    SceneObject& strip = *picker->object()->findPart("HueStrip");
    EXPECT_TRUE(near(at(strip, 0.5f, 0), red, 6)) << "bottom";
    // Hue runs once round over the height: a sixth is 60 degrees, two thirds 240, and the top
    // meets red again. The tolerance is wider because a channel crosses its whole range within a
    // sixth of the strip, so a pixel's offset shows.
    EXPECT_TRUE(near(at(strip, 0.5f, 1.0f / 6), yellow, 12)) << "a sixth up";
    EXPECT_TRUE(near(at(strip, 0.5f, 2.0f / 3), blue, 12)) << "two thirds up";
    EXPECT_TRUE(near(at(strip, 0.5f, 1), red, 6)) << "top";

    const Rgba8 shown = at(*picker->object()->findPart("Color"), 0.5f, 0.5f);
    EXPECT_TRUE(near(shown, Rgba8 { 64, 128, 64, 255 }, 3)) << "the colour image";
}

TARVIC_GL_FLAVORS(HSVPickerDrawTest);
