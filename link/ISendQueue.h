// Contract of an item waiting in a connection's pending send list.
#pragma once

#include "link/linkTypes.h"

#include <memory>
#include <vector>

namespace networkLayer::TCPLayer {

class ISendQueue;
using sendQueueItem = std::shared_ptr<ISendQueue>;
// The pending list of one connection, oldest first.
using sendQueueList = std::vector<sendQueueItem>;

class ISendQueue {
public:
    virtual ~ISendQueue() = default;

    // Called on the connection's send thread when the item's turn comes, not when it is queued,
    // so the item may still change while it waits. Throwing ends the link.
    virtual bytes GetBytes() = 0;

    // Called under the pending list's lock when the item is offered to a connection. Return true
    // when this item merged itself into an entry of `with` (it is then dropped), false to have it
    // appended. One item object may be merged on one connection and appended on another, so an
    // implementation must not assume it lives in one list only.
    virtual bool Fuse(sendQueueList& with) = 0;
};

} // namespace networkLayer::TCPLayer
