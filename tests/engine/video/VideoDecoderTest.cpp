/*
 * Checks that frames claiming too large a size are refused without the process growing by the
 * memory they would need, and that clips up to the side limit decode to their end. Both tests go
 * through decode(), which opens a clip, pulls one frame at a time and lists the step each pull
 * returned. The list is then compared with the expected one, and it is empty when the clip did not
 * open.
 */
#include "engine/video/VideoDecoder.h"

#include "tests/support/media/MediaFixtures.h"
#include "tests/support/media/PeakResident.h"

#include <cstdio>
#include <gtest/gtest.h>

using namespace engine;

namespace {

VideoDecoder::Bytes share(std::vector<std::uint8_t> bytes)
{
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
}

// Opens the clip and decodes up to `frames` frames; the steps taken, "open" when it did not open.
std::vector<VideoDecoder::Step> decode(const VideoDecoder::Bytes& bytes, int frames, std::string& error)
{
    std::vector<VideoDecoder::Step> steps;
    auto decoder = VideoDecoder::open(bytes, error);
    if (!decoder)
        return steps;
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < frames; ++i) {
        double pts = 0.0;
        steps.push_back(decoder->next(rgba, pts, error));
        // The step that ends the run is recorded before the break, so a refused second frame gives
        // Frame, Error.
        if (steps.back() != VideoDecoder::Step::Frame)
            break;
        EXPECT_EQ(rgba.size(), static_cast<std::size_t>(decoder->width()) * decoder->height() * 4);
    }
    return steps;
}

// 8192 x 8192 frames cost about 100 MiB each once a decoder sets one up; a refusal from
// the declared sizes costs next to nothing.
constexpr std::int64_t refusalBudget = 24 * 1024 * 1024;

TEST(VideoDecoder, FramesClaimingSizesBeyondTheCapsAreRefusedBeforeTheirBuffersExist)
{
    using Step = VideoDecoder::Step;
    struct Row {
        const char* what;
        VideoDecoder::Bytes bytes;
        std::vector<Step> steps; // empty: refused when opening
    };
    const std::vector<Row> rows {
        { "8192 x 8192 key frame", share(mediatest::oversizedKeyFrameWebm()), {} },
        { "8192 x 8192 after 320 x 240", share(mediatest::oversizedSecondFrameWebm()),
            { Step::Frame, Step::Error } },
    };
    for (const Row& row : rows) {
        std::string error;
        std::vector<Step> steps;
        // The clips are encoded when rows is built, so the measured call covers only opening and
        // decoding.
        const std::int64_t growth
            = mediatest::peakResidentGrowth([&] { steps = decode(row.bytes, 4, error); });
        EXPECT_EQ(steps, row.steps) << row.what << ": " << error;
        EXPECT_FALSE(error.empty()) << row.what;
        // A negative growth means there was no measurement; the steps and the error text have been
        // checked by then.
        if (growth < 0)
            std::printf("%s: the peak resident size cannot be reset here; memory not checked\n", row.what);
        else
            EXPECT_LT(growth, refusalBudget)
                << row.what << " grew the process by " << growth / 1048576 << " MiB";
    }
}

TEST(VideoDecoder, ClipsWithinTheCapsStillDecodeEveryFrame)
{
    struct Row {
        int width;
        int height;
    };
    // One side sits exactly at the limit while the other stays at 16, which tests each side and
    // keeps the frames small.
    for (const Row row :
        { Row { 320, 240 }, Row { VideoDecoder::maxSide, 16 }, Row { 16, VideoDecoder::maxSide } }) {
        std::string error;
        // Three colours give three frames; asking for five makes the run stop at End and not at
        // the count.
        const auto steps
            = decode(share(mediatest::encodeSolidWebm(row.width, row.height,
                         { { 200, 30, 30, 255 }, { 30, 200, 30, 255 }, { 30, 30, 200, 255 } }, 10)),
                5, error);
        const std::vector<VideoDecoder::Step> expected { VideoDecoder::Step::Frame, VideoDecoder::Step::Frame,
            VideoDecoder::Step::Frame, VideoDecoder::Step::End };
        EXPECT_EQ(steps, expected) << row.width << " x " << row.height << ": " << error;
    }
}

} // namespace
