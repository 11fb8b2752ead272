// Saving the settings with a remembered password: read, encrypt, write, flush and rename.
#include "connection/clientConfig.h"
#include "engine/FakePlatform.h"

#include <benchmark/benchmark.h>

namespace {

void BM_SaveConfigWithPassword(benchmark::State& state)
{
    engine::FakePlatform platform;
    const networkLayer::configPlace place = networkLayer::configPlace::of(platform);
    networkLayer::settingsInForce inForce;
    inForce.skinInternalName = "whiteFlatSkin";
    const std::optional<std::string> password("a remembered password");
    // One save off the clock comes first, so that the first timed save also meets settings that
    // are already stored.
    networkLayer::saveConfig(true, place, inForce, password);
    for (auto _ : state)
        networkLayer::saveConfig(true, place, inForce, password);
}
// Five repetitions are run and only their aggregates, such as mean, median and deviation, are
// printed, since single runs of file work scatter.
BENCHMARK(BM_SaveConfigWithPassword)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_LoadConfigWithPassword(benchmark::State& state)
{
    engine::FakePlatform platform;
    const networkLayer::configPlace place = networkLayer::configPlace::of(platform);
    // Stores a password first, so that each timed load has one to read back.
    networkLayer::saveConfig(true, place, {}, std::string("a remembered password"));
    for (auto _ : state) {
        // A fresh object in each iteration keeps the values of the previous load from standing in
        // for this one; its construction is timed as well.
        networkLayer::clientConfig config;
        config.loadFromPersistentData(place);
        benchmark::DoNotOptimize(config.password);
    }
}
BENCHMARK(BM_LoadConfigWithPassword)->Unit(benchmark::kMicrosecond);

} // namespace
