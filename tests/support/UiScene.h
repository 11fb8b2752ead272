// Test fixture: a headless scene with the UI toolkit, stepped by hand and driven through
// the real raycast and pointer routing.
#pragma once

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/FakePlatform.h"
#include "engine/InputInjector.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "tests/support/log/LogCapture.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace uitest {

// Builds an engine on a fake platform and clock with the UI passes installed, a root object
// "Canvas" (a screen-sized canvas) and an event system. Log lines are captured while it
// lives.
class UiScene {
public:
    explicit UiScene(glm::ivec2 screen = { 1280, 800 });
    virtual ~UiScene();
    UiScene(const UiScene&) = delete;
    UiScene& operator=(const UiScene&) = delete;

    engine::Engine& engine() { return engine_; }
    engine::Scene& scene() { return engine_.scene(); }
    engine::FakePlatform& platform() { return platform_; }
    engine::InputInjector& input() { return input_; }
    engine::SceneObject& canvas() { return *canvas_; }

    // Runs whole frames of 1/60 s.
    void step(int frames = 1);

    // The named part of `root` (the windows' search), or null.
    static engine::SceneObject* part(engine::SceneObject& root, std::string_view name);
    // The screen point at the centre of an object's rect.
    static glm::vec2 centreOf(const engine::SceneObject& object);

    // Taps the centre of the named part: fails when there is no such part, when it is not
    // active, or when the front-most hit there is not the part or one of its descendants
    // (something covers it).
    testing::AssertionResult click(engine::SceneObject& root, std::string_view name);
    testing::AssertionResult clickObject(engine::SceneObject& target);
    // Clicks the field to focus it, types the text and, when asked, presses Enter.
    testing::AssertionResult typeInto(
        engine::SceneObject& root, std::string_view name, std::string_view text, bool pressEnter = true);

    std::vector<std::string> logLines() const { return log_.snapshot(); }
    bool logged(std::string_view fragment) const;

private:
    // First, so that it outlives the engine and sees its shutdown.
    testsupport::LogCapture log_;
    engine::FakePlatform platform_;
    engine::ManualClock clock_;
    engine::Engine engine_;
    engine::InputInjector input_;
    engine::SceneObject* canvas_ { nullptr };
};

} // namespace uitest
