/*
 * Checks that an installed log sink receives info and error lines in order, and that reinstalling
 * the sink which setLogSink returned ends the capture.
 */
#include "engine/Log.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(Log, InstalledSinkReceivesEveryLineAndCanBeRestored)
{
    std::vector<std::string> lines;
    auto previous
        = engine::setLogSink([&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    engine::logInfo("first");
    engine::logError("second");
    engine::setLogSink(std::move(previous));
    engine::logInfo("not captured");
    EXPECT_EQ(lines, (std::vector<std::string> { "first", "second" }));
}
