// The engine's log sink, guarded by one mutex.
#include "engine/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {

// Sends each line to the installed sink, or to standard error while none is set. The mutex and the
// sink are function-local statics, so they exist from their first use on, even during static
// initialisation. Writing a line and swapping the sink take the same mutex.
std::mutex& sinkMutex()
{
    static std::mutex mutex;
    return mutex;
}

LogSink& currentSink()
{
    static LogSink sink;
    return sink;
}

const char* levelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

} // namespace

void log(LogLevel level, std::string_view line)
{
    std::lock_guard lock(sinkMutex());
    if (auto& sink = currentSink()) {
        // Called with the mutex held, so a sink must not call log or setLogSink itself.
        sink(level, line);
        return;
    }
    // A string_view need not end in a null character, hence the explicit length.
    std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(line.size()), line.data());
}

LogSink setLogSink(LogSink sink)
{
    std::lock_guard lock(sinkMutex());
    return std::exchange(currentSink(), std::move(sink));
}

} // namespace engine
