// Decoding speed of the Base64 text that carries resource data (images, meshes, videos).
#include "documents/base/ValueForms.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

void BM_DecodeBase64(benchmark::State& state)
{
    // About 2.8 MB of text, the size of a large image resource.
    std::vector<std::uint8_t> bytes(2'100'000);
    std::mt19937 random(3);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(random());
    const std::string text = documents::encodeBase64(bytes);
    for (auto _ : state) {
        auto decoded = documents::decodeBase64(text);
        if (!decoded || decoded->size() != bytes.size())
            state.SkipWithError("the text did not decode");
        benchmark::DoNotOptimize(decoded->data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DecodeBase64)->Unit(benchmark::kMillisecond);

} // namespace
