// The scroll bar's value rules, its handle, dragging, and its tie to a scroll view.
#include "engine/ui/Scrollbar.h"

#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "tests/support/UiScene.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

using namespace engine::ui;

namespace {

// Checks how a scroll bar clamps its value and size, places its handle through anchors, and stays
// in step with a scroll view in both directions. build() makes the view, its content and the bar
// but leaves bar and view untied, so the first test sees the bar alone and the second ties them
// itself. The pointers lead into the scene of the UiScene passed to build(), so they are of use
// while that scene lives.
struct ScrollView {
    ScrollRect* scroll { nullptr };
    engine::RectTransform* content { nullptr };
    Scrollbar* bar { nullptr };
    engine::RectTransform* handle { nullptr };
};

// A 200-high view over 600 of content, and a bar of the same height beside it.
ScrollView build(uitest::UiScene& s)
{
    ScrollView v;
    s.scene().build([&] {
        engine::SceneObject* view = s.scene().createUiObject("View", &s.canvas());
        view->rectTransform()->setSizeDelta({ 200, 200 });
        view->addComponent<Image>();
        v.scroll = view->addComponent<ScrollRect>();
        v.scroll->setViewport(view->rectTransform());
        engine::SceneObject* content = s.scene().createUiObject("Content", view);
        v.content = content->rectTransform();
        // Anchored to the view's top edge with its pivot there too, the content has y 0 at the top
        // and y 400 (600 - 200) at the end.
        v.content->setAnchors({ 0, 1 }, { 1, 1 });
        v.content->setPivot({ 0.5f, 1 });
        v.content->setSizeDelta({ 0, 600 });
        content->addComponent<Image>();
        v.scroll->setContent(v.content);

        engine::SceneObject* track = s.scene().createUiObject("Bar", &s.canvas());
        track->rectTransform()->setSizeDelta({ 20, 200 });
        // The view reaches x 100 and the bar starts at 140, so a wheel or drag over one does not
        // land on the other.
        track->rectTransform()->setAnchoredPosition({ 150, 0 });
        track->addComponent<Image>();
        engine::SceneObject* handle = s.scene().createUiObject("Handle", track);
        v.handle = handle->rectTransform();
        // With no size of its own the handle's rect comes from its anchors alone, which the bar
        // sets.
        v.handle->setSizeDelta({ 0, 0 });
        handle->addComponent<Image>();
        v.bar = track->addComponent<Scrollbar>();
        v.bar->setHandleRect(v.handle);
        return 0;
    });
    s.step();
    return v;
}

} // namespace

TEST(Scrollbar, ValueAndSizeAreClampedAndPlaceTheHandle)
{
    uitest::UiScene s;
    ScrollView v = build(s);
    std::vector<float> heard;
    v.bar->onValueChanged.addListener([&](float value) { heard.push_back(value); });
    v.bar->setSize(0.25f);
    v.bar->setValue(2);
    EXPECT_EQ(v.bar->value(), 1);
    // A handle of size 0.25 can travel 0.75 of the track, so value 1 puts its lower edge at 0.75,
    // and value 0.5 below puts it at 0.375.
    EXPECT_EQ(v.handle->anchorMin(), glm::vec2(0, 0.75f));
    EXPECT_EQ(v.handle->anchorMax(), glm::vec2(1, 1));
    // NaN is refused and 1 is already the value, so neither call is heard.
    v.bar->setValue(std::numeric_limits<float>::quiet_NaN());
    v.bar->setValue(1);
    v.bar->setValueWithoutNotify(0.5f);
    EXPECT_EQ(v.handle->anchorMin(), glm::vec2(0, 0.375f));
    v.bar->setSize(-1);
    EXPECT_EQ(v.bar->size(), 0);
    EXPECT_EQ(heard, std::vector<float>({ 1 })) << "only a notifying change is heard";
}

TEST(Scrollbar, TiedBothWaysToTheVerticalPosition)
{
    uitest::UiScene s;
    ScrollView v = build(s);
    v.scroll->setVerticalScrollbar(v.bar);
    // The bar's size is the visible share of the content, 200 / 600.
    EXPECT_NEAR(v.bar->size(), 1.0f / 3, 1e-5f);
    EXPECT_EQ(v.bar->value(), 1) << "content at the top";

    const glm::vec2 c = uitest::UiScene::centreOf(*v.scroll->object());
    s.input().scroll({ 0, -5 }, c);
    s.step();
    // Five notches of 20 units move the content 100 of its 400, and the value falls from 1 to 1 -
    // 100 / 400 = 0.75.
    EXPECT_EQ(v.content->anchoredPosition().y, 100);
    EXPECT_NEAR(v.bar->value(), 0.75f, 1e-5f);

    // Dragging the handle to the bottom of the track shows the end of the content.
    const glm::vec2 handleCentre = uitest::UiScene::centreOf(*v.handle->object());
    // The drag of 300 is longer than the whole track of 200, so the value has to stop at 0.
    s.input().drag(handleCentre, handleCentre - glm::vec2(0, 300), 5);
    EXPECT_EQ(v.bar->value(), 0);
    EXPECT_NEAR(v.content->anchoredPosition().y, 400, 1e-3f);

    // The other direction: moving the view to half of its 400 must carry the bar along.
    v.scroll->setVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(v.content->anchoredPosition().y, 200, 1e-3f);
    EXPECT_NEAR(v.bar->value(), 0.5f, 1e-5f);
}
