// The mouse pad on a loaded project through the real pointer routing and its default mouse
// block: taps, tap-and-drag, moves, the wheel strip, buttons and what a hidden pad owes.
#include "controls/MousePad.h"

#include "actions/model/actionBlock.h"
#include "controls/Edit.h"
#include "controls/MouseZone.h"
#include "controls/mouseScroll.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "tests/controls/LiveScene.h"

#include <algorithm>
#include <chrono>
#include <vector>

using namespace livetest;
using networkLayer::ctrlType;
using networkLayer::MouseButtons;
using Kind = networkLayer::mouseEventType;

namespace {

struct mouseEvent {
    Kind type;
    MouseButtons button { MouseButtons::None };
    glm::vec2 at { 0.0f };
    std::int32_t scroll { 0 };
    friend bool operator==(const mouseEvent&, const mouseEvent&) = default;
};

std::ostream& operator<<(std::ostream& out, const mouseEvent& e)
{
    return out << static_cast<int>(e.type) << "/" << static_cast<int>(e.button) << "/(" << e.at.x << ", "
               << e.at.y << ")/" << e.scroll;
}

class MousePadTest : public ::testing::Test {
protected:
    void load(bool absolute = false)
    {
        s.handOverEachRun();
        auto c = control(1, ctrlType::MOUSE_PAD, 10);
        c->anchMin = { 0.1f, 0.1f };
        c->anchMax = { 0.6f, 0.8f };
        c->mouseAbsolute = absolute;
        auto block = networkLayer::actionBlock::createBasic(
            ctrlType::MOUSE_PAD, networkLayer::joyCtrlMode::MOUSE, true, {});
        block->ID = 10;
        s.load(projectOf({ c }, { block }));
        pad = s.control(1)->getComponent<MousePad>();
        ASSERT_NE(pad, nullptr);
    }
    // The screen point at a normalised place of a part whose pivot is its top-left corner.
    static glm::vec2 on(const engine::RectTransform& part, glm::vec2 share)
    {
        const glm::vec2 size = part.size();
        return glm::vec2(part.transform().transformPoint(glm::vec3(share.x * size.x, -share.y * size.y, 0)));
    }
    glm::vec2 zone(float x, float y) const { return on(*pad->mouseZone->mouseZoneRT, { x, y }); }
    glm::vec2 strip(float y) const
    {
        return on(*pad->object()->getComponentInChildren<mouseScroll>()->scrollRT, { 0.5f, y });
    }
    void tap(glm::vec2 at)
    {
        s.input().press(at);
        s.step();
        s.input().release();
        s.step();
    }
    // The mouse events at the link, once `count` came (or what came in 10 s).
    std::vector<mouseEvent> events(std::size_t count)
    {
        std::unique_lock lock(s.link->mutex);
        s.link->changed.wait_for(lock, std::chrono::seconds(10), [&] { return arrived().size() >= count; });
        return arrived();
    }
    // The same, stepping frames meanwhile: a run put back by edit mode waits for fixed ticks.
    std::vector<mouseEvent> eventsStepping(std::size_t count)
    {
        for (int frame = 0; frame < 600; ++frame) {
            {
                std::unique_lock lock(s.link->mutex);
                if (s.link->changed.wait_for(
                        lock, std::chrono::milliseconds(20), [&] { return arrived().size() >= count; }))
                    return arrived();
            }
            s.step();
        }
        return events(0);
    }
    // The link's lock is held.
    std::vector<mouseEvent> arrived() const
    {
        std::vector<mouseEvent> out;
        for (const sentCommand& c : s.link->sent)
            if (c.command.mouseType != Kind::NONE)
                out.push_back({ c.command.mouseType, c.command.mouseBtn,
                    { c.command.mouseX, c.command.mouseY }, c.command.scroll });
        return out;
    }
    void clearSent()
    {
        std::lock_guard lock(s.link->mutex);
        s.link->sent.clear();
    }
    static mouseEvent button(Kind type, MouseButtons b = MouseButtons::Left) { return { type, b }; }
    static mouseEvent move(float x, float y) { return { Kind::MOVE, MouseButtons::None, { x, y } }; }

    LiveScene s;
    MousePad* pad { nullptr };
};

TEST_F(MousePadTest, ATapClicksLeftOnceAFifthOfASecondAfterItsPress)
{
    load();
    tap(zone(0.5f, 0.5f));
    s.step(8);
    EXPECT_TRUE(events(0).empty());
    s.step(6);
    EXPECT_EQ(events(1), (std::vector<mouseEvent> { button(Kind::BUTTON_CLICK) }));
}

TEST_F(MousePadTest, ASecondPressSoonAfterATapHoldsTheLeftButtonUntilItsRelease)
{
    load();
    // Tap, then tap again: down and up with the second tap, then its click.
    tap(zone(0.5f, 0.5f));
    tap(zone(0.5f, 0.5f));
    s.step(20);
    EXPECT_EQ(events(3),
        (std::vector<mouseEvent> {
            button(Kind::BUTTON_DOWN), button(Kind::BUTTON_UP), button(Kind::BUTTON_CLICK) }));

    // Tap, then press and drag: the click is cancelled and the drag moves with the button held.
    clearSent();
    s.step(20);
    tap(zone(0.5f, 0.5f));
    s.input().press(zone(0.5f, 0.5f));
    s.step();
    s.input().move(zone(1, 0.5f));
    s.step();
    s.input().release();
    s.step(20);
    EXPECT_EQ(events(3),
        (std::vector<mouseEvent> { button(Kind::BUTTON_DOWN), move(0.5f, 0), button(Kind::BUTTON_UP) }));
}

TEST_F(MousePadTest, ALongPressWithoutADragSendsNothing)
{
    load();
    s.input().press(zone(0.5f, 0.5f));
    s.step(20);
    s.input().release();
    s.step(20);
    EXPECT_TRUE(events(0).empty());
}

TEST_F(MousePadTest, RelativeMovesAreTheChangeSinceThePreviousDragEvent)
{
    load();
    s.input().press(zone(0.5f, 0.5f));
    s.step();
    for (glm::vec2 to : { glm::vec2(1, 0.5f), glm::vec2(0.5f, 0.5f), glm::vec2(0.5f, 0.75f) }) {
        s.input().move(zone(to.x, to.y));
        s.step();
    }
    s.input().release();
    s.step(20);
    const auto seen = events(3);
    ASSERT_EQ(seen.size(), 3u);
    const glm::vec2 expected[] = { { 0.5f, 0 }, { -0.5f, 0 }, { 0, 0.25f } };
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(seen[i].at.x, expected[i].x, 1e-4) << i;
        EXPECT_NEAR(seen[i].at.y, expected[i].y, 1e-4) << i;
    }
}

TEST_F(MousePadTest, AbsoluteMovesStopAtTheCorners)
{
    load(true);
    s.input().press(zone(0.5f, 0.5f));
    s.step();
    s.input().move(zone(-0.2f, -0.2f));
    s.step();
    s.input().move(zone(1.3f, 1.2f));
    s.step();
    s.input().release();
    s.step(20);
    EXPECT_EQ(events(2), (std::vector<mouseEvent> { move(0, 0), move(1, 1) }));
}

TEST_F(MousePadTest, AQuarterOfTheStripGivesTwoOrThreeStepsEachWay)
{
    load();
    // In tenths of the strip from its top: from 0.02 the count goes 0 -> 2.7 (3): 3 steps;
    // from 0.16 it goes 1.6 (2) -> 4.1 (4): 2 steps.
    const std::pair<float, int> cases[] = { { 0.02f, 3 }, { 0.16f, 2 } };
    for (auto [from, steps] : cases) {
        clearSent();
        s.input().press(strip(from));
        s.step();
        s.input().move(strip(from + 0.125f));
        s.step();
        s.input().move(strip(from + 0.25f));
        s.step();
        s.input().move(strip(from));
        s.step();
        s.input().release();
        s.step(3);
        const auto seen = events(3);
        int down = 0, up = 0, wheelEvents = 0;
        for (const mouseEvent& e : seen) {
            EXPECT_EQ(e.type, Kind::WHEEL);
            ++wheelEvents;
            (e.scroll > 0 ? down : up) += e.scroll;
        }
        EXPECT_EQ(down, steps) << from;
        EXPECT_EQ(up, -steps) << from;
        EXPECT_LE(wheelEvents, 3) << from;
    }
}

TEST_F(MousePadTest, EachButtonPressesAndReleasesItsOwnMouseButton)
{
    load();
    const std::pair<engine::Handle<engine::ui::Button> MousePad::*, MouseButtons> buttons[]
        = { { &MousePad::LeftButton, MouseButtons::Left }, { &MousePad::MiddleButton, MouseButtons::Middle },
              { &MousePad::RightButton, MouseButtons::Right },
              { &MousePad::X1Button, MouseButtons::XButton1 },
              { &MousePad::X2Button, MouseButtons::XButton2 } };
    std::vector<mouseEvent> expected;
    for (auto [member, mb] : buttons) {
        ASSERT_TRUE(s.clickObject(*(pad->*member)->object()));
        expected.push_back(button(Kind::BUTTON_DOWN, mb));
        expected.push_back(button(Kind::BUTTON_UP, mb));
    }
    EXPECT_EQ(events(10), expected);
}

// What the PC was told is down is let go: a release in edit mode, a pad hidden while held.
TEST_F(MousePadTest, HeldButtonsAreReleasedInEditModeAndWhenThePadGoes)
{
    load();
    const glm::vec2 right = s.centreOf(*pad->RightButton->object());
    s.input().press(right);
    s.step();
    // The press has left for the link before edit mode starts, as a user's second tap would
    // take longer than that.
    ASSERT_EQ(events(1).size(), 1u);
    Edit::editMode = true;
    s.input().release();
    s.step();
    Edit::editMode = false;
    EXPECT_EQ(eventsStepping(2),
        (std::vector<mouseEvent> {
            button(Kind::BUTTON_DOWN, MouseButtons::Right), button(Kind::BUTTON_UP, MouseButtons::Right) }));

    // A tap-and-drag and the middle button held when the pad is hidden.
    clearSent();
    s.step(20);
    tap(zone(0.5f, 0.5f));
    s.input().press(zone(0.5f, 0.5f), 0);
    s.input().press(s.centreOf(*pad->MiddleButton->object()), 1);
    s.step();
    pad->object()->setActive(false);
    s.step();
    s.input().release(0);
    s.input().release(1);
    s.step(20);
    const auto seen = events(4);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), button(Kind::BUTTON_UP, MouseButtons::Left)), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), button(Kind::BUTTON_UP, MouseButtons::Middle)), 1);
}

TEST_F(MousePadTest, InEditModeAPressGoesToTheBridgeAndNothingIsSent)
{
    load();
    Edit::editMode = true;
    // A pick answers through the bridge, so the press reached it.
    std::vector<std::int32_t> picked;
    Edit::setPickCallback([&](std::int32_t ID) { picked.push_back(ID); });
    Edit::pickMode = true;
    tap(zone(0.5f, 0.5f));
    Edit::pickMode = false;
    Edit::setPickCallback(nullptr);
    EXPECT_EQ(picked, std::vector<std::int32_t> { 1 });
    tap(zone(0.5f, 0.5f));
    s.input().press(zone(0.5f, 0.5f));
    s.step();
    s.input().move(zone(0.9f, 0.5f));
    s.step();
    s.input().release();
    s.step(20);
    Edit::editMode = false;
    EXPECT_TRUE(events(0).empty());
}

// An area or strip that loses its height mid-drag converts no place: nothing more is sent,
// rather than NaN or a wheel step count out of range.
TEST_F(MousePadTest, AZeroSizeAreaOrStripSendsNothing)
{
    load();
    auto* wheel = pad->object()->getComponentInChildren<mouseScroll>();
    for (engine::RectTransform* part : { pad->mouseZone->mouseZoneRT.get(), wheel->scrollRT.get() }) {
        const glm::vec2 to = on(*part, { 0.6f, 0.9f });
        s.input().press(on(*part, { 0.5f, 0.1f }));
        s.step();
        s.input().move(on(*part, { 0.5f, 0.3f }));
        s.step(2);
        ASSERT_EQ(events(1).size(), 1u);
        clearSent();
        part->setAnchors({ part->anchorMin().x, 0.5f }, { part->anchorMax().x, 0.5f });
        s.step();
        s.input().move(to);
        s.step(2);
        s.input().release();
        s.step(20);
        EXPECT_TRUE(events(0).empty()) << part->object()->name();
    }
}

TEST_F(MousePadTest, WithoutARecordNothingIsSentAndTheLogSaysSo)
{
    load();
    auto* loose = s.prefabs().mousePad.instantiate(s.scene());
    loose->getComponent<MousePad>()->sendButton(Kind::BUTTON_CLICK, MouseButtons::Left);
    EXPECT_TRUE(s.logged("Error cannot get control data!"));
    EXPECT_EQ(loose->getComponent<MousePad>()->getCtrlID(), -1);
    EXPECT_EQ(pad->getCtrlID(), 1);
}

} // namespace
