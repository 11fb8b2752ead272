// Feeds arbitrary received blocks to command recognition, the input-command readers and the dispatcher.
#include "connection/CommandEnvelope.h"
#include "connection/commandDataBlock.h"
#include "connection/commandDecoder.h"
#include "connection/networkLayer.h"
#include "engine/Log.h"
#include "link/device.h"
#include "link/multiThreadManager.h"

#include <cstddef>
#include <cstdint>

namespace {

// The dispatcher as the app runs it, without a scene or seams: every step that would reach
// a window, the project or a connection ends in a log line or a dropped command.
struct dispatcherRig {
    multiThreadManager queues;
    networkLayer::Component connection;
    networkLayer::TCPLayer::devicePtr server = networkLayer::TCPLayer::device::create();

    dispatcherRig()
    {
        queues.startThreads();
        server->type = networkLayer::TCPLayer::deviceType::SERVER;
        connection.setDeviceIdentity("fuzz", "fuzz-id");
        networkLayer::commands::setMinVersions({ { networkLayer::TCPLayer::deviceType::SERVER,
            networkLayer::commands::version { 1, 4, 0, 0 } } });
        networkLayer::setSelectedGameName("G");
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        engine::setLogSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    static dispatcherRig rig;

    // The dispatcher takes every block as the decode thread would, then its main-thread steps
    // run.
    networkLayer::TCPLayer::dataBlock received { networkLayer::TCPLayer::bytes(data, data + size),
        rig.server };
    rig.connection.decoder().externDecode(received);
    rig.queues.runMainThreadPass();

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
