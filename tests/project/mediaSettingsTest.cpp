// The media settings of buttons and toggles: clips by registry name, anchoring, hit test.
#include "controls/VideoAspectRatioController.h"
#include "controls/WebpPlayerGO.h"
#include "controls/alphaHitTest.h"
#include "controls/buttonExtFunctions.h"
#include "project/templateGlobalManager.h"
#include "tests/support/ProjectScene.h"
#include "tests/support/media/MediaFixtures.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using networkLayer::ctrlType;
using networkLayer::templateCtrl;
using uitest::record;

// A resource with a name and nothing else. The fixture attaches a clip where one is wanted;
// without one the name is known but yields no clip.
std::shared_ptr<networkLayer::resource> resource(const char* name)
{
    auto r = std::make_shared<networkLayer::resource>();
    r->name = name;
    return r;
}

// Registers one video clip, one WebP clip and the two names that stand for no clip, so the tests
// can set a known name, a "none" name and an unknown name against each other. The registry belongs
// to the scene, which is new for each test.
class MediaSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto clip = resource("intro");
        clip->videoClip = std::make_shared<engine::VideoClip>("intro", nullptr, 16, 16, 1.0);
        s.manager().allResources["intro"] = clip;
        auto none = resource("None");
        // Has to be registered although it holds no clip: a name found without a clip switches the
        // player off, whereas a name not found leaves the player as it was.
        s.manager().allResources["None"] = none;
        auto webp = resource("spin");
        const engine::Color32 red { 255, 0, 0, 255 };
        // The clip gets real encoded data, a 4 x 4 red picture made in memory, so the test needs
        // no file on disk.
        webp->webPClip = std::make_shared<WebPClip>("spin",
            std::make_shared<const std::vector<std::uint8_t>>(
                mediatest::encodeSolidWebP(4, 4, { { red, 100 } })));
        s.manager().allResources["spin"] = webp;
        s.manager().allResources["None Webp"] = resource("None Webp");
    }

    // A control of that type loaded from the record on a hidden screen, and its record read back.
    std::shared_ptr<templateCtrl> roundTrip(const std::shared_ptr<templateCtrl>& c, engine::SceneObject*& GO)
    {
        s.load(uitest::projectOf({ c }));
        GO = s.control(c->ID);
        // The entry pairs the object with its record. If the control was not registered the result
        // is null, which the callers catch with a fatal check.
        const auto* entry = s.manager().getFullControlData(GO);
        std::vector<std::int32_t> blocks;
        return entry ? s.manager().getDataOfControl(*entry, blocks) : nullptr;
    }

    uitest::ProjectScene s;
};

TEST_F(MediaSettings, ClipsPositionsAndColoursGoBothWaysForButtonsAndToggles)
{
    for (ctrlType type : { ctrlType::BUTTON, ctrlType::TOGGLE_BUTTON }) {
        SCOPED_TRACE(static_cast<int>(type));
        // Screen 2 is not the one shown below, so the settings have to arrive while the control is
        // hidden.
        auto c = record(3, type, 2);
        c->releasedVideoClip = "intro";
        c->pressedVideoClip = "None";
        // These three lines cover the outcomes of a name: a clip is set, the clip is cleared, or
        // the widget keeps what it had. The last two save alike here, because the template starts
        // without a clip.
        c->activatedLoopVideoClip = "not registered";
        c->releasedVideoClipColor = { 0.1f, 0.2f, 0.3f, 0.4f };
        // Both flags are set on purpose to see which one wins. The save has to return one
        // position, and it is the right one.
        c->leftVideoPos = true;
        c->rightVideoPos = true;
        c->activeLoopWebpClip = "spin";
        c->inactiveLoopWebpClip = "None Webp";
        c->inactiveIntroWebpClipColor = { 0.5f, 0.6f, 0.7f, 0.8f };
        c->strechWebpPos = true;
        // A video control on a hidden screen still takes its settings.
        s.screens.show(1);
        engine::SceneObject* GO = nullptr;
        auto back = roundTrip(c, GO);
        ASSERT_NE(back, nullptr);
        auto* video = GO->getComponentInChildren<VideoAspectRatioController>(true);
        ASSERT_NE(video, nullptr);
        EXPECT_EQ(video->pressedVideoClip(), nullptr) << "\"None\" switches the player off";
        EXPECT_EQ(back->releasedVideoClip, "intro");
        EXPECT_FALSE(back->pressedVideoClip) << "no clip saves unset";
        EXPECT_FALSE(back->activatedLoopVideoClip) << "an unknown name keeps the template's (none)";
        EXPECT_FLOAT_EQ(back->releasedVideoClipColor.b, 0.3f);
        EXPECT_FALSE(back->leftVideoPos) << "left and right give right only";
        EXPECT_TRUE(back->rightVideoPos);
        EXPECT_EQ(back->activeLoopWebpClip, "spin");
        EXPECT_FALSE(back->inactiveLoopWebpClip);
        EXPECT_FLOAT_EQ(back->inactiveIntroWebpClipColor.g, 0.6f);
        EXPECT_TRUE(back->strechWebpPos);
        EXPECT_FALSE(back->randomStartVideoClip);

        // A later record naming an unknown clip keeps the clip the widget holds.
        auto again = std::make_shared<templateCtrl>(*c);
        again->releasedVideoClip = "gone";
        s.manager().loadControl(GO, *again);
        EXPECT_EQ(video->releasedVideoClip()->name(), "intro");
    }
}

// Compares three things: what the record asks for, what the image uses, and what a save gives
// back.
TEST_F(MediaSettings, TheHitTestThresholdIsInForceFromTheFirstFrameOnlyWhileOn)
{
    struct Case {
        bool on;
        float threshold;
        float imageThreshold;
        float savedThreshold;
    };
    // Switched off, the image gets 0 while the save still returns 0.5, so the setting survives
    // until it is switched on again. A threshold that is not a number becomes 1, on the image and
    // in the save.
    const Case cases[] = {
        { true, 0.5f, 0.5f, 0.5f },
        { false, 0.5f, 0.0f, 0.5f },
        { true, NAN, 1.0f, 1.0f },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.on) + " " + std::to_string(k.threshold));
        auto c = record(4, ctrlType::BUTTON);
        c->AlphaHitTestActivated = k.on;
        c->alphaHitTestThreshold = k.threshold;
        engine::SceneObject* GO = nullptr;
        // The save is read before the frame and the image threshold after it, so the record must
        // be right without a frame having run.
        auto back = roundTrip(c, GO);
        s.step();
        ASSERT_NE(back, nullptr);
        auto* face = GO->getComponentInChildren<buttonExtFunctions>(true)->normalImage.get();
        EXPECT_FLOAT_EQ(face->alphaHitTestMinimumThreshold(), k.imageThreshold);
        EXPECT_EQ(back->AlphaHitTestActivated, k.on);
        EXPECT_FLOAT_EQ(back->alphaHitTestThreshold, k.savedThreshold);
    }
    // The warning comes from the case with NAN, the only one that gives an invalid number.
    EXPECT_TRUE(s.logged("hit-test threshold is not a number"));
}

} // namespace
