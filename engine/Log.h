// The engine's log: one thread-safe sink that every subsystem writes its lines to.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

enum class LogLevel { Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

// Writes one line. Safe from any thread; lines never interleave.
void log(LogLevel level, std::string_view line);
inline void logInfo(std::string_view line)
{
    log(LogLevel::Info, line);
}
inline void logWarning(std::string_view line)
{
    log(LogLevel::Warning, line);
}
inline void logError(std::string_view line)
{
    log(LogLevel::Error, line);
}

// Replaces the sink (standard error by default) and returns the previous one; an empty
// sink restores the default. Tests install a sink to read what was logged.
LogSink setLogSink(LogSink sink);

} // namespace engine
