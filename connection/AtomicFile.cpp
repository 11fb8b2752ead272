// Temporary file, fsync, rename and folder fsync.
#include "connection/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace networkLayer {

namespace {

// Writes the new content beside the target and moves it into place, reporting any failure as text
// built from errno. Before each system call that stands for a step, injected asks the test hook
// whether to fail; if so the call is skipped and EIO is reported. hookLock guards the hook both
// when it is set and while it runs.
std::mutex hookLock;
std::function<bool(atomicWriteStep)>& faultHook()
{
    static std::function<bool(atomicWriteStep)> hook;
    return hook;
}

// True when the test hook asks this step to fail; errno then reads as an I/O error.
bool injected(atomicWriteStep step)
{
    // The lock is held while the hook runs, so a hook must not set a new hook or start another
    // write.
    std::lock_guard lock(hookLock);
    if (faultHook() && faultHook()(step)) {
        errno = EIO;
        return true;
    }
    return false;
}

std::string failure(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

} // namespace

void setAtomicWriteFaultHook(std::function<bool(atomicWriteStep)> hook)
{
    std::lock_guard lock(hookLock);
    faultHook() = std::move(hook);
}

bool writeFileAtomically(const std::filesystem::path& folder, const std::string& name,
    std::span<const std::uint8_t> bytes, std::string& error)
{
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
        error = "refused file name";
        return false;
    }
    const std::string target = (folder / name).string();
    // mkstemp needs the six trailing X characters, and staying in the same folder keeps the rename
    // within one file system.
    std::string temporary = (folder / ("." + name + ".tmp-XXXXXX")).string();
    std::vector<char> pattern(temporary.begin(), temporary.end());
    pattern.push_back('\0');

    const int fd = injected(atomicWriteStep::Create) ? -1 : ::mkstemp(pattern.data());
    if (fd < 0) {
        error = failure("cannot create a temporary file");
        return false;
    }
    // mkstemp filled in the real name, which abandon needs for its unlink.
    temporary.assign(pattern.data());
    auto abandon = [&](const char* what, bool open) {
        // The message is made first because close and unlink may change errno.
        error = failure(what);
        if (open)
            ::close(fd);
        ::unlink(temporary.c_str());
        return false;
    };

    std::size_t written = 0;
    // A short write continues where it stopped: if 4 of 10 bytes are taken, the next call offers
    // 6. Empty input skips the loop and yields an empty file.
    while (written < bytes.size()) {
        if (injected(atomicWriteStep::Write))
            return abandon("cannot write", true);
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return abandon("cannot write", true);
        written += static_cast<std::size_t>(n);
    }
    // Flushing before the rename keeps a crash from leaving the target's name on unwritten data.
    if (injected(atomicWriteStep::Sync) || ::fsync(fd) != 0)
        return abandon("cannot flush", true);
    // The descriptor is not closed a second time after a failed close, hence false.
    if (::close(fd) != 0)
        return abandon("cannot close", false);
    if (injected(atomicWriteStep::Rename) || ::rename(temporary.c_str(), target.c_str()) != 0)
        return abandon("cannot replace the file", false);

    // The rename is only durable once the folder's entry is on disk too.
    const int dir = injected(atomicWriteStep::SyncFolder)
        ? -1
        : ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The temporary name is gone after the rename, so abandon has no use here.
    if (dir < 0) {
        error = failure("cannot flush the folder");
        return false;
    }
    const bool synced = ::fsync(dir) == 0;
    if (!synced)
        error = failure("cannot flush the folder");
    ::close(dir);
    return synced;
}

} // namespace networkLayer
