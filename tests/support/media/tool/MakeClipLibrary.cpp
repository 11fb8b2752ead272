// Writes the app's built-in video clips (small WebM loops and one-shots) into a folder.
// Run by hand when a clip changes: make_clip_library assets/video
#include "tests/support/media/MediaFixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

using engine::Color32;

std::uint8_t level(double v)
{
    return static_cast<std::uint8_t>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5);
}

Color32 grey(double v)
{
    const std::uint8_t l = level(v);
    return { l, l, l, 255 };
}

struct Clip {
    const char* name;
    int width;
    int height;
    int frames;
    mediatest::PixelSource pixel;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    constexpr double pi = 3.14159265358979323846;
    constexpr int fps = 30;
    const Clip clips[] = {
        // A soft disc that swells and fades back, a one-second loop.
        { "pulse", 128, 128, 30,
            [](int n, int x, int y) {
                const double r = std::hypot(x - 63.5, y - 63.5) / 64.0;
                const double size = 0.55 + 0.25 * std::sin(2 * pi * n / 30.0);
                return grey(1.0 - std::clamp((r - size) * 6.0 + 0.5, 0.0, 1.0));
            } },
        // A bright arc running round a dim ring, a 1.2-second loop.
        { "ring", 128, 128, 36,
            [](int n, int x, int y) {
                const double dx = x - 63.5, dy = y - 63.5;
                const double r = std::hypot(dx, dy) / 64.0;
                const double onRing = std::exp(-std::pow((r - 0.75) / 0.08, 2.0));
                double a = std::atan2(dy, dx) / (2 * pi) - n / 36.0;
                a -= std::floor(a);
                return grey(onRing * (0.25 + 0.75 * std::pow(a, 3.0)));
            } },
        // A white flash that fades out, half a second, for presses.
        { "flash", 128, 128, 15,
            [](int n, int x, int y) {
                const double r = std::hypot(x - 63.5, y - 63.5) / 90.0;
                return grey((1.0 - n / 15.0) * (1.0 - r));
            } },
        // A bar of light sweeping left to right, 0.8 seconds, for releases.
        { "sweep", 256, 64, 24,
            [](int n, int x, int) {
                const double centre = -40.0 + (256.0 + 80.0) * n / 23.0;
                return grey(std::exp(-std::pow((x - centre) / 18.0, 2.0)));
            } },
    };
    std::filesystem::create_directories(folder);
    for (const Clip& clip : clips) {
        const auto bytes = mediatest::encodeWebm(clip.width, clip.height, clip.frames, fps, clip.pixel);
        const auto path = folder / (std::string(clip.name) + ".webm");
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s: %zu bytes\n", path.c_str(), bytes.size());
    }
    return 0;
}
