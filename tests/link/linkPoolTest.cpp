// The link layer's pool: posted work and timer callbacks that throw leave the pool serving.
#include "link/linkPool.h"

#include "engine/Log.h"
#include "linkTestSupport.h"

#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using namespace networkLayer::TCPLayer;
using namespace linkTest;

TEST(LinkPool, ThrowingWorkIsLoggedAndLaterWorkRuns)
{
    std::atomic<int> stackLines { 0 };
    engine::setLogSink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error && line.find("work failedStack: ") != line.npos)
            ++stackLines;
    });
    // More throwing items than the pool has threads, so every worker meets one.
    for (int i = 0; i < 8; ++i)
        pool::post([] { throw std::runtime_error("work failed"); });
    pool::startTimer(std::chrono::milliseconds(1), std::chrono::milliseconds(0),
        [] { throw std::logic_error("work failed"); });
    auto ran = std::make_shared<std::atomic<int>>(0);
    for (int i = 0; i < 8; ++i)
        pool::post([ran] { ++*ran; });
    EXPECT_TRUE(eventually([&] { return ran->load() == 8 && stackLines.load() == 9; }));
    engine::setLogSink(nullptr);
}
