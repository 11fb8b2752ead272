// Recording fake of the platform services.
#include "engine/FakePlatform.h"

#include "engine/ThreadExceptions.h"

#include <atomic>
#include <exception>
#include <string>
#include <unistd.h>

namespace engine {

namespace {

// Keeps in memory what a test asks of the platform: a work queue, the log lines, the opened URLs
// and a folder path that becomes a real directory when dataFolder() is called. Work either runs at
// once on the caller's thread or waits until the test drains the queue. One mutex guards the
// queue, both lists, the acceleration and the folder path; setResolution() writes its fields
// without it.
std::filesystem::path freshFolderName()
{
    // The process id keeps parallel test processes apart, and the counter keeps apart several
    // fakes made in one process.
    static std::atomic<int> counter { 0 };
    return std::filesystem::temp_directory_path()
        / ("tarvic-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)));
}

} // namespace

FakePlatform::FakePlatform()
    : dataFolder_(freshFolderName())
    , ownFolder(dataFolder_)
{ }

FakePlatform::~FakePlatform()
{
    if (ownFolderMade) {
        std::error_code ignored;
        std::filesystem::remove_all(ownFolder, ignored);
    }
}

std::filesystem::path FakePlatform::dataFolder() const
{
    std::lock_guard lock(mutex);
    std::error_code ignored;
    // Only a call made while the path is still the fake's own marks it for removal, so a folder
    // set by the test is not deleted.
    if (dataFolder_ == ownFolder)
        ownFolderMade = true;
    std::filesystem::create_directories(dataFolder_, ignored);
    return dataFolder_;
}

void FakePlatform::setDataFolder(const std::filesystem::path& folder)
{
    std::lock_guard lock(mutex);
    dataFolder_ = folder;
}

void FakePlatform::setResolution(const Resolution& r)
{
    resolution_ = r;
    screen = { r.width, r.height };
}

glm::vec3 FakePlatform::acceleration() const
{
    std::lock_guard lock(mutex);
    return accel;
}

void FakePlatform::setAcceleration(glm::vec3 value)
{
    std::lock_guard lock(mutex);
    accel = value;
}

void FakePlatform::openUrl(std::string_view url)
{
    std::lock_guard lock(mutex);
    urls.emplace_back(url);
}

std::vector<std::string> FakePlatform::openedUrls() const
{
    std::lock_guard lock(mutex);
    return urls;
}

void FakePlatform::queueWorkItem(std::function<void()> item)
{
    if (runInline) {
        item();
        return;
    }
    std::lock_guard lock(mutex);
    work.push_back(std::move(item));
}

int FakePlatform::runQueuedWork()
{
    int ran = 0;
    while (true) {
        // The item is moved out under the lock and run after its release, so it can queue more
        // work or write to the log without deadlock.
        std::function<void()> item;
        {
            std::lock_guard lock(mutex);
            if (work.empty())
                return ran;
            item = std::move(work.front());
            work.pop_front();
        }
        runCatchingAll("Exception in a work item: ", item);
        ++ran;
    }
}

std::size_t FakePlatform::queuedWorkCount() const
{
    std::lock_guard lock(mutex);
    return work.size();
}

void FakePlatform::writeLog(LogLevel level, std::string_view line)
{
    std::lock_guard lock(mutex);
    lines.emplace_back(level, std::string(line));
}

std::vector<std::pair<LogLevel, std::string>> FakePlatform::logLines() const
{
    std::lock_guard lock(mutex);
    return lines;
}

} // namespace engine
