// The contract of an item waiting in a connection's pending send list.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace networkLayer::TCPLayer {

class ISendQueue;
using SendQueueList = std::deque<std::shared_ptr<ISendQueue>>;

// GetBytes is called by the connection's send thread when the item's turn comes, after
// the item has left the pending list, so an item can still change while it waits. Fuse is
// called under the pending list's lock when the item is offered: true means it merged into
// a pending item and must not be appended.
class ISendQueue {
public:
    virtual ~ISendQueue() = default;
    virtual std::vector<uint8_t> GetBytes() = 0;
    virtual bool Fuse(SendQueueList& with) = 0;
};

} // namespace networkLayer::TCPLayer
