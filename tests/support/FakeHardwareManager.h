// Test double of the device settings that the connection's start-up reaches: records every call.
#pragma once

#include "shell/IHardwareManager.h"
#include "tests/support/ServerSeamDoubles.h"

#include <memory>
#include <string>
#include <utility>

namespace testsupport {

// Logs "hardware.resolution 2", "hardware.benchmark", "hardware.free 1", "hardware.portrait 0",
// "hardware.landscape 0" into the seams' shared log; the benchmark reports `benchmarkLevel`
// at once, or, with deferBenchmark, when the test calls finishBenchmark.
class FakeHardwareManager : public shell::IHardwareManager {
public:
    explicit FakeHardwareManager(std::shared_ptr<seamtest::SeamLog> log)
        : log(std::move(log))
    { }

    resolutionSetting resSetting() override { return level; }
    void setProjectResolution(resolutionSetting value) override
    {
        level = value;
        log->add("hardware.resolution " + std::to_string(static_cast<int>(value)));
    }
    void RunBenchmark(std::function<void(resolutionSetting)> done) override
    {
        log->add("hardware.benchmark");
        pending = std::move(done);
        if (!deferBenchmark)
            finishBenchmark();
    }
    void finishBenchmark()
    {
        level = benchmarkLevel;
        if (auto done = std::exchange(pending, {}))
            done(benchmarkLevel);
    }
    void SetFreeOrientation(bool on) override { log->add(std::string("hardware.free ") + (on ? "1" : "0")); }
    void SetPortraitOrientation(bool on) override
    {
        log->add(std::string("hardware.portrait ") + (on ? "1" : "0"));
    }
    void SetLandscapeOrientation(bool on) override
    {
        log->add(std::string("hardware.landscape ") + (on ? "1" : "0"));
    }
    bool GetFreeOrientation() override { return false; }
    bool GetPortraitOrientation() override { return false; }
    bool GetLandscapeOrientation() override { return false; }

    resolutionSetting level { resolutionSetting::HIGH };
    resolutionSetting benchmarkLevel { resolutionSetting::MEDIUM };
    bool deferBenchmark { false };

private:
    std::shared_ptr<seamtest::SeamLog> log;
    std::function<void(resolutionSetting)> pending;
};

} // namespace testsupport
