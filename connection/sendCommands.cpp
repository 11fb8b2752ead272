// Batch grouping and delivery of input commands to the server connections.
#include "connection/sendCommands.h"

#include "connection/TCPCommandLink.h"
#include "engine/Log.h"
#include "link/TCPLayer.h"
#include "link/device.h"

#include <atomic>
#include <mutex>

namespace networkLayer {

namespace {

std::mutex& linkMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<ICommandLink>& installedLink()
{
    static std::shared_ptr<ICommandLink> link = defaultCommandLink();
    return link;
}

// Set once input has been dropped for want of a server; cleared when a server takes input
// and when the link layer loses its last connection, so that each loss is reported even
// if no input was sent while the connection lasted.
std::atomic<bool> droppedReported { false };

void watchConnectionLosses()
{
    static const auto subscription = TCPLayer::LastConnectionLost.subscribe(
        [](const std::shared_ptr<TCPLayer::deviceList>&) { droppedReported.store(false); });
    (void)subscription;
}

void noteDelivery(size_t connections)
{
    watchConnectionLosses();
    if (connections > 0) {
        droppedReported.store(false);
        return;
    }
    if (!droppedReported.exchange(true))
        engine::logInfo("No server connection: input commands are dropped until a server is connected.");
}

} // namespace

bool ICommandLink::sendBytesTo(const TCPLayer::sharedBytes& bytes, const commandDestination& destination)
{
    TCPLayer::deviceList devices;
    if (const auto* one = std::get_if<TCPLayer::devicePtr>(&destination)) {
        if (*one)
            devices.push_back(*one);
    } else if (const auto* list = std::get_if<TCPLayer::deviceTypeList>(&destination)) {
        // The registry reads an empty list as every connection; a command meant for no type
        // must reach none.
        if (!list->empty())
            devices = TCPLayer::getDevices(*list);
    } else {
        devices = TCPLayer::getDevices(std::get<TCPLayer::deviceType>(destination));
    }
    bool taken = false;
    for (const TCPLayer::devicePtr& device : devices) {
        if (device->isDisposed)
            continue;
        device->enqueueDataToSend(bytes);
        taken = true;
    }
    return taken;
}

void setCommandLink(std::shared_ptr<ICommandLink> link)
{
    std::lock_guard lock(linkMutex());
    installedLink() = std::move(link);
}

std::shared_ptr<ICommandLink> defaultCommandLink()
{
    static const std::shared_ptr<ICommandLink> link = std::make_shared<TCPCommandLink>();
    return link;
}

std::shared_ptr<ICommandLink> commandLink()
{
    std::lock_guard lock(linkMutex());
    return installedLink();
}

std::vector<std::shared_ptr<commandDataBlock>> groupCommands(const std::vector<commandData>& batch)
{
    std::vector<std::shared_ptr<commandDataBlock>> blocks;
    blocks.reserve(batch.size());
    for (const commandData& command : batch) {
        std::shared_ptr<commandDataBlock> block;
        for (const auto& candidate : blocks)
            if (candidate->sendingCtrlID == command.sendingCtrlID) {
                block = candidate;
                break;
            }
        if (!block) {
            block = std::make_shared<commandDataBlock>();
            block->sendingCtrlID = command.sendingCtrlID;
            blocks.push_back(block);
        }
        block->absorb(command);
    }
    return blocks;
}

void offerItemsToServers(const SendQueueItems& items,
    const std::function<std::shared_ptr<TCPLayer::ISendQueue>(const TCPLayer::ISendQueue&)>& copy)
{
    std::shared_ptr<ICommandLink> link = commandLink();
    size_t connections = 0;
    if (link && !items.empty()) {
        // Every connection gets copies and the originals are never offered: an offered
        // item may be taken by a send thread or merged into by a later offer at any moment,
        // so it must not be read again here.
        connections = link->offerToServers([&] {
            SendQueueItems copies;
            copies.reserve(items.size());
            for (const auto& item : items)
                copies.push_back(copy(*item));
            return copies;
        });
    }
    noteDelivery(connections);
}

void sendCommands(const std::vector<commandData>& batch)
{
    if (batch.empty())
        return;
    std::vector<std::shared_ptr<commandDataBlock>> blocks = groupCommands(batch);
    SendQueueItems items(blocks.begin(), blocks.end());
    offerItemsToServers(items, [](const TCPLayer::ISendQueue& item) -> std::shared_ptr<TCPLayer::ISendQueue> {
        return std::make_shared<commandDataBlock>(static_cast<const commandDataBlock&>(item));
    });
}

void sendBytesToServers(const std::vector<uint8_t>& bytes)
{
    std::shared_ptr<ICommandLink> link = commandLink();
    noteDelivery(link ? link->sendBytesToServers(bytes) : 0);
}

} // namespace networkLayer
