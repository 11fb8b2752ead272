/*
 * Drives a video widget through presses and releases in a stepped scene and checks which player's
 * texture its image shows. A widget takes four optional clips: a pressed and a released one that
 * it plays on its own players, and two loops whose players it shares with other widgets through
 * the scene's loop manager. A press leads through the pressed clip to the active loop, a release
 * through the released clip to the inactive loop. Decoding runs on other threads, so the tests
 * wait for playback states with stepUntil. The last test checks the manager without a widget.
 */
#include "controls/VideoAspectRatioController.h"

#include "controls/VideoLoopManager.h"
#include "controls/videoLoopPlayerData.h"
#include "tests/support/UiScene.h"
#include "tests/support/media/MediaFixtures.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using engine::Color32;
using engine::VideoClip;
using engine::VideoPlayer;

namespace {

// Encodes a one-colour 16 by 16 video in memory and loads it, so the tests need no media files. It
// uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value; a
// failed load is reported and the null clip is still returned.
std::shared_ptr<VideoClip> clip(const std::string& name, int frames, Color32 colour = { 200, 40, 40, 255 })
{
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(mediatest::encodeSolidWebm(
        16, 16, std::vector<Color32>(static_cast<std::size_t>(frames), colour), 10));
    auto c = VideoClip::fromBytes(name, bytes);
    EXPECT_TRUE(c);
    return c;
}

// The scene is declared first, so it is destroyed after the clips and the manager pointer. The
// pointer does not own the manager, which is a component of an object in that scene.
struct VideoAspectRatioControllerTest : ::testing::Test {
    uitest::UiScene ui;
    VideoLoopManager* manager = nullptr;
    std::shared_ptr<VideoClip> pressed = clip("pressed", 5);
    std::shared_ptr<VideoClip> released = clip("released", 5);
    std::shared_ptr<VideoClip> activeLoop = clip("activeLoop", 3);
    std::shared_ptr<VideoClip> inactiveLoop = clip("inactiveLoop", 3);

    void SetUp() override
    {
        manager = ui.scene().createObject("VideoLoopManager")->addComponent<VideoLoopManager>();
    }

    // Builds a button under the canvas with the widget on a child object, so a test that destroys
    // the widget's parent removes the whole button. A null clip leaves its slot empty. With step
    // false the widget is returned before its first frame, which lets a test press it before
    // anything had time to prepare.
    VideoAspectRatioController* widget(const std::string& name, std::shared_ptr<VideoClip> p,
        std::shared_ptr<VideoClip> r, std::shared_ptr<VideoClip> al, std::shared_ptr<VideoClip> il,
        bool step = true)
    {
        auto* button = ui.scene().createUiObject(name, &ui.canvas());
        auto* w = ui.scene().createUiObject("video", button)->addComponent<VideoAspectRatioController>();
        w->setPressedVideoClip(std::move(p));
        w->setReleasedVideoClip(std::move(r));
        w->setActivatedLoopVideoClip(std::move(al));
        w->setDeactivatedLoopVideoClip(std::move(il));
        w->setStrechVideoPos(true);
        if (step)
            ui.step();
        return w;
    }

    // 60 fps frames until the condition holds; bounded in frames and in wall time, since
    // frames are decoded on other threads.
    bool stepUntil(const std::function<bool()>& condition, int maxFrames = 600)
    {
        // The 600 frames are ten seconds of scene time, but they can pass faster than the decoder
        // threads work, so the wall clock gets its own limit of 20 seconds.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The condition is checked before each step, so one that already holds costs no frame. It
        // runs again for the return value and must therefore have no side effects.
        for (int i = 0; i < maxFrames && !condition(); ++i) {
            if (std::chrono::steady_clock::now() > deadline)
                break;
            // Gives the decoder threads real time to deliver; without it the frames could run out
            // before a clip is prepared.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ui.step();
        }
        return condition();
    }

    static bool shown(VideoAspectRatioController* w) { return w->rawImage->object()->activeSelf(); }
    // True only when the widget is visible and its image has that player's texture. The separate
    // texture check keeps an image without a texture from matching a player without one.
    static bool showing(VideoAspectRatioController* w, VideoPlayer* p)
    {
        return shown(w) && p && w->rawImage->texture() && w->rawImage->texture() == p->targetTexture();
    }
    // Gives null when the manager has no entry for the clip. showing() accepts that null and
    // answers false, so the two can be nested while a loop is not registered yet.
    VideoPlayer* loopPlayer(const std::shared_ptr<VideoClip>& c)
    {
        auto* data = manager->find(c);
        return data ? data->videoLoopPlayer.get() : nullptr;
    }
};

TEST_F(VideoAspectRatioControllerTest, OwnPlayersGetTexturesOfTheClipSizeBeforePreparing)
{
    // No wait for preparation here: the textures must have the clip's size from the assignment on,
    // not from the first decoded frame.
    auto* w = widget("b", pressed, released, nullptr, nullptr);
    ASSERT_TRUE(w->renderTexturePressed);
    EXPECT_EQ(w->renderTexturePressed->width(), 16);
    EXPECT_EQ(w->videoPlayerPressed->targetTexture(), w->renderTexturePressed);
    EXPECT_NE(w->renderTexturePressed, w->renderTextureReleased);
    w->setPressedVideoClip(nullptr);
    EXPECT_FALSE(w->videoPlayerPressed->enabled()) << "a null clip switches the player off";
}

TEST_F(VideoAspectRatioControllerTest, OnlyAnActiveLoopShowsWhilePressedAndHidesTheFrameAfterRelease)
{
    auto* w = widget("b", nullptr, nullptr, activeLoop, nullptr);
    w->playActivatedVideo();
    // The loop player exists as soon as the widget holds the clip, because the widget registers it
    // with the manager; the press only has to show it.
    VideoPlayer* loop = loopPlayer(activeLoop);
    EXPECT_TRUE(showing(w, loop));
    ASSERT_TRUE(stepUntil([&] { return loop->isPlaying(); }));
    // With neither a released clip nor an inactive loop there is nothing to switch to, so the
    // release ends in hiding the widget, one frame later.
    w->playDeactivatedVideo();
    EXPECT_TRUE(shown(w)) << "hidden on the next frame";
    ui.step();
    EXPECT_FALSE(shown(w));
    EXPECT_FALSE(loop->isPlaying());
}

TEST_F(VideoAspectRatioControllerTest, OnlyAPressedClipPlaysOnceAndReleaseHidesIt)
{
    auto* w = widget("b", pressed, nullptr, nullptr, nullptr);
    w->playActivatedVideo();
    ASSERT_TRUE(stepUntil([&] { return w->videoPlayerPressed->isPlaying(); })) << "played once prepared";
    EXPECT_TRUE(showing(w, w->videoPlayerPressed.get()));
    // The pressed clip does not loop, so it stops by itself. With no active loop to follow, its
    // last frame stays up until the release.
    ASSERT_TRUE(stepUntil([&] { return !w->videoPlayerPressed->isPlaying(); }));
    EXPECT_TRUE(shown(w)) << "the last frame stays";
    w->playDeactivatedVideo();
    ui.step();
    EXPECT_FALSE(shown(w));
}

TEST_F(VideoAspectRatioControllerTest, AReleaseDuringThePressedClipWaitsForItsEnd)
{
    auto* w = widget("b", pressed, released, activeLoop, inactiveLoop);
    w->playActivatedVideo();
    ASSERT_TRUE(stepUntil([&] { return w->videoPlayerPressed->isPlaying(); }));
    // The pressed clip is running, so the release is only remembered: the check right after it
    // still finds the pressed clip, and the released clip takes over at its end.
    w->playDeactivatedVideo();
    EXPECT_TRUE(showing(w, w->videoPlayerPressed.get()));
    ASSERT_TRUE(stepUntil([&] { return showing(w, w->videoPlayerResleased.get()); }))
        << "then the released clip";
    ASSERT_TRUE(stepUntil([&] { return showing(w, loopPlayer(inactiveLoop)); })) << "then the inactive loop";
    // The release came before the pressed clip's end, so that end must not start the active loop
    // on the way to the released clip.
    EXPECT_FALSE(loopPlayer(activeLoop)->isPlaying()) << "the active loop never came";
}

// A widget with no clip makes no players; clips given once it runs get players that it
// follows: the pressed clip's end still hands over to the released clip.
TEST_F(VideoAspectRatioControllerTest, OwnPlayersComeWithTheirFirstClipAndAreFollowedAfterStart)
{
    auto* w = widget("b", nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(w->videoPlayerPressed);
    EXPECT_FALSE(w->videoPlayerResleased);
    EXPECT_FALSE(w->object()->getComponentInChildren<VideoPlayer>(true));
    // The widget has already run a frame without clips. The players made now must also get their
    // end-of-clip handling, or the release further down would wait for a handover that never
    // comes.
    w->setPressedVideoClip(pressed);
    w->setReleasedVideoClip(released);
    ASSERT_TRUE(w->videoPlayerPressed && w->videoPlayerResleased);
    EXPECT_EQ(w->videoPlayerPressed->targetTexture(), w->renderTexturePressed);
    w->playActivatedVideo();
    ASSERT_TRUE(stepUntil([&] { return w->videoPlayerPressed->isPlaying(); }));
    w->playDeactivatedVideo();
    ASSERT_TRUE(stepUntil([&] { return showing(w, w->videoPlayerResleased.get()); }))
        << "the released clip follows the pressed clip's end";
}

// The latest of press and release decides, whatever the older one still waited for.
TEST_F(VideoAspectRatioControllerTest, StaleRequestsAreDropped)
{
    {
        // A release before the pressed clip finished preparing: no active loop after it.
        auto* w = widget("a", pressed, released, activeLoop, inactiveLoop, false);
        // The widget has not run a frame yet, so the press cannot play and is kept as a pending
        // request, which the next check reads. The release then has to replace it.
        w->playActivatedVideo();
        EXPECT_TRUE(w->videoPlayerPressedPrepareREQ);
        w->playDeactivatedVideo();
        ASSERT_TRUE(stepUntil([&] { return showing(w, w->videoPlayerResleased.get()); }));
        ASSERT_TRUE(stepUntil([&] { return showing(w, loopPlayer(inactiveLoop)); }));
        // The press would have gone on to the active loop after its clip; the release must have
        // cleared that wish as well.
        EXPECT_FALSE(w->registerActivatedLoop);
    }
    {
        // A press during the released clip, no active loop: the pressed clip does not end
        // in the inactive loop the release asked for.
        auto* w = widget("b", pressed, released, nullptr, inactiveLoop);
        // Both clips have to be prepared first, because the checks after the release and the press
        // expect the picture to switch within the call, with no frame between.
        ASSERT_TRUE(stepUntil(
            [&] { return w->videoPlayerResleased->isPrepared() && w->videoPlayerPressed->isPrepared(); }));
        w->playDeactivatedVideo();
        EXPECT_TRUE(showing(w, w->videoPlayerResleased.get()));
        w->playActivatedVideo();
        EXPECT_TRUE(showing(w, w->videoPlayerPressed.get()));
        ASSERT_TRUE(stepUntil([&] { return !w->videoPlayerPressed->isPlaying(); }));
        // A few frames past the clip's end give a leftover request for the inactive loop the
        // chance to show itself.
        ui.step(3);
        EXPECT_TRUE(showing(w, w->videoPlayerPressed.get())) << "still the pressed clip's last frame";
        EXPECT_FALSE(showing(w, loopPlayer(inactiveLoop)));
    }
}

TEST_F(VideoAspectRatioControllerTest, AnInterruptionBeforeHalfASecondResumesLaterOnesRestart)
{
    struct Row {
        double interruptAt;
        bool resumes;
    };
    // Has to last beyond 0.5 seconds, or the second row's wait would never be met.
    const auto longClip = clip("long", 12);
    int n = 0;
    for (const Row row : { Row { 0.3, true }, Row { 0.5, false } }) {
        auto* w = widget("b" + std::to_string(n++), longClip, nullptr, nullptr, nullptr);
        w->playActivatedVideo();
        VideoPlayer* p = w->videoPlayerPressed.get();
        ASSERT_TRUE(stepUntil([&] { return p->isPlaying(); }));
        ASSERT_TRUE(stepUntil([&] { return p->time() >= row.interruptAt; }));
        // The wait ends on the first frame at or past the limit, so the real position can lie a
        // little above 0.3. It is read before the release, because a resumed clip must stand
        // exactly here.
        const double at = p->time();
        w->playDeactivatedVideo(); // nothing to play on release: everything stops next frame
        ui.step();
        EXPECT_FALSE(p->isPlaying());
        w->playActivatedVideo();
        if (row.resumes)
            EXPECT_NEAR(p->time(), at, 1e-9) << row.interruptAt;
        else
            EXPECT_EQ(p->time(), 0.0) << row.interruptAt;
    }
}

TEST_F(VideoAspectRatioControllerTest, TwoButtonsShareOneLoopPlayer)
{
    auto* a = widget("a", nullptr, nullptr, activeLoop, inactiveLoop);
    auto* b = widget("b", nullptr, nullptr, activeLoop, inactiveLoop);
    VideoPlayer* loop = loopPlayer(inactiveLoop);
    ASSERT_TRUE(loop);
    // One entry per loop clip, not per widget: two clips held by two widgets make two entries,
    // each with two registered objects.
    EXPECT_EQ(manager->synchRessourcesLoopKP.size(), 2u);
    EXPECT_EQ(manager->find(inactiveLoop)->registeredGOList.size(), 2u);
    a->playDeactivatedVideo();
    b->playDeactivatedVideo();
    ASSERT_TRUE(stepUntil([&] { return loop->isPlaying(); }));
    EXPECT_TRUE(showing(a, loop) && showing(b, loop));
    // Lets the loop move on, so that the time of 0 checked below can only come from a rewind.
    ui.step(10);
    a->playActivatedVideo();
    EXPECT_TRUE(loop->isPlaying()) << "the other button still shows it";
    // Nobody shows the loop any more after this press, so its player stops within the call; no
    // frame is stepped before the checks.
    b->playActivatedVideo();
    EXPECT_FALSE(loop->isPlaying());
    EXPECT_EQ(loop->time(), 0.0) << "paused and rewound";

    // Setting the same clip again must not register the widget twice; an extra entry would outlive
    // the widget and keep the shared player alive.
    a->setDeactivatedLoopVideoClip(inactiveLoop); // the clip it already holds
    EXPECT_EQ(manager->find(inactiveLoop)->registeredGOList.size(), 2u);
    // Destroying the button takes the widget with it, and the widget must give up its
    // registration. A step comes before the count is read so that the removal can take effect.
    a->object()->parent()->destroy();
    ui.step();
    EXPECT_EQ(manager->find(inactiveLoop)->registeredGOList.size(), 1u);
    b->object()->parent()->destroy();
    ui.step(2);
    EXPECT_TRUE(manager->synchRessourcesLoopKP.empty()) << "the last holder's leaving destroys the players";
}

TEST_F(VideoAspectRatioControllerTest, AClipThatFailsToPrepareIsTriedOnceAndThePressGoesOn)
{
    // The clip() helper only makes valid videos, so this one is built by hand from 1000 equal
    // bytes, with its size stated since it cannot be read from them.
    auto broken = std::make_shared<VideoClip>(
        "broken", std::make_shared<const std::vector<std::uint8_t>>(1000, std::uint8_t { 3 }), 16, 16, 1.0);
    auto* w = widget("b", broken, nullptr, activeLoop, nullptr);
    int errors = 0;
    w->videoPlayerPressed->errorReceived.connect([&](VideoPlayer&, const std::string&) { ++errors; });
    w->playActivatedVideo();
    ASSERT_TRUE(stepUntil([&] { return showing(w, loopPlayer(activeLoop)); })) << "as at the clip's end";
    // Sixty more frames leave room for repeated attempts, which would push the error count above
    // one. The count starts after the widget's first frame, so an earlier error is not in it;
    // hence at most one, not exactly one.
    ui.step(60);
    EXPECT_LE(errors, 1) << "not tried every second frame";
    EXPECT_TRUE(w->videoPlayerPressed->hasFailed());
    EXPECT_TRUE(ui.logged("Video clip \"broken\" cannot be played"));

    w->playDeactivatedVideo();
    // No step follows, so the failed clip has to be skipped at once, without a new attempt to
    // prepare it.
    w->playActivatedVideo();
    EXPECT_TRUE(showing(w, loopPlayer(activeLoop))) << "the failed slot acts as empty";
}

TEST_F(VideoAspectRatioControllerTest, AnchoringMovesThePicture)
{
    auto* w = widget("b", pressed, nullptr, nullptr, nullptr);
    w->setLeftVideoPos(true);
    w->setRightVideoPos(true);
    // Setting one position clears the others, so the later call wins. The right position spans
    // anchors 0.7 to 1.0, the right 30 percent of the parent.
    EXPECT_FALSE(w->leftVideoPos());
    EXPECT_TRUE(w->rightVideoPos());
    EXPECT_EQ(w->rectTransform->anchorMin(), glm::vec2(0.7f, 0.0f));
    EXPECT_EQ(w->rectTransform->anchorMax(), glm::vec2(1.0f, 1.0f));
    EXPECT_TRUE(w->aspectRatioFitter->enabled());
    // Clears the flags only; the anchors stay where the last position put them.
    w->ResetAllVideoPosBool();
    EXPECT_FALSE(w->rightVideoPos());
    EXPECT_EQ(w->rectTransform->anchorMin(), glm::vec2(0.7f, 0.0f)) << "the layout stays";
}

TEST(VideoLoopManager, IgnoresNullClipsAndUnknownOnes)
{
    uitest::UiScene ui;
    auto* manager = ui.scene().createObject("VideoLoopManager")->addComponent<VideoLoopManager>();
    EXPECT_EQ(manager->RegisterGameObject(nullptr, &ui.canvas()), nullptr);
    // A clip without data is enough here: it is never registered, so nothing tries to play it.
    auto c = std::make_shared<VideoClip>("c", nullptr, 4, 4, 1.0);
    EXPECT_EQ(manager->RegisterTextureToVideoPlayer(c, &ui.canvas()), nullptr);
    EXPECT_FALSE(manager->UnRegisterTexture(c, &ui.canvas()));
    EXPECT_FALSE(manager->UnRegisterGameObject(c, &ui.canvas()));
    // The failed lookups must not have left empty entries behind in the map.
    EXPECT_TRUE(manager->synchRessourcesLoopKP.empty());
}

} // namespace
