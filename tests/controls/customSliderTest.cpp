// The app's own slider: one event per frame, clamping, layout, and its spring at rest.
#include "controls/customSlider.h"

#include "controls/Edit.h"
#include "controls/sliderExtendedFunctions.h"
#include "engine/RectTransform.h"
#include "tests/support/UiScene.h"

#include <limits>

namespace {

// Builds the slider by hand under a root that carries the extended functions, whose signal the
// tests record. The area is 400 units wide, so a value times 400 gives the expected position.
class CustomSlider : public ::testing::Test {
protected:
    void SetUp() override
    {
        s.scene().build([&] {
            engine::SceneObject* root = s.scene().createUiObject("sliderControl", &s.canvas());
            root->rectTransform()->setSizeDelta({ 400, 60 });
            ext = root->addComponent<sliderExtendedFunctions>();
            engine::SceneObject* area = s.scene().createUiObject("Area", root);
            area->rectTransform()->setSizeDelta({ 400, 40 });
            // With the pivot at the left edge, local x counts from there: the handle is at 0 for
            // value 0 and at 400 for value 1.
            area->rectTransform()->setPivot({ 0, 1 });
            slider = area->addComponent<customSlider>();
            area->addComponent<sliderPointerRelay>();
            engine::SceneObject* fill = s.scene().createUiObject("Fill", area);
            fill->rectTransform()->setAnchors({ 0, 0 }, { 0, 1 });
            engine::SceneObject* handle = s.scene().createUiObject("Handle", area);
            handle->addComponent<engine::ui::Image>();
            slider->FillRect = fill->rectTransform();
            slider->HandleRect = handle->rectTransform();
            return 0;
        });
        s.step();
        // Connected after the first frame, so that events raised while the control starts up do
        // not enter the list.
        ext->OnValueChanged.connect([this](float v) { events.push_back(v); });
    }

    // Before the scene, which raises a last value when it goes.
    std::vector<float> events;
    uitest::UiScene s;
    sliderExtendedFunctions* ext { nullptr };
    customSlider* slider { nullptr };
};

// Of 0.2 and 1.7 set in one frame just the last counts, clamped to 1. NaN becomes 0, and 0.25 puts
// the handle and the end of the fill at 0.25 * 400 = 100.
TEST_F(CustomSlider, SetsInOneFrameGiveOneEventWithTheLastValueClamped)
{
    slider->setValue(0.2f);
    slider->setValue(1.7f);
    s.step();
    EXPECT_EQ(events, std::vector<float> { 1.0f });
    slider->setValue(std::numeric_limits<float>::quiet_NaN());
    s.step();
    EXPECT_EQ(events.back(), 0.0f);
    slider->setValue(0.25f);
    s.step();
    EXPECT_FLOAT_EQ(slider->HandleRect->transform().localPosition().x, 100.0f);
    EXPECT_FLOAT_EQ(slider->FillRect->rect().size.x, 100.0f);
    EXPECT_FLOAT_EQ(ext->originalValueOfSlider(), 0.25f);
}

TEST_F(CustomSlider, EventsWaitForPlayModeAndARestingSpringRaisesEachFrame)
{
    Edit::editMode = true;
    slider->setValue(0.4f);
    s.step(3);
    EXPECT_TRUE(events.empty());
    Edit::editMode = false;
    s.step();
    // The value set in edit mode is held back, not lost: the first frame in play mode raises it
    // once.
    EXPECT_EQ(events, std::vector<float> { 0.4f });

    ext->springToCenter = true;
    ext->springCenterX = 0.5f;
    events.clear();
    s.step(80);
    ASSERT_FALSE(events.empty());
    // An exact comparison, because the spring has to snap to its centre in the end and not just
    // come close to it. The 80 frames give it time to travel from 0.4 to 0.5.
    EXPECT_EQ(slider->value(), 0.5f);
    // At rest each snap marks an event: one per frame.
    events.clear();
    s.step(5);
    EXPECT_EQ(events, std::vector<float>(5, 0.5f));
}

} // namespace
