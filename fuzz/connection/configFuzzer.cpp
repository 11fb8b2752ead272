// Feeds arbitrary bytes as config.xml to the settings reader; what it reads must write and read back the
// same.
#include "connection/StoredPassword.h"
#include "connection/clientConfig.h"
#include "documents/base/XmlHelpers.h"
#include "engine/Log.h"

#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Each input makes one round trip through a per-process folder: the bytes become the config file,
// a first object loads it and saves it back, and a second object loads the result for comparison.
// The getter here silences the log, creates the folder and writes the password key on its first
// call, so it has to run before a load. A failed check traps, which the fuzzer records as a crash.
const networkLayer::configPlace& place()
{
    static const networkLayer::configPlace p = [] {
        engine::setLogSink([](engine::LogLevel, std::string_view) {});
        const fs::path folder = fs::temp_directory_path() / ("config-fuzzer-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_all);
        // A fixed key, so current-form passwords in the corpus stay meaningful between runs.
        const int fd = ::open(
            (folder / networkLayer::storedPassword::keyFileName).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const uint8_t key[32] = { 7 };
        if (fd < 0 || ::write(fd, key, sizeof key) != static_cast<ssize_t>(sizeof key))
            __builtin_trap();
        ::close(fd);
        return networkLayer::configPlace { folder, "fuzz-device" };
    }();
    return p;
}

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto& where = place();
    {
        // The inner scope ends the stream's life, which flushes and closes the file before the
        // load below reads it.
        std::ofstream out(
            where.dataFolder / networkLayer::configFileName, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    networkLayer::clientConfig first;
    first.loadFromPersistentData(where);
    // Holds even for input that is no config at all: a port outside 1024 to 65535, such as 80,
    // must never come out of a load.
    check(first.serverPort >= 1024 && first.serverPort <= 65535);
    check(first.clientPort >= 1024 && first.clientPort <= 65535);
    check(first.saveToPersistentData(where));

    networkLayer::clientConfig second;
    second.loadFromPersistentData(where);
    check(second.serverPort == first.serverPort && second.clientPort == first.clientPort);
    check(second.resolution == first.resolution);
    check(second.freeOrientation == first.freeOrientation
        && second.portraitOrientation == first.portraitOrientation
        && second.landscapeOrientation == first.landscapeOrientation);
    // Presence must match exactly, while the text is compared through makeXmlSafe, since a loaded
    // skin name may differ from what the saved XML can carry.
    check(second.defaultSkin.has_value() == first.defaultSkin.has_value());
    if (first.defaultSkin)
        check(*second.defaultSkin == documents::makeXmlSafe(*first.defaultSkin));
    check(second.password == first.password);
    return 0;
}
