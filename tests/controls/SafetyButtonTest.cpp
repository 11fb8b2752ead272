// The safety button through the real pointer routing and the bridge: lock, unlock, auto-lock.
#include "controls/SafetyButton.h"

#include "controls/Edit.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "shell/PrefabManager.h"
#include "tests/controls/LiveScene.h"

using namespace livetest;
using networkLayer::ctrlType;

namespace {

// Drives a safety button placed by hand in a loaded scene, and checks both its lock state and the
// commands that reach the link. SetUp loads a project whose block 10 the button's record uses,
// instantiates the template under the canvas and runs one frame. The helpers turn shares of the
// button's width into screen points and play presses, slides and taps over several frames. A slide
// leaves the finger down, so each test decides when to release. Frames count as sixtieths of a
// second, which is how the delays are measured.
class Safety : public ::testing::Test {
protected:
    void SetUp() override
    {
        s.handOverEachRun();
        // Another control keeps the project's block in use.
        s.load(projectOf({ control(2, ctrlType::BUTTON, 10) }, { buttonBlock(10, 4) }));
        // No factory row yet: the template is placed by hand and given its record.
        root = s.prefabs().safetyButton.instantiate(s.scene());
        root->setParent(&s.canvas(), false);
        root->rectTransform()->setSizeDelta({ 400, 80 });
        root->getComponent<Edit>()->ctrlData = control(1, ctrlType::SAFETY_BUTTON, 10);
        button = root->getComponent<SafetyButton>();
        ASSERT_NE(button, nullptr);
        s.step();
    }
    // The screen point a share of the width across, on the middle line.
    glm::vec2 across(float share) const
    {
        // Share 0 is the left edge and 1 the right edge. On a face 400 wide, 0.9 lies 360 from the
        // left, whatever the pivot, because the rect's own minimum is the base.
        const engine::RectTransform* r = button->safetyBtnRT.get();
        const engine::Rect rect = r->rect();
        return glm::vec2(
            r->transform().transformPoint(glm::vec3(rect.min.x + share * rect.size.x, rect.center().y, 0)));
    }
    float W() const { return button->safetyBtnRT->size().x; }
    // Half the height, which is also how far the handle's centre rests from an end: on a 400 by 80
    // face the right end is at 400 - 40 = 360.
    float h() const { return button->safetyBtnRT->size().y / 2; }
    // Moves in four equal parts with a frame after each, so 0.5 to 0.9 passes 0.6, 0.7 and 0.8.
    // The pointer is still down on return.
    void slide(float from, float to)
    {
        s.input().press(across(from));
        s.step();
        for (int i = 1; i <= 4; ++i) {
            s.input().move(across(from + (to - from) * static_cast<float>(i) / 4));
            s.step();
        }
    }
    void unlockRight()
    {
        slide(0.5f, 0.9f);
        s.input().release();
        // Gives the handle a second to glide to its end. Tests that count time after the release
        // must include these frames.
        s.step(60);
    }
    void tapFace(float at = 0.5f)
    {
        s.input().press(across(at));
        s.step();
        s.input().release();
        s.step();
    }
    // The statuses in the order the link received them: true for a press, false for a release.
    std::vector<bool> sent()
    {
        std::vector<bool> out;
        for (const auto& c : s.link->snapshot())
            out.push_back(c.command.status);
        return out;
    }

    LiveScene s;
    engine::SceneObject* root { nullptr };
    SafetyButton* button { nullptr };
};

TEST_F(Safety, OnlyAMiddlePressSlidToAnEndUnlocks)
{
    // A press away from the middle must not bring up the handle, so no slide can start from it.
    s.input().press(across(0.2f));
    s.step();
    EXPECT_FALSE(button->handleShown());
    s.input().release();
    s.step();
    slide(0.5f, 0.9f);
    EXPECT_TRUE(button->buttonActive);
    EXPECT_TRUE(button->unlockedAt(true));
    s.input().release();
    s.step(60);
    EXPECT_NEAR(button->handlePosition().x, W() - h(), 5.0f);
    // Neither the unlocking press nor its release reached the PC.
    s.step(2);
    EXPECT_TRUE(s.link->snapshot().empty());
    tapFace();
    ASSERT_TRUE(s.link->waitFor(2));
    EXPECT_EQ(sent(), (std::vector<bool> { true, false }));
}

TEST_F(Safety, SlidingBackLocksAndGoingOnDoesNotUnlockTheOtherEnd)
{
    unlockRight();
    slide(0.9f, 0.25f);
    EXPECT_FALSE(button->buttonActive);
    // Still the same press: having locked at 0.25, the finger goes on to the left end, which must
    // not unlock there.
    s.input().move(across(0.1f));
    s.step();
    EXPECT_FALSE(button->buttonActive);
    s.input().release();
    s.step();
}

TEST_F(Safety, AutoLockComesADelayAfterTheLastReleaseAndNeverUnderTheFinger)
{
    button->autoLock = true;
    button->autoLockDelay = 3;
    unlockRight();
    // Together with the 60 frames in unlockRight this makes two seconds, short of the delay of
    // three.
    s.step(60);
    EXPECT_TRUE(button->buttonActive) << "two seconds after the release";
    // Held past the delay: still unlocked, still pressed.
    s.input().press(across(0.5f));
    s.step(60 * 4);
    EXPECT_TRUE(button->buttonActive);
    s.input().release();
    // Two seconds after the release is still within the delay, and the next two bring the total to
    // four, past it.
    s.step(60 * 2);
    EXPECT_TRUE(button->buttonActive) << "the wait starts again at the release";
    s.step(60 * 2);
    EXPECT_FALSE(button->buttonActive);
    EXPECT_FALSE(button->handleShown());
    // Unlocked at the right before: until a release while locked, only the right end.
    slide(0.5f, 0.1f);
    EXPECT_FALSE(button->buttonActive);
    // The finger has not lifted since it tried the left end, and reaching the right end within the
    // same press does unlock.
    s.input().move(across(0.9f));
    s.step();
    EXPECT_TRUE(button->buttonActive);
    s.input().release();
    s.step();
}

TEST_F(Safety, OneClickLockSendsThePressThenLocks)
{
    button->oneClickLock = true;
    unlockRight();
    tapFace();
    s.step(60);
    EXPECT_FALSE(button->buttonActive);
    // Locking on the click must not swallow its release, or the PC would be left with a button
    // held down.
    ASSERT_TRUE(s.link->waitFor(2));
    EXPECT_EQ(sent(), (std::vector<bool> { true, false }));
}

TEST_F(Safety, AButtonHeldWhenItsScreenGoesIsReleasedAndStopsRepeating)
{
    button->repeatPressedTrigger = true;
    button->repeatPressedTriggerDelay = 0.1f;
    unlockRight();
    s.input().press(across(0.5f));
    s.step();
    // Deactivating the screen while the finger is down has to send the release itself, since no
    // pointer event will reach a hidden button.
    root->setActive(false);
    EXPECT_FALSE(button->buttonPressed());
    ASSERT_TRUE(s.link->waitFor(2));
    const std::size_t count = s.link->snapshot().size();
    EXPECT_EQ(sent().back(), false);
    root->setActive(true);
    // Half a second is five repeat delays of 0.1 s. The finger is still down, so a repeat
    // surviving the reactivation would raise the count.
    s.step(30);
    EXPECT_EQ(s.link->snapshot().size(), count);
    s.input().release();
    s.step();
}

} // namespace
