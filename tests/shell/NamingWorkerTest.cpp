// The naming thread: work that throws is logged and ends the operation, not the app.
#include "shell/NamingWorker.h"

#include "tests/support/log/LogCapture.h"

#include <gtest/gtest.h>

namespace {

TEST(NamingWorker, WorkThatThrowsIsLoggedWithItsStackAndTheNextOperationRuns)
{
    testsupport::LogCapture log;
    shell::NamingWorker worker;
    worker.start([](const std::string&) { throw 3; }); // not a std::exception
    worker.answer(std::string("first"));
    EXPECT_TRUE(log.contains("Naming step failed: intStack: "));
    std::string named;
    worker.start([&](const std::string& name) { named = name; });
    worker.answer(std::string("second"));
    EXPECT_EQ(named, "second");
}

} // namespace
