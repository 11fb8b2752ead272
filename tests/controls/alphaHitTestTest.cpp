// The alpha hit test: a touch on a faint pixel passes through to what lies below.
#include "controls/alphaHitTest.h"

#include "engine/RectTransform.h"
#include "engine/gfx/Texture2D.h"
#include "engine/ui/Button.h"
#include "tests/support/UiScene.h"

namespace {

// The control on top is a 200 by 200 image over a button that fills the canvas, and the tap lands
// in the middle of both. Each pixel has alpha 77 of 255, about 0.30, which lies between the two
// thresholds used, 0.5 and 0.2. While the test is off the image keeps the tap; once on, 0.30 is
// below 0.5 and the button gets its click.
TEST(AlphaHitTest, FaintPixelsPassThroughOnlyWhileOn)
{
    uitest::UiScene s;
    engine::ui::Button* below = nullptr;
    alphaHitTest* test = nullptr;
    engine::SceneObject* top = nullptr;
    s.scene().build([&] {
        engine::SceneObject* back = s.scene().createUiObject("Below", &s.canvas());
        back->rectTransform()->setAnchors(glm::vec2(0), glm::vec2(1));
        back->rectTransform()->setSizeDelta(glm::vec2(0));
        below = back->addComponent<engine::ui::Button>();
        below->setTargetGraphic(back->addComponent<engine::ui::Image>());
        top = s.scene().createUiObject("Control", &s.canvas());
        top->rectTransform()->setSizeDelta({ 200, 200 });
        auto texture = std::make_shared<engine::Texture2D>(4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                texture->setPixel(x, y, { 255, 255, 255, 77 });
        auto* image = top->addComponent<engine::ui::Image>();
        image->setSprite(engine::Sprite::create(texture));
        test = top->addComponent<alphaHitTest>();
        test->images[0] = image;
        test->alphaHitTestThreshold = 0.5f;
        return 0;
    });
    s.step();
    int clicks = 0;
    below->onClick.addListener([&] { ++clicks; });
    const glm::vec2 at = uitest::UiScene::centreOf(*top);

    s.input().tap(at);
    s.step();
    EXPECT_EQ(clicks, 0);
    test->setAlphaHitTestActivated(true);
    s.input().tap(at);
    s.step();
    EXPECT_EQ(clicks, 1);
    // A threshold changed afterwards applies on the next frame.
    test->alphaHitTestThreshold = 0.2f;
    // The flag is cleared before the step so that this frame takes up the new threshold. Now 0.30
    // is above 0.2, the image holds the tap again and the count stays at 1.
    test->init = false;
    s.step();
    s.input().tap(at);
    s.step();
    EXPECT_EQ(clicks, 1);
}

} // namespace
