// Hands input-command items and bytes to the SERVER connections of the link layer.
#include "connection/TCPCommandLink.h"

#include "link/TCPLayer.h"
#include "link/device.h"

namespace networkLayer {

size_t TCPCommandLink::offerToServers(const std::function<SendQueueItems()>& itemsForOneConnection)
{
    size_t offered = 0;
    for (const TCPLayer::devicePtr& device : TCPLayer::getDevices(TCPLayer::deviceType::SERVER)) {
        if (device->isDisposed)
            continue;
        // The callback runs once per live connection, so each queue gets items from its own call;
        // waiting items can merge or change.
        device->enqueueDataToSend(itemsForOneConnection());
        // Counts connections, not items; zero means no live server was found.
        ++offered;
    }
    return offered;
}

size_t TCPCommandLink::sendBytesToServers(const std::vector<uint8_t>& bytes)
{
    // One constant copy is shared by all the queues, so the caller's vector need not outlive the
    // call.
    auto shared = std::make_shared<const TCPLayer::bytes>(bytes);
    size_t queued = 0;
    for (const TCPLayer::devicePtr& device : TCPLayer::getDevices(TCPLayer::deviceType::SERVER)) {
        if (device->isDisposed)
            continue;
        device->enqueueDataToSend(shared);
        ++queued;
    }
    return queued;
}

} // namespace networkLayer
