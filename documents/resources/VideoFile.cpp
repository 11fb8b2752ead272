// Name check, temporary file and rename for received videos.
#include "documents/resources/VideoFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace resources {

// A received video is stored so that its final name only ever refers to a complete file.
// writeVideoFile checks the name, size and folder, writes everything to a temporary file in that
// folder, closes it and renames it to the target. Each failure after the temporary file exists
// removes it again.
bool isSafeVideoName(std::string_view name)
{
    if (name.empty() || name == "." || name == ".." || name.size() > maxVideoNameBytes)
        return false;
    for (const char c : name) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and fail the
        // control-character test.
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7f)
            return false;
    }
    return true;
}

bool writeVideoFile(const std::filesystem::path& dataFolder, std::string_view name,
    std::span<const std::uint8_t> bytes, std::string* error, std::uint64_t maxBytes)
{
    auto fail = [&](std::string message) {
        if (error)
            *error = std::move(message);
        return false;
    };
    if (!isSafeVideoName(name))
        return fail("refused video name");
    if (bytes.size() > maxBytes)
        return fail("video of " + std::to_string(bytes.size()) + " bytes is too large");
    std::error_code ec;
    if (dataFolder.empty() || !std::filesystem::is_directory(dataFolder, ec))
        return fail("data folder " + dataFolder.string() + " is not a folder");

    const std::filesystem::path target = dataFolder / (std::string(name) + ".webm");
    // Placed in the data folder itself because rename cannot move a file between file systems.
    std::string temporary = (dataFolder / ".incoming-video-XXXXXX").string();
    // mkstemp overwrites the X characters in place, so it needs a writable, null-terminated
    // buffer.
    std::vector<char> pattern(temporary.begin(), temporary.end());
    pattern.push_back('\0');
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return fail(std::string("cannot create a temporary file: ") + std::strerror(errno));
    temporary.assign(pattern.data());

    std::size_t written = 0;
    while (written < bytes.size()) {
        // write may take fewer bytes than asked, so the loop continues from what was accepted.
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Saved first, because close and unlink can change errno.
            const int saved = errno;
            ::close(fd);
            ::unlink(temporary.c_str());
            return fail(std::string("cannot write the video: ") + std::strerror(saved));
        }
        written += static_cast<std::size_t>(n);
    }
    // mkstemp makes the file readable by its owner only; a video is ordinary data.
    ::fchmod(fd, 0644);
    // Some file systems report a write error only at close, so this is checked before the rename.
    if (::close(fd) != 0) {
        const int saved = errno;
        ::unlink(temporary.c_str());
        return fail(std::string("cannot write the video: ") + std::strerror(saved));
    }
    // rename replaces the target itself, also when it is a link, never what a link
    // points to.
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int saved = errno;
        ::unlink(temporary.c_str());
        return fail(std::string("cannot store the video: ") + std::strerror(saved));
    }
    return true;
}

} // namespace resources
