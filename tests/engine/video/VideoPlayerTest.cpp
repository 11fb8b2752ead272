/*
 * Plays small clips through a VideoPlayer in an Engine and checks the picture shown, the signals
 * raised and the player's state. The clips are mostly solid colours encoded in memory, so one
 * pixel tells which frame is on show. Preparation and decoding run off the main thread, so the
 * tests poll with stepUntil(), whose zero-length steps let the engine run without adding play
 * time. stepPlaying() first waits until decoding ahead is full and only then moves time. The
 * signals connected in SetUp() feed counters that the tests compare.
 */
#include "engine/video/VideoPlayer.h"

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/FakePlatform.h"
#include "engine/SceneObject.h"
#include "engine/video/VideoDecoder.h"
#include "tests/support/log/LogCapture.h"
#include "tests/support/media/MediaFixtures.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace engine;
using mediatest::near;

namespace {

constexpr Color32 red { 230, 20, 20, 255 };
constexpr Color32 green { 20, 220, 30, 255 };
constexpr Color32 blue { 20, 30, 220, 255 };
constexpr Color32 yellow { 230, 220, 20, 255 };
// Any two of the four colours differ by at least 190 in some channel, so 24 leaves room for
// encoding loss without taking one frame for another.
constexpr int tolerance = 24;

std::shared_ptr<const std::vector<std::uint8_t>> share(std::vector<std::uint8_t> bytes)
{
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
}

// Member order matters: engine is built from platform and clock, so both are declared before it
// and are destroyed after it.
struct VideoPlayerTest : ::testing::Test {
    testsupport::LogCapture log;
    FakePlatform platform;
    ManualClock clock;
    Engine engine { platform, clock };
    VideoPlayer* player = nullptr;
    int loopPoints = 0;
    int prepared = 0;
    int starts = 0;
    std::vector<std::string> errors;

    void SetUp() override
    {
        player = engine.scene().createObject("video")->addComponent<VideoPlayer>();
        player->loopPointReached.connect([this](VideoPlayer&) { ++loopPoints; });
        player->prepareCompleted.connect([this](VideoPlayer&) { ++prepared; });
        player->started.connect([this](VideoPlayer&) { ++starts; });
        player->errorReceived.connect([this](VideoPlayer&, const std::string& e) { errors.push_back(e); });
        engine.step(0.0);
    }

    // Each colour becomes one frame, so at 10 frames a second four colours last 0.4 s. The check
    // is an EXPECT because gtest's ASSERT macros need a void function; a clip that fails to open
    // is returned as null.
    std::shared_ptr<VideoClip> clipOf(
        const std::vector<Color32>& colours, int fps = 10, int w = 32, int h = 32)
    {
        std::string error;
        auto clip
            = VideoClip::fromBytes("clip", share(mediatest::encodeSolidWebm(w, h, colours, fps)), &error);
        EXPECT_TRUE(clip) << error;
        return clip;
    }

    // Steps zero-length frames until the condition holds; bounded so a fault fails the test.
    bool stepUntil(const std::function<bool()>& condition)
    {
        // The deadline uses real time, since the worker threads do not follow the engine's own
        // clock.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The condition is tested before the first step, so one that already holds costs no step.
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            engine.step(0.0);
        }
        return true;
    }

    // Waits for failure as well as success, so a broken clip does not use up the ten seconds. The
    // ASSERT leaves only this helper; the calling test carries on.
    void prepare()
    {
        player->prepare();
        ASSERT_TRUE(stepUntil([&] { return player->isPrepared() || player->hasFailed(); }));
    }

    // One frame of dt seconds, once the worker has decoded what it may, so what is shown
    // depends on time only.
    void stepPlaying(double dt)
    {
        ASSERT_TRUE(stepUntil([&] { return player->isDecodeAheadFull(); }));
        engine.step(dt);
    }

    // Texture rows count from the bottom, so the top row of a 32-pixel clip is row 31. Needs a
    // player that already has its target texture.
    Color32 topLeft() const
    {
        const auto& t = player->targetTexture();
        return t->getPixel(0, t->height() - 1);
    }
};

TEST_F(VideoPlayerTest, PreparesOffTheMainThreadAndShowsEachFrameInOrderForItsDuration)
{
    player->setClip(clipOf({ red, green, blue, yellow }));
    EXPECT_EQ(player->width(), 32) << "the size is known before preparing";
    player->prepare();
    player->prepare(); // a call while preparing does nothing
    ASSERT_TRUE(stepUntil([&] { return player->isPrepared(); }));
    EXPECT_EQ(prepared, 1);
    ASSERT_TRUE(player->targetTexture());
    EXPECT_EQ(player->targetTexture()->width(), 32);
    EXPECT_TRUE(near(topLeft(), red, tolerance)) << mediatest::describe(topLeft());

    player->play();
    EXPECT_EQ(starts, 1);
    // Entry i is the colour at i x 0.05 s, and each 0.1 s frame fills two entries. Entry 0 was
    // checked before play(), so the loop starts at 1 and ends at 0.35 s, still on yellow; the next
    // step reaches 0.4 s, the end.
    const std::vector<Color32> expected { red, red, green, green, blue, blue, yellow, yellow };
    for (std::size_t i = 1; i < expected.size(); ++i) {
        stepPlaying(0.05);
        EXPECT_TRUE(near(topLeft(), expected[i], tolerance))
            << "at " << player->time() << " s: " << mediatest::describe(topLeft());
    }
    EXPECT_EQ(loopPoints, 0) << "the last frame stays for its duration";
    stepPlaying(0.05);
    EXPECT_EQ(loopPoints, 1) << "the end of the clip";
    EXPECT_FALSE(player->isPlaying());

    player->play();
    stepPlaying(0.01);
    EXPECT_TRUE(near(topLeft(), red, tolerance))
        << "a player at its end plays from the start again: " << mediatest::describe(topLeft()) << " at "
        << player->time();
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(VideoPlayerTest, ALoopGoesBackToTheStartAndRaisesEachWrap)
{
    player->setClip(clipOf({ red, green, blue }));
    player->setLooping(true);
    player->play(); // prepares first, then plays
    ASSERT_TRUE(stepUntil([&] { return player->isPlaying(); }));
    for (int pass = 0; pass < 3; ++pass) {
        for (Color32 colour : { red, green, blue }) {
            // Red is already on show when the first pass begins, so that pass takes no step for
            // it. In later passes the step to red is the one that wraps.
            if (pass > 0 || colour != red)
                stepPlaying(0.1);
            EXPECT_TRUE(near(topLeft(), colour, tolerance))
                << "pass " << pass << ": " << mediatest::describe(topLeft());
        }
        // The wrap into a pass is counted at its first step, so the count equals the pass number:
        // 0, 1, then 2.
        EXPECT_EQ(loopPoints, pass);
    }
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(VideoPlayerTest, TimeSeeksAndZeroRewinds)
{
    player->setClip(clipOf({ red, green, blue, yellow }));
    prepare();
    player->play();
    // 0.25 s falls in the third frame, which lasts from 0.2 to 0.3 s.
    stepPlaying(0.25);
    EXPECT_TRUE(near(topLeft(), blue, tolerance));
    player->setTime(0.0);
    // A zero-length step shows the frame sought without moving time, which lets the position be
    // checked exactly further down.
    stepPlaying(0.0);
    EXPECT_TRUE(near(topLeft(), red, tolerance)) << "0 rewinds";
    player->setTime(0.3);
    stepPlaying(0.0);
    EXPECT_TRUE(near(topLeft(), yellow, tolerance)) << mediatest::describe(topLeft());
    EXPECT_NEAR(player->time(), 0.3, 1e-9);
}

TEST_F(VideoPlayerTest, HoldsAtMostThreeFramesWhileNothingIsShown)
{
    std::vector<Color32> many(30, red);
    player->setClip(clipOf(many));
    prepare();
    player->play();
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(stepUntil([&] { return player->isDecodeAheadFull(); }));
        // The pause gives the worker a chance to decode past the limit before the count is read.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_LE(player->decodedFramesHeld(), 3);
    }
    player->pause();
    // A whole second passes while paused, yet the only frame shown is still the one from the
    // preparation.
    engine.step(1.0);
    ASSERT_TRUE(stepUntil([&] { return player->isDecodeAheadFull(); }));
    EXPECT_LE(player->decodedFramesHeld(), 3);
    EXPECT_EQ(player->framesShown(), 1) << "a player that is not stepped forward shows nothing new";
}

TEST_F(VideoPlayerTest, ShowsThePictureUpright)
{
    const Color32 top = green, bottom = blue;
    std::string error;
    // The picture's y counts down from the top, so y below 16 is the upper half, while texture
    // rows count up from the bottom.
    auto clip = VideoClip::fromBytes("halves",
        share(mediatest::encodeWebm(32, 32, 2, 10, [&](int, int, int y) { return y < 16 ? top : bottom; })),
        &error);
    ASSERT_TRUE(clip) << error;
    player->setClip(clip);
    prepare();
    const auto& t = *player->targetTexture();
    EXPECT_TRUE(near(t.getPixel(0, 31), top, tolerance)) << "row 31 is the top row of the texture";
    EXPECT_TRUE(near(t.getPixel(0, 0), bottom, tolerance));
}

TEST(VideoClip, RefusesWhatIsNotAPlayableVideo)
{
    testsupport::LogCapture log;
    const auto valid = mediatest::encodeSolidWebm(16, 16, { red, green }, 10);
    // Only the width is beyond the limit, so one side is enough for a refusal.
    const auto wide = mediatest::encodeSolidWebm(4200, 16, { red }, 10);
    struct Row {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    const std::vector<Row> rows {
        { "empty", {}, "no video data" },
        { "garbage", std::vector<std::uint8_t>(4096, 0x5a), "" },
        { "truncated header", std::vector<std::uint8_t>(valid.begin(), valid.begin() + 40), "" },
        { "4200 x 16", wide, "beyond 4096 a side" },
    };
    for (const Row& row : rows) {
        std::string error;
        EXPECT_FALSE(VideoClip::fromBytes(row.what, share(row.bytes), &error)) << row.what;
        EXPECT_FALSE(error.empty()) << row.what;
        EXPECT_NE(error.find(row.reason), std::string::npos) << row.what << ": " << error;
    }
    auto ok = VideoClip::fromBytes("valid", share(valid));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->width(), 16);
    // Two frames at 10 a second last 0.2 s; the margin is just over one frame, so a duration that
    // leaves out the last frame passes too.
    EXPECT_NEAR(ok->duration(), 0.2, 0.101);
}

TEST_F(VideoPlayerTest, AClipThatFailsToPrepareIsTriedOnceUntilAnotherClipComes)
{
    // Built directly and not through fromBytes(), with a stated size and duration, so the
    // unplayable bytes reach the player and fail during preparation.
    player->setClip(
        std::make_shared<VideoClip>("broken", share(std::vector<std::uint8_t>(2048, 0x11)), 64, 64, 1.0));
    player->play();
    ASSERT_TRUE(stepUntil([&] { return player->hasFailed(); }));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(log.contains("Video clip \"broken\" cannot be played"));
    player->prepare();
    player->play();
    engine.step(0.1);
    EXPECT_FALSE(player->isPreparing());
    EXPECT_EQ(errors.size(), 1u) << "not tried again";
    EXPECT_EQ(prepared, 0);

    // Setting another clip clears the failure, so preparing works again.
    player->setClip(clipOf({ red }));
    prepare();
    EXPECT_TRUE(player->isPrepared());
}

TEST_F(VideoPlayerTest, AClipCutShortEndsWhereItsDataEndsAndRaisesItsLoopPoint)
{
    std::vector<Color32> colours(20, red);
    auto bytes = mediatest::encodeSolidWebm(32, 32, colours, 10);
    bytes.resize(bytes.size() / 2);
    auto clip = VideoClip::fromBytes("cut", share(bytes));
    ASSERT_TRUE(clip);
    player->setClip(clip);
    prepare();
    player->play();
    // The uncut clip would last 2 s; 30 steps cover 3 s, so the loop ends even if the loop point
    // never comes.
    for (int i = 0; i < 30 && loopPoints == 0; ++i)
        stepPlaying(0.1);
    EXPECT_EQ(loopPoints, 1);
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(VideoPlayerTest, AnExceptionInTheWorkerFailsTheClipAndTheAppGoesOn)
{
    // Atomic because the hook runs on the decoding threads, and static so the lambda needs no
    // capture. It is set to zero first because a static keeps its value if the test runs again in
    // the same process.
    static std::atomic<int> frames { 0 };
    frames = 0;
    // The preparation decodes the first frame; the worker's first frame runs out of memory.
    VideoDecoder::beforeNextFrame = [] {
        if (++frames > 1)
            throw std::bad_alloc();
    };
    // Removes the hook even when an ASSERT leaves the test early; otherwise later tests would
    // throw in their decoders.
    struct Unhook {
        ~Unhook() { VideoDecoder::beforeNextFrame = nullptr; }
    } unhook;
    player->setClip(clipOf(std::vector<Color32>(10, red)));
    player->play();
    ASSERT_TRUE(stepUntil([&] { return player->hasFailed(); }));
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(loopPoints, 1) << "what waits for the clip's end goes on";
    EXPECT_TRUE(log.contains("Stack: "));
    EXPECT_TRUE(log.contains("Video clip \"clip\" cannot be played"));
    player->play();
    engine.step(0.1);
    EXPECT_FALSE(player->isPlaying()) << "the failed clip is not tried again";

    // The counter is already past 1, so with the hook still in place the next clip would fail on
    // its first frame.
    VideoDecoder::beforeNextFrame = nullptr;
    player->setClip(clipOf({ green, blue }));
    player->play();
    ASSERT_TRUE(stepUntil([&] { return player->isPlaying(); }));
    // The count stands at 1 from the failure, so the loop runs until the new clip's own end makes
    // it 2.
    for (int i = 0; i < 5 && loopPoints == 1; ++i)
        stepPlaying(0.1);
    EXPECT_EQ(loopPoints, 2) << "another clip plays to its end";
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(VideoPlayerTest, StopAndDestroyJoinTheWorkerAndThePreparation)
{
    std::vector<Color32> many(30, green);
    auto clip = clipOf(many);
    player->setClip(clip);
    player->play();
    ASSERT_TRUE(stepUntil([&] { return player->isPlaying(); }));
    engine.step(0.1);
    player->stop();
    EXPECT_FALSE(player->isPrepared());
    EXPECT_FALSE(player->isPlaying());

    // No engine step comes between this call and the destruction, so the object goes while its
    // preparation may still be running.
    player->prepare();
    player->object()->destroyImmediate(); // preparation in flight
    auto* second = engine.scene().createObject("second")->addComponent<VideoPlayer>();
    second->setClip(clip);
    // Looping keeps the player from reaching an end, so it is still playing when it is destroyed.
    second->setLooping(true);
    second->play();
    ASSERT_TRUE(stepUntil([&] { return second->isPlaying(); }));
    engine.step(0.05);
    second->object()->destroyImmediate(); // worker decoding ahead
    // Getting here is the result: neither destruction hung or crashed.
    SUCCEED();
}

} // namespace
