// Callbacks that destroy their own component, object or an ancestor right away and then throw.
#include "engine/Engine.h"
#include "engine/FakePlatform.h"
#include "engine/HitTester.h"
#include "engine/InputInjector.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"

#include <gtest/gtest.h>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

enum class Target { Component, Object, Parent };

// Destroys what it is told to from update or a press, then throws.
class Wrecker : public Component, public PointerDownHandler {
public:
    Wrecker(Target target, bool onPress)
        : target(target)
        , onPress(onPress)
    { }
    void update() override
    {
        // Exactly one of the two callbacks does the damage, so each case logs a single error.
        if (!onPress)
            wreck();
    }
    void onPointerDown(PointerEvent&) override
    {
        if (onPress)
            wreck();
    }

private:
    void wreck()
    {
        // Nothing of this may be read once the destroy has run.
        SceneObject* object = this->object();
        // The target is read before anything is destroyed. After any of these branches this is
        // gone, so the code below may not touch a member.
        switch (target) {
        case Target::Component:
            object->removeComponentImmediate(this);
            break;
        case Target::Object:
            object->destroyImmediate();
            break;
        case Target::Parent:
            object->parent()->destroyImmediate();
            break;
        }
        // Thrown from a component that no longer exists, so whoever catches it cannot ask the
        // component for its name when logging.
        throw std::runtime_error("wrecked");
    }
    Target target;
    bool onPress;
};

// Sits on an object outside the destroyed tree and shows whether the rest of the frame still ran.
class Counter : public Component {
public:
    void update() override { ++updates; }
    void lateUpdate() override { ++lateUpdates; }
    int updates = 0;
    int lateUpdates = 0;
};

// Answers every position with the same object. It holds a handle rather than a raw pointer because
// that object is destroyed while the tester is still installed.
class OneObject : public HitTester {
public:
    Handle<SceneObject> object;
    SceneObject* hitTest(glm::vec2) override { return object.get(); }
};

TEST(DispatchError, CallbackThatDestroysItsComponentAndThrowsIsLoggedAndTheFrameGoesOn)
{
    struct Case {
        const char* name;
        Target target;
        bool onPress;
        const char* callback;
    };
    const Case cases[] {
        { "component, update", Target::Component, false, "update" },
        { "object, update", Target::Object, false, "update" },
        { "parent, update", Target::Parent, false, "update" },
        { "component, press", Target::Component, true, "onPointerDown" },
        { "object, press", Target::Object, true, "onPointerDown" },
        { "parent, press", Target::Parent, true, "onPointerDown" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::mutex mutex;
        std::vector<std::string> errors;
        // The sink captures locals by reference, so it has to be replaced before they go out of
        // scope. It keeps error lines only, so other log output does not affect the count.
        auto previous = setLogSink([&](LogLevel level, std::string_view line) {
            std::lock_guard lock(mutex);
            if (level == LogLevel::Error)
                errors.emplace_back(line);
        });
        {
            // The engine lives in an inner scope so that its teardown runs while the sink is still
            // installed; an error logged there would be counted too.
            FakePlatform platform;
            ManualClock clock;
            Engine engine { platform, clock };
            OneObject hits;
            engine.setHitTester(&hits);
            InputInjector input { engine };
            Scene& scene = engine.scene();
            auto* parent = scene.createObject("parent");
            auto* child = scene.createObject("child", parent);
            child->addComponent<Wrecker>(c.target, c.onPress);
            hits.object = child;
            auto* after = scene.createObject("after")->addComponent<Counter>();
            // The press is only queued here. It is delivered by the step below.
            if (c.onPress)
                input.press({ 10, 10 });
            engine.step(0.01);
            // Both stages must still run in the very frame in which the callback threw.
            EXPECT_EQ(after->updates, 1);
            EXPECT_EQ(after->lateUpdates, 1);
            // The destroyed component must not be called again in the second frame, which would
            // add another error.
            engine.step(0.01);
            EXPECT_EQ(after->updates, 2);
        }
        setLogSink(previous);
        ASSERT_EQ(errors.size(), 1u);
        // The line has to name the callback, the component's class and the exception's message,
        // although the component was gone when the exception was caught.
        EXPECT_NE(errors[0].find(c.callback), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("Wrecker"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("wrecked"), std::string::npos) << errors[0];
    }
}

} // namespace
