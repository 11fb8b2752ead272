#include "engine/RectTransform.h"

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/FakePlatform.h"
#include "engine/Rounding.h"
#include "engine/SceneObject.h"

#include <algorithm>
#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

using namespace engine;

namespace {

::testing::AssertionResult near(glm::vec2 a, glm::vec2 b)
{
    if (glm::all(glm::epsilonEqual(a, b, 1e-3f)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "(" << a.x << ", " << a.y << ") vs (" << b.x << ", " << b.y << ")";
}

::testing::AssertionResult near(glm::vec3 a, glm::vec3 b)
{
    if (glm::all(glm::epsilonEqual(a, b, 1e-3f)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

// A 200 x 100 parent rect with its pivot at its centre, sitting at the origin.
struct RectTest : ::testing::Test {
    Scene scene;
    SceneObject* parentObject = scene.createUiObject("parent");
    RectTransform* parent = parentObject->rectTransform();
    RectTransform* child = scene.createUiObject("child", parentObject)->rectTransform();

    void SetUp() override { parent->setSizeDelta({ 200, 100 }); }
    glm::vec2 bottomLeft(RectTransform* r) { return glm::vec2(r->worldCorners()[0]); }
    glm::vec2 topRight(RectTransform* r) { return glm::vec2(r->worldCorners()[2]); }
};

TEST_F(RectTest, PointAnchorsPlaceThePivotRelativeToTheAnchor)
{
    struct Case {
        glm::vec2 anchor, pivot, size, position;
        glm::vec2 bottomLeft, topRight;
    };
    const Case cases[] = {
        // Centre anchor and pivot: the anchored position is the offset from the parent's centre.
        { { 0.5f, 0.5f }, { 0.5f, 0.5f }, { 50, 20 }, { 10, 5 }, { -15, -5 }, { 35, 15 } },
        // Top-left anchor and pivot, as the templates set for lists.
        { { 0, 1 }, { 0, 1 }, { 40, 30 }, { 5, -5 }, { -95, 15 }, { -55, 45 } },
        // Bottom-right anchor, centre pivot.
        { { 1, 0 }, { 0.5f, 0.5f }, { 20, 20 }, { -10, 10 }, { 80, -50 }, { 100, -30 } },
    };
    for (auto& c : cases) {
        child->setAnchors(c.anchor, c.anchor);
        child->setPivot(c.pivot);
        child->setSizeDelta(c.size);
        child->setAnchoredPosition(c.position);
        EXPECT_TRUE(near(child->size(), c.size));
        EXPECT_TRUE(near(bottomLeft(child), c.bottomLeft));
        EXPECT_TRUE(near(topRight(child), c.topRight));
    }
}

TEST_F(RectTest, StretchedAnchorsFollowTheParentsSize)
{
    child->setAnchors({ 0, 0 }, { 1, 1 });
    child->setOffsetMin({ 10, 10 });
    child->setOffsetMax({ -10, -20 });
    EXPECT_TRUE(near(child->size(), { 180, 70 }));
    EXPECT_TRUE(near(child->sizeDelta(), { -20, -30 }));
    EXPECT_TRUE(near(bottomLeft(child), { -90, -40 }));
    EXPECT_TRUE(near(topRight(child), { 90, 30 }));

    parent->setSizeDelta({ 400, 300 });
    EXPECT_TRUE(near(child->size(), { 380, 270 }));
    EXPECT_TRUE(near(bottomLeft(child), { -190, -140 }));
    EXPECT_TRUE(near(child->offsetMin(), { 10, 10 }));
    EXPECT_TRUE(near(child->offsetMax(), { -10, -20 }));
}

TEST_F(RectTest, LocalPositionAndAnchoredPositionAgree)
{
    child->setAnchors({ 0, 0 }, { 0, 0 });
    child->setAnchoredPosition({ 30, 40 });
    EXPECT_TRUE(near(child->transform().localPosition(), { -70, -10, 0 }));
    child->transform().setLocalPosition({ 0, 0, 3 });
    EXPECT_TRUE(near(child->anchoredPosition(), { 100, 50 }));
    EXPECT_FLOAT_EQ(child->transform().localPosition().z, 3.0f);
}

TEST_F(RectTest, NestedParentsWithScaleAndRotation)
{
    parentObject->transform().setLocalPosition({ 500, 300, 0 });
    parentObject->transform().setLocalScale({ 2, 2, 1 });
    parentObject->transform().setLocalEulerAngles({ 0, 0, 90 });
    child->setAnchors({ 1, 1 }, { 1, 1 });
    child->setPivot({ 1, 1 });
    child->setSizeDelta({ 20, 10 });
    auto corners = child->worldCorners();
    // In the parent: x 80..100, y 40..50; scaled by 2 and turned a quarter anticlockwise,
    // (x, y) lands at (500 - 2y, 300 + 2x).
    EXPECT_TRUE(near(glm::vec2(corners[0]), { 420, 460 }));
    EXPECT_TRUE(near(glm::vec2(corners[2]), { 400, 500 }));
    auto local = child->screenPointToLocalPoint({ 410, 480 });
    ASSERT_TRUE(local);
    EXPECT_TRUE(near(*local, { -10, -5 }));
}

TEST_F(RectTest, ScreenPointFailsOnAnEdgeOnRect)
{
    child->transform().setLocalEulerAngles({ 0, 90, 0 });
    EXPECT_FALSE(child->screenPointToLocalPoint({ 0, 0 }));
    glm::vec2 out(7.0f);
    EXPECT_FALSE(screenPointToLocalPointInRectangle(*child, { 0, 0 }, out));
    EXPECT_TRUE(near(out, { 7, 7 }));
    child->transform().setLocalEulerAngles({ 0, 60, 0 });
    ASSERT_TRUE(screenPointToLocalPointInRectangle(*child, { 10, 0 }, out));
    EXPECT_TRUE(near(out, { 20, 0 }));
}

TEST_F(RectTest, InsetAndSizeFromEachParentEdge)
{
    struct Case {
        RectTransform::Edge edge;
        float inset, size;
        glm::vec2 bottomLeft, topRight;
    };
    // The other axis keeps its centre anchor and 100-unit size delta.
    const Case cases[] = {
        { RectTransform::Edge::Left, 10, 30, { -90, -50 }, { -60, 50 } },
        { RectTransform::Edge::Right, 10, 30, { 60, -50 }, { 90, 50 } },
        { RectTransform::Edge::Top, 5, 20, { -50, 25 }, { 50, 45 } },
        { RectTransform::Edge::Bottom, 5, 20, { -50, -45 }, { 50, -25 } },
    };
    for (auto& c : cases) {
        child->setAnchors({ 0.5f, 0.5f }, { 0.5f, 0.5f });
        child->setSizeDelta({ 100, 100 });
        child->setAnchoredPosition({ 0, 0 });
        child->setPivot({ 0.3f, 0.8f });
        child->setInsetAndSizeFromParentEdge(c.edge, c.inset, c.size);
        glm::vec2 bl = bottomLeft(child);
        glm::vec2 tr = topRight(child);
        int axis = (c.edge == RectTransform::Edge::Top || c.edge == RectTransform::Edge::Bottom) ? 1 : 0;
        EXPECT_NEAR(bl[axis], c.bottomLeft[axis], 1e-3f) << static_cast<int>(c.edge);
        EXPECT_NEAR(tr[axis], c.topRight[axis], 1e-3f) << static_cast<int>(c.edge);
    }
}

TEST_F(RectTest, SizeWithCurrentAnchors)
{
    child->setAnchors({ 0.25f, 0.5f }, { 0.75f, 0.5f });
    child->setSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 60);
    child->setSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 30);
    EXPECT_TRUE(near(child->size(), { 60, 30 }));
    EXPECT_TRUE(near(child->sizeDelta(), { -40, 30 }));
}

TEST(RectTransformEuler, RoundTripsComposeZThenXThenY)
{
    const glm::vec3 cases[] = { { 0, 0, 0 }, { 30, 0, 0 }, { 0, 45, 0 }, { 0, 0, 60 }, { 10, 20, 30 },
        { 350, 200, 100 }, { 80, 300, 5 } };
    for (auto d : cases) {
        glm::vec3 back = Transform::quatToEuler(Transform::eulerToQuat(d));
        EXPECT_TRUE(near(glm::vec3(Transform::eulerToQuat(back) * glm::vec3(1, 2, 3)),
            Transform::eulerToQuat(d) * glm::vec3(1, 2, 3)));
        // Angles inside the range with x in (-90, 90) come back unchanged.
        if (d.x < 90 || d.x > 270) {
            EXPECT_TRUE(near(back, d)) << d.x << " " << d.y << " " << d.z;
        }
    }
    // Negative angles read back in [0, 360).
    EXPECT_TRUE(near(Transform::quatToEuler(Transform::eulerToQuat({ -10, -20, -30 })), { 350, 340, 330 }));
    // Z applies first, then X: a point on x turned 90 about z then 90 about x ends on z.
    EXPECT_TRUE(near(Transform::eulerToQuat({ 90, 0, 90 }) * glm::vec3(1, 0, 0), { 0, 0, 1 }));
    // Straight up: only the sum of the other two is defined, and it survives.
    glm::quat up = Transform::eulerToQuat({ 90, 30, 0 });
    EXPECT_TRUE(near(
        Transform::eulerToQuat(Transform::quatToEuler(up)) * glm::vec3(1, 2, 3), up * glm::vec3(1, 2, 3)));
}

TEST(Rounding, HalvesGoToTheEvenNeighbour)
{
    const std::pair<double, int> cases[]
        = { { 0.5, 0 }, { 1.5, 2 }, { 2.5, 2 }, { -0.5, 0 }, { -1.5, -2 }, { 2.4, 2 }, { 2.6, 3 } };
    for (auto [in, out] : cases)
        EXPECT_EQ(roundHalfEvenToInt(in), out) << in;
    EXPECT_EQ(roundHalfEvenToInt(std::nan("")), 0);
    EXPECT_EQ(roundHalfEvenToInt(1e30), INT_MAX);
}

struct CanvasTest : ::testing::Test {
    FakePlatform platform;
    ManualClock clock;
    Engine engine { platform, clock };
    Scene& scene = engine.scene();
};

TEST_F(CanvasTest, ReferenceResolutionMapsLayoutUnitsToPixels)
{
    platform.setScreenSize({ 1920, 1080 });
    SceneObject* root = scene.build([&] {
        auto* r = scene.createObject("Canvas");
        auto* canvas = r->addComponent<Canvas>();
        canvas->setScaleMode(Canvas::ScaleMode::ScaleWithScreenSize);
        canvas->setReferenceResolution({ 960, 540 });
        return r;
    });
    auto* corner = scene.createUiObject("corner", root)->rectTransform();
    corner->setAnchors({ 1, 1 }, { 1, 1 });
    corner->setPivot({ 1, 1 });
    corner->setSizeDelta({ 100, 50 });
    engine.step(0.01);
    EXPECT_FLOAT_EQ(root->getComponent<Canvas>()->scaleFactor(), 2.0f);
    EXPECT_TRUE(near(root->rectTransform()->size(), { 960, 540 }));
    EXPECT_TRUE(near(glm::vec2(corner->worldCorners()[0]), { 1720, 980 }));
    EXPECT_TRUE(near(glm::vec2(corner->worldCorners()[2]), { 1920, 1080 }));
    auto local = corner->screenPointToLocalPoint({ 1820, 1030 });
    ASSERT_TRUE(local);
    EXPECT_TRUE(near(*local, { -50, -25 }));
    EXPECT_TRUE(corner->containsScreenPoint({ 1721, 981 }));
    EXPECT_FALSE(corner->containsScreenPoint({ 1719, 1000 }));

    // Twice the pixels on the same layout: the same layout units, twice the scale.
    platform.setScreenSize({ 3840, 2160 });
    engine.step(0.01);
    EXPECT_TRUE(near(root->rectTransform()->size(), { 960, 540 }));
    EXPECT_TRUE(near(glm::vec2(corner->worldCorners()[0]), { 3440, 1960 }));
}

// The layout stage finds the first canvas on each path down; only those fill the screen.
TEST_F(CanvasTest, OnlyRootCanvasesAreSizedToTheScreen)
{
    struct Case {
        const char* name;
        bool root;
    };
    std::vector<std::pair<Case, Canvas*>> canvases;
    scene.build([&] {
        auto add = [&](const char* name, SceneObject* parent, bool root) {
            auto* o = parent ? scene.createUiObject(name, parent) : scene.createObject(name);
            auto* c = o->addComponent<Canvas>();
            canvases.push_back({ { name, root }, c });
            return o;
        };
        auto* top = add("top", nullptr, true);
        add("nested", top, false);
        auto* holder = scene.createObject("holder");
        add("under a plain object", holder, true);
        auto* off = add("disabled", holder, false);
        off->getComponent<Canvas>()->setEnabled(false);
        add("under a disabled canvas", off, false);
        auto* hidden = scene.createObject("hidden");
        add("inactive", hidden, false);
        hidden->setActive(false);
        return 0;
    });
    // A new size, which only the layout stage hands on (creation applies the old one).
    platform.setScreenSize({ 640, 480 });
    engine.step(0.01);
    for (auto& [c, canvas] : canvases)
        EXPECT_EQ(canvas->screenSize() == glm::vec2(640, 480), c.root) << c.name;
}

class SizeWatcher : public Component {
public:
    int changes = 0;
    void onRectTransformDimensionsChange() override { ++changes; }
};

TEST_F(CanvasTest, SizeChangesAreReportedOncePerChange)
{
    SceneObject* root = scene.build([&] {
        auto* r = scene.createObject("Canvas");
        r->addComponent<Canvas>();
        return r;
    });
    auto* panel = scene.createUiObject("panel", root);
    panel->rectTransform()->setAnchors({ 0, 0 }, { 1, 1 });
    panel->rectTransform()->setSizeDelta({ 0, 0 });
    auto* watcher = panel->addComponent<SizeWatcher>();
    int signals = 0;
    ScopedConnection c = panel->rectTransform()->sizeChanged.connect([&] { ++signals; });
    engine.step(0.01);
    engine.step(0.01);
    EXPECT_EQ(watcher->changes, 0);
    platform.setScreenSize({ 800, 600 });
    engine.step(0.01);
    engine.step(0.01);
    EXPECT_EQ(watcher->changes, 1);
    EXPECT_EQ(signals, 1);
}

// The rect worked out from the stored fields alone, climbing to the root every time.
Rect uncachedRect(const SceneObject& o)
{
    const RectTransform* rt = o.rectTransform();
    if (!rt)
        return {};
    Rect parent;
    if (const SceneObject* p = o.parent(); p && p->rectTransform())
        parent = uncachedRect(*p);
    const glm::vec2 size = parent.size * (rt->anchorMax() - rt->anchorMin()) + rt->sizeDelta();
    return { -rt->pivot() * size, size };
}

// Random edits of every kind a rect's size follows from, each followed by reads of every rect
// in a random order (so that the cache fills from the leaves as well as from the root),
// checked against the uncached computation: a cached rect that misses a change shows here.
TEST(RectCacheTest, EveryRectMatchesTheUncachedComputationThroughRandomEdits)
{
    Scene scene;
    std::mt19937 random(42);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    auto value = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    auto vec = [&](float lo, float hi) { return glm::vec2(value(lo, hi), value(lo, hi)); };

    std::vector<SceneObject*> objects { scene.createUiObject("root") };
    objects[0]->rectTransform()->setSizeDelta({ 800, 600 });
    for (int i = 1; i < 40; ++i) {
        SceneObject* parent = objects[static_cast<std::size_t>(pick(i))];
        // Every fifth object has no rect: its children lay out in an empty one.
        objects.push_back(i % 5 == 0 ? scene.createObject("plain" + std::to_string(i), parent)
                                     : scene.createUiObject("rect" + std::to_string(i), parent));
    }
    auto anyRect = [&]() -> RectTransform* {
        for (int tries = 0; tries < 100; ++tries)
            if (auto* rt = objects[static_cast<std::size_t>(pick(40))]->rectTransform())
                return rt;
        return objects[0]->rectTransform();
    };

    // Every rect is read after every edit, in a new order each time, so that each edit meets
    // caches filled just before it.
    std::vector<SceneObject*> order = objects;
    for (int step = 0; step < 2000; ++step) {
        RectTransform* rt = anyRect();
        switch (pick(9)) {
        case 0:
            rt->setAnchors(vec(0, 0.5f), vec(0.5f, 1));
            break;
        case 1:
            rt->setPivot(vec(0, 1));
            break;
        case 2:
            rt->setSizeDelta(vec(-50, 200));
            break;
        case 3:
            rt->setOffsetMin(vec(-20, 20));
            break;
        case 4:
            rt->setOffsetMax(vec(-20, 20));
            break;
        case 5:
            rt->setSizeWithCurrentAnchors(
                pick(2) ? RectTransform::Axis::Vertical : RectTransform::Axis::Horizontal, value(0, 300));
            break;
        case 6:
            rt->setInsetAndSizeFromParentEdge(
                static_cast<RectTransform::Edge>(pick(4)), value(0, 30), value(0, 200));
            break;
        case 7: {
            // A move under another parent (refused, and harmless, when it would make a cycle).
            SceneObject* moved = objects[static_cast<std::size_t>(1 + pick(39))];
            moved->setParent(objects[static_cast<std::size_t>(pick(40))], pick(2) == 0);
            break;
        }
        case 8: {
            // A rect coming to a plain object, or going from one.
            SceneObject* o = objects[static_cast<std::size_t>(1 + pick(39))];
            if (auto* own = o->rectTransform()) {
                own->destroy();
                scene.runDeferredDestroys();
            } else {
                o->addComponent<RectTransform>();
            }
            break;
        }
        }
        std::shuffle(order.begin(), order.end(), random);
        for (SceneObject* o : order)
            if (auto* r = o->rectTransform()) {
                const Rect expected = uncachedRect(*o);
                ASSERT_TRUE(near(r->rect().min, expected.min)) << "step " << step << ", " << o->name();
                ASSERT_TRUE(near(r->rect().size, expected.size)) << "step " << step << ", " << o->name();
            }
    }
}

} // namespace
