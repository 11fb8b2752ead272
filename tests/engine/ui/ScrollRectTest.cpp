// The scroll view at rest: content shorter than the view stays put and draws nothing more.
#include "engine/ui/ScrollRect.h"

#include "engine/RectTransform.h"
#include "engine/ui/Image.h"
#include "tests/support/UiScene.h"

#include <gtest/gtest.h>
#include <string>

using namespace engine::ui;

namespace {

TEST(ScrollRectAtRest, ShortContentInAViewAtFractionalPlacesSettlesAndDrawsNoMore)
{
    // Views whose corners land between pixels, as a menu laid out by anchors on a portrait
    // window does: clamping the content there must not chase rounding back and forth.
    struct Case {
        glm::vec2 position, size;
        float content;
    };
    const Case cases[] = {
        { { 283.6f, -431.64f }, { 342.0f, 216.72f }, 156 },
        { { -117.3f, 377.77f }, { 301.1f, 333.33f }, 96.5f },
        { { 0.5f, 611.9f }, { 99.9f, 100.1f }, 12.3f },
        { { 301.37f, -598.41f }, { 257.3f, 487.19f }, 487.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size.y) + " high at " + std::to_string(c.position.y));
        uitest::UiScene s({ 800, 1280 });
        int draws = 0;
        s.engine().setRenderPass([&](engine::Engine&) { ++draws; });
        engine::RectTransform* content = nullptr;
        s.scene().build([&] {
            engine::SceneObject* view = s.scene().createUiObject("View", &s.canvas());
            view->rectTransform()->setSizeDelta(c.size);
            view->rectTransform()->setAnchoredPosition(c.position);
            view->addComponent<Image>();
            auto* scroll = view->addComponent<ScrollRect>();
            scroll->setViewport(view->rectTransform());
            engine::SceneObject* inner = s.scene().createUiObject("Content", view);
            content = inner->rectTransform();
            content->setAnchors({ 0, 1 }, { 1, 1 });
            content->setPivot({ 0, 1 });
            content->setSizeDelta({ 0, c.content });
            inner->addComponent<Image>();
            scroll->setContent(content);
            return 0;
        });
        s.step(10);
        const glm::vec2 settled = content->anchoredPosition();
        draws = 0;
        s.step(120);
        EXPECT_EQ(draws, 0);
        EXPECT_EQ(content->anchoredPosition(), settled);
    }
}

} // namespace
