/*
 * Checks the state machine of an animated-image widget with four clip slots: an intro and a loop
 * each for the active and the inactive side. The fixture fills the slots and then calls InitWebp,
 * which sets up the players and shows the inactive loop; presses and releases after that move the
 * widget between slots, and a running active intro finishes first. Intros belong to the widget,
 * while loop players are shared through the manager and stop when no widget shows them. The
 * remaining tests cover hiding, anchoring and emptied slots.
 */
#include "controls/WebpPlayerGO.h"

#include "controls/WebpManager.h"
#include "controls/WepPlayer.h"
#include "tests/support/UiScene.h"
#include "tests/support/media/MediaFixtures.h"

#include <gtest/gtest.h>

using engine::Color32;
using Playing = WebpPlayerGO::AnimationCurrentlyPlaying;
using Request = WebpPlayerGO::RequestWebpSequence;

namespace {

constexpr Color32 red { 255, 0, 0, 255 };
constexpr Color32 green { 0, 255, 0, 255 };
constexpr Color32 blue { 0, 0, 255, 255 };
constexpr Color32 white { 255, 255, 255, 255 };

// Frames alternate between the given colour and white, 100 ms each, so the default clip lasts 200
// ms, about 12 steps at 60 fps. The first frame has the clip's own colour, which lets a test
// recognise it by a pixel.
std::shared_ptr<WebPClip> clip(const std::string& name, Color32 colour, int frames = 2, int w = 8, int h = 4)
{
    std::vector<std::pair<Color32, int>> frameList;
    for (int i = 0; i < frames; ++i)
        frameList.push_back({ i % 2 ? white : colour, 100 });
    return std::make_shared<WebPClip>(
        name, std::make_shared<const std::vector<std::uint8_t>>(mediatest::encodeSolidWebP(w, h, frameList)));
}

// The clip names matter: the manager keys its shared loop players by name, so widgets that are
// given the same loop clip get the same player.
struct WebpPlayerGOTest : ::testing::Test {
    uitest::UiScene ui;
    WebpManager* manager = nullptr;
    std::shared_ptr<WebPClip> activeIntro = clip("activeIntro", red);
    std::shared_ptr<WebPClip> activeLoop = clip("activeLoop", green);
    std::shared_ptr<WebPClip> inactiveIntro = clip("inactiveIntro", blue);
    std::shared_ptr<WebPClip> inactiveLoop = clip("inactiveLoop", white, 1);

    void SetUp() override { manager = ui.scene().createObject("WebpManager")->addComponent<WebpManager>(); }

    // A button with its widget, the slots filled as the project manager does, then InitWebp.
    WebpPlayerGO* widget(const std::string& name, std::shared_ptr<WebPClip> ai, std::shared_ptr<WebPClip> al,
        std::shared_ptr<WebPClip> ii, std::shared_ptr<WebPClip> il)
    {
        auto* button = ui.scene().createUiObject(name, &ui.canvas());
        button->rectTransform()->setSizeDelta({ 200, 100 });
        auto* object = ui.scene().createUiObject("webp", button);
        // The image and the fitter are in place before the widget component that works on them is
        // added.
        object->addComponent<engine::ui::RawImage>();
        object->addComponent<engine::ui::AspectRatioFitter>();
        auto* w = object->addComponent<WebpPlayerGO>();
        // The slots are plain fields and take effect only in InitWebp, so they are filled first. A
        // later change needs another InitWebp call.
        w->activeIntroWebpClip = std::move(ai);
        w->activeLoopWebpClip = std::move(al);
        w->inactiveIntroWebpClip = std::move(ii);
        w->inactiveLoopWebpClip = std::move(il);
        w->SetColorActiveIntro({ 1, 0, 0, 1 });
        w->SetColorInactiveLoop({ 0, 0, 1, 1 });
        w->InitWebp();
        return w;
    }
    WebpPlayerGO* full(const std::string& name = "button")
    {
        return widget(name, activeIntro, activeLoop, inactiveIntro, inactiveLoop);
    }

    // Steps until the widget shows that slot; false after two seconds of frames.
    bool stepUntil(WebpPlayerGO* w, Playing slot)
    {
        for (int i = 0; i < 120; ++i) {
            if (w->animationCurrentlyPlayingLoop == slot)
                return true;
            ui.step();
        }
        return w->animationCurrentlyPlayingLoop == slot;
    }
};

TEST_F(WebpPlayerGOTest, InitShowsTheNormalLoopWithoutItsIntro)
{
    auto* w = full();
    EXPECT_EQ(w->animationCurrentlyPlayingLoop, Playing::INACTIVE_LOOP);
    // STOP means that no press or release is pending; the loop shown here comes from the setup,
    // not from a request.
    EXPECT_EQ(w->webpSequence, Request::STOP);
    ASSERT_TRUE(w->InactiveLoopWepPlayer);
    EXPECT_TRUE(w->InactiveLoopWepPlayer->synchronePlayer);
    EXPECT_EQ(w->rawImage->texture(), w->InactiveLoopWepPlayer->decodedTexture2D);
    EXPECT_EQ(w->rawImage->color(), glm::vec4(0, 0, 1, 1)) << "the slot's tint";
    ui.step(2);
    EXPECT_EQ(w->InactiveLoopWepPlayer->playerState, WepPlayer::WebpPlayerState::PLAYING);
    // The flag tells the two kinds of player apart: shared loop players have it set, the widget's
    // own intro players do not.
    EXPECT_FALSE(w->ActiveIntroWepPlayer->synchronePlayer);
    EXPECT_EQ(w->ActiveIntroWepPlayer->object()->parent(), w->object()) << "intros are the widget's own";
}

TEST_F(WebpPlayerGOTest, PressPlaysTheIntroThenTheLoop)
{
    auto* w = full();
    w->StartActiveWebpSequence();
    EXPECT_EQ(w->animationCurrentlyPlayingLoop, Playing::ACTIVE_INTRO);
    EXPECT_EQ(w->webpSequence, Request::ACTIVE);
    // Three steps are enough for the first picture and stay within its 100 ms, about six steps, so
    // the pixel is still red and not the white of the second frame.
    ui.step(3);
    EXPECT_EQ(w->rawImage->texture()->getPixel(0, 0), red);
    ASSERT_TRUE(stepUntil(w, Playing::ACTIVE_LOOP));
    EXPECT_EQ(w->rawImage->texture(), w->ActiveLoopWepPlayer->decodedTexture2D);
}

// The rows of the widget's state table that start from a press.
TEST_F(WebpPlayerGOTest, WhatFollowsAnActiveIntro)
{
    // Each row presses a new button, may release it during the active intro, and names the slot
    // that has to follow. A missing clip is skipped: with no inactive intro a release goes
    // straight to the inactive loop, and with no active loop the widget hides.
    struct Row {
        const char* what;
        bool withActiveLoop;
        bool releaseDuringIntro;
        bool withInactiveIntro;
        Playing after;
        bool shown;
    };
    const std::vector<Row> rows {
        { "held, with a loop", true, false, true, Playing::ACTIVE_LOOP, true },
        { "held, no active loop: hides at the end", false, false, true, Playing::NONE, false },
        { "released during the intro: the inactive intro", true, true, true, Playing::INACTIVE_INTRO, true },
        { "released, no inactive intro: the inactive loop", false, true, false, Playing::INACTIVE_LOOP,
            true },
    };
    int n = 0;
    for (const Row& row : rows) {
        auto* w
            = widget("button" + std::to_string(n++), activeIntro, row.withActiveLoop ? activeLoop : nullptr,
                row.withInactiveIntro ? inactiveIntro : nullptr, inactiveLoop);
        w->StartActiveWebpSequence();
        ui.step(3);
        if (row.releaseDuringIntro) {
            // Three requests in a row while the intro runs: each replaces the one before, and none
            // may cut the intro short.
            w->StartInactiveWebpSequence();
            w->StartActiveWebpSequence();
            w->StartInactiveWebpSequence(); // only the last request counts
            EXPECT_EQ(w->animationCurrentlyPlayingLoop, Playing::ACTIVE_INTRO)
                << row.what << ": the intro finishes first";
        }
        // Stops at the first slot that is not the intro, so the check sees its direct successor.
        // Thirty steps are plenty for what is left of a 200 ms intro.
        for (int i = 0; i < 30 && w->animationCurrentlyPlayingLoop == Playing::ACTIVE_INTRO; ++i)
            ui.step();
        EXPECT_EQ(w->animationCurrentlyPlayingLoop, row.after) << row.what;
        EXPECT_EQ(w->object()->activeSelf(), row.shown) << row.what;
    }
}

TEST_F(WebpPlayerGOTest, AWidgetWithoutClipsHidesOnPressOrRelease)
{
    for (bool press : { true, false }) {
        auto* w = widget(press ? "pressed" : "released", nullptr, nullptr, nullptr, nullptr);
        // Setting up without clips does not hide the widget; the first press or release does,
        // within the call.
        EXPECT_TRUE(w->object()->activeSelf());
        press ? w->StartActiveWebpSequence() : w->StartInactiveWebpSequence();
        EXPECT_FALSE(w->object()->activeSelf());
        EXPECT_EQ(w->animationCurrentlyPlayingLoop, Playing::NONE);
    }
}

TEST_F(WebpPlayerGOTest, TwoButtonsShareOneLoopPlayerAndPressingOneLeavesTheOthersRunning)
{
    auto* a = full("a");
    auto* b = full("b");
    ASSERT_EQ(a->InactiveLoopWepPlayer.get(), b->InactiveLoopWepPlayer.get());
    // The entries are activeLoop and inactiveLoop: despite its name, the map holds the loops of
    // both sides.
    EXPECT_EQ(manager->synchRessourcesInactiveLoopKP.size(), 2u) << "one per loop clip name";
    WepPlayer* shared = a->InactiveLoopWepPlayer.get();
    ui.step(2);
    a->StartActiveWebpSequence();
    // The other button still shows the inactive loop, so its player must keep running through
    // these frames.
    ui.step(10);
    EXPECT_EQ(shared->playerState, WepPlayer::WebpPlayerState::PLAYING);
    b->StartActiveWebpSequence();
    // A stop takes effect at a frame boundary. The inactive loop has a single 100 ms frame, about
    // six steps, so ten steps are sure to pass one.
    ui.step(10);
    EXPECT_EQ(shared->playerState, WepPlayer::WebpPlayerState::STOPPED) << "nobody shows it";
    EXPECT_EQ(manager->synchRessourcesInactiveLoopKP.size(), 2u) << "both still hold it";

    // One holder leaves and the shared player stays for the other. When the last holder goes too,
    // the map must be empty.
    a->object()->parent()->destroy();
    ui.step();
    EXPECT_TRUE(b->InactiveLoopWepPlayer);
    b->object()->parent()->destroy();
    ui.step(2);
    EXPECT_TRUE(manager->synchRessourcesInactiveLoopKP.empty());
}

TEST_F(WebpPlayerGOTest, AButtonShownAgainStartsTheInactiveIntroAnew)
{
    auto* w = full();
    w->StartInactiveWebpSequence();
    EXPECT_EQ(w->animationCurrentlyPlayingLoop, Playing::INACTIVE_INTRO);
    ASSERT_TRUE(stepUntil(w, Playing::INACTIVE_LOOP));
    auto* button = w->object()->parent();
    // Hiding the button also reaches the widget below it, which drops its current slot to NONE and
    // keeps the last one in the old field. Showing it again must not continue from that loop but
    // play the intro anew.
    button->setActive(false);
    EXPECT_EQ(w->animationCurrentlyPlayingLoop, Playing::NONE);
    EXPECT_EQ(w->oldAnimationCurrentlyPlayingLoop, Playing::INACTIVE_LOOP);
    button->setActive(true);
    w->StartInactiveWebpSequence(); // what the button does when shown
    EXPECT_EQ(w->animationCurrentlyPlayingLoop, Playing::INACTIVE_INTRO);
    ASSERT_TRUE(stepUntil(w, Playing::INACTIVE_LOOP));
}

TEST_F(WebpPlayerGOTest, AnchoringKeepsOneFlag)
{
    auto* w = full();
    EXPECT_TRUE(w->strechWebpPos());
    // Moves the picture from the stretched default to the left 30 percent, anchors 0 to 0.3
    // across. The fitter then derives the height from the width.
    w->setLeftWebpPos(true);
    EXPECT_EQ(w->rectTransform->anchorMax(), glm::vec2(0.3f, 1.0f));
    EXPECT_EQ(w->aspectRatioFitter->aspectMode(), engine::ui::AspectMode::WidthControlsHeight);
    w->setRightWebpPos(true);
    EXPECT_FALSE(w->leftWebpPos());
    EXPECT_TRUE(w->rightWebpPos());
    EXPECT_EQ(w->rectTransform->anchorMin(), glm::vec2(0.7f, 0.0f));
    EXPECT_TRUE(w->aspectRatioFitter->enabled());
    w->setCentreWebpPos(false);
    EXPECT_TRUE(w->rightWebpPos()) << "false clears only its own flag";
    EXPECT_EQ(w->rectTransform->anchorMin(), glm::vec2(0.7f, 0.0f));
    // A stretched picture fills its parent, so the fitter is switched off; left on, it would keep
    // changing the size to hold the ratio.
    w->setStrechWebpPos(true);
    EXPECT_FALSE(w->aspectRatioFitter->enabled());
    EXPECT_EQ(w->rectTransform->anchorMin(), glm::vec2(0.0f, 0.0f));

    w->setCentreWebpPos(true);
    w->StartInactiveWebpSequence();
    w->StartActiveWebpSequence();
    // Every clip of the fixture is 8 by 4, so the ratio is 8 / 4 = 2 whichever slot the two
    // requests have left on screen.
    EXPECT_FLOAT_EQ(w->aspectRatioFitter->aspectRatio(), 2.0f) << "the clip's width over its height";
}

TEST_F(WebpPlayerGOTest, EmptyingSlotsDestroysOwnPlayersAndLeavesSharedOnesToOthers)
{
    auto* a = full("a");
    auto* b = full("b");
    // A handle turns false once its player is destroyed, so these copies show what became of both
    // players after the widget has dropped its own references.
    engine::Handle<WepPlayer> intro = a->ActiveIntroWepPlayer;
    engine::Handle<WepPlayer> shared = a->InactiveLoopWepPlayer;
    a->activeIntroWebpClip = nullptr;
    a->inactiveLoopWebpClip = nullptr;
    // Running the setup again applies the emptied slots: the widget's own intro player is
    // destroyed, while the shared loop is only released.
    a->InitWebp();
    ui.step();
    EXPECT_FALSE(intro) << "an emptied own slot destroys its player";
    EXPECT_FALSE(a->InactiveLoopWepPlayer);
    ASSERT_TRUE(shared) << "the other widget still holds the shared loop";
    EXPECT_EQ(b->InactiveLoopWepPlayer.get(), shared.get());
    a->StartActiveWebpSequence();
    EXPECT_EQ(a->animationCurrentlyPlayingLoop, Playing::ACTIVE_LOOP) << "no intro any more";
}

} // namespace
