/*
 * Checks that clip names in a control's record reach its video and WebP widgets, play in the right
 * order and can be written back to another record. The fixture fills a fake resource set with the
 * library's built-in videos and one small generated WebP, and the fill functions look the record's
 * names up there. Playback then advances only as the scene is stepped, so the main test polls the
 * players' state between frames. Looping videos are found by clip through the static
 * VideoLoopManager, which therefore has to be in the scene before a loop is looked up.
 */
#include "controls/ClipWidgetRecords.h"

#include "controls/VideoAspectRatioController.h"
#include "controls/VideoClipLiraryQEV.h"
#include "controls/VideoLoopManager.h"
#include "controls/WebpManager.h"
#include "controls/WebpPlayerGO.h"
#include "controls/videoLoopPlayerData.h"
#include "tests/support/FakeClipResources.h"
#include "tests/support/UiScene.h"
#include "tests/support/media/MediaFixtures.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

using Playing = WebpPlayerGO::AnimationCurrentlyPlaying;

// Builds one button with a video widget and a WebP widget as its children, the arrangement that
// the fill and write functions search from the button.
struct ClipWidgetRecordsTest : ::testing::Test {
    uitest::UiScene ui;
    FakeClipResources clips;
    engine::SceneObject* button = nullptr;
    VideoAspectRatioController* video = nullptr;
    WebpPlayerGO* webp = nullptr;

    void SetUp() override
    {
        // The managers come first; the test later reaches the video loops through the static
        // pointer to this one.
        ui.scene().createObject("VideoLoopManager")->addComponent<VideoLoopManager>();
        ui.scene().createObject("WebpManager")->addComponent<WebpManager>();
        auto* library = ui.scene().createObject("VideoClipLibrary")->addComponent<VideoClipLiraryQEV>();
        for (const auto& clip : library->videoClipLibrary)
            clips.videos[clip->name()] = clip;
        // Two solid frames, red then blue, make "badge" a real animation with an end, so that an
        // intro made from it can finish and hand over to the loop.
        const engine::Color32 red { 255, 0, 0, 255 }, blue { 0, 0, 255, 255 };
        clips.webps["badge"] = std::make_shared<WebPClip>("badge",
            std::make_shared<const std::vector<std::uint8_t>>(
                mediatest::encodeSolidWebP(8, 8, { { red, 100 }, { blue, 100 } })));
        button = ui.scene().createUiObject("Button", &ui.canvas());
        video = ui.scene().createUiObject("video", button)->addComponent<VideoAspectRatioController>();
        auto* webpObject = ui.scene().createUiObject("webp", button);
        webpObject->addComponent<engine::ui::RawImage>();
        webpObject->addComponent<engine::ui::AspectRatioFitter>();
        webp = webpObject->addComponent<WebpPlayerGO>();
    }

    // Steps the scene until the condition holds, for at most 600 frames or 20 seconds. The short
    // sleep lets real time pass between frames.
    bool stepUntil(const std::function<bool()>& condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (int i = 0; i < 600 && !condition() && std::chrono::steady_clock::now() < deadline; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ui.step();
        }
        // Asked once more, so a state reached by the very last step still counts.
        return condition();
    }
};

TEST_F(ClipWidgetRecordsTest, ARecordNamingBuiltInClipsAndAWebPPlaysIntrosThenLoops)
{
    // Pressed and released clips play once, and the activated and deactivated clips loop after
    // them. "badge" serves as both the active intro and the active loop, so only the player's
    // state tells the two apart.
    networkLayer::templateCtrl record;
    record.pressedVideoClip = "flash";
    record.releasedVideoClip = "sweep";
    record.activatedLoopVideoClip = "pulse";
    record.deactivatedLoopVideoClip = "ring";
    record.pressedVideoClipColor = { 1, 0.5f, 0.5f, 1 };
    record.rightVideoPos = true;
    record.activeIntroWebpClip = "badge";
    record.activeLoopWebpClip = "badge";
    record.inactiveLoopWebpClip = "nothing by this name";
    record.centreWebpPos = true;
    ASSERT_TRUE(fillVideoWidget(*button, record, clips));
    ASSERT_TRUE(fillWebpWidget(*button, record, clips));
    EXPECT_EQ(video->pressedVideoClip()->name(), "flash");
    EXPECT_FALSE(webp->inactiveLoopWebpClip) << "a name that names nothing leaves the slot";
    EXPECT_TRUE(video->rightVideoPos());
    EXPECT_TRUE(webp->centreWebpPos());
    ui.step();

    // The press: both intros, then both loops.
    video->playActivatedVideo();
    webp->StartActiveWebpSequence();
    // Checked before any further frame: the sequence enters its intro within the call itself.
    EXPECT_EQ(webp->animationCurrentlyPlayingLoop, Playing::ACTIVE_INTRO);
    ASSERT_TRUE(stepUntil([&] { return video->videoPlayerPressed->isPlaying(); }));
    // The pressed clip's colour from the record tints the image while that clip plays.
    EXPECT_EQ(video->rawImage->color(), glm::vec4(1, 0.5f, 0.5f, 1));
    // The loop's player belongs to the manager's entry for the clip, not to the widget, so it has
    // to be looked up.
    auto* pulse = VideoLoopManager::VideoLoopManagerStatic->find(clips.videos["pulse"]);
    ASSERT_TRUE(pulse);
    ASSERT_TRUE(stepUntil([&] { return pulse->videoLoopPlayer->isPlaying(); })) << "the active loop follows";
    // The widget shows the loop by pointing its image at the texture of the manager's player.
    EXPECT_EQ(video->rawImage->texture(), pulse->videoLoopPlayer->targetTexture());
    ASSERT_TRUE(stepUntil([&] { return webp->animationCurrentlyPlayingLoop == Playing::ACTIVE_LOOP; }));

    // The release: the released clip, then the inactive loop; the WebP hides (no inactive clips).
    video->playDeactivatedVideo();
    webp->StartInactiveWebpSequence();
    // The record names no inactive intro, and its inactive loop was not found, so nothing is left
    // to show.
    EXPECT_FALSE(webp->object()->activeSelf());
    auto* ring = VideoLoopManager::VideoLoopManagerStatic->find(clips.videos["ring"]);
    ASSERT_TRUE(stepUntil([&] { return ring->videoLoopPlayer->isPlaying(); }));
    // By the time the inactive loop runs, the active one must have stopped.
    EXPECT_FALSE(pulse->videoLoopPlayer->isPlaying());

    // Starts from an empty record, so the values checked below can only have come from the
    // widgets.
    networkLayer::templateCtrl saved;
    ASSERT_TRUE(writeVideoWidget(*button, saved));
    ASSERT_TRUE(writeWebpWidget(*button, saved));
    EXPECT_EQ(saved.deactivatedLoopVideoClip, "ring");
    EXPECT_EQ(saved.activeIntroWebpClip, "badge");
    // The unknown name is not carried over: an empty slot is written back as no name.
    EXPECT_FALSE(saved.inactiveLoopWebpClip);
    EXPECT_EQ(saved.pressedVideoClipColor, record.pressedVideoClipColor);
    EXPECT_TRUE(saved.rightVideoPos);
    EXPECT_TRUE(saved.centreWebpPos);
}

// The slider has neither widget below it, so filling and writing both return false.
TEST_F(ClipWidgetRecordsTest, AControlWithoutTheWidgetIsLeftAlone)
{
    auto* bare = ui.scene().createUiObject("Slider", &ui.canvas());
    networkLayer::templateCtrl record;
    EXPECT_FALSE(fillVideoWidget(*bare, record, clips));
    EXPECT_FALSE(writeWebpWidget(*bare, record));
}

} // namespace
