// The window front end driving a real engine loop headless: drawing, render scale, quit, platform services.
#include "engine/render/SdlFrontEnd.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "tests/engine/render/GlTestSupport.h"

#include <SDL.h>
#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

using namespace engine;
using namespace engine::render;

// Runs an engine on the SDL front end with the offscreen video driver, and checks what comes out:
// captured pixels, platform values, rendered frame counts and waiting times. Input goes in as SDL
// events on SDL's own queue and takes effect once the engine steps or runs a frame. The fixture
// makes the front end first, builds the engine on its platform and then attaches the two, so they
// are torn down in the opposite order. This declaration names the leak checker's hook, which is
// defined beside the GL fixture.
extern "C" const char* __lsan_default_suppressions();

namespace {

class SdlFrontEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The driver has to be chosen before the front end starts SDL's video, or a machine
        // without a display could not open the window.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::render::testing::pinGlDrivers();
        // The process id keeps test processes that run side by side out of each other's folder.
        dataDir = std::filesystem::temp_directory_path() / ("tarvic-front-" + std::to_string(getpid()));
        setenv("TARVIC_DATA_DIR", dataDir.c_str(), 1);
        WindowOptions options;
        options.width = 320;
        options.height = 240;
        options.hidden = true;
        options.vsync = false;
        front = SdlFrontEnd::create(options);
        ASSERT_TRUE(front);
        engine = std::make_unique<Engine>(front->platform());
        front->attach(*engine);
        // A red square in the lower-left quarter of whatever size the scene is drawn at.
        front->setPainter([](DrawList& list, glm::ivec2 size) {
            // The size is that of the scene, not of the window: at 320x240 the square ends at
            // (160, 120), and at half resolution at (80, 60).
            list.fillRect({ { 0, 0 }, glm::vec2(size) / 2.0f }, Color(1, 0, 0, 1));
        });
    }
    void TearDown() override
    {
        // The engine was built on the front end's platform, so it goes first. The folder is
        // removed only when neither is left to use it.
        engine.reset();
        front.reset();
        std::filesystem::remove_all(dataDir);
        unsetenv("TARVIC_DATA_DIR");
    }

    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // value on error.
    void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }

    std::filesystem::path dataDir;
    std::unique_ptr<SdlFrontEnd> front;
    std::unique_ptr<Engine> engine;
};

} // namespace

TEST_F(SdlFrontEndTest, FramesDrawThePainterAndTheWindowCloseQuits)
{
    engine->step(0.016);
    const Image shot = front->captureScreen();
    ASSERT_EQ(shot.width(), 320);
    ASSERT_EQ(shot.height(), 240);
    EXPECT_EQ(shot.at(10, 10), (Rgba8 { 255, 0, 0, 255 }));
    EXPECT_NE(shot.at(300, 200), (Rgba8 { 255, 0, 0, 255 }));

    SDL_Event quit {};
    quit.type = SDL_QUIT;
    push(quit);
    // Pushing only queues the event, so the request appears after the next step has polled it.
    EXPECT_FALSE(engine->quitRequested());
    engine->step(0.016);
    EXPECT_TRUE(engine->quitRequested());
}

TEST_F(SdlFrontEndTest, ALowerResolutionIsARenderScaleForDrawingAndInput)
{
    SdlPlatform& platform = front->platform();
    EXPECT_EQ(platform.screenSize(), glm::ivec2(320, 240));
    platform.setResolution({ 160, 120, 60, false });
    EXPECT_FLOAT_EQ(platform.renderScale(), 0.5f);
    EXPECT_EQ(platform.screenSize(), glm::ivec2(160, 120));
    EXPECT_EQ(platform.resolution().width, 160);

    // The top-right window pixel lands at the top-right of the half-size screen.
    SDL_Event motion {};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 319;
    motion.motion.y = 0;
    push(motion);
    engine->step(0.016);
    // The pixel's centre is used: (319 + 0.5) * 0.5 = 159.75 across, and (240 - 0.5) * 0.5 =
    // 119.75 up after the flip. Both are exact in binary, so plain equality holds.
    EXPECT_EQ(engine->input().mousePosition(), glm::vec2(159.75f, 119.75f));

    const Image shot = front->captureScreen();
    EXPECT_EQ(shot.width(), 160);
    EXPECT_EQ(shot.at(70, 50), (Rgba8 { 255, 0, 0, 255 }));

    platform.setResolution({ 0, 0, 60, false }); // nonsense is ignored
    EXPECT_FLOAT_EQ(platform.renderScale(), 0.5f);
    platform.setResolution({ 5000, 5000, 60, false }); // never above the window
    EXPECT_FLOAT_EQ(platform.renderScale(), 1.0f);
}

TEST_F(SdlFrontEndTest, PlatformServices)
{
    SdlPlatform& platform = front->platform();
    EXPECT_EQ(platform.dataFolder(), dataDir);
    EXPECT_TRUE(std::filesystem::is_directory(dataDir));
    EXPECT_EQ(platform.orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_GT(platform.resolution().refreshRate, 0);

    // A real sensor would give readings that vary, so the resting value and the injected one are
    // checked only where there is none.
    if (!platform.hasAccelerometer()) {
        EXPECT_EQ(platform.acceleration(), glm::vec3(0, 0, -1));
        platform.setInjectedAcceleration({ 0.5f, 0, -0.5f });
        EXPECT_EQ(platform.acceleration(), glm::vec3(0.5f, 0, -0.5f));
    }

    std::vector<std::string> lines;
    auto previous = setLogSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    platform.openUrl("file:///etc/passwd");
    // The sink writes into a local vector, so it is put back before the ASSERT below, which can
    // leave the function early.
    setLogSink(std::move(previous));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("only http and https"), std::string::npos);
}

TEST_F(SdlFrontEndTest, WindowEventsDrawOneFrameAndIdleFramesNone)
{
    // A few frames let the start-up drawing finish, so that the counts below belong to the pushed
    // events alone.
    for (int i = 0; i < 5; ++i)
        engine->frame();
    for (Uint8 kind : { SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_RESTORED,
             SDL_WINDOWEVENT_FOCUS_GAINED }) {
        SCOPED_TRACE(int(kind));
        const long long before = engine->renderedFrames();
        SDL_Event event {};
        event.type = SDL_WINDOWEVENT;
        event.window.event = kind;
        event.window.windowID = SDL_GetWindowID(front->window().sdlWindow());
        push(event);
        // Stepped as run() steps it: an event too soon after the last drawn frame draws
        // when the display interval is up.
        for (int i = 0; i < 4; ++i) {
            engine->waitForNextFrame();
            engine->frame();
        }
        // Exactly one of the four passes may draw: none would lose the event, and two would mean
        // that idle frames are drawn.
        EXPECT_EQ(engine->renderedFrames(), before + 1);
    }
}

TEST_F(SdlFrontEndTest, AWakeOrATouchFromAnotherThreadEndsTheWaitAndTheTouchIsHandledNext)
{
    for (int i = 0; i < 5; ++i)
        engine->frame();
    // If the engine still wanted frames, the wait would be short anyway and the timing would prove
    // nothing.
    ASSERT_FALSE(engine->wantsFrames());
    auto timedWait = [&](const std::function<void()>& fromOtherThread) {
        // The other thread may act before the wait has begun. A wake or event that comes so early
        // must still end the wait, not be lost.
        std::thread other(fromOtherThread);
        const auto start = std::chrono::steady_clock::now();
        engine->waitForNextFrame();
        const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        other.join();
        engine->frame();
        return waited;
    };
    // A wait that nobody ended would last the whole cap, so staying under 80 percent of it shows
    // that the wake got through.
    EXPECT_LT(timedWait([&] { engine->wake(); }), Engine::idleWaitCap * 0.8);
    // The wake may have asked for frames, so the engine is brought back to idle before the second
    // timing.
    for (int i = 0; i < 5; ++i)
        engine->frame();
    EXPECT_LT(timedWait([] {
        SDL_Event finger {};
        finger.type = SDL_FINGERDOWN;
        finger.tfinger.fingerId = 3;
        finger.tfinger.x = finger.tfinger.y = 0.5f;
        SDL_PushEvent(&finger);
    }),
        Engine::idleWaitCap * 0.8);
    // SDL's finger id is 3, but the engine sees the lowest free pointer id, which is 0 for a lone
    // touch.
    EXPECT_TRUE(engine->pointers().isPressed(0))
        << "the touch that woke the wait reaches the frame right after it";
}
