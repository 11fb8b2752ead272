// Feeds arbitrary received blocks to command recognition and to the input-command readers.
#include "connection/CommandEnvelope.h"
#include "connection/commandDataBlock.h"
#include "engine/Log.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        engine::setLogSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    auto command = networkLayer::commands::recognizeCommand({ data, size });
    if (!command)
        return 0;
    // Whatever was read must write again without fault.
    networkLayer::commandDataBlock block;
    block.CDList = networkLayer::decodeCommandBlock(command->root);
    if (auto single = networkLayer::commandData::FromXml(command->root))
        block.CDList.push_back(*single);
    for (const auto& entry : block.CDList)
        (void)networkLayer::commandData(entry).Fuse(block.CDList);
    (void)block.GetBytes();
    return 0;
}
