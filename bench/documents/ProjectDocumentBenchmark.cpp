// Read and write times and peak memory of a large project: 500 controls of mixed types,
// 500 action blocks and six screens.
#include "HeapCounter.h"
#include "actions/model/actionBlock.h"
#include "bench/documents/BenchProject.h"
#include "documents/base/XmlHelpers.h"
#include "documents/template_.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using benchProject::makeProject;

// Saving: the project written straight to text.
void BM_WriteProject(benchmark::State& state)
{
    const networkLayer::template_ project = makeProject();
    // The two write benchmarks are comparable only if both paths give the same bytes, so this is
    // checked once, outside the timed loop.
    if (project.ToXmlText() != documents::saveRaw(*project.ToXml()))
        state.SkipWithError("the text writer and the tree disagree");
    std::size_t bytes = 0;
    // Read while the project is already alive, so its own bytes drop out of the result. The reset
    // then discards the higher peak that building and checking it may have left.
    std::size_t base = heapCounter::liveBytes();
    heapCounter::resetPeak();
    for (auto _ : state) {
        std::string text = project.ToXmlText();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    // The ratio is extra heap at the highest point per byte of text: 2 means the write held twice
    // the document's size on top of the project.
    state.counters["document_bytes"] = static_cast<double>(bytes);
    state.counters["peak_over_document"]
        = static_cast<double>(heapCounter::peakBytes() - base) / static_cast<double>(bytes);
}
BENCHMARK(BM_WriteProject)->Unit(benchmark::kMillisecond);

// The same bytes through the element tree, as ToXml's callers get them.
void BM_WriteProjectThroughTree(benchmark::State& state)
{
    const networkLayer::template_ project = makeProject();
    std::size_t bytes = 0;
    std::size_t base = heapCounter::liveBytes();
    heapCounter::resetPeak();
    for (auto _ : state) {
        // The tree is a temporary that lives until the end of this statement, so tree and finished
        // text exist together and both count towards the peak.
        std::string text = documents::saveRaw(*project.ToXml());
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["document_bytes"] = static_cast<double>(bytes);
    state.counters["peak_over_document"]
        = static_cast<double>(heapCounter::peakBytes() - base) / static_cast<double>(bytes);
}
BENCHMARK(BM_WriteProjectThroughTree)->Unit(benchmark::kMillisecond);

// The two halves of a write through the tree: building it, and turning it into text.
void BM_WriteProjectTreeOnly(benchmark::State& state)
{
    const networkLayer::template_ project = makeProject();
    for (auto _ : state) {
        // The tree is released at the end of each round, so the time covers tearing it down as
        // well as building it.
        auto document = project.ToXml();
        benchmark::DoNotOptimize(document.get());
    }
}
BENCHMARK(BM_WriteProjectTreeOnly)->Unit(benchmark::kMillisecond);

void BM_WriteProjectTextOnly(benchmark::State& state)
{
    // The project is a temporary and is gone after this line; the loop needs only the tree.
    const auto document = makeProject().ToXml();
    for (auto _ : state) {
        std::string text = documents::saveRaw(*document);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_WriteProjectTextOnly)->Unit(benchmark::kMillisecond);

// Loading: text to tree and tree to project, both inside the measured time.
void BM_ReadProject(benchmark::State& state)
{
    const std::string text = documents::saveRaw(*makeProject().ToXml());
    // The input text already exists here, so the peak shows what the tree and the project add to
    // it.
    std::size_t base = heapCounter::liveBytes();
    heapCounter::resetPeak();
    for (auto _ : state) {
        auto document = documents::loadDocument(text);
        auto project = networkLayer::template_::FromXml(document.get());
        // The null test comes first because the sizes are read through the pointer; the counts
        // match the 500 controls and blocks of makeProject.
        if (!project || project->controlList.size() != 500 || project->actionBlockList.size() != 500)
            state.SkipWithError("the generated project did not read back");
        benchmark::DoNotOptimize(project.get());
    }
    state.counters["document_bytes"] = static_cast<double>(text.size());
    state.counters["peak_over_document"]
        = static_cast<double>(heapCounter::peakBytes() - base) / static_cast<double>(text.size());
}
BENCHMARK(BM_ReadProject)->Unit(benchmark::kMillisecond);

} // namespace
