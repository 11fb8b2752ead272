// Grouping a batch of input commands into one block per sending control, and handing blocks to the servers.
#pragma once

#include "connection/commandDataBlock.h"
#include "link/TCPLayer.h"

#include <functional>
#include <memory>
#include <variant>
#include <vector>

namespace networkLayer {

using SendQueueItems = TCPLayer::sendQueueList;

// Where a server command goes: every connection of one announced type (NULL_: every
// connection), every connection whose type is in a list (an empty list reaches none), or one
// connection.
using commandDestination = std::variant<TCPLayer::deviceType, TCPLayer::deviceTypeList, TCPLayer::devicePtr>;

// The server side of the link as input commands see it. The link layer provides the real
// one; tests install their own.
class ICommandLink {
public:
    virtual ~ICommandLink() = default;
    // Offers items, in order, to the pending list of every connection of type SERVER
    // (merging by their Fuse). `itemsForOneConnection` is called once per connection and
    // gives that connection items of its own, so no two send threads share a block.
    // Returns the number of connections offered to.
    virtual size_t offerToServers(const std::function<SendQueueItems()>& itemsForOneConnection) = 0;
    // Queues the same bytes on every SERVER connection; returns the number of connections.
    virtual size_t sendBytesToServers(const std::vector<uint8_t>& bytes) = 0;
    // Queues the same bytes on every live connection of the destination, without merging;
    // true when at least one took them. The link layer's registry unless overridden.
    virtual bool sendBytesTo(const TCPLayer::sharedBytes& bytes, const commandDestination& destination);
};

// What the command queue hands its batches to: the connection component.
class ICommandSender {
public:
    virtual ~ICommandSender() = default;
    virtual void sendCommands(const std::vector<commandData>& batch) = 0;
};

// Replaces the link that input commands go to (none: everything is dropped). Any thread.
// The link layer's SERVER connections (defaultCommandLink) are the link from the start.
void setCommandLink(std::shared_ptr<ICommandLink> link);
std::shared_ptr<ICommandLink> commandLink();
std::shared_ptr<ICommandLink> defaultCommandLink();

// One block per sending control, in the order of each control's first command; inside a
// block every target appears once, at its first command's place, with its last state.
std::vector<std::shared_ptr<commandDataBlock>> groupCommands(const std::vector<commandData>& batch);

// Groups the batch and offers the blocks to every server connection, each connection
// getting its own copies. With no server connection the blocks are dropped: they are live
// input, not data. That is logged once per loss: again only after a server has taken input
// or the link layer has lost its last connection.
void sendCommands(const std::vector<commandData>& batch);

// Offers prepared items (the direct path of the command queue) or bytes to the servers,
// with the same report on no connection. Each connection gets its own copies, made by
// `copy`; the items themselves stay the caller's.
void offerItemsToServers(const SendQueueItems& items,
    const std::function<std::shared_ptr<TCPLayer::ISendQueue>(const TCPLayer::ISendQueue&)>& copy);
void sendBytesToServers(const std::vector<uint8_t>& bytes);

} // namespace networkLayer
