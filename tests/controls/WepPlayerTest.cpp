/*
 * Checks a single animated-image player: how long frames stay up, when it raises its loop-point
 * and stopped events, how stops and clip changes are timed, and what happens with broken data.
 * Clips are encoded in memory from solid colours, and some tests then damage the bytes at offsets
 * found by walking the file's chunks. The fixture notes events in order, while record and runs
 * turn stepped frames into colours and their lengths, so 100 ms reads as about six frames. A
 * failed clip has to end with the same events as a finished one, since widgets wait for them.
 */
#include "controls/WepPlayer.h"

#include "controls/WebpManager.h"
#include "engine/TextAsset.h"
#include "tests/support/UiScene.h"
#include "tests/support/media/MediaFixtures.h"

#include <cstring>
#include <gtest/gtest.h>

using engine::Color32;
using mediatest::encodeSolidWebP;

namespace {

constexpr Color32 red { 255, 0, 0, 255 };
constexpr Color32 green { 0, 255, 0, 255 };
constexpr Color32 blue { 0, 0, 255, 255 };
constexpr Color32 none { 0, 0, 0, 0 };

// Wraps the bytes in the shared, read-only form that clips keep, so copies of a clip can refer to
// one buffer.
WebPClip::Bytes share(std::vector<std::uint8_t> bytes)
{
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
}

std::shared_ptr<WebPClip> clipOf(const std::string& name, const std::vector<std::pair<Color32, int>>& frames)
{
    return std::make_shared<WebPClip>(name, share(encodeSolidWebP(8, 8, frames)));
}

// Offset of the payload of the n-th chunk with that four-character code, searching the
// RIFF chunks and, inside ANMF, their sub-chunks; 0 when not found.
std::size_t findChunk(const std::vector<std::uint8_t>& file, const char* fourcc, int n)
{
    // Chunk sizes are stored with the lowest byte first; the value is put together byte by byte,
    // so it does not depend on the machine's byte order.
    auto le32 = [&](std::size_t at) {
        return static_cast<std::size_t>(file[at]) | static_cast<std::size_t>(file[at + 1]) << 8
            | static_cast<std::size_t>(file[at + 2]) << 16 | static_cast<std::size_t>(file[at + 3]) << 24;
    };
    // The first 12 bytes are the RIFF header: the tag, the file size and the WEBP tag. The bound
    // keeps a whole 8-byte chunk header inside the file.
    for (std::size_t at = 12; at + 8 <= file.size();) {
        const std::size_t size = le32(at + 4);
        // n is counted down only when the code matches, because && skips the right side otherwise.
        // With n = 1 the first match lowers it to 0 and the second one is returned.
        if (std::memcmp(&file[at], fourcc, 4) == 0 && n-- == 0)
            return at + 8;
        // Payloads of odd size are followed by a padding byte: size 13 moves on by 8 + 13 + 1 =
        // 22. Without it the walk would be one byte off from there on.
        at += 8 + size + (size & 1);
    }
    return 0;
}

// Every test starts with a stopped, non-looping player without a clip and an empty event list.
// Tests that need a loop set isLooping themselves.
struct WepPlayerTest : ::testing::Test {
    uitest::UiScene ui;
    WebpManager* manager = nullptr;
    WepPlayer* player = nullptr;
    std::vector<std::string> events;

    void SetUp() override
    {
        manager = ui.scene().createObject("WebpManager")->addComponent<WebpManager>();
        player = manager->makePlayer(&ui.canvas());
        player->isLooping = false;
        player->OnLoopingPointReached.connect([this] { events.push_back("loop point"); });
        player->OnStopped.connect([this] { events.push_back("stopped"); });
        ui.step();
    }

    // Reads one corner pixel, which is enough for solid colours. Without a texture it gives the
    // transparent none, which differs from every colour used in the clips.
    Color32 shown() const
    {
        const auto& t = player->decodedTexture2D;
        return t ? t->getPixel(0, t->height() - 1) : none;
    }

    // Colour on screen at each of `frames` frames, one stepped 60 fps frame apart.
    std::vector<Color32> record(int frames)
    {
        std::vector<Color32> seen;
        for (int i = 0; i < frames; ++i) {
            ui.step();
            seen.push_back(shown());
        }
        return seen;
    }
};

// Runs of equal colours: {colour, frames}.
std::vector<std::pair<Color32, int>> runs(const std::vector<Color32>& seen)
{
    std::vector<std::pair<Color32, int>> out;
    for (Color32 c : seen) {
        if (!out.empty() && out.back().first == c)
            ++out.back().second;
        else
            out.push_back({ c, 1 });
    }
    return out;
}

TEST_F(WepPlayerTest, EachFrameShowsForItsOwnDurationInEveryPass)
{
    player->isLooping = true;
    ASSERT_TRUE(player->ChangeWebpAnim(clipOf("rgb", { { red, 100 }, { green, 200 }, { blue, 300 } })));
    player->StartWebpAnim();
    EXPECT_EQ(shown(), none);
    // Two full passes of 36 steps and three steps of a third. Those three make a seventh run,
    // which proves that the sixth ended by itself; being cut short, the seventh is not compared.
    const auto r = runs(record(6 + 12 + 18 + 6 + 12 + 18 + 3));
    ASSERT_GE(r.size(), 7u);
    const std::vector<std::pair<Color32, int>> expected { { red, 6 }, { green, 12 }, { blue, 18 }, { red, 6 },
        { green, 12 }, { blue, 18 } };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(r[i].first, expected[i].first) << "run " << i;
        // One step of tolerance, since a frame can only change on a step and its end may fall just
        // before or after one.
        EXPECT_NEAR(r[i].second, expected[i].second, 1) << "run " << i << " (pass " << i / 3 + 1 << ")";
    }
    EXPECT_EQ(events, (std::vector<std::string>(2, "loop point")))
        << "a wrap at the start of each later pass";
}

TEST_F(WepPlayerTest, ANonLoopingPlayerRaisesTheLoopPointThenStopsOnItsFirstFrameAgain)
{
    ASSERT_TRUE(player->ChangeWebpAnim(clipOf("rg", { { red, 100 }, { green, 100 } })));
    player->StartWebpAnim();
    // The clip lasts 12 steps, so 20 steps run well past its end and would also catch events
    // raised twice.
    record(20);
    EXPECT_EQ(events, (std::vector<std::string> { "loop point", "stopped" }));
    EXPECT_EQ(shown(), red) << "the first frame again";
    EXPECT_EQ(player->playerState, WepPlayer::WebpPlayerState::STOPPED);

    events.clear();
    // The stop left the first frame on screen. The restart therefore goes on with the second frame
    // at the first step, instead of showing red for another 100 ms.
    player->StartWebpAnim();
    const auto r = runs(record(20));
    EXPECT_EQ(r[0].first, green) << "playing on from the second frame";
    EXPECT_NEAR(r[0].second, 6, 1) << "which keeps its duration after the restart";
    EXPECT_EQ(r[1].first, red);
}

TEST_F(WepPlayerTest, ALoopingPlayerRaisesTheLoopPointAtEveryWrapAndNeverStops)
{
    player->isLooping = true;
    player->ChangeWebpAnim(clipOf("rg", { { red, 100 }, { green, 100 } }));
    player->StartWebpAnim();
    // Three passes of 12 steps and three steps of the fourth make three wraps.
    record(12 * 3 + 3);
    EXPECT_EQ(events, (std::vector<std::string>(3, "loop point")));
    EXPECT_EQ(player->playerState, WepPlayer::WebpPlayerState::PLAYING);
}

TEST_F(WepPlayerTest, StopKinds)
{
    // Both rows stop a clip of 3 times 100 ms, or 18 steps, after its third step. Stopping at once
    // still lets the current frame finish and raises no loop point; the other kind plays the pass
    // to its end first.
    struct Row {
        WepPlayer::webpAnimStopType type;
        int framesToStop;
        std::vector<std::string> events;
    };
    const std::vector<Row> rows {
        // Three frames into the first frame of 6: the wrap is 15 frames on, the next frame 3.
        { WepPlayer::webpAnimStopType::UNTILL_LOOP_POINT, 15, { "loop point", "stopped" } },
        { WepPlayer::webpAnimStopType::IMMEDIATE, 3, { "stopped" } },
    };
    for (const Row& row : rows) {
        events.clear();
        player->isLooping = true;
        player->ChangeWebpAnim(clipOf("rgb", { { red, 100 }, { green, 100 }, { blue, 100 } }));
        player->StartWebpAnim();
        record(3); // on the first frame
        player->StopWebpAnim(row.type);
        int frames = 0;
        // The limit of 100 steps keeps a stop that never comes from hanging the test; the step
        // count then fails instead.
        while (player->playerState != WepPlayer::WebpPlayerState::STOPPED && frames < 100) {
            ui.step();
            ++frames;
        }
        EXPECT_NEAR(frames, row.framesToStop, 1) << static_cast<int>(row.type);
        EXPECT_EQ(events, row.events) << static_cast<int>(row.type);
    }
}

TEST_F(WepPlayerTest, ANewClipWhilePlayingWaitsForTheNextStopEvenWhenStartedAgain)
{
    player->isLooping = true;
    // Both frames are red, so any other colour within the old animation's passes would show that
    // the new clip came in too early.
    player->ChangeWebpAnim(clipOf("red", { { red, 100 }, { red, 100 } }));
    player->StartWebpAnim();
    record(3);
    auto oldTexture = player->decodedTexture2D;
    // The answer is true although nothing is loaded yet: the clip is kept for later and a stop is
    // requested along with it.
    EXPECT_TRUE(player->ChangeWebpAnim(clipOf("green", { { green, 100 } })));
    player->StartWebpAnim(); // cancels the stop that came with the change
    // More than two passes of 12 steps, so neither a frame change nor a wrap may bring in the
    // waiting clip.
    record(30);
    EXPECT_EQ(shown(), red) << "the old animation goes on";
    EXPECT_EQ(player->decodedTexture2D, oldTexture);

    player->StopWebpAnim(WepPlayer::webpAnimStopType::IMMEDIATE);
    // Eight steps cover the rest of the current 100 ms frame, after which the player stops and
    // loads the waiting clip. It stays stopped until it is started again.
    record(8);
    EXPECT_NE(player->decodedTexture2D, oldTexture) << "loaded at the stop";
    EXPECT_EQ(player->webPClip->name, "green");
    player->StartWebpAnim();
    record(3);
    EXPECT_EQ(shown(), green);
}

TEST_F(WepPlayerTest, AOneFrameLoopWrapsAtEveryStepButStaysForItsDuration)
{
    player->isLooping = true;
    player->ChangeWebpAnim(clipOf("one", { { blue, 100 } }));
    player->StartWebpAnim();
    // Taken before the first step so that only changes made during the recording count.
    const std::uint64_t before = player->decodedTexture2D->revision();
    // Sixty steps are one second, or ten frame durations. The first shows the frame and the other
    // nine are wraps.
    record(60);
    EXPECT_EQ(shown(), blue);
    const long loops = std::count(events.begin(), events.end(), "loop point");
    EXPECT_NEAR(loops, 9, 1) << "a wrap at every step from the second on, one step per 100 ms";
    EXPECT_EQ(player->webPFrameContinousDecode->framescount, 1);
    // About ten revisions are expected for ten frame durations, with one to spare; a texture
    // written at every step would reach 60.
    EXPECT_LE(player->decodedTexture2D->revision() - before, 11u) << "not uploaded every frame";
}

TEST_F(WepPlayerTest, LoadingTheSameFileTwiceMakesANewTextureEachTime)
{
    auto clip = clipOf("rg", { { red, 100 }, { green, 100 } });
    ASSERT_TRUE(player->ChangeWebpAnim(clip));
    auto first = player->decodedTexture2D;
    // The player is not playing, so the second change loads at once, and it must not reuse the
    // texture because the clip is the same.
    ASSERT_TRUE(player->ChangeWebpAnim(clip));
    EXPECT_NE(player->decodedTexture2D, first);
    EXPECT_EQ(player->decodedTexture2D->width(), 8);
}

TEST_F(WepPlayerTest, TheAssetNameSetterLoadsTheNameItIsGiven)
{
    const auto bytes = encodeSolidWebP(8, 8, { { red, 100 }, { green, 100 } });
    // A raw asset holds its data as a string, so the encoded bytes are copied into one.
    ui.engine().assets().add("spark",
        std::make_shared<engine::RawAsset>(
            engine::RawAsset { "spark", "webp", std::string(bytes.begin(), bytes.end()) }));
    // Setting the name loads that asset right away, with no step or start, as the texture check
    // below relies on.
    player->setAnimName("spark");
    EXPECT_EQ(player->animName(), "spark");
    ASSERT_TRUE(player->decodedTexture2D);
    EXPECT_EQ(player->decodedTexture2D->width(), 8) << "the new name was loaded, not the old one";
    EXPECT_FALSE(player->ChangeWebpAnim(std::string("no such asset")));
}

TEST_F(WepPlayerTest, AClipFormWithoutDataAnswersFalseAndStops)
{
    player->isLooping = true;
    player->ChangeWebpAnim(clipOf("rg", { { red, 100 }, { green, 100 } }));
    player->StartWebpAnim();
    record(2);
    // A null clip is refused and the current one is kept, but the player is still told to stop.
    EXPECT_FALSE(player->ChangeWebpAnim(std::shared_ptr<WebPClip>()));
    EXPECT_EQ(player->webPClip->name, "rg");
    // Long enough for the current frame of about six steps to run out, which is when the stop
    // takes effect.
    record(8);
    EXPECT_EQ(player->playerState, WepPlayer::WebpPlayerState::STOPPED);
    EXPECT_FALSE(player->ChangeWebpAnim(WebPClip::Bytes()));
}

// Failed loads and broken frames never leave a widget waiting for an end that never comes.
TEST_F(WepPlayerTest, FailuresEndAsANonLoopingPlayerWould)
{
    const auto good = encodeSolidWebP(8, 8, { { red, 100 }, { green, 100 }, { blue, 100 } });
    auto truncated = good;
    // Cuts the file four bytes into the first frame's payload, so the file header and the VP8X
    // chunk before it stay whole.
    truncated.resize(findChunk(good, "ANMF", 0) + 4);
    auto oversize = good;
    {
        // Canvas width and height minus one, 24 bits each, in the VP8X chunk.
        const std::size_t vp8x = findChunk(good, "VP8X", 0);
        // The sides are stored lowest byte first: 2099 is 0x0833 and gives 0x33, 0x08, 0x00. The
        // width takes payload bytes 4 to 6 and the height bytes 7 to 9.
        const int side = 2100 - 1;
        for (int k = 0; k < 2; ++k)
            for (int b = 0; b < 3; ++b)
                oversize[vp8x + 4 + k * 3 + b] = static_cast<std::uint8_t>(side >> (8 * b));
    }
    // Makes a copy in which only the n-th frame's image data is damaged. The chunk sizes stay as
    // they were, so the clip still loads and the fault shows only when that frame is decoded.
    auto brokenFrame = [&](int n) {
        auto bytes = good;
        const std::size_t frame = findChunk(good, "ANMF", n);
        // The size field lies in the four bytes before the payload. Its two low bytes are enough
        // for an 8 by 8 frame.
        const std::size_t size = bytes[frame - 4] | bytes[frame - 3] << 8;
        // Keep the frame header, its image chunk header and the bitstream's own header.
        for (std::size_t i = frame + 16 + 8 + 5; i < frame + size; ++i)
            bytes[i] = 0xff;
        return bytes;
    };
    struct Row {
        // Also serves as the clip's name, so the test can look for it in the log.
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool loads;
        const char* logged;
        std::vector<std::string> events;
    };
    const std::vector<Row> rows {
        { "bad header", std::vector<std::uint8_t>(64, 7), false, "Invalid WebP header detected",
            { "loop point", "stopped" } },
        { "valid header, broken body", truncated, false, "not loaded", { "loop point", "stopped" } },
        { "oversize canvas", oversize, false, "over the cap", { "loop point", "stopped" } },
        { "broken first frame", brokenFrame(0), true, "failed to decode", { "loop point", "stopped" } },
        { "broken middle frame", brokenFrame(1), true, "failed to decode", { "loop point", "stopped" } },
    };
    for (const Row& row : rows) {
        events.clear();
        player->isLooping = false;
        // A clip object without data is refused as well, before the row's own clip is tried.
        EXPECT_EQ(player->ChangeWebpAnim(std::make_shared<WebPClip>()), false);
        auto clip = std::make_shared<WebPClip>();
        clip->name = row.what;
        clip->data = share(row.bytes);
        // A bad header, a cut body or an oversize canvas is found while loading; a damaged frame
        // only during playback, so those two rows load with true.
        EXPECT_EQ(player->ChangeWebpAnim(clip), row.loads) << row.what;
        EXPECT_EQ(player->playerState, WepPlayer::WebpPlayerState::STOPPED) << row.what;
        // Starting after a failed load must still raise both events, or a widget waiting for the
        // intro's end would stay in it. Thirty steps outlast the 18 of an undamaged clip.
        player->StartWebpAnim();
        record(30);
        EXPECT_EQ(events, row.events) << row.what;
        EXPECT_TRUE(ui.logged(row.logged)) << row.what;
        EXPECT_TRUE(ui.logged(row.what)) << "the line names the clip: " << row.what;
        EXPECT_EQ(player->playerState, WepPlayer::WebpPlayerState::STOPPED) << row.what;
    }
}

TEST_F(WepPlayerTest, ABrokenMiddleFrameEndsThePassAndTheLoopGoesOn)
{
    auto bytes = encodeSolidWebP(8, 8, { { red, 100 }, { green, 100 }, { blue, 100 } });
    const std::size_t frame = findChunk(bytes, "ANMF", 1);
    const std::size_t size = bytes[frame - 4] | bytes[frame - 3] << 8;
    for (std::size_t i = frame + 16 + 8 + 5; i < frame + size; ++i)
        bytes[i] = 0xff;
    auto clip = std::make_shared<WebPClip>("broken", share(bytes));
    player->isLooping = true;
    ASSERT_TRUE(player->ChangeWebpAnim(clip));
    player->StartWebpAnim();
    // Green is the damaged second frame. The pass ends there and the loop begins again at the
    // first frame, so green never comes on screen.
    const auto r = runs(record(40));
    EXPECT_EQ(std::count(events.begin(), events.end(), "loop point"), 5) << "a pass of one frame per 100 ms";
    for (const auto& [colour, frames] : r)
        EXPECT_NE(colour, green);
    int failures = 0;
    // The damaged frame is met again in every pass, but only its first failure after a load may be
    // logged.
    for (const auto& line : ui.logLines())
        failures += line.find("failed to decode") != std::string::npos;
    EXPECT_EQ(failures, 1) << "one line per load";
}

TEST_F(WepPlayerTest, DestroyingAPlayerWaitsForItsJobInFlight)
{
    // The remainder gives zero, one or two frames between start and destruction, and the 20 ms
    // frames keep decoding busy, so the rounds catch the player at different stages of its work.
    for (int round = 0; round < 20; ++round) {
        auto* p = manager->makePlayer(&ui.canvas());
        p->ChangeWebpAnim(clipOf("rgb", { { red, 20 }, { green, 20 }, { blue, 20 } }));
        ui.step();
        p->StartWebpAnim();
        ui.step(round % 3);
        // Destroys the player within the call, so a job still running has to be waited for here,
        // before the memory it uses goes away.
        p->object()->destroyImmediate();
    }
    // There is no value to compare: the test passes by getting through all rounds without a crash
    // or a hang.
    SUCCEED();
}

} // namespace
