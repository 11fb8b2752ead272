// Widgets mark the frame for redraw when what they show changes, and only then.
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "tests/support/UiScene.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <vector>

using namespace engine::ui;

namespace {

// A canvas holding an image, a text, a raw image with a texture and a canvas group, with a
// render pass that counts.
struct Widgets : uitest::UiScene {
    // Raised each time the render pass runs. Tests compare it with the number of frames they
    // expect to be drawn, counted from the last time it was set to 0.
    int draws = 0;
    Image* image = nullptr;
    Text* text = nullptr;
    RawImage* raw = nullptr;
    CanvasGroup* group = nullptr;
    // Shared with the raw image, so a test can change the pixels here and expect the widget that
    // shows them to be drawn again.
    std::shared_ptr<engine::Texture2D> texture = std::make_shared<engine::Texture2D>(4, 4);

    Widgets()
    {
        // The render pass holds a pointer to this object, so a Widgets must stay where it was made
        // for as long as its engine runs.
        engine().setRenderPass([this](engine::Engine&) { ++draws; });
        scene().build([&] {
            auto* panel = scene().createUiObject("Panel", &canvas());
            group = panel->addComponent<CanvasGroup>();
            image = scene().createUiObject("Image", panel)->addComponent<Image>();
            text = scene().createUiObject("Text", panel)->addComponent<Text>();
            raw = scene().createUiObject("Raw", panel)->addComponent<RawImage>();
            raw->setTexture(texture);
            return 0;
        });
        // Building marks frames for redraw too; these are used up here so that a test starts from
        // a quiet scene.
        settle();
    }
    void settle()
    {
        // Enough steps for the last wanted frames to run out before the count starts again at 0.
        step(6);
        draws = 0;
    }
};

TEST(WidgetRedraw, EachVisibleChangeDrawsTheNextFrameOnce)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<void(Widgets&)> change;
        int draws;
    };
    // Each case gives the change to make and the draws it must cause in the next step: 1 for a
    // visible change, 0 for setting what is already there.
    const std::vector<Case> cases = {
        { "colour",
            [](Widgets& w) {
                w.image->setColor({ 1, 0, 0, 1 });
            },
            1 },
        { "same colour", [](Widgets& w) { w.image->setColor(w.image->color()); }, 0 },
        { "material", [](Widgets& w) { w.image->setMaterial("Glow"); }, 1 },
        { "sprite", [](Widgets& w) { w.image->setSprite(engine::Sprite::create(w.texture)); }, 1 },
        { "fill centre", [](Widgets& w) { w.image->setFillCenter(false); }, 1 },
        { "image type", [](Widgets& w) { w.image->setType(Image::Type::Sliced); }, 1 },
        { "text content", [](Widgets& w) { w.text->setText("42 %"); }, 1 },
        { "same text", [](Widgets& w) { w.text->setText(w.text->text()); }, 0 },
        { "font size", [](Widgets& w) { w.text->setFontSize(31); }, 1 },
        { "font", [](Widgets& w) { w.text->setFont("Mono"); }, 1 },
        { "text colour",
            [](Widgets& w) {
                w.text->setColor({ 0, 1, 0, 1 });
            },
            1 },
        { "raw texture", [](Widgets& w) { w.raw->setTexture(std::make_shared<engine::Texture2D>(2, 2)); },
            1 },
        { "uv rect",
            [](Widgets& w) {
                w.raw->setUvRect({ { 0, 0 }, { 0.5f, 0.5f } });
            },
            1 },
        { "texture pixels",
            [](Widgets& w) {
                w.texture->setPixel(1, 1, { 255, 0, 0, 255 }), w.texture->apply();
            },
            1 },
        { "group alpha", [](Widgets& w) { w.group->alpha = 0.5f; }, 1 },
        { "group interactable", [](Widgets& w) { w.group->interactable = false; }, 1 },
        { "group alpha NaN twice",
            [nan](Widgets& w) {
                // The first NaN may itself count as a change, so it gets a frame and the count is
                // cleared. The second must draw nothing, although NaN never compares equal to
                // itself and a plain != would see a change in each frame.
                w.group->alpha = nan;
                w.step();
                w.draws = 0;
                w.group->alpha = nan;
            },
            0 },
        { "disable graphic", [](Widgets& w) { w.text->setEnabled(false); }, 1 },
        { "hide object", [](Widgets& w) { w.raw->object()->setActive(false); }, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, so no earlier change is still waiting to be drawn.
        Widgets w;
        c.change(w);
        w.step();
        EXPECT_EQ(w.draws, c.draws);
        // Four more steps must add nothing: a change may not keep the loop drawing.
        w.step(4);
        EXPECT_EQ(w.draws, c.draws) << "drew again without a change";
    }
}

TEST(WidgetRedraw, TintFadeKeepsFramesComingUntilItEnds)
{
    Widgets w;
    w.image->crossFadeTint({ 0.5f, 0.5f, 0.5f, 1 }, 0.1f);
    int frames = 0;
    // The limit of 60 ends the loop should the fade never stop asking for frames; the count check
    // below then fails.
    while (w.engine().wantsFrames() && frames < 60) {
        w.step();
        ++frames;
    }
    EXPECT_NEAR(frames, 6 + 2, 2) << "a 0.1 s fade at 60 Hz, then the settling frames";
    EXPECT_GE(w.draws, 6);
    // The fade must end on the target exactly, not just near it.
    EXPECT_EQ(w.image->tint(), glm::vec4(0.5f, 0.5f, 0.5f, 1));
    w.draws = 0;
    w.step(5);
    EXPECT_EQ(w.draws, 0);
}

// Switches a group off in its late update, after the widgets' updates of that frame.
struct LateSwitch : engine::Component {
    CanvasGroup* group = nullptr;
    // Set by the test to ask for one switch; lateUpdate() clears it again, so the group is changed
    // in a single frame.
    bool armed = false;
    void lateUpdate() override
    {
        if (armed)
            group->interactable = false, armed = false;
    }
};

TEST(WidgetRedraw, AButtonFollowingItsGroupAFrameLaterReachesTheScreenOnTime)
{
    // The button sees the change only in its next update and then fades to the disabled
    // tint. Stepped as run() steps, with its sleeps, the loop must not doze off in between:
    // the final tint is on screen one fade (0.1 s) and a few frames after the change.
    Widgets w;
    // No tint has these values, so the first draw counts as a change and sets shownAt.
    glm::vec4 shown { -1 };
    double shownAt = -1;
    // Replaces the counting pass from the constructor, so draws stands still here. It notes what
    // was last drawn and when that last changed, which can lag behind the tint the image holds.
    w.engine().setRenderPass([&](engine::Engine& e) {
        if (w.image->tint() != shown)
            shownAt = e.clock().now();
        shown = w.image->tint();
    });
    w.image->object()->addComponent<Button>()->setTargetGraphic(w.image);
    auto* late = w.canvas().addComponent<LateSwitch>();
    late->group = w.group;
    // waitForNextFrame() may sleep, which step() would hide, and the sleep is what is under test.
    auto turn = [&] {
        w.engine().waitForNextFrame();
        w.engine().frame();
    };
    // Lets the scene come to rest before the switch.
    for (int i = 0; i < 10; ++i)
        turn();
    late->armed = true;
    turn();
    // The clock of the frame in which the group was switched off, the start of the time allowed.
    const double changedAt = w.engine().clock().now();
    for (int i = 0; i < 40; ++i)
        turn();
    EXPECT_EQ(w.image->tint(), ColorBlock {}.disabledColor);
    // The image holding the final tint is not enough: the last drawn frame must have shown it.
    EXPECT_EQ(shown, w.image->tint());
    // The fade's 0.1 s plus four frames at 60 Hz, about 0.167 s.
    EXPECT_LT(shownAt - changedAt, 0.1 + 4.0 / 60.0);
    EXPECT_FALSE(w.engine().wantsFrames());
}

} // namespace
