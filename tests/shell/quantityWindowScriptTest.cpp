// The quantity window: typed numbers, the slider, the maximum, OK and Cancel.
#include "shell/quantityWindowScript.h"

#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "tests/support/ShellScene.h"

#include <gtest/gtest.h>

using shell::quantityWindowScript;

namespace {

// Opens a quantity window with a maximum, changes the number by typing or sliding, and compares
// the stored value, the field text and what the callback receives. openWindow hands the window a
// callback that appends to the caller's vector by reference, so that vector must still exist when
// OK is clicked. The tests then press OK or Cancel, or look at the window before it closes.
quantityWindowScript* openWindow(uitest::ShellScene& s, int32_t max, std::vector<int32_t>& answers)
{
    auto* w = s.open<quantityWindowScript>(s.prefabs().quantityShadingPanel);
    w->LoadWindow(
        "How many?", [&answers](int32_t v) { answers.push_back(v); }, max);
    s.step();
    return w;
}

// Finds the slider by its part name, which must match the name in the prefab.
engine::ui::Slider* sliderOf(quantityWindowScript& w)
{
    return w.object()->findPart("SliderQuantity")->getComponent<engine::ui::Slider>();
}

} // namespace

TEST(quantityWindowScript, TypedAndSlidQuantities)
{
    struct Case {
        const char* what;
        std::function<void(quantityWindowScript&)> act;
        // Expected both in returnVal and in the answer after OK. The field text is listed apart
        // because the two can differ.
        int32_t expected;
        std::string fieldText;
    };
    // Typing 12 with a maximum of 10 gives 10, while -3 is kept as the value although the field
    // shows 1. The two halves pin rounding to even: 2.5 gives 2 where rounding up would give 3,
    // and 3.5 gives 4 where cutting off would give 3.
    const Case cases[] = {
        { "above the maximum", [](quantityWindowScript& w) { w.endEdit("12"); }, 10, "10" },
        { "negative passes", [](quantityWindowScript& w) { w.endEdit("-3"); }, -3, "1" },
        { "no number", [](quantityWindowScript& w) { w.endEdit("x"); }, 0, "0" },
        { "slider half down to even", [](quantityWindowScript& w) { w.onSliderChanged(2.5f); }, 2, "2" },
        { "slider half up to even", [](quantityWindowScript& w) { w.onSliderChanged(3.5f); }, 4, "4" },
        { "slider moved", [](quantityWindowScript& w) { sliderOf(w)->setValue(7); }, 7, "7" },
    };
    for (const Case& c : cases) {
        uitest::ShellScene s;
        std::vector<int32_t> answers;
        auto* w = openWindow(s, 10, answers);
        // No case expects 1, so a step that did nothing would fail the next check.
        EXPECT_EQ(w->returnVal, 1);
        c.act(*w);
        EXPECT_EQ(w->returnVal, c.expected) << c.what;
        EXPECT_EQ(w->IF->text(), c.fieldText) << c.what;
        ASSERT_TRUE(s.click(*w->object(), "OKButton"));
        s.step();
        EXPECT_EQ(answers, std::vector<int32_t> { c.expected }) << c.what;
    }
}

TEST(quantityWindowScript, TypingAboveTheMaximumRewritesTheFieldAndLeavesTheSlider)
{
    uitest::ShellScene s;
    std::vector<int32_t> answers;
    auto* w = openWindow(s, 10, answers);
    ASSERT_TRUE(s.typeInto(*w->object(), "InputField", "2", true)); // field now "12"
    EXPECT_EQ(w->IF->text(), "10");
    EXPECT_EQ(w->returnVal, 10);
    // The slider keeps its starting 1 while the field and the value say 10, so the three need not
    // agree after typing.
    EXPECT_EQ(sliderOf(*w)->value(), 1);
}

TEST(quantityWindowScript, MaximumBelowOnePullsTheSliderDown)
{
    for (int32_t max : { 0, -4 }) {
        uitest::ShellScene s;
        std::vector<int32_t> answers;
        auto* w = openWindow(s, max, answers);
        // The usual start of 1 does not fit under these limits, so with -4 the slider, the value
        // and the field all open at -4.
        EXPECT_EQ(sliderOf(*w)->value(), static_cast<float>(max));
        EXPECT_EQ(w->returnVal, max);
        EXPECT_EQ(w->IF->text(), std::to_string(max));
    }
}

TEST(quantityWindowScript, CancelNeverCalls)
{
    uitest::ShellScene s;
    std::vector<int32_t> answers;
    auto* w = openWindow(s, 5, answers);
    // The handle is taken before the click because the raw window pointer must not be used once
    // the window is gone. It turns false when the object is destroyed, which the last check relies
    // on.
    engine::Handle<engine::SceneObject> root(w->object());
    ASSERT_TRUE(s.click(*root, "CancelButton"));
    s.step();
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(root);
}
