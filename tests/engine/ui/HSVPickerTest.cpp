// The colour picker in a headless scene: assignment, the user's moves and the close callback.
#include "engine/ui/HSVPicker.h"

#include "engine/ui/HSVPickerBuilder.h"
#include "tests/support/UiScene.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::ui::HSVPicker;

namespace {

// Runs a colour picker in an 800x600 scene and records its value changes in order, so that tests
// can compare both the colours and their number. Colours come in through AssignColor or through
// simulated taps and drags, which pointIn aims at fractions of a named part's rect. The
// constructor steps once so those rects are laid out before the first test action. Hiding the
// picker's object is what triggers the close callback, so hide() and show() drive those tests.
class PickerScene : public uitest::UiScene {
public:
    PickerScene()
        : UiScene({ 800, 600 })
    {
        picker = engine::ui::buildHSVPicker(scene(), &canvas());
        picker->onValueChanged().connect([this](glm::vec4 c) { changes.push_back(c); });
        step();
    }

    engine::SceneObject& part(std::string_view name) { return *picker->object()->findPart(name); }
    // A screen point at (fx, fy) of a part's rect, from its lower left.
    glm::vec2 pointIn(std::string_view name, float fx, float fy) { return pointIn(part(name), fx, fy); }
    static glm::vec2 pointIn(engine::SceneObject& o, float fx, float fy)
    {
        // Corner 0 is the lower left and corner 2 the upper right, so the fractions interpolate
        // between them on each axis separately.
        const auto corners = o.rectTransform()->worldCorners();
        const glm::vec2 lo(corners[0]), hi(corners[2]);
        return lo + (hi - lo) * glm::vec2(fx, fy);
    }
    std::string label(std::string_view row)
    {
        return part(row).findPart("Value")->getComponent<engine::ui::Text>()->text();
    }
    void hide() { picker->object()->setActive(false); }
    void show() { picker->object()->setActive(true); }

    HSVPicker* picker { nullptr };
    std::vector<glm::vec4> changes;
};

} // namespace

TEST(HSVPicker, AssigningCutsTheConversionTo255StepsButKeepsTheColourAndRaisesOneEvent)
{
    PickerScene s;
    // 0.5 * 255 = 127.5 is cut to 127 and 0.25 * 255 = 63.75 to 63, which are the labels expected
    // below.
    const glm::vec4 color(0.5f, 0, 0, 0.25f);
    s.picker->AssignColor(color);

    EXPECT_FLOAT_EQ(s.picker->hue(), 0);
    EXPECT_FLOAT_EQ(s.picker->saturationValue().x, 1);
    EXPECT_FLOAT_EQ(s.picker->saturationValue().y, 127.0f / 255.0f) << "placed as red 127/255";
    EXPECT_EQ(s.picker->currentColor, color) << "the colour itself is not cut, alpha included";
    ASSERT_EQ(s.changes.size(), 1u) << "the sliders it moves raise nothing";
    EXPECT_EQ(s.changes.front(), color);
    EXPECT_EQ(s.picker->colorImage->color(), color);
    EXPECT_EQ(s.label("R"), "127");
    EXPECT_EQ(s.label("G"), "0");
    EXPECT_EQ(s.label("A"), "63");
    // The slider holds the uncut 0.5 and not 127 / 255, so only the labels and the converted hue,
    // saturation and value are stepped.
    EXPECT_FLOAT_EQ(s.picker->sliders[0]->value(), 0.5f);
    EXPECT_FALSE(s.picker->dontAssignUpdate);
    // The markers' positions are read only after a frame has run.
    s.step();
    const glm::vec2 cursor = uitest::UiScene::centreOf(s.part("Cursor"));
    const glm::vec2 expected = s.pointIn("SVSquare", 1, 127.0f / 255.0f);
    EXPECT_NEAR(cursor.x, expected.x, 0.01f) << "the cursor marks the place on the square";
    EXPECT_NEAR(cursor.y, expected.y, 0.01f);
    // Hue 0 is at the foot of the strip.
    EXPECT_NEAR(uitest::UiScene::centreOf(s.part("Pointer")).y, s.pointIn("HueStrip", 0.5f, 0).y, 0.01f);

    // What a record may hold: not numbers and channels out of range.
    s.picker->AssignColor({ NAN, 2, -1, INFINITY });
    EXPECT_EQ(s.picker->currentColor, glm::vec4(0, 1, 0, 1));
    EXPECT_FLOAT_EQ(s.picker->hue(), 120.0f / 360.0f);
}

TEST(HSVPicker, ConversionsAgreeOnTheSixSectorsAndOnGreys)
{
    struct Case {
        glm::vec3 rgb;
        glm::vec3 hsv;
    };
    // Hue is in degrees here, the other two in 0 to 1. For { 0.25, 0.25, 1 } the saturation is (1
    // - 0.25) / 1 = 0.75. Greys and black have no hue, and 0 stands in for it.
    const std::vector<Case> cases {
        { { 1, 0, 0 }, { 0, 1, 1 } },
        { { 1, 1, 0 }, { 60, 1, 1 } },
        { { 0, 0.5f, 0 }, { 120, 1, 0.5f } },
        { { 0, 1, 1 }, { 180, 1, 1 } },
        { { 0.25f, 0.25f, 1 }, { 240, 0.75f, 1 } },
        { { 1, 0, 0.5f }, { 330, 1, 1 } },
        { { 0.4f, 0.4f, 0.4f }, { 0, 0, 0.4f } },
        { { 0, 0, 0 }, { 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        const glm::vec3 hsv = HSVPicker::rgbToHsv(c.rgb);
        // The way back starts from the table's values and not from the result above, so an error
        // in one direction cannot hide one in the other.
        const glm::vec3 back = HSVPicker::hsvToRgb(c.hsv.x, c.hsv.y, c.hsv.z);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(hsv[i], c.hsv[i], 1e-4) << "rgb " << c.rgb.r << "," << c.rgb.g << "," << c.rgb.b;
            EXPECT_NEAR(back[i], c.rgb[i], 1e-5) << "hue " << c.hsv.x;
        }
    }
    EXPECT_NEAR(HSVPicker::hsvToRgb(360, 1, 1).r, 1, 1e-6) << "the strip's top is red again";
}

TEST(HSVPicker, TheCloseCallbackRunsOnceOnHideUnlessAnRgbaMoveDroppedIt)
{
    struct Case {
        const char* name;
        // What the user does between the assignment and the hide.
        std::function<void(PickerScene&)> between;
        int runs;
    };
    // Strip and square moves leave the pending callback in place. An RGBA move or an assignment
    // without a callback drops it, so hiding then runs nothing.
    const std::vector<Case> cases {
        { "nothing", [](PickerScene&) {}, 1 },
        { "strip and square moves",
            [](PickerScene& s) {
                s.input().drag(s.pointIn("HueStrip", 0.5f, 0.2f), s.pointIn("HueStrip", 0.5f, 0.7f));
                s.input().drag(s.pointIn("SVSquare", 0.2f, 0.2f), s.pointIn("SVSquare", 0.9f, 0.6f));
            },
            1 },
        { "an RGBA slider move",
            [](PickerScene& s) { s.input().tap(s.pointIn(*s.part("G").findPart("Slider"), 0.5f, 0.5f)); },
            0 },
        { "a plain assignment",
            [](PickerScene& s) {
                s.picker->AssignColor({ 0, 0, 1, 1 });
            },
            0 },
    };
    for (const Case& c : cases) {
        // Declared outside the block because the callback holds a reference to it and the scene is
        // destroyed first.
        int runs = 0;
        {
            PickerScene s;
            s.picker->AssignColor({ 1, 0, 0, 1 }, [&] { ++runs; });
            c.between(s);
            s.step();
            EXPECT_EQ(runs, 0) << c.name << ": nothing runs while it shows";
            // The second hide shows that a callback which has run is not kept for another time.
            s.hide();
            s.show();
            s.hide();
            s.step();
        }
        EXPECT_EQ(runs, c.runs) << c.name;
    }

    // Torn down while showing, the picker is not hidden: the callback goes unrun.
    int runs = 0;
    {
        PickerScene s;
        s.picker->AssignColor({ 1, 0, 0, 1 }, [&] { ++runs; });
    }
    EXPECT_EQ(runs, 0);
}

TEST(HSVPicker, AnRgbaSliderMoveSetsItsChannelAndReassigns)
{
    PickerScene s;
    s.picker->AssignColor({ 1, 0, 0, 1 });
    // Drops the event raised by the assignment, so that only the tap's event is counted.
    s.changes.clear();
    s.input().tap(s.pointIn(*s.part("B").findPart("Slider"), 0.5f, 0.5f));

    ASSERT_EQ(s.changes.size(), 1u);
    const glm::vec4 c = s.changes.front();
    EXPECT_EQ(c.r, 1);
    EXPECT_EQ(c.g, 0);
    EXPECT_NEAR(c.b, 0.5f, 0.05f);
    EXPECT_EQ(c.a, 1);
    EXPECT_EQ(s.picker->currentColor, c);
    // The label truncates like the cast does; rounding here would differ for many slider
    // positions.
    EXPECT_EQ(s.label("B"), std::to_string(static_cast<int>(c.b * 255)));
    // Red with some blue lies just below the full circle: b = 0.5 gives 1 - 0.5 / 6, about 0.917,
    // or 330 degrees.
    EXPECT_NEAR(s.picker->hue(), 1 - c.b / 6, 0.01f) << "the strip follows towards magenta";
}

TEST(HSVPicker, ADragAcrossTheSquareRecoloursTheTargetAtEveryStep)
{
    PickerScene s;
    engine::ui::Image* target = s.scene().build(
        [&] { return s.scene().createUiObject("Target", &s.canvas())->addComponent<engine::ui::Image>(); });
    // The listener reaches the image through a handle and checks it at each call, so it does not
    // depend on a raw pointer staying valid.
    s.picker->onValueChanged().connect(target, [h = engine::Handle<engine::ui::Image>(target)](glm::vec4 c) {
        if (auto* image = h.get())
            image->setColor(c);
    });
    s.picker->AssignColor({ 0, 0, 1, 0.5f });
    s.changes.clear();

    // From the lower left, with saturation and value 0, to the upper right, where both are 1 and
    // the colour is the pure hue.
    s.input().drag(s.pointIn("SVSquare", 0, 0), s.pointIn("SVSquare", 1, 1), 4);

    ASSERT_EQ(s.changes.size(), 5u) << "the press and four moves";
    EXPECT_NEAR(s.changes.front().b, 0, 0.02f) << "the lower edge is black";
    const glm::vec4 last = s.changes.back();
    EXPECT_NEAR(last.r, 0, 0.02f);
    EXPECT_NEAR(last.g, 0, 0.02f);
    EXPECT_NEAR(last.b, 1, 0.02f);
    EXPECT_EQ(last.a, 0.5f) << "alpha stays";
    EXPECT_EQ(target->color(), last);
    // The drag starts at black, which converts to hue 0. The picker therefore has to keep its own
    // hue; deriving it from the colour at each step would turn the blue to red.
    EXPECT_FLOAT_EQ(s.picker->hue(), 240.0f / 360.0f) << "the hue stays";
    EXPECT_NEAR(s.picker->saturationValue().x, 1, 0.02f);
}
