// A scene of real widgets (sliced image, text, button, clipped scroll view) drawn and read back.
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/FakePlatform.h"
#include "engine/RectTransform.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasSet.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/GlTestSupport.h"

using namespace engine;
using engine::render::Rgba8;
using engine::render::testing::GlTest;
using engine::render::testing::near;

namespace {

// Drives a whole frame from widgets to pixels: the test builds a canvas of UI objects, draw()
// steps the engine once, collects the scene's draw commands and has the GL renderer paint them
// into an image. The checks then sample single pixels or count inked ones in rectangles. Widget
// positions and image coordinates are used interchangeably, with y growing upwards from the bottom
// edge, so the screen size and the capture size have to agree.
const Rgba8 red { 255, 0, 0, 255 }, green { 0, 255, 0, 255 }, yellow { 255, 255, 0, 255 },
    white { 255, 255, 255, 255 };

// Both anchors and the pivot sit at a lower-left corner, which makes the anchored position the
// rect's own lower-left corner and the size delta its full size. For example { 10, 10 } with {
// 100, 60 } covers x 10 to 110 and y 10 to 70 of the parent.
RectTransform* place(SceneObject* object, glm::vec2 lowerLeft, glm::vec2 size)
{
    RectTransform* rect = object->rectTransform();
    rect->setAnchors({ 0, 0 }, { 0, 0 });
    rect->setPivot({ 0, 0 });
    rect->setAnchoredPosition(lowerLeft);
    rect->setSizeDelta(size);
    return rect;
}

// Pixels darker than mid-grey in red and green (text ink on white, yellow or blue), inside
// [x0,x1) x [y0,y1).
int dark(const render::Image& image, int x0, int y0, int x1, int y1)
{
    int count = 0;
    // The upper bounds are exclusive, so rectangles that share an edge can be summed without
    // counting a pixel twice.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (image.at(x, y).r < 128 && image.at(x, y).g < 128)
                ++count;
    return count;
}

} // namespace

class UiSceneTest : public GlTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the renderer below is built on window->gl().
        GlTest::SetUp();
        // Drawn with the very faces the widgets were measured with.
        renderer = std::make_unique<render::GlRenderer>(
            window->gl(), [](std::string_view name, render::FontStyle style, int size) {
                // The renderer and the widgets have separate FontStyle enums; the cast through int
                // relies on both giving a style the same number.
                return ui::FontLibrary::instance().font(
                    name, static_cast<ui::FontStyle>(static_cast<int>(style)), size);
            });
        // Must match the size passed to capture() in draw(), or the pixel positions in the checks
        // would no longer fall on the widgets.
        platform.setScreenSize({ 400, 240 });
    }

    render::Image draw()
    {
        // The frame is stepped before the commands are collected, so they describe the scene after
        // its update.
        engine.step(0.016);
        render::DrawList list;
        ui::collectDrawCommands(engine.scene(), list);
        // The target is cleared to white, which is what the checks outside a widget expect to
        // find.
        return capture(list, 400, 240, render::Color(1));
    }

    // Declared before the engine, which is constructed from it: members are built in this order
    // and destroyed in reverse, so the platform outlives the engine.
    FakePlatform platform;
    Engine engine { platform };
};

TEST_P(UiSceneTest, WidgetsDrawWhereTheyAreLaidOutAndClipsHold)
{
    Scene& scene = engine.scene();
    // 16x16 frame: a 4-texel red border round a green centre.
    auto texture = std::make_shared<Texture2D>(16, 16);
    // Texels 4 to 11 on each axis become the 8x8 green centre; the others form the red frame.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            texture->setPixel(x, y,
                (x < 4 || x > 11 || y < 4 || y > 11) ? Color32 { 255, 0, 0, 255 }
                                                     : Color32 { 0, 255, 0, 255 });
    texture->apply();
    // The slice border is as wide as the painted frame, so the border slices hold only red and the
    // middle slice only green.
    auto sprite = Sprite::create(texture, glm::vec4(4, 4, 4, 4));

    scene.build([&] {
        SceneObject* root = scene.createObject("Canvas");
        root->addComponent<Canvas>();

        SceneObject* panel = scene.createUiObject("Panel", root);
        place(panel, { 10, 10 }, { 100, 60 });
        auto* image = panel->addComponent<ui::Image>();
        image->setSprite(sprite);
        // Slicing keeps the border at 4 px. Plain stretching to 100x60 would widen it to 25 px at
        // the sides and 15 px at the top and bottom, and the pixel at (20, 20) checked below would
        // be red.
        image->setType(ui::Image::Type::Sliced);

        SceneObject* label = scene.createUiObject("Label", root);
        place(label, { 10, 150 }, { 140, 40 });
        auto* text = label->addComponent<ui::Text>();
        text->setText("Hello");
        text->setFontSize(24);
        text->setColor({ 0, 0, 0, 1 });

        SceneObject* buttonObject = scene.createUiObject("Button", root);
        place(buttonObject, { 130, 10 }, { 100, 40 });
        auto* face = buttonObject->addComponent<ui::Image>();
        face->setColor({ 0, 0, 1, 1 });
        buttonObject->addComponent<ui::Button>()->setTargetGraphic(face);
        SceneObject* caption = scene.createUiObject("Label", buttonObject);
        // Anchors on opposite corners with a zero size delta make the caption fill the button's
        // rect, so centring the text centres it on the button.
        caption->rectTransform()->setAnchors({ 0, 0 }, { 1, 1 });
        caption->rectTransform()->setSizeDelta({ 0, 0 });
        caption->rectTransform()->setAnchoredPosition({ 0, 0 });
        auto* captionText = caption->addComponent<ui::Text>();
        captionText->setText("OK");
        captionText->setFontSize(28);
        captionText->setColor({ 0, 0, 0, 1 });
        captionText->setAlignment(ui::TextAnchor::MiddleCenter);

        // A 120x100 view on 200x300 content that reaches past it to the right and below.
        SceneObject* scroll = scene.createUiObject("Scroll View", root);
        RectTransform* view = place(scroll, { 250, 100 }, { 120, 100 });
        SceneObject* content = scene.createUiObject("Content", scroll);
        RectTransform* contentRect = content->rectTransform();
        // Anchor and pivot at the upper left pin the content's corner to the view's, at (250,
        // 200). Its 200x300 size then reaches to x 450 and y -100, well past the view.
        contentRect->setAnchors({ 0, 1 }, { 0, 1 });
        contentRect->setPivot({ 0, 1 });
        contentRect->setSizeDelta({ 200, 300 });
        contentRect->setAnchoredPosition({ 0, 0 });
        content->addComponent<ui::Image>()->setColor({ 1, 1, 0, 1 });
        SceneObject* line = scene.createUiObject("Row", content);
        line->rectTransform()->setAnchors({ 0, 1 }, { 0, 1 });
        line->rectTransform()->setPivot({ 0, 1 });
        line->rectTransform()->setSizeDelta({ 200, 40 });
        line->rectTransform()->setAnchoredPosition({ 0, 0 });
        auto* rowText = line->addComponent<ui::Text>();
        rowText->setText("MMMMMMMMMMMMMMMM");
        rowText->setFontSize(30);
        rowText->setColor({ 0, 0, 0, 1 });
        // Without wrapping, the sixteen letters stay on one line and run past the view's right
        // edge at x 370, which gives the clip something to cut.
        rowText->setHorizontalOverflow(ui::HorizontalWrapMode::Overflow);
        auto* scrollRect = scroll->addComponent<ui::ScrollRect>();
        scrollRect->setContent(contentRect);
        // The scroll object's own rect is the viewport, so what may show is x 250 to 370 and y 100
        // to 200.
        scrollRect->setViewport(view);
    });

    const render::Image image = draw();

    // The sliced image: a 4 px border at 100 pixels per unit, the green centre stretched.
    EXPECT_TRUE(near(image.at(11, 40), red, 8)) << "left border";
    EXPECT_TRUE(near(image.at(108, 40), red, 8)) << "right border";
    EXPECT_TRUE(near(image.at(60, 11), red, 8)) << "bottom border";
    EXPECT_TRUE(near(image.at(60, 68), red, 8)) << "top border";
    EXPECT_TRUE(near(image.at(60, 40), green, 8)) << "centre";
    EXPECT_TRUE(near(image.at(20, 20), green, 8)) << "centre near the corner";
    EXPECT_TRUE(near(image.at(8, 40), white)) << "outside";

    // The text inks inside its rect only, from its upper-left corner.
    EXPECT_GT(dark(image, 10, 150, 150, 190), 40);
    // Three bands are summed: left of the label, right of it and above it. The right one stops at
    // x 250, where the scroll view begins.
    EXPECT_EQ(
        dark(image, 0, 120, 10, 240) + dark(image, 150, 120, 250, 240) + dark(image, 10, 190, 150, 240), 0);

    // The button's face (blue, under its selectable tint), with its caption in the middle.
    const Rgba8 face = image.at(133, 13);
    EXPECT_TRUE(face.b > 100 && face.r < 40 && face.g < 40)
        << int(face.r) << "," << int(face.g) << "," << int(face.b);
    EXPECT_GT(dark(image, 160, 15, 200, 45), 20);

    // The scroll view: content and its text show inside the view and nowhere around it.
    EXPECT_TRUE(near(image.at(300, 110), yellow));
    EXPECT_GT(dark(image, 250, 160, 370, 200), 100) << "the row's text inside the view";
    auto yellowIn = [&](int x0, int y0, int x1, int y1) {
        int count = 0;
        // White also passes the red and green tests; the low blue is what tells yellow from the
        // background.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                count += image.at(x, y).r > 128 && image.at(x, y).g > 128 && image.at(x, y).b < 128;
        return count;
    };
    // Unclipped content would fill this strip, since it reaches to x 450.
    EXPECT_EQ(yellowIn(370, 0, 400, 240), 0) << "right of the view";
    // Likewise the content's lower 200 px would cover this area if the view did not cut it.
    EXPECT_EQ(yellowIn(250, 0, 370, 100), 0) << "below the view";
    EXPECT_EQ(dark(image, 370, 160, 400, 200), 0) << "the row's text is cut at the view's edge";
}

TARVIC_GL_FLAVORS(UiSceneTest);
