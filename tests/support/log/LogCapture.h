// Collects the log lines written while a test runs, from any thread.
#pragma once

#include "engine/Log.h"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// Replaces the log sink for its lifetime and puts the previous one back when it goes.
// Captures nest: an inner capture sees the lines, the outer one sees none of them.
class LogCapture {
public:
    LogCapture()
    {
        previous_ = engine::setLogSink([this](engine::LogLevel, std::string_view line) {
            std::lock_guard lock(mutex_);
            lines_.emplace_back(line);
        });
    }
    ~LogCapture() { engine::setLogSink(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> snapshot() const
    {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    bool contains(std::string_view fragment) const
    {
        std::lock_guard lock(mutex_);
        for (const auto& line : lines_)
            if (line.find(fragment) != std::string::npos)
                return true;
        return false;
    }
    void clear()
    {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    engine::LogSink previous_;
};

} // namespace testsupport
