// Fuzzes the resource reader and every decoder behind postProcess.
//
// Input: the first byte picks the mode. Even: the rest is an XML document read as a
// resource and decoded as its own type says. Odd: the second byte picks the type and the
// rest are the resource's bytes, so the decoders see raw input without Base64 in between.
#include "documents/base/ValueForms.h"
#include "documents/base/XmlHelpers.h"
#include "documents/resources/resource.h"
#include "engine/Log.h"
#include "tests/documents/Base64Reference.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const networkLayer::resourceType decodedTypes[] = {
    networkLayer::resourceType::IMAGE_PNG,
    networkLayer::resourceType::IMAGE_JPG,
    networkLayer::resourceType::MESH,
    networkLayer::resourceType::MESH_CTM,
    networkLayer::resourceType::MESH_TEXTURE,
    networkLayer::resourceType::VIDEO_WEBM,
    networkLayer::resourceType::WEBP,
    networkLayer::resourceType::COLOR,
    networkLayer::resourceType::VIDEO_CLIP,
};

const fs::path& dataFolder()
{
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "resource-fuzz-XXXXXX").string();
        fs::path made = ::mkdtemp(pattern.data());
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(dataFolder(), ec);
        });
        return made;
    }();
    return folder;
}

void decode(networkLayer::resource& record)
{
    record.postProcess(dataFolder());
    // Whatever decoding left must still write and read back.
    auto document = record.ToXml();
    auto copy = networkLayer::resource::FromXml(document.get());
    if (!copy)
        std::abort();
    if (record.type == networkLayer::resourceType::VIDEO_WEBM) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(dataFolder(), ec))
            fs::remove_all(entry.path(), ec);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        engine::setLogSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    if (size < 1)
        return 0;
    // The record reads its bytes with the table-driven decoder; it must agree with the plain one.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (documents::decodeBase64(text) != documents::test::referenceDecodeBase64(text))
        std::abort();
    if ((data[0] & 1) == 0) {
        const std::string_view xml(reinterpret_cast<const char*>(data + 1), size - 1);
        auto document = documents::loadDocument(xml, "fuzz");
        if (!document)
            return 0;
        if (auto record = networkLayer::resource::FromXml(*document))
            decode(*record);
        return 0;
    }
    if (size < 2)
        return 0;
    networkLayer::resource record;
    record.type = decodedTypes[data[1] % std::size(decodedTypes)];
    record.name = "fuzz";
    record.sliceLeft = 3;
    record.sliceTop = 5;
    record.sliceRight = 7;
    record.sliceBottom = 11;
    record.data.emplace(data + 2, data + size);
    decode(record);
    return 0;
}
