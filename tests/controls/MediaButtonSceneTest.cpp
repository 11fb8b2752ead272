// Buttons built by the project manager from their records play their clips as they are pressed.
#include "controls/VideoAspectRatioController.h"
#include "controls/VideoClipLiraryQEV.h"
#include "controls/VideoLoopManager.h"
#include "controls/WebpManager.h"
#include "controls/WebpPlayerGO.h"
#include "controls/buttonExtFunctions.h"
#include "controls/toggleButtonExtendedFunctions.h"
#include "controls/videoLoopPlayerData.h"
#include "tests/controls/LiveScene.h"
#include "tests/support/media/MediaFixtures.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

using namespace livetest;
using networkLayer::ctrlType;

namespace {

using Playing = WebpPlayerGO::AnimationCurrentlyPlaying;

// SetUp adds the clip managers LiveScene lacks, fills the registry with video clips and then loads
// the image resource. The helpers look clips and players up by name, so the tests can compare what
// a button shows with the exact objects the managers hold.
struct MediaButtonScene : ::testing::Test {
    LiveScene s;

    void SetUp() override
    {
        VideoClipLiraryQEV* library = nullptr;
        s.scene().build([&] {
            s.scene().createObject("VideoLoopManagerGO")->addComponent<VideoLoopManager>();
            s.scene().createObject("WebpManagerGO")->addComponent<WebpManager>();
            library = s.scene().createObject("VideoClipLibraryGO")->addComponent<VideoClipLiraryQEV>();
            return 0;
        });
        // The app wires the library before the registry's first reload; so does the test.
        for (const auto& clip : library->videoClipLibrary)
            s.manager().allVideoClips.push_back({ clip->name(), clip });

        // The game's animated image arrives as a resource list.
        const engine::Color32 red { 255, 0, 0, 255 }, blue { 0, 0, 255, 255 };
        auto badge = std::make_shared<networkLayer::resource>();
        badge->name = "badge";
        badge->type = networkLayer::resourceType::WEBP;
        badge->data = mediatest::encodeSolidWebP(8, 8, { { red, 100 }, { blue, 100 } });
        s.manager().clearAndAppendResources({ badge });
        // The reload spans frames, and the tests look "badge" up by name when their controls are
        // built, so it must be finished first.
        ASSERT_TRUE(stepUntil([&] { return !s.manager().isReloadingResources(); }));
    }

    // Bounded by both 1200 frames and 20 seconds, whichever ends first. The short sleep gives
    // playback real time to advance between frames. The condition is evaluated once more at the
    // end, so success on the last frame still counts; it must therefore be harmless to call
    // repeatedly.
    bool stepUntil(const std::function<bool()>& condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (int i = 0; i < 1200 && !condition() && std::chrono::steady_clock::now() < deadline; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            s.step();
        }
        return condition();
    }

    // Null when the registry has no resource of that name.
    std::shared_ptr<engine::VideoClip> clip(const char* name)
    {
        auto r = s.manager().getSelectedResource(name);
        return r ? r->videoClip : nullptr;
    }

    // Loop players belong to the manager and are found by clip, not by button. The result is null
    // while the manager has no entry for the clip.
    engine::VideoPlayer* loopPlayer(const char* name)
    {
        videoLoopPlayerData* data = VideoLoopManager::VideoLoopManagerStatic->find(clip(name));
        return data ? data->videoLoopPlayer.get() : nullptr;
    }

    // Playing alone is not enough: the button's picture must also use that player's texture. A
    // null player counts as not showing, so this can be polled before a loop player exists.
    bool showing(VideoAspectRatioController& video, engine::VideoPlayer* player)
    {
        return player && player->isPlaying() && video.rawImage->texture() == player->targetTexture();
    }
};

TEST_F(MediaButtonScene, APushButtonPlaysItsPressedClipThenLoopAndItsReleasedOnesWithTheReceivedWebP)
{
    // The record names no action block (-1) and the project holds none, so the test exercises the
    // clips alone.
    auto c = control(1, ctrlType::BUTTON, -1);
    c->pressedVideoClip = "flash";
    c->activatedLoopVideoClip = "pulse";
    c->releasedVideoClip = "sweep";
    c->deactivatedLoopVideoClip = "ring";
    // Intro and loop share one clip, so only the animation state can tell them apart below. The
    // inactive WebP clips stay unset on purpose for the release check.
    c->activeIntroWebpClip = "badge";
    c->activeLoopWebpClip = "badge";
    s.load(projectOf({ c }, {}));
    auto* ext = s.control(1)->getComponent<buttonExtFunctions>();
    ASSERT_NE(ext, nullptr);
    VideoAspectRatioController* video = ext->VARC.get();
    WebpPlayerGO* webp = ext->webpPlayerControllerGO.get();
    ASSERT_TRUE(video && webp);
    // Pointer equality shows that the button uses the registry's own clip and not a copy.
    EXPECT_EQ(video->pressedVideoClip(), clip("flash"));
    EXPECT_EQ(webp->activeIntroWebpClip, s.manager().getSelectedResource("badge")->webPClip);

    // Shown: the released state, the inactive loop after the released clip.
    ASSERT_TRUE(stepUntil([&] { return showing(*video, loopPlayer("ring")); }));

    // Pressed and held, unlike a click, so the active state lasts through the intro and the loop
    // until the release below.
    s.input().press(uitest::UiScene::centreOf(*s.control(1)));
    s.step();
    // The WebP state has switched after a single frame, so it is checked directly; the video side
    // is polled because its player needs time to start.
    EXPECT_EQ(webp->animationCurrentlyPlayingLoop, Playing::ACTIVE_INTRO);
    EXPECT_TRUE(webp->object()->activeSelf());
    ASSERT_TRUE(stepUntil([&] { return showing(*video, video->videoPlayerPressed.get()); }));
    ASSERT_TRUE(stepUntil([&] { return showing(*video, loopPlayer("pulse")); })) << "the active loop follows";
    ASSERT_TRUE(stepUntil([&] { return webp->animationCurrentlyPlayingLoop == Playing::ACTIVE_LOOP; }));

    s.input().release();
    s.step();
    EXPECT_FALSE(webp->object()->activeSelf()) << "no inactive WebP clips: the picture hides";
    ASSERT_TRUE(stepUntil([&] { return showing(*video, loopPlayer("ring")); }));
    // Hiding the active loop is not enough; its player must have stopped as well.
    EXPECT_FALSE(loopPlayer("pulse")->isPlaying());
}

TEST_F(MediaButtonScene, AToggleShowsItsPressedClipWhileOnAndItsReleasedLoopWhileOff)
{
    auto c = control(1, ctrlType::TOGGLE_BUTTON, -1);
    c->pressedVideoClip = "flash";
    // No activated loop is set, so while the toggle is on the picture stays with the pressed
    // clip's player.
    c->deactivatedLoopVideoClip = "ring";
    s.load(projectOf({ c }, {}));
    auto* ext = s.control(1)->getComponent<toggleButtonExtendedFunctions>();
    ASSERT_NE(ext, nullptr);
    VideoAspectRatioController* video = ext->VARC.get();
    ASSERT_NE(video, nullptr);
    ASSERT_TRUE(stepUntil([&] { return showing(*video, loopPlayer("ring")); }));

    // A full click, press and release: the toggle stays on afterwards, and it takes the second
    // click to bring the released loop back.
    ASSERT_TRUE(s.clickObject(*s.control(1)));
    ASSERT_TRUE(stepUntil([&] { return showing(*video, video->videoPlayerPressed.get()); }));
    ASSERT_TRUE(s.clickObject(*s.control(1)));
    ASSERT_TRUE(stepUntil([&] { return showing(*video, loopPlayer("ring")); }));
}

} // namespace
