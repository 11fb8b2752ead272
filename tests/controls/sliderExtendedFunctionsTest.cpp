// The one-axis slider's spring, lost release and server values, and the gauge.
#include "controls/sliderExtendedFunctions.h"

#include "controls/GaugesExtendedFunc.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "shell/WidgetBuilders.h"
#include "tests/controls/LiveScene.h"

#include <cmath>

using namespace livetest;
using networkLayer::ctrlType;

namespace {

// Checks how a one-axis slider springs back to its centre, when it leaves a value alone, and what
// it sends on the way; a gauge gets a separate test of its own. The fixture loads a project with
// one slider that rests at 0.5 and is tied to an axis block, so each value the slider reports can
// be counted at the link. Tests move the toolkit slider or call the control directly, step frames
// and compare values and counts.
class SpringSlider : public ::testing::Test {
protected:
    void SetUp() override
    {
        s.handOverEachRun();
        auto c = control(1, ctrlType::SLIDER_1D, 10);
        c->anchMin = { 0.1f, 0.4f };
        c->anchMax = { 0.6f, 0.5f };
        c->springToCenter = true;
        c->springCenterX = 0.5f;
        c->springForce = 20;
        s.load(projectOf({ c }, { axisBlock(10) }));
        ext = s.control(1)->getComponent<sliderExtendedFunctions>();
        widget = s.control(1)->getComponentInChildren<engine::ui::Slider>();
    }
    // Steps two frames before counting, so that commands from the last change are included.
    std::size_t sentNow()
    {
        s.step(2);
        return s.link->snapshot().size();
    }

    LiveScene s;
    sliderExtendedFunctions* ext { nullptr };
    engine::ui::Slider* widget { nullptr };
};

TEST_F(SpringSlider, ReleasedAtOneRestsAtExactlyHalfAfterSixteenFrames)
{
    EXPECT_FLOAT_EQ(widget->value(), 0.5f);
    s.input().press(uitest::UiScene::centreOf(*widget->object()));
    s.step();
    ASSERT_TRUE(ext->beeingDrag);
    widget->setValue(1.0f);
    s.step(3);
    // While the finger holds the slider the spring does not pull: the value stays at 1 for three
    // frames.
    EXPECT_FLOAT_EQ(widget->value(), 1.0f);
    const std::size_t before = s.link->snapshot().size();
    s.input().release();
    s.step(15);
    // After 15 frames the value is still more than 0.001 away from the centre. The sixteenth puts
    // it on 0.5 exactly, which is why the next check allows no tolerance.
    EXPECT_GT(std::fabs(widget->value() - 0.5f), 0.001f);
    s.step();
    EXPECT_EQ(widget->value(), 0.5f);
    // Every returning step went to the block: 15 on the way, then the snap.
    ASSERT_TRUE(s.link->waitFor(before + 16));
    EXPECT_EQ(s.link->snapshot().back().command.value, 0.5f);
    // At rest the toolkit slider raises nothing more.
    const std::size_t resting = sentNow();
    s.step(10);
    EXPECT_EQ(sentNow(), resting);
}

TEST_F(SpringSlider, LostReleaseEndsTheDragOnTheNextFrame)
{
    // A press whose release never arrives: no pointer is down on the next frame.
    ext->pointerDown();
    widget->setValue(0.9f);
    // One frame is enough to notice that no pointer is down, clear the drag and bring the pointer
    // count back to 0. Without that the spring would stay held and 0.9 would never return to 0.5.
    s.step();
    EXPECT_FALSE(ext->beeingDrag);
    EXPECT_EQ(ext->pointers, 0);
    s.step(30);
    EXPECT_EQ(widget->value(), 0.5f);
}

TEST_F(SpringSlider, NoisyValueIsSentOnceAndKeptUntilTouched)
{
    const std::size_t before = sentNow();
    networkLayer::UpdatableArgs a;
    a.updateFloat1 = 0.8f;
    ext->NoisyUpdate(a);
    ASSERT_TRUE(s.link->waitFor(before + 1));
    s.step(30);
    // Thirty frames are well past the sixteen a full return takes, so a value from the server is
    // not sprung back.
    EXPECT_FLOAT_EQ(widget->value(), 0.8f);
    EXPECT_EQ(sentNow(), before + 1);
    EXPECT_FLOAT_EQ(s.link->snapshot().back().command.value, 0.8f);
}

TEST_F(SpringSlider, APaletteEntryLetsTouchesThroughToItsDragHandle)
{
    // Made directly and not as part of the project, with block id -1, which is how a palette entry
    // differs from the loaded slider.
    engine::SceneObject* entry = s.manager().instanciateCtrl(control(2, ctrlType::SLIDER_1D, -1));
    ASSERT_TRUE(entry);
    entry->setParent(&s.canvas(), false);
    s.step();
    EXPECT_FALSE(entry->getComponent<sliderExtendedFunctions>()->canvasGroup->blocksRaycasts);
    EXPECT_TRUE(ext->canvasGroup->blocksRaycasts);
}

TEST(Gauge, ShowsServerValuesSilentlyAndIgnoresNaN)
{
    uitest::UiScene s;
    GaugesExtendedFunc* gauge = nullptr;
    engine::ui::Slider* slider = nullptr;
    s.scene().build([&] {
        engine::SceneObject* root = s.scene().createUiObject("gaugePrefab", &s.canvas());
        gauge = root->addComponent<GaugesExtendedFunc>();
        slider = shell::widgets::slider(s.scene(), "Slider", root);
        return 0;
    });
    s.step();
    int events = 0;
    // Added after the set-up frame, so only events raised by the two updates below are counted.
    slider->onValueChanged.addListener([&](float) { ++events; });
    networkLayer::UpdatableArgs a;
    a.updateFloat1 = 0.3f;
    gauge->NoisyUpdate(a);
    EXPECT_FLOAT_EQ(slider->value(), 0.3f);
    // NaN must be refused before it reaches the slider. The last good value, 0.3, stays on show.
    a.updateFloat1 = std::nanf("");
    gauge->SilentUpdate(a);
    EXPECT_FLOAT_EQ(slider->value(), 0.3f);
    // Zero for both calls: even the noisy update moves a gauge without raising its change event.
    EXPECT_EQ(events, 0);
}

} // namespace
