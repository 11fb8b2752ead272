// Decoding cost of the two heaviest resources: a 1024x1024 PNG image and a 100,000-triangle
// MG2 mesh, each from the Base64 XML the server sends, and the mesh also from its bytes.
#include "bench/resources/AllocationCounter.h"
#include "documents/base/XmlHelpers.h"
#include "documents/resources/resource.h"
#include "engine/Log.h"
#include "tests/resources/Fixtures.h"

#include <benchmark/benchmark.h>

using networkLayer::resource;

namespace {

// The decoder's info lines would drown the results.
const bool quietLog = [] {
    engine::setLogSink([](engine::LogLevel, std::string_view) {});
    return true;
}();

std::string resourceXml(int type, const fixtures::Bytes& bytes)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><resource type=\"" + std::to_string(type)
        + "\" readOnly=\"False\" name=\"bench\" gameName=\"game\" description=\"\" data=\""
        + fixtures::base64(bytes)
        + "\" sliceLeft=\"8\" sliceTop=\"8\" sliceRight=\"8\" sliceBottom=\"8\" color=\"0;0;0;0\" />";
}

// Decodes one resource document; returns the record so its result outlives the timing.
std::unique_ptr<resource> decodeXml(const std::string& xml)
{
    auto document = documents::loadDocument(xml, "bench");
    auto record = resource::FromXml(*document);
    document.reset();
    if (!record || !record->postProcess())
        return nullptr;
    return record;
}

void reportMemory(benchmark::State& state, std::int64_t decodedBytes, std::int64_t peak)
{
    if (!bench::allocationCounting())
        return;
    state.counters["peak_MB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
    state.counters["peak_per_decoded"] = static_cast<double>(peak) / static_cast<double>(decodedBytes);
}

// Photo-like content is the slow case for PNG (2.2 MB of barely compressible pixels);
// flat artwork, as most control faces are, compresses and inflates far better.
void PngFromXmlToSprite(benchmark::State& state, bool photo)
{
    const std::string xml
        = resourceXml(1, photo ? fixtures::photoPng(1024, 1024) : fixtures::png(1024, 1024));
    std::int64_t peak = 0;
    for (auto _ : state) {
        bench::resetPeak();
        auto record = decodeXml(xml);
        peak = std::max(peak, bench::peakBytes());
        if (!record || !record->sprite)
            state.SkipWithError("decoding failed");
        benchmark::DoNotOptimize(record);
    }
    state.counters["xml_MB"] = static_cast<double>(xml.size()) / (1024.0 * 1024.0);
    reportMemory(state, 1024 * 1024 * 4, peak);
}
BENCHMARK_CAPTURE(PngFromXmlToSprite, photo, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PngFromXmlToSprite, artwork, false)->Unit(benchmark::kMillisecond);

// 224 x 224 cells: 100,352 triangles over 50,625 vertices, one texture set.
const fixtures::Bytes& meshBytes()
{
    static const fixtures::Bytes bytes = fixtures::ctm(224, { fixtures::CtmMethod::Mg2, 1, false, 0, true });
    return bytes;
}

std::int64_t decodedMeshBytes(const engine::Mesh& mesh)
{
    return static_cast<std::int64_t>(mesh.positions().size() * sizeof(glm::vec3)
        + mesh.normals().size() * sizeof(glm::vec3) + mesh.uvs().size() * sizeof(glm::vec2)
        + mesh.indices().size() * sizeof(std::uint32_t));
}

void CtmMg2FromXmlToMesh(benchmark::State& state)
{
    const std::string xml = resourceXml(10, meshBytes());
    std::int64_t peak = 0, decoded = 1;
    for (auto _ : state) {
        bench::resetPeak();
        auto record = decodeXml(xml);
        peak = std::max(peak, bench::peakBytes());
        if (!record || !record->holderMesh) {
            state.SkipWithError("decoding failed");
            break;
        }
        decoded = decodedMeshBytes(*record->holderMesh);
        benchmark::DoNotOptimize(record);
    }
    state.counters["file_MB"] = static_cast<double>(meshBytes().size()) / (1024.0 * 1024.0);
    reportMemory(state, decoded, peak);
}
BENCHMARK(CtmMg2FromXmlToMesh)->Unit(benchmark::kMillisecond);

void CtmMg2BytesToMesh(benchmark::State& state)
{
    std::int64_t peak = 0, decoded = 1;
    for (auto _ : state) {
        state.PauseTiming();
        resource record;
        record.type = networkLayer::resourceType::MESH_CTM;
        record.name = "bench";
        record.data = meshBytes();
        state.ResumeTiming();
        bench::resetPeak();
        if (!record.postProcess()) {
            state.SkipWithError("decoding failed");
            break;
        }
        peak = std::max(peak, bench::peakBytes());
        decoded = decodedMeshBytes(*record.holderMesh);
        benchmark::DoNotOptimize(record.holderMesh);
    }
    state.counters["triangles"] = static_cast<double>(2 * 224 * 224);
    reportMemory(state, decoded, peak);
}
BENCHMARK(CtmMg2BytesToMesh)->Unit(benchmark::kMillisecond);

} // namespace
