// SDL events pushed through SDL's own queue come out as the engine's input events.
#include "engine/render/SdlInput.h"

#include "engine/Engine.h"
#include "engine/FakePlatform.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace engine;
using engine::render::SdlInput;

namespace {

// Pushes hand-made SDL events through SDL's queue and checks the engine events that SdlInput makes
// of them. The run helper does the round trip, and the tests then compare ids, positions and event
// counts. The same SdlInput serves a whole test, so fingers and buttons held in one run are still
// held in the next. Only the focus test feeds the results into an engine. Window coordinates are
// half the backbuffer's size, which makes a missing scale or flip visible.
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // Hints come before SDL's video starts, so that they are in place while it sets itself up.
        SdlInput::configureHints();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // Starting SDL can queue events of its own. Left there, they would be polled by the first
        // run and could upset its event counts.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // A high-DPI window: 200x100 in window coordinates, 400x200 backbuffer pixels.
        input.setSizes({ 200, 100 }, { 400, 200 });
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

    // Pushes the events into SDL's queue, polls them back and translates them.
    std::vector<InputEvent> run(std::initializer_list<SDL_Event> events)
    {
        // The loop copies each event because the list's elements are const and SDL_PushEvent takes
        // a pointer to a mutable one.
        for (SDL_Event event : events)
            EXPECT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        std::vector<InputEvent> out;
        SDL_Event event;
        // The queue is drained completely. One SDL event can yield no engine event, one, or two as
        // a paste does, so the sizes of input and output need not match.
        while (SDL_PollEvent(&event))
            input.translate(event, [&](InputEvent e) { out.push_back(std::move(e)); });
        return out;
    }

    // Finger positions are fractions of the window from its top left, unlike the whole window
    // pixels of the mouse helper.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y)
    {
        SDL_Event e {};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event mouse(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0)
    {
        SDL_Event e {};
        e.type = type;
        e.button.button = button;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event key(Uint32 type, SDL_Keycode sym, Uint16 mod = 0)
    {
        SDL_Event e {};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        return e;
    }
    static SDL_Event window(Uint8 what)
    {
        SDL_Event e {};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }

    SdlInput input;
};

// A wrong type is recorded as a failure and a default value returned, so the test goes on to its
// other checks where std::get would throw. The default is static, so the returned reference stays
// valid.
template <class T> const T& as(const InputEvent& event)
{
    EXPECT_TRUE(std::holds_alternative<T>(event));
    static const T none {};
    return std::holds_alternative<T>(event) ? std::get<T>(event) : none;
}

} // namespace

TEST_F(SdlInputTest, FingersTakeTheLowestFreeIdAndKeepItUntilLifted)
{
    const auto events = run({
        finger(SDL_FINGERDOWN, 501, 0.25f, 0.25f), // id 0
        finger(SDL_FINGERDOWN, 502, 0.5f, 0.5f), // id 1
        finger(SDL_FINGERUP, 501, 0.3f, 0.3f), // frees 0
        finger(SDL_FINGERDOWN, 503, 1.0f, 0.0f), // takes 0 again
        finger(SDL_FINGERMOTION, 502, 0.5f, 1.0f), finger(SDL_FINGERUP, 502, 0.5f, 1.0f),
        finger(SDL_FINGERUP, 777, 0.5f, 0.5f), // never went down: dropped
    });
    // Seven events go in and six come out, since the lift of the unknown finger gives nothing.
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(as<PointerDown>(events[0]).pointerId, 0);
    // Normalised (0.25, 0.25) from the top-left is (100, 150) from the bottom-left.
    EXPECT_EQ(as<PointerDown>(events[0]).position, glm::vec2(100, 150));
    EXPECT_EQ(as<PointerDown>(events[1]).pointerId, 1);
    EXPECT_EQ(as<PointerUp>(events[2]).pointerId, 0);
    EXPECT_EQ(as<PointerDown>(events[3]).pointerId, 0);
    // The top right corner, (1, 0), gives the full backbuffer size: 1 * 400 across and 200 - 0 *
    // 200 up.
    EXPECT_EQ(as<PointerDown>(events[3]).position, glm::vec2(400, 200));
    EXPECT_EQ(as<PointerMove>(events[4]).pointerId, 1);
    EXPECT_EQ(as<PointerMove>(events[4]).position, glm::vec2(200, 0));
    EXPECT_EQ(as<PointerUp>(events[5]).pointerId, 1);
    // Finger 503 is still down. The unknown finger's lift must not lower the count either.
    EXPECT_EQ(input.heldFingers(), 1);
}

TEST_F(SdlInputTest, MouseButtonsPairAndPositionsScaleThenFlip)
{
    SDL_Event wheel {};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1.5f;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    const auto events = run({
        mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20),
        mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 50, SDL_TOUCH_MOUSEID), // synthesised: dropped
        mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0, 99),
        mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 250, -30), // released outside the window
        mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 0, 99),
        mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 0, 0), // no press: dropped
        wheel,
    });
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(as<PointerDown>(events[0]).pointerId, mouseLeftPointer);
    // Window pixel (10, 20) at 2x is backbuffer (21, 200 - 41).
    EXPECT_EQ(as<PointerDown>(events[0]).position, glm::vec2(21, 159));
    EXPECT_EQ(as<PointerDown>(events[1]).pointerId, mouseRightPointer);
    // A mouse pixel counts from its centre: (0 + 0.5) * 2 = 1 across and 200 - (99 + 0.5) * 2 = 1
    // up. Fingers get no such half pixel, as their fractions are already exact points.
    EXPECT_EQ(as<PointerDown>(events[1]).position, glm::vec2(1, 1));
    EXPECT_EQ(as<PointerUp>(events[2]).pointerId, mouseLeftPointer);
    // Nothing is clamped to the window: (250 + 0.5) * 2 = 501, and 200 - (-30 + 0.5) * 2 = 259.
    EXPECT_EQ(as<PointerUp>(events[2]).position, glm::vec2(501, 259));
    EXPECT_EQ(as<PointerUp>(events[3]).pointerId, mouseRightPointer);
    // The flipped direction reverses the sign, so 1.5 arrives as -1.5.
    EXPECT_EQ(as<Scroll>(events[4]).delta, glm::vec2(0, -1.5f));
}

TEST_F(SdlInputTest, FocusLossCancelsHeldPointersAndDropsTheirLateReleases)
{
    FakePlatform platform;
    Engine engine(platform);
    // Takes events the whole way: SDL's queue, the translator, the engine's input, then one step
    // so that the engine's state reflects them.
    auto feed = [&](std::initializer_list<SDL_Event> events) {
        for (auto& event : run(events))
            engine.pushInput(std::move(event));
        engine.step(0.016);
    };
    feed({ finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f), mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5) });
    ASSERT_EQ(engine.input().touchCount(), 1);
    ASSERT_TRUE(engine.input().getMouseButton(0));

    // Hidden or unfocused: the window gives up every pointer at once.
    const auto cancel = run({ window(SDL_WINDOWEVENT_FOCUS_LOST) });
    // A finger and a button are held, yet one event is enough: it names no pointer, and the engine
    // cancels them all itself.
    ASSERT_EQ(cancel.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<FocusLost>(cancel[0]));
    engine.pushInput(cancel[0]);
    engine.step(0.016);
    EXPECT_FALSE(engine.input().getMouseButton(0));
    // The touch stays listed for this frame with the phase Canceled, so code that follows it can
    // see it end. The mouse button simply reads as up.
    ASSERT_EQ(engine.input().touchCount(), 1);
    EXPECT_EQ(engine.input().touches()[0].phase, TouchPhase::Canceled);

    // The translator forgot both pointers when focus went, so these releases match no press and
    // are dropped like those of unknown pointers.
    EXPECT_TRUE(run({ finger(SDL_FINGERUP, 9, 0.5f, 0.5f), mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 5) })
                    .empty());
    // Hiding the window reports the loss even though nothing is held by now.
    EXPECT_EQ(run({ window(SDL_WINDOWEVENT_HIDDEN) }).size(), 1u);
    EXPECT_TRUE(run({ window(SDL_WINDOWEVENT_RESIZED) }).empty()) << "no cancel for a resize";
}

TEST_F(SdlInputTest, KeysTextAndPaste)
{
    input.clipboard = [] { return std::string("pasted"); };
    SDL_Event text {};
    text.type = SDL_TEXTINPUT;
    // This is one character in two UTF-8 bytes, so it must come through whole as a single text
    // event.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "\xC3\xA9");
    const auto events = run({
        key(SDL_KEYDOWN, SDLK_F12), key(SDL_KEYUP, SDLK_RETURN), key(SDL_KEYDOWN, SDLK_v, KMOD_LCTRL), text,
        key(SDL_KEYDOWN, SDLK_AUDIOPLAY), // no engine name: dropped
    });
    // Five events in and five out is a coincidence: Ctrl+V gives two, the key press and then the
    // pasted text, while the media key gives none.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(as<KeyDown>(events[0]).key, KeyCode::F12);
    EXPECT_EQ(as<KeyUp>(events[1]).key, KeyCode::Enter);
    EXPECT_EQ(as<KeyDown>(events[2]).key, KeyCode::V);
    EXPECT_EQ(as<KeyDown>(events[2]).modifiers, ModControl);
    EXPECT_EQ(as<TextInput>(events[3]).text, "pasted");
    EXPECT_EQ(as<TextInput>(events[4]).text, "\xC3\xA9");

    struct Case {
        SDL_Keycode sdl;
        KeyCode key;
    };
    // Keypad digits have key codes apart from the top row's. SDL numbers the keypad from 1 to 9
    // with 0 last, so its 0 is checked on its own.
    for (Case c : { Case { SDLK_ESCAPE, KeyCode::Escape }, Case { SDLK_BACKSPACE, KeyCode::Backspace },
             Case { SDLK_LEFT, KeyCode::LeftArrow }, Case { SDLK_DOWN, KeyCode::DownArrow },
             Case { SDLK_z, KeyCode::Z }, Case { SDLK_9, KeyCode::Digit9 },
             Case { SDLK_KP_9, KeyCode::Keypad9 }, Case { SDLK_KP_0, KeyCode::Keypad0 },
             Case { SDLK_F1, KeyCode::F1 } })
        EXPECT_EQ(render::keyFromSdl(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
}

TEST(Accelerometer, SensorAxesBecomeGravityInG)
{
    struct Case {
        const char* pose;
        float sensor[3];
        glm::vec3 expected;
    };
    const Case cases[] = {
        { "flat, face up", { 0, 0, SDL_STANDARD_GRAVITY }, { 0, 0, -1 } },
        { "upright in portrait", { 0, SDL_STANDARD_GRAVITY, 0 }, { 0, -1, 0 } },
        { "on its left side", { SDL_STANDARD_GRAVITY, 0, 0 }, { -1, 0, 0 } },
        { "in free fall", { 0, 0, 0 }, { 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        // A sensor at rest reports the push that holds the device up, in metres per second
        // squared. Gravity is the opposite, in units of g, so each axis is negated and divided by
        // standard gravity: lying face up, z turns from about 9.81 into -1.
        const glm::vec3 g = render::accelerationFromSensor(c.sensor);
        EXPECT_NEAR(g.x, c.expected.x, 1e-5) << c.pose;
        EXPECT_NEAR(g.y, c.expected.y, 1e-5) << c.pose;
        EXPECT_NEAR(g.z, c.expected.z, 1e-5) << c.pose;
    }
}
