// Writes the fuzz seeds of clips whose frames claim sizes beyond the video size caps.
// Run by hand from the repository root when the forged clips change: make_oversized_seeds
#include "tests/support/media/MediaFixtures.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

bool write(const std::filesystem::path& path, const std::vector<std::uint8_t>& prefix,
    const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(prefix.data()), static_cast<std::streamsize>(prefix.size()));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace

int main()
{
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } clips[] = {
        { "oversized-key-frame.webm", mediatest::oversizedKeyFrameWebm() },
        { "oversized-second-frame.webm", mediatest::oversizedSecondFrameWebm() },
    };
    // The resource fuzzer reads a raw resource (odd first byte) of the type its second byte
    // picks: 5 is VIDEO_WEBM in its list.
    const std::vector<std::uint8_t> rawWebm { 0x01, 0x05 };
    for (const auto& clip : clips) {
        if (!write(std::filesystem::path("fuzz/video/seeds") / clip.name, {}, clip.bytes)
            || !write(std::filesystem::path("fuzz/resources/seeds") / (std::string("video-") + clip.name),
                rawWebm, clip.bytes)) {
            std::fprintf(stderr, "cannot write %s (run from the repository root)\n", clip.name);
            return 1;
        }
    }
    return 0;
}
