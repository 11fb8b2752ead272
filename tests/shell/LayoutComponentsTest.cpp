// The shell's small layout components.
#include "shell/LayoutComponents.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "link/multiThreadManager.h"
#include "shell/ProjectScreens.h"
#include "tests/support/ShellScene.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Exercises small layout and helper components in a UI scene, mostly by building objects, stepping
// frames and reading the resulting rects. Objects are created inside a build call and the
// components under test act in later steps, so the number of steps before an expectation is part
// of what is tested. A counting double replaces the project screens for the zoom test, and the
// scroll test also pumps a main-thread queue. The last test checks short calls by their effect on
// the scene, log, platform and engine.
engine::SceneObject* uiChild(
    uitest::UiScene& s, const char* name, engine::SceneObject* parent, glm::vec2 size)
{
    engine::SceneObject* o = s.scene().createUiObject(name, parent);
    o->rectTransform()->setSizeDelta(size);
    return o;
}

// Counts the calls that zooming makes and really folds the anchors, so the rect stays usable after
// the zoom.
struct ScreensDouble : shell::ProjectScreens {
    int anchors = 0;
    int updates = 0;
    // Each offset is divided by the parent's size and added to its anchor, then cleared, which
    // leaves the rect where it was. An offset of 20 in a parent 200 wide moves the anchor by 0.1.
    // The parent must have a size, as nothing here guards the division.
    void SetAnchor(engine::RectTransform& rt) override
    {
        ++anchors;
        const glm::vec2 parent = rt.parentRect()->rect().size;
        rt.setAnchors(rt.anchorMin() + rt.offsetMin() / parent, rt.anchorMax() + rt.offsetMax() / parent);
        rt.setOffsetMin(glm::vec2(0));
        rt.setOffsetMax(glm::vec2(0));
    }
    // Hands out a list with one default entry.
    std::vector<networkLayer::screenData> getCurrentScreenDataList() override { return { {} }; }
    void updateScreens(const std::vector<networkLayer::screenData>& list) override
    {
        // Adds one only for a list of exactly one entry, so a call with an empty list would not
        // count as an update.
        updates += list.size() == 1;
    }
};

} // namespace

TEST(LayoutComponents, SetAnchorsFoldsOffsetsOnItsFirstFrame)
{
    uitest::UiScene s;
    engine::SceneObject* panel = nullptr;
    engine::SceneObject* flat = nullptr;
    s.scene().build([&] {
        engine::SceneObject* parent = uiChild(s, "Parent", &s.canvas(), { 200, 100 });
        panel = uiChild(s, "Panel", parent, { 0, 0 });
        panel->rectTransform()->setAnchors(glm::vec2(0), glm::vec2(1));
        // With a parent of 200 by 100, offsets of 20 and 10 both fold to 0.1, and the negative
        // ones bring the upper anchors to 0.9. The panel then spans 0.8 of each side, which is 160
        // by 80.
        panel->rectTransform()->setOffsetMin({ 20, 10 });
        panel->rectTransform()->setOffsetMax({ -20, -10 });
        panel->addComponent<shell::SetAnchors>();
        // A parent of zero size would turn the offset of 5 into a division by zero, so the
        // component has to keep the anchors finite.
        engine::SceneObject* zero = uiChild(s, "Zero", &s.canvas(), { 0, 0 });
        flat = uiChild(s, "Flat", zero, { 0, 0 });
        flat->rectTransform()->setOffsetMin({ 5, 5 });
        flat->addComponent<shell::SetAnchors>();
        return 0;
    });
    s.step();
    auto* rt = panel->rectTransform();
    EXPECT_FLOAT_EQ(rt->anchorMin().x, 0.1f);
    EXPECT_FLOAT_EQ(rt->anchorMax().y, 0.9f);
    EXPECT_EQ(rt->offsetMin(), glm::vec2(0));
    EXPECT_NEAR(rt->rect().size.x, 160, 0.01f) << "same place and size as before";
    EXPECT_NEAR(rt->rect().size.y, 80, 0.01f);
    const glm::vec2 a = flat->rectTransform()->anchorMin();
    EXPECT_TRUE(std::isfinite(a.x) && std::isfinite(a.y)) << "a parent without size leaves no NaN anchors";
}

TEST(LayoutComponents, PanZoomWidensByATenthAndKeepsThePointUnderThePointer)
{
    uitest::UiScene s;
    ScreensDouble screens;
    // The static pointer refers to a local double, so it is reset at the end of the test.
    // Otherwise later code would reach an object that no longer exists.
    shell::ProjectScreens::instance = &screens;
    shell::PanZoomPanelScript* zoom = nullptr;
    engine::SceneObject* viewer = nullptr;
    s.scene().build([&] {
        engine::SceneObject* panel = uiChild(s, "PanZoom", &s.canvas(), { 800, 600 });
        panel->addComponent<engine::ui::Image>();
        viewer = uiChild(s, "Viewer", panel, { 0, 0 });
        viewer->rectTransform()->setAnchors(glm::vec2(0), glm::vec2(1));
        zoom = panel->addComponent<shell::PanZoomPanelScript>();
        // The pointer is measured in the zoomed rect itself, so its relative place is kept.
        zoom->panZoomPanelRT = engine::Handle<engine::RectTransform>(viewer->rectTransform());
        zoom->sceenviewer = engine::Handle<engine::RectTransform>(viewer->rectTransform());
        return 0;
    });
    s.step();
    const glm::vec2 pointer = uitest::UiScene::centreOf(s.canvas()) + glm::vec2(200, 100);
    // The point under the pointer is kept in the viewer's own coordinates before the scroll, since
    // the same world position maps elsewhere once the rect has grown.
    const glm::vec3 contentPointBefore = viewer->transform().inverseTransformPoint(glm::vec3(pointer, 0));
    const float widthBefore = viewer->rectTransform()->rect().size.x;
    s.input().scroll({ 0, 1 }, pointer);
    s.step();
    EXPECT_NEAR(viewer->rectTransform()->rect().size.x, widthBefore * 1.1f, 0.01f);
    EXPECT_EQ(screens.anchors, 1);
    EXPECT_EQ(screens.updates, 1);
    // Only the width grows, so x is scaled by 1.1 and y is left alone: a point 200 from the pivot
    // should now sit at 220. Turned back into world space, it must land on the pointer again.
    const glm::vec2 underPointerNow(
        viewer->transform().transformPoint(contentPointBefore * glm::vec3(1.1f, 1, 1)));
    EXPECT_NEAR(underPointerNow.x, pointer.x, 0.5f);
    EXPECT_NEAR(underPointerNow.y, pointer.y, 0.5f);
    shell::ProjectScreens::instance = nullptr;
}

TEST(LayoutComponents, AspectRatioStartsOnTheSecondTickAndFollowsTheHeight)
{
    uitest::UiScene s;
    engine::SceneObject* box = nullptr;
    shell::AspectRatioCustomScript* square = nullptr;
    s.scene().build([&] {
        box = uiChild(s, "Box", &s.canvas(), { 40, 120 });
        square = box->addComponent<shell::AspectRatioCustomScript>();
        return 0;
    });
    s.step();
    // One frame is not enough to start the component, and the width of 40 must still be untouched.
    EXPECT_FALSE(square->initialized);
    EXPECT_EQ(box->rectTransform()->rect().size.x, 40);
    s.step();
    EXPECT_TRUE(square->initialized);
    // The first call only picks up the rect; the next change squares it.
    box->rectTransform()->setSizeDelta({ 40, 90 });
    // The height of 90 is the side that counts, so the width goes from 40 to 90.
    s.step(2);
    EXPECT_EQ(box->rectTransform()->rect().size, glm::vec2(90, 90));
}

TEST(LayoutComponents, AutoScrollDownLeavesAVisibleElementAndScrollsAHiddenOne)
{
    uitest::UiScene s;
    multiThreadManager queues;
    // The main-thread passes below are run by hand; the queue's own threads are stopped again at
    // the end of the test.
    queues.startThreads();
    engine::SceneObject* content = nullptr;
    engine::SceneObject* near = nullptr;
    engine::SceneObject* far = nullptr;
    s.scene().build([&] {
        engine::SceneObject* view = uiChild(s, "View", &s.canvas(), { 300, 300 });
        auto* scroll = view->addComponent<engine::ui::ScrollRect>();
        content = uiChild(s, "Content", view, { 300, 1000 });
        // Content hangs from the view's top edge with its pivot there too, so scrolling down shows
        // as a growing anchored y.
        content->rectTransform()->setAnchors({ 0, 1 }, { 1, 1 });
        content->rectTransform()->setPivot({ 0.5f, 1 });
        content->rectTransform()->setSizeDelta({ 0, 1000 });
        scroll->setContent(content->rectTransform());
        // The view is 300 high. This element sits 100 below the content's top and is in sight,
        // while the other sits at 600 and is out of sight until the content moves.
        near = uiChild(s, "Near", content, { 300, 100 });
        near->rectTransform()->setAnchors({ 0, 1 }, { 1, 1 });
        near->rectTransform()->setAnchoredPosition({ 0, -100 });
        far = uiChild(s, "Far", content, { 300, 100 });
        far->rectTransform()->setAnchors({ 0, 1 }, { 1, 1 });
        far->rectTransform()->setAnchoredPosition({ 0, -600 });
        for (auto* o : { near, far }) {
            o->addComponent<shell::AutoScrollDown>();
            // Both start inactive, so each can be switched on by itself later and its effect on
            // the scroll position seen alone.
            o->setActive(false);
        }
        return 0;
    });
    s.step();
    // A queue pass comes before each frame, so work posted to the main thread is picked up. Three
    // rounds leave room for work that takes more than one frame.
    auto run = [&] {
        for (int i = 0; i < 3; ++i) {
            queues.runMainThreadPass();
            s.step();
        }
    };
    // Taken before either element is active, this is the position that the visible one must leave
    // exactly as it was.
    const glm::vec2 start = content->rectTransform()->anchoredPosition();
    near->setActive(true);
    run();
    EXPECT_EQ(content->rectTransform()->anchoredPosition(), start);
    far->setActive(true);
    run();
    EXPECT_GT(content->rectTransform()->anchoredPosition().y, start.y);
    // Corner 0 is the lower left one, so its y is the view's lower edge.
    const glm::vec2 viewBottom(s.canvas().findPart("View")->rectTransform()->worldCorners()[0]);
    // The element is 100 high, so its top is 50 above the local origin and the point 50 below the
    // top is the origin itself, hence 50 - 50.
    const glm::vec3 q = far->transform().transformPoint({ 0, 50 - 50, 0 });
    EXPECT_NEAR(q.y, viewBottom.y, 0.5f) << "the point 50 below the top sits on the view's lower edge";
    queues.stopThreads();
}

TEST(LayoutComponents, SmallCallsActAsNamed)
{
    uitest::UiScene s;
    engine::SceneObject* panel = nullptr;
    shell::ApplicationManager* app = nullptr;
    shell::PrivacyPolicy* privacy = nullptr;
    s.scene().build([&] {
        panel = uiChild(s, "Drop", &s.canvas(), { 10, 10 });
        panel->addComponent<shell::ToggleActive>();
        app = s.scene().createObject("App")->addComponent<shell::ApplicationManager>();
        privacy = s.scene().createObject("Privacy")->addComponent<shell::PrivacyPolicy>();
        return 0;
    });
    s.step();
    panel->getComponent<shell::ToggleActive>()->ToggleActivePanel();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(shell::getEventSystem::getCurrentEventSystem(), engine::ui::EventSystem::current());
    EXPECT_NE(shell::getEventSystem::getCurrentEventSystem(), nullptr);
    EXPECT_EQ(shell::CurrentBundleVersion::version, "2.9.9.2");

    // With no site address set yet, the click must open nothing and leave a log entry instead.
    privacy->PrivacyPolicyButtonClick();
    EXPECT_TRUE(s.platform().openedUrls().empty());
    EXPECT_TRUE(s.logged("privacy"));
    // The address is static and shared by every instance, so it is cleared right after the click,
    // before the expectation, to keep it out of other tests. The page name is appended to it after
    // a slash.
    shell::PrivacyPolicy::siteAddress = "https://example.invalid";
    privacy->PrivacyPolicyButtonClick();
    shell::PrivacyPolicy::siteAddress.clear();
    EXPECT_EQ(s.platform().openedUrls(),
        std::vector<std::string> { "https://example.invalid/privacy_policy.html" });

    // Quitting is seen as a request on the engine, so the test can go on and read the flag.
    app->Quit();
    EXPECT_TRUE(s.engine().quitRequested());
}
