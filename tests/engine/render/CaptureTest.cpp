// Offscreen capture written as PNG and read back, checked against an independent decoder.
#include "engine/Log.h"
#include "tests/engine/render/GlTestSupport.h"

#include <SDL_image.h>
#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace engine::render;
using engine::render::testing::GlTest;
using engine::render::testing::near;

namespace {

// Only builds a path and creates nothing. The process id keeps test runs going on at the same time
// from sharing a file.
std::filesystem::path tempFile(const std::string& name)
{
    return std::filesystem::temp_directory_path()
        / ("tarvic-render-" + std::to_string(getpid()) + "-" + name);
}

} // namespace

class CaptureTest : public GlTest { };

TEST_P(CaptureTest, CapturedPngReadsBackWithItsSizeAndPixels)
{
    DrawList list;
    list.fillRect({ { 0, 0 }, { 10, 10 } }, Color(1, 0, 0, 1)); // lower left
    list.fillRect({ { 90, 50 }, { 100, 60 } }, Color(0, 0, 1, 1)); // upper right
    const Image captured = capture(list, 100, 60, Color(0, 1, 0, 1));
    const auto path = tempFile("capture.png");
    ASSERT_TRUE(writePng(captured, path.string()));

    const auto back = readPng(path.string());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 100);
    EXPECT_EQ(back->height(), 60);
    // One probe in each rectangle and one in the middle, where only the green clear colour shows.
    for (auto [x, y] : { std::pair { 5, 5 }, { 95, 55 }, { 50, 30 } })
        EXPECT_EQ(back->at(x, y), captured.at(x, y)) << x << "," << y;

    // The file itself stores the top row first, as every other viewer expects.
    SDL_Surface* surface = IMG_Load(path.string().c_str());
    ASSERT_TRUE(surface) << IMG_GetError();
    // On a little-endian machine this packed format lies in memory as R, G, B, A, the order in
    // which the lambda below reads the bytes.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(surface);
    ASSERT_TRUE(rgba);
    auto fileTexel = [&](int x, int rowFromTop) {
        // Rows are stepped by pitch, since a surface may pad them beyond width * 4.
        const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) + rowFromTop * rgba->pitch + x * 4;
        return Rgba8 { p[0], p[1], p[2], p[3] };
    };
    // With 60 rows, row 4 from the top is y = 55, inside the blue rectangle, and row 55 is y = 4,
    // inside the red one.
    EXPECT_TRUE(near(fileTexel(95, 4), Rgba8 { 0, 0, 255, 255 }));
    EXPECT_TRUE(near(fileTexel(5, 55), Rgba8 { 255, 0, 0, 255 }));
    SDL_FreeSurface(rgba);
    std::filesystem::remove(path);
}

// Tests written with TEST_P run only once their suite is instantiated with parameters.
TARVIC_GL_FLAVORS(CaptureTest);

TEST(Png, FailuresAreReportedNotThrown)
{
    // Collects the log, because a failure must leave a message as well as an empty or false
    // result.
    std::vector<std::string> lines;
    auto previous
        = engine::setLogSink([&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    Image image(4, 4);
    EXPECT_FALSE(writePng(image, "/nonexistent-folder/x.png"));
    EXPECT_FALSE(writePng(Image {}, tempFile("empty.png").string()));

    const auto damaged = tempFile("damaged.png");
    {
        // Half of a valid file begins as a proper PNG and then breaks off. The inner scope closes
        // the stream, so the bytes are on disk before readPng opens the file.
        auto bytes = encodePng(image);
        ASSERT_TRUE(bytes);
        std::ofstream out(damaged, std::ios::binary);
        out.write(
            reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size() / 2));
    }
    EXPECT_FALSE(readPng(damaged.string()));
    EXPECT_FALSE(readPng(tempFile("missing.png").string()));
    std::filesystem::remove(damaged);
    engine::setLogSink(std::move(previous));
    // Two failed writes and two failed reads, with at least one line each.
    EXPECT_GE(lines.size(), 4u);
}
