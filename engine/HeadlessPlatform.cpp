// Desktop services that need no window.
#include "engine/HeadlessPlatform.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace engine {

namespace {

// Supplies the screen values, the data folder and the device identity from the environment and the
// host, with a fallback for each lookup that comes up empty. The folder path is chosen once, at
// construction, while the directory is created when dataFolder() is called. One mutex guards the
// resolution and the path.
std::filesystem::path defaultDataFolder()
{
    // Only an absolute path counts. With XDG_DATA_HOME=data and HOME=/home/user, the first test
    // fails on 'd' and the folder ends up under /home/user/.local/share.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "tarvic-panel";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return std::filesystem::path(home) / ".local" / "share" / "tarvic-panel";
    return std::filesystem::temp_directory_path() / "tarvic-panel";
}

} // namespace

HeadlessPlatform::HeadlessPlatform(glm::ivec2 screenSize)
    : resolution_ { screenSize.x, screenSize.y, 60, false }
    , dataFolder_(defaultDataFolder())
{ }

HeadlessPlatform::~HeadlessPlatform() = default;

glm::ivec2 HeadlessPlatform::screenSize() const
{
    std::lock_guard lock(mutex);
    return { resolution_.width, resolution_.height };
}

Resolution HeadlessPlatform::resolution() const
{
    std::lock_guard lock(mutex);
    return resolution_;
}

void HeadlessPlatform::setResolution(const Resolution& resolution)
{
    std::lock_guard lock(mutex);
    // A zero or negative side rejects the whole resolution, refresh rate included, and the
    // previous one stays.
    if (resolution.width > 0 && resolution.height > 0)
        resolution_ = resolution;
}

std::filesystem::path HeadlessPlatform::dataFolder() const
{
    // The path is copied out so that the lock is not held during disk access.
    std::filesystem::path folder;
    {
        std::lock_guard lock(mutex);
        folder = dataFolder_;
    }
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

void HeadlessPlatform::setDataFolder(const std::filesystem::path& folder)
{
    std::lock_guard lock(mutex);
    dataFolder_ = folder;
}

std::string HeadlessPlatform::deviceName() const
{
    // Zero-filled and one byte longer than the length passed on, so a name cut short still ends in
    // a null.
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0 || !name[0])
        return "desktop";
    return name;
}

std::string HeadlessPlatform::deviceUniqueId() const
{
    // The machine id is stable across runs and private to this machine; it is hashed so
    // the raw id is never sent anywhere.
    std::ifstream in("/etc/machine-id");
    std::string id;
    if (!(in >> id) || id.empty())
        id = deviceName();
    // Room for 16 hex digits and the terminating null; a hash of 0x2a prints as 000000000000002a.
    char text[17];
    std::snprintf(text, sizeof text, "%016zx", std::hash<std::string> {}("tarvic-panel:" + id));
    return text;
}

void HeadlessPlatform::openUrl(std::string_view url)
{
    logInfo("No browser in a headless run; not opening " + std::string(url));
}

void HeadlessPlatform::writeLog(LogLevel level, std::string_view line)
{
    const char* name = level == LogLevel::Error ? "error" : level == LogLevel::Warning ? "warning" : "info";
    // A string_view need not end in a null, so the precision limits how much is read.
    std::fprintf(stderr, "[%s] %.*s\n", name, static_cast<int>(line.size()), line.data());
}

} // namespace engine
