// Collects log lines while a test runs.
#pragma once

#include "engine/Log.h"

#include <mutex>
#include <string>
#include <vector>

namespace networkLayer::testing {

class LogCapture {
public:
    LogCapture()
    {
        // The sink holds a pointer to this object, so it must be removed before the object dies;
        // the former sink is kept for that.
        previous = engine::setLogSink([this](engine::LogLevel, std::string_view line) {
            std::lock_guard lock(mutex);
            lines.emplace_back(line);
        });
    }
    // Nested captures must end in reverse order to restore the right sink.
    ~LogCapture() { engine::setLogSink(std::move(previous)); }
    std::vector<std::string> snapshot()
    {
        std::lock_guard lock(mutex);
        return lines;
    }

private:
    std::mutex mutex;
    std::vector<std::string> lines;
    engine::LogSink previous;
};

} // namespace networkLayer::testing
