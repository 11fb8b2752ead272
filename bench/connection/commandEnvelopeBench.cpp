// Received blocks read as commands: the peak resident growth of an amplifying block and of the large project.
#include "bench/documents/BenchProject.h"
#include "connection/CommandEnvelope.h"
#include "connection/MarkupCount.h"
#include "engine/Log.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <fstream>
#include <string>

namespace {

// A field of /proc/self/status in bytes (VmRSS, VmHWM).
double statusBytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string name;
    double kib = 0;
    while (status >> name) {
        if (name == std::string(field) + ":") {
            status >> kib;
            return kib * 1024;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

// Starts the peak resident size (VmHWM) afresh from the resident size now.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Recognises `block` once per iteration and reports how far the resident size rose above
// where it stood before, against the block's own size.
void measure(benchmark::State& state, const std::string& block)
{
    engine::setLogSink([](engine::LogLevel, std::string_view) {});
    const std::span bytes(reinterpret_cast<const uint8_t*>(block.data()), block.size());
    double growth = 0;
    bool read = false;
    for (auto _ : state) {
        resetPeak();
        const double before = statusBytes("VmRSS");
        {
            auto command = networkLayer::commands::recognizeCommand(bytes);
            read = command.has_value();
            benchmark::DoNotOptimize(command);
        }
        growth = std::max(growth, statusBytes("VmHWM") - before);
    }
    const double MiB = 1024.0 * 1024.0;
    state.counters["blockMiB"] = static_cast<double>(block.size()) / MiB;
    state.counters["peakResidentGrowthMiB"] = growth / MiB;
    state.counters["growthOverBlock"] = growth / static_cast<double>(block.size());
    state.counters["read"] = read ? 1 : 0;
    const auto markup = networkLayer::commands::countMarkup(bytes);
    state.counters["nodes"] = static_cast<double>(markup.nodes);
    state.counters["cap"] = static_cast<double>(networkLayer::commands::maxNodesFor(markup.commandNumber));
    engine::setLogSink({});
}

// A 38 MiB SETTERS_PUSH of empty elements: about 17 times its size as a tree, were it built.
void BM_AmplifyingSettersPush(benchmark::State& state)
{
    std::string block = "<command commandType=\"65\">";
    const std::size_t elements = 38u * 1024 * 1024 / 4;
    block.reserve(block.size() + elements * 4 + 16);
    for (std::size_t k = 0; k < elements; ++k)
        block += "<a/>";
    block += "</command>";
    measure(state, block);
}
BENCHMARK(BM_AmplifyingSettersPush)->Iterations(3)->Unit(benchmark::kMillisecond);

// The same elements just under the setter batches' cap: read, at the cost a tree has, which the
// cap bounds.
void BM_SettersPushAtItsCap(benchmark::State& state)
{
    std::string block = "<command commandType=\"65\">";
    const std::size_t elements = networkLayer::commands::maxNodesFor(65) - 2;
    for (std::size_t k = 0; k < elements; ++k)
        block += "<a/>";
    block += "</command>";
    measure(state, block);
}
BENCHMARK(BM_SettersPushAtItsCap)->Iterations(3)->Unit(benchmark::kMillisecond);

// The 1.6 MB project as PROJECT_UPLOAD, which is read whole.
void BM_LargeProjectUpload(benchmark::State& state)
{
    const std::string project = benchProject::makeProject().ToXmlText();
    const std::string block
        = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><command commandType=\"18\">"
        + project.substr(project.find("<template")) + "</command>";
    measure(state, block);
}
BENCHMARK(BM_LargeProjectUpload)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
